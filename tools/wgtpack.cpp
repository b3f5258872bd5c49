// wgtpack: turns a script into a packaged program (a copy of wagoto with the script and
// attachments appended) or into a .wgx packaged script file.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/script_text.h"
#include "engine/wgx_file.h"
#include "host/packaging.h"
#include "platform/atomic_file.h"
#include "platform/elf_image.h"
#include "platform/file_system.h"
#include "platform/os.h"

namespace {

namespace fs = std::filesystem;
using namespace wagora;

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr size_t kCopyBlock = 64 * 1024;

constexpr const char* kUsage =
    "usage: wgtpack [--runtime PATH] SCRIPT.wgt OUTPUT [ATTACHMENT...]\n"
    "       wgtpack --wgx SCRIPT.wgt OUTPUT.wgx\n";

void Fail(const std::string& problem) {
  std::fprintf(stderr, "wgtpack: %s\n", problem.c_str());
}

int Usage(const std::string& problem) {
  Fail(problem);
  std::fputs(kUsage, stderr);
  return kExitUsage;
}

// The script as the runtime would read it; nothing (reported) when it cannot be read.
std::optional<ustring> ReadScript(const std::string& path) {
  std::string bytes;
  if (wagora::platform::ReadRegularFile(path, bytes) != 0) {
    Fail("cannot read script file: " + path);
    return std::nullopt;
  }
  return DecodeScriptBytes(bytes);
}

void WarnReplaced(size_t replaced) {
  if (replaced == 0) return;
  std::fprintf(stderr,
               "wgtpack: warning: %zu character(s) are not in code page 932 (or cannot be "
               "stored) and were written as \"?\"\n",
               replaced);
}

// Copies `count` bytes from `in` to `out`; false when the input ends early or writing fails.
bool CopyBytes(std::istream& in, std::ostream& out, uint64_t count) {
  std::vector<char> block(kCopyBlock);
  while (count > 0) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(count, block.size()));
    in.read(block.data(), static_cast<std::streamsize>(want));
    if (static_cast<size_t>(in.gcount()) != want) return false;
    out.write(block.data(), static_cast<std::streamsize>(want));
    if (!out) return false;
    count -= want;
  }
  return true;
}

// A stream buffer that hands what is written to an atomic replacement of the output file.
class AtomicFileBuffer : public std::streambuf {
 public:
  explicit AtomicFileBuffer(platform::AtomicFile& file) : file_(file) {}

 protected:
  std::streamsize xsputn(const char* data, std::streamsize count) override {
    return file_.Write(std::string_view(data, static_cast<size_t>(count))) ? count : 0;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return file_.Write(std::string_view(&byte, 1)) ? c : traits_type::eof();
  }

 private:
  platform::AtomicFile& file_;
};

// The output is written beside its final name and put in place at the end, so a failure never
// leaves a half-written program or replaces a good one.
class OutputFile {
 public:
  explicit OutputFile(const std::string& target)
      : file_(target), buffer_(file_), stream_(&buffer_) {}

  std::ostream& Stream() { return stream_; }
  bool IsOpen() const { return file_.Valid(); }

  // Gives the file `permissions` when asked, and puts it in place.
  bool Commit(std::optional<fs::perms> permissions = std::nullopt) {
    stream_.flush();
    if (!stream_) file_.Fail(EIO);
    if (permissions && fchmod(file_.Fd(), static_cast<mode_t>(*permissions)) != 0)
      file_.Fail(errno);
    return file_.Commit() == 0;
  }

 private:
  platform::AtomicFile file_;
  AtomicFileBuffer buffer_;
  std::ostream stream_;
};

int WriteWgx(const std::string& scriptPath, const std::string& outputPath) {
  const auto script = ReadScript(scriptPath);
  if (!script) return kExitFailed;
  const EncodedScript encoded = EncodeWgx(*script);
  WarnReplaced(encoded.replaced);
  OutputFile output(outputPath);
  if (!output.IsOpen()) {
    Fail("cannot create " + outputPath);
    return kExitFailed;
  }
  output.Stream().write(encoded.bytes.data(), static_cast<std::streamsize>(encoded.bytes.size()));
  if (!output.Commit()) {
    Fail("cannot write " + outputPath);
    return kExitFailed;
  }
  return kExitOk;
}

struct AttachmentSource {
  std::string path;
  std::string storedName;
  uint64_t size = 0;
};

int WritePackagedProgram(const std::string& runtimePath, const std::string& scriptPath,
                         const std::string& outputPath, const std::vector<std::string>& files) {
  std::string outputName = fs::path(outputPath).stem().string();
  for (auto& c : outputName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (outputName == "WAGOTO") {
    // The copy would take itself for the runtime and never run its script.
    return Usage("the packaged program must not be named wagoto: " + outputPath);
  }
  const uint64_t imageEnd = platform::ImageEnd(runtimePath);
  if (imageEnd == 0) {
    Fail("not a runtime executable (no ELF image): " + runtimePath);
    return kExitFailed;
  }

  std::vector<AttachmentSource> attachments;
  std::set<std::string> names;
  for (const std::string& file : files) {
    std::error_code error;
    uint64_t size = 0;
    if (fs::is_regular_file(file, error)) size = fs::file_size(file, error);
    if (error || !fs::is_regular_file(file, error)) {
      Fail("cannot read attachment: " + file);
      return kExitFailed;
    }
    const auto storedName = AttachmentName(FromUtf8(file));
    if (!storedName) {
      Fail("attachment name cannot be stored (not code page 932, a comma, or no file name): " +
           file);
      return kExitFailed;
    }
    // Both would be extracted to the same file, the later one replacing the earlier.
    if (!names.insert(*storedName).second) {
      Fail("two attachments have the same name: " + file);
      return kExitFailed;
    }
    attachments.push_back({file, *storedName, size});
  }

  const auto script = ReadScript(scriptPath);
  if (!script) return kExitFailed;
  const EncodedScript encoded = EncodePackagedScript(*script);
  WarnReplaced(encoded.replaced);

  std::ifstream runtime(runtimePath, std::ios::binary);
  OutputFile output(outputPath);
  if (!output.IsOpen()) {
    Fail("cannot create " + outputPath);
    return kExitFailed;
  }
  std::ostream& out = output.Stream();
  // Only the image: a runtime that is itself a packaged program does not pass its data on.
  if (!runtime || !CopyBytes(runtime, out, imageEnd)) {
    Fail("cannot copy the runtime " + runtimePath);
    return kExitFailed;
  }
  out << kInfoMarker << encoded.bytes;
  for (const AttachmentSource& attachment : attachments) {
    std::ifstream in(attachment.path, std::ios::binary);
    out << AttachmentHeader(attachment.storedName, attachment.size);
    if (!in || !CopyBytes(in, out, attachment.size) || in.peek() != EOF) {
      Fail("attachment changed or unreadable while packing: " + attachment.path);
      return kExitFailed;
    }
    out << kEndMarker;
  }
  std::error_code error;
  const fs::perms permissions = fs::status(runtimePath, error).permissions() |
                                fs::perms::owner_read | fs::perms::owner_write |
                                fs::perms::owner_exec;
  if (error || !output.Commit(permissions)) {
    Fail("cannot write " + outputPath);
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  bool wgx = false;
  std::string runtimePath;
  size_t i = 0;
  for (; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (arg == "--wgx") {
      wgx = true;
    } else if (arg == "--runtime") {
      if (++i == arguments.size()) return Usage("--runtime needs a path");
      runtimePath = arguments[i];
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Usage("unknown option " + arg);
    } else {
      break;
    }
  }
  const std::vector<std::string> rest(arguments.begin() + static_cast<long>(i), arguments.end());
  if (rest.size() < 2) return Usage("a script and an output file are needed");

  if (wgx) {
    if (rest.size() != 2 || !runtimePath.empty()) {
      return Usage("--wgx takes a script and an output file only");
    }
    return WriteWgx(rest[0], rest[1]);
  }
  if (runtimePath.empty()) {
    // The runtime built beside this tool.
    const fs::path self = wagora::platform::ExecutablePath();
    runtimePath = (self.parent_path() / "wagoto").string();
  }
  return WritePackagedProgram(runtimePath, rest[0], rest[1],
                              std::vector<std::string>(rest.begin() + 2, rest.end()));
}
