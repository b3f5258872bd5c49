// Packaged programs and packaged script files: the formats, their readers and their writers.
//
// A packaged program is a copy of the runtime under another name with data appended after its
// ELF image: "INFO:", the encoded script, then attachments ("//FILE:name,size/\" + bytes +
// "/END/"). A packaged script file (.wgx) holds one scrambled script.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace wagora {

inline constexpr std::string_view kInfoMarker = "INFO:";
inline constexpr std::string_view kFileMarker = "//FILE:";
inline constexpr std::string_view kHeaderEnd = "/\\";
inline constexpr std::string_view kEndMarker = "/END/";

// Where the ELF image of a file ends (after its section header table); 0 when the file is not
// a little-endian ELF image or its table does not lie inside the file.
uint64_t ImageEnd(const std::string& path);

// Reads the script appended to a packaged program and extracts its attachments: libraries
// (.dll, .ocx, .so) into the program's folder unless already there, everything else into the
// temporary folder. Nothing when the appended data is missing or malformed; the message has
// been shown then and nothing was extracted.
std::optional<ustring> ReadPackagedScript(const std::string& exePath);

// Deletes the files ReadPackagedScript extracted (never a library that was already there).
void RemoveAttachments();

// Reads a .wgx file. Nothing when it cannot be read or is not a .wgx file (message 201 shown).
// The decoded text stays in memory.
std::optional<ustring> DecodePackagedScript(ustring_view path);

// Writer side, shared by the packaging tool and the tests.

// Encoded data with the number of characters that could not be stored and became '?'.
struct EncodedScript {
  std::string bytes;
  size_t replaced = 0;
};

// The script part of a packaged program (what follows "INFO:"): code page 932 codes as
// reversed hex digits, line breaks as the character 4.
EncodedScript EncodePackagedScript(ustring_view text);
// Reads the script part back; nothing when it is not a well-formed digit string.
std::optional<ustring> DecodePackagedScriptDigits(std::string_view digits);

// The stored bytes of a .wgx file, and the way back; nothing when the bytes cannot be a .wgx
// file (a length that is not one more than a multiple of 4).
EncodedScript EncodeWgx(ustring_view text);
std::optional<ustring> DecodeWgx(std::string_view stored);

// The .wgx byte layer: its own inverse on bytes whose length is one more than a multiple of 4.
std::string ScrambleBytes(std::string_view bytes);

// The name an attachment is stored under (code page 932, folder removed); nothing when the
// name cannot be stored or could not be extracted safely.
std::optional<std::string> AttachmentName(ustring_view fileName);
// "//FILE:name,size/\" for a name from AttachmentName.
std::string AttachmentHeader(std::string_view storedName, uint64_t size);

}  // namespace wagora
