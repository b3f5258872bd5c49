// Writing rich text in code page 932: the font and colour tables first, then each paragraph with
// its alignment and each run with the control words of its format. Characters outside ASCII are
// written as \uN followed by their code-page bytes, so that readers without \u still show them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "encoding/cp932.h"
#include "encoding/rtf.h"

namespace wagora {

namespace {

using platform::RichDocument;
using platform::RichRun;

template <typename T>
int IndexIn(std::vector<T>& table, const T& value) {
  const auto found = std::find(table.begin(), table.end(), value);
  if (found != table.end()) return static_cast<int>(found - table.begin());
  table.push_back(value);
  return static_cast<int>(table.size() - 1);
}

std::u16string Number(long number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

class Writer {
 public:
  Writer(ustring_view baseFont, double baseSize)
      : baseFont_(baseFont.empty() ? ustring(u"ＭＳ ゴシック") : ustring(baseFont)),
        baseSize_(baseSize > 0 ? baseSize : 9) {}

  ustring Write(const RichDocument& document) {
    // The tables come first in the file but are known only once every run has been seen.
    fonts_.push_back(baseFont_);
    colours_.push_back(platform::kDefaultColour);
    ustring body;
    for (const auto& paragraph : document.paragraphs) {
      body += u"\\pard";
      body += paragraph.alignment == platform::kAlignRight    ? u"\\qr"
              : paragraph.alignment == platform::kAlignCentre ? u"\\qc"
                                                              : u"\\ql";
      body += u' ';
      for (const RichRun& run : paragraph.runs) {
        body += Format(run);
        Text(run.text, body);
      }
      body += u"\\par\r\n";
    }
    ustring out = u"{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041{\\fonttbl";
    for (size_t i = 0; i < fonts_.size(); ++i) {
      out += u"{\\f" + Number(static_cast<long>(i)) + u"\\fnil\\fcharset128 ";
      // Each font is a group of its own, which starts with the document's \uc1.
      fallbackCount_ = 1;
      Text(fonts_[i], out);
      out += u";}";
    }
    out += u"}\r\n{\\colortbl ;";
    for (size_t i = 1; i < colours_.size(); ++i) {
      const int colour = colours_[i];
      out += u"\\red" + Number((colour >> 16) & 0xFF) + u"\\green" + Number((colour >> 8) & 0xFF) +
             u"\\blue" + Number(colour & 0xFF) + u";";
    }
    out += u"}\r\n\\viewkind4\\uc1 ";
    out += body;
    out += u"}\r\n";
    return out;
  }

 private:
  // Each run states its whole format: a reader needs no memory of the run before.
  ustring Format(const RichRun& run) {
    ustring words =
        u"\\plain\\f" + Number(IndexIn(fonts_, run.font.empty() ? baseFont_ : run.font));
    const double size = run.size > 0 ? run.size : baseSize_;
    words += u"\\fs" + Number(std::lround(size * 2));
    if (run.colour != platform::kDefaultColour)
      words += u"\\cf" + Number(IndexIn(colours_, run.colour & 0xFFFFFF));
    if (run.bold) words += u"\\b";
    if (run.italic) words += u"\\i";
    if (run.underline) words += u"\\ul";
    if (run.strike) words += u"\\strike";
    return words + u' ';
  }

  void Text(ustring_view text, ustring& out) {
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c == u'\\' || c == u'{' || c == u'}') {
        out += u'\\';
        out += c;
      } else if (c == u'\t') {
        out += u"\\tab ";
      } else if (c == u'\r' || c == u'\n') {
        // A line break inside a run starts a new line of the same paragraph.
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        out += u"\\line ";
      } else if (c < 0x20) {
        continue;
      } else if (c < 0x80) {
        out += c;
      } else {
        Escaped(c, out);
      }
    }
  }

  // \uN with the code-page bytes as the fallback; \ucN says how many bytes a reader skips.
  void Escaped(char16_t c, ustring& out) {
    const uint16_t code = Cp932CodeOf(c);
    const bool known = code != u'?' && Cp932CharOf(code) == c;
    std::string bytes;
    if (!known) {
      bytes = "?";
    } else if (code > 0xFF) {
      bytes = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    } else {
      bytes = {static_cast<char>(code)};
    }
    const int count = static_cast<int>(bytes.size());
    if (count != fallbackCount_) {
      out += u"\\uc" + Number(count);
      fallbackCount_ = count;
    }
    out += u"\\u" + Number(c > 0x7FFF ? static_cast<long>(c) - 65536 : static_cast<long>(c));
    if (!known) {
      out += u" ?";
      return;
    }
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    for (const unsigned char byte : bytes) {
      out += u"\\'";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }

  ustring baseFont_;
  double baseSize_;
  std::vector<ustring> fonts_;
  std::vector<int> colours_;
  int fallbackCount_ = 1;
};

}  // namespace

ustring WriteRtf(const RichDocument& document, ustring_view baseFont, double baseSize) {
  return Writer(baseFont, baseSize).Write(document);
}

}  // namespace wagora
