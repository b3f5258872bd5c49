// Reading rich text. The reader walks the text once with a stack of group states: a group ({...})
// inherits its enclosing format and gives it back at its end; destinations that hold no text to
// show are skipped whole; bytes written as \'hh gather until text of another form follows and are
// decoded by the code page of the document or of the run's font.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "encoding/cp932.h"
#include "encoding/rtf.h"

namespace wagora {

namespace {

using platform::RichDocument;
using platform::RichParagraph;
using platform::RichRun;

// Deeper nesting ends reading with an error instead of growing the stack further.
constexpr size_t kMaxDepth = 512;
constexpr int kCodePage932 = 932;

struct Font {
  ustring name;
  int codePage = 0;  // 0: the document's
};

// Pushed as a copy of the enclosing group's state at each '{' and popped at '}', so format changes
// made inside a group end with it.
struct GroupState {
  int font = -1;
  int size = 24;   // half-points
  int colour = 0;  // index into the colour table; 0 is automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int alignment = platform::kAlignLeft;
  int skipAfterUnicode = 1;  // \ucN
  // What the group's text goes to.
  enum class Target { kText, kSkip, kFontTable, kColourTable } target = Target::kText;
};

// The code-page 1252 characters of bytes 0x80 to 0x9F; the other bytes are Latin-1.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Only code page 932 is decoded as such. Every other code page is read as 1252, with U+FFFD for
// its unassigned bytes.
ustring DecodeBytes(const std::string& bytes, int codePage) {
  if (codePage == kCodePage932) return DecodeCp932(bytes);
  ustring text;
  for (const unsigned char byte : bytes) {
    text += byte >= 0x80 && byte < 0xA0 ? kWindows1252[byte - 0x80] : static_cast<char16_t>(byte);
  }
  return text;
}

// Destinations whose text is not the document's.
bool IsSkippedDestination(ustring_view word) {
  static constexpr std::u16string_view kWords[] = {u"stylesheet",
                                                   u"info",
                                                   u"pict",
                                                   u"object",
                                                   u"header",
                                                   u"footer",
                                                   u"headerl",
                                                   u"headerr",
                                                   u"headerf",
                                                   u"footerl",
                                                   u"footerr",
                                                   u"footerf",
                                                   u"footnote",
                                                   u"fldinst",
                                                   u"listtable",
                                                   u"listoverridetable",
                                                   u"rsidtbl",
                                                   u"themedata",
                                                   u"colorschememapping",
                                                   u"latentstyles",
                                                   u"datastore",
                                                   u"xmlnstbl",
                                                   u"generator",
                                                   u"author",
                                                   u"title",
                                                   u"pn",
                                                   u"pntext",
                                                   u"filetbl",
                                                   u"revtbl",
                                                   u"bkmkstart",
                                                   u"bkmkend",
                                                   u"annotation",
                                                   u"comment"};
  for (const std::u16string_view known : kWords) {
    if (word == known) return true;
  }
  return false;
}

// Reads one text once: at_ only moves forward, and every result gathers in the members below.
class Reader {
 public:
  explicit Reader(ustring_view text) : text_(text) {}

  std::optional<RichDocument> Read(std::string& error) {
    if (!text_.starts_with(u"{\\rtf")) {
      error = "the text does not begin with {\\rtf";
      return std::nullopt;
    }
    while (at_ < text_.size()) {
      const char16_t c = text_[at_];
      if (c == u'{') {
        ++at_;
        // Text gathered so far is in the enclosing group's format, so it becomes a run before the
        // new group's state takes over.
        Flush();
        if (stack_.size() >= kMaxDepth) {
          error = "groups nested too deep";
          return std::nullopt;
        }
        // The outermost group starts from defaults: 24 half-points, left alignment, and font -1,
        // which means the \deff font.
        stack_.push_back(stack_.empty() ? GroupState() : stack_.back());
        starting_ = true;
        continue;
      }
      if (c == u'}') {
        ++at_;
        Flush();
        if (stack_.empty()) {
          error = "a } closes no group";
          return std::nullopt;
        }
        // A font entry group's closing brace also ends its entry when no ';' did.
        if (stack_.back().target == GroupState::Target::kFontTable) EndFont();
        stack_.pop_back();
        skipping_ = 0;
        starting_ = false;
        // The outermost brace ends the document; anything after it is checked below.
        if (stack_.empty()) break;
        continue;
      }
      if (stack_.empty()) {
        // Only blanks may follow the document's last brace.
        ++at_;
        continue;
      }
      if (c == u'\\') {
        ControlWord();
        starting_ = false;
        continue;
      }
      ++at_;
      starting_ = false;
      // Line breaks in the file are not the document's.
      if (c == u'\r' || c == u'\n') continue;
      Literal(c);
    }
    // What follows the document's last brace is blanks or padding, never another closing one.
    if (text_.find(u'}', at_) != ustring_view::npos) {
      error = "a } closes no group";
      return std::nullopt;
    }
    Flush();
    // For example, "{\rtf1{\b x" leaves two groups open and reports "2 } missing".
    if (!stack_.empty()) {
      error = "a group is not closed (" + std::to_string(stack_.size()) + " } missing)";
      return std::nullopt;
    }
    // Text after the last \par becomes a paragraph only if it produced runs.
    EndParagraph(false);
    return std::move(document_);
  }

 private:
  GroupState& State() { return stack_.back(); }

  void ControlWord() {
    ++at_;  // the backslash
    // A backslash at the very end is ignored.
    if (at_ >= text_.size()) return;
    const char16_t first = text_[at_];
    // A backslash and one non-letter form a control symbol.
    if (!IsLetter(first)) {
      ++at_;
      Symbol(first);
      return;
    }
    const size_t start = at_;
    while (at_ < text_.size() && IsLetter(text_[at_])) ++at_;
    const ustring_view word = text_.substr(start, at_ - start);
    bool hasNumber = false;
    long number = 0;
    bool negative = false;
    if (at_ < text_.size() && text_[at_] == u'-') {
      negative = true;
      ++at_;
    }
    int digits = 0;
    while (at_ < text_.size() && text_[at_] >= u'0' && text_[at_] <= u'9') {
      // Longer numbers than any word takes are cut, never overflowed.
      if (digits++ < 9) number = number * 10 + (text_[at_] - u'0');
      hasNumber = true;
      ++at_;
    }
    if (negative) number = -number;
    // One blank after a word is its delimiter, not text.
    if (at_ < text_.size() && text_[at_] == u' ') ++at_;
    Word(word, hasNumber, number);
  }

  static bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

  void Symbol(char16_t symbol) {
    switch (symbol) {
      case u'\\':
      case u'{':
      case u'}':
        Literal(symbol);
        break;
      case u'~':
        Literal(u'\u00A0');
        break;
      case u'_':
        Literal(u'\u2011');
        break;
      // \* marks an unknown destination only right after a group's opening brace; anywhere else it
      // changes nothing.
      case u'*':
        // A destination the reader does not know is skipped.
        if (starting_) State().target = GroupState::Target::kSkip;
        break;
      case u'\'': {
        // An \' with fewer than two characters left is dropped. So is a pair that is not hex,
        // after it has been consumed.
        if (at_ + 2 > text_.size()) return;
        const int high = Hex(text_[at_]);
        const int low = Hex(text_[at_ + 1]);
        at_ += 2;
        if (high < 0 || low < 0) return;
        if (skipping_ > 0) {
          --skipping_;
          return;
        }
        // Bytes wait in bytes_ so that a double-byte character written as two escapes, such as
        // \'82\'a0, is decoded as one pair.
        bytes_ += static_cast<char>(high * 16 + low);
        break;
      }
      // A backslash before a line break ends a paragraph like \par.
      case u'\r':
      case u'\n':
        Paragraph();
        break;
      default:
        break;
    }
  }

  static int Hex(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  }

  void Word(ustring_view word, bool hasNumber, long number) {
    GroupState& state = State();
    // "\b" and "\b1" switch a property on, and "\b0" switches it off.
    const bool on = !hasNumber || number != 0;
    // Destinations are recognised only as the first word of a group.
    if (starting_) {
      if (word == u"fonttbl") {
        state.target = GroupState::Target::kFontTable;
        return;
      }
      if (word == u"colortbl") {
        state.target = GroupState::Target::kColourTable;
        // A new colour table replaces the colours read before.
        colours_.clear();
        return;
      }
      if (IsSkippedDestination(word)) {
        state.target = GroupState::Target::kSkip;
        return;
      }
    }
    // Checked before the skip target, so the raw bytes of a skipped group are jumped over too and
    // never read as control words or braces.
    if (word == u"bin" && hasNumber && number > 0) {
      // Binary data: its bytes are no text of the document.
      at_ = std::min(text_.size(), at_ + static_cast<size_t>(number));
      return;
    }
    if (state.target == GroupState::Target::kSkip) return;
    if (state.target == GroupState::Target::kFontTable) {
      FontWord(word, hasNumber, number);
      return;
    }
    if (state.target == GroupState::Target::kColourTable) {
      ColourWord(word, number);
      return;
    }
    if (word == u"u" && hasNumber) {
      skipping_ = 0;
      Literal(static_cast<char16_t>(number < 0 ? number + 65536 : number));
      skipping_ = state.skipAfterUnicode;
      return;
    }
    // Any other word ends the fallback of a \u.
    if (word == u"uc") {
      state.skipAfterUnicode = static_cast<int>(std::clamp(number, 0L, 16L));
    } else if (word == u"ansicpg") {
      // The document's code page decodes \'hh bytes of runs whose font names none.
      codePage_ = static_cast<int>(number);
    } else if (word == u"deff") {
      // Runs with no \f of their own take this font.
      defaultFont_ = static_cast<int>(number);
    } else if (word == u"par" || word == u"line" || word == u"sect" || word == u"page") {
      Paragraph();
    } else if (word == u"pard") {
      // \pard resets only the alignment; the character format carries on.
      state.alignment = platform::kAlignLeft;
    } else if (word == u"plain") {
      // Flushes under the old format, then puts back the character defaults of GroupState. The
      // alignment stays.
      Flush();
      state.font = -1;
      state.size = 24;
      state.colour = 0;
      state.bold = state.italic = state.underline = state.strike = false;
    } else if (word == u"ql" || word == u"qj") {
      state.alignment = platform::kAlignLeft;
    } else if (word == u"qr") {
      state.alignment = platform::kAlignRight;
    } else if (word == u"qc") {
      state.alignment = platform::kAlignCentre;
    } else if (word == u"f") {
      Flush();
      state.font = static_cast<int>(number);
    } else if (word == u"fs") {
      Flush();
      // A size of zero or less keeps the current one.
      if (number > 0) state.size = static_cast<int>(number);
    } else if (word == u"cf") {
      Flush();
      state.colour = static_cast<int>(number);
    } else if (word == u"b") {
      Flush();
      state.bold = on;
    } else if (word == u"i") {
      Flush();
      state.italic = on;
    } else if (word == u"ul") {
      Flush();
      state.underline = on;
    } else if (word == u"ulnone") {
      Flush();
      state.underline = false;
    } else if (word == u"strike") {
      Flush();
      state.strike = on;
    } else if (word == u"tab") {
      Literal(u'\t');
    } else if (word == u"emdash") {
      Literal(u'\u2014');
    } else if (word == u"endash") {
      Literal(u'\u2013');
    } else if (word == u"bullet") {
      Literal(u'\u2022');
    } else if (word == u"lquote") {
      Literal(u'\u2018');
    } else if (word == u"rquote") {
      Literal(u'\u2019');
    } else if (word == u"ldblquote") {
      Literal(u'\u201C');
    } else if (word == u"rdblquote") {
      Literal(u'\u201D');
    } else {
      // An unrecognised word returns here, leaving skipping_ as it was and the state untouched.
      return;
    }
    skipping_ = 0;
  }

  // Within the font table, \fN starts a new entry and closes the one before it.
  void FontWord(ustring_view word, bool hasNumber, long number) {
    if (word == u"f" && hasNumber) {
      EndFont();
      fontIndex_ = static_cast<int>(number);
      fontName_.clear();
      fontCodePage_ = 0;
    } else if (word == u"fcharset" && number == 128) {
      fontCodePage_ = kCodePage932;
    } else if (word == u"cpg") {
      fontCodePage_ = static_cast<int>(number);
    }
  }

  void EndFont() {
    if (fontIndex_ < 0) return;
    // Bytes still waiting are decoded with the entry's code page, or with the document's when the
    // entry names none.
    ustring name = DecodeBytes(fontBytes_, fontCodePage_ ? fontCodePage_ : codePage_);
    fontBytes_.clear();
    fontName_ += name;
    // Trims the ';' and the blanks: "{\f0\fswiss Arial;}" stores "Arial" as font 0, because the
    // blank after \fswiss is its delimiter. A later entry with the same number replaces the
    // earlier one.
    while (!fontName_.empty() && (fontName_.back() == u';' || fontName_.back() == u' '))
      fontName_.pop_back();
    while (!fontName_.empty() && fontName_.front() == u' ') fontName_.erase(0, 1);
    fonts_[fontIndex_] = Font{fontName_, fontCodePage_};
    fontIndex_ = -1;
  }

  void ColourWord(ustring_view word, long number) {
    // Components are clamped to 0..255; other words in the table are ignored.
    const int value = static_cast<int>(std::clamp(number, 0L, 255L));
    if (word == u"red") red_ = value;
    if (word == u"green") green_ = value;
    if (word == u"blue") blue_ = value;
  }

  void Literal(char16_t c) {
    GroupState& state = State();
    if (skipping_ > 0) {
      --skipping_;
      return;
    }
    switch (state.target) {
      case GroupState::Target::kSkip:
        return;
      case GroupState::Target::kColourTable:
        if (c == u';') {
          // An entry without components is the automatic colour (the first one, by custom).
          const bool automatic = red_ < 0 && green_ < 0 && blue_ < 0;
          // For example, "\red255\green0\blue0;" gives 0xFF0000. A component left out counts as 0
          // unless all three are left out.
          colours_.push_back(automatic ? platform::kDefaultColour
                                       : (std::max(red_, 0) << 16) | (std::max(green_, 0) << 8) |
                                             std::max(blue_, 0));
          // -1 marks components not yet given for the next entry.
          red_ = green_ = blue_ = -1;
        }
        return;
      case GroupState::Target::kFontTable:
        // Bytes that came before this character are decoded first, so the name keeps its order.
        FlushFontBytes();
        if (fontIndex_ >= 0) fontName_ += c;
        if (c == u';') EndFont();
        return;
      case GroupState::Target::kText:
        // Waiting \'hh bytes likewise go into pending_ before the literal.
        FlushTextBytes();
        pending_ += c;
        return;
    }
  }

  void FlushFontBytes() {
    if (bytes_.empty()) return;
    fontBytes_ += bytes_;
    bytes_.clear();
    fontName_ += DecodeBytes(fontBytes_, fontCodePage_ ? fontCodePage_ : codePage_);
    fontBytes_.clear();
  }

  void FlushTextBytes() {
    if (bytes_.empty()) return;
    const GroupState& state = State();
    int codePage = codePage_;
    // The code page of the run's font wins over the document's when the font table gave one.
    if (const auto font = fonts_.find(FontOf(state)); font != fonts_.end() && font->second.codePage)
      codePage = font->second.codePage;
    pending_ += DecodeBytes(bytes_, codePage);
    bytes_.clear();
  }

  // A group with no \f uses the \deff font.
  int FontOf(const GroupState& state) const { return state.font >= 0 ? state.font : defaultFont_; }

  // Ends the text of the current format: it becomes a run of the paragraph.
  void Flush() {
    if (stack_.empty()) return;
    // Inside the font table, waiting bytes belong to the font name and no run is made.
    if (State().target == GroupState::Target::kFontTable) {
      FlushFontBytes();
      return;
    }
    if (State().target != GroupState::Target::kText) {
      // Skipped groups and the colour table drop their escaped bytes.
      bytes_.clear();
      return;
    }
    FlushTextBytes();
    if (pending_.empty()) return;
    const GroupState& state = State();
    RichRun run;
    run.text = std::move(pending_);
    pending_.clear();
    if (const auto font = fonts_.find(FontOf(state)); font != fonts_.end())
      run.font = font->second.name;
    // Half-points become points: the default 24 gives 12.
    run.size = state.size / 2.0;
    // Index 0 (automatic) and indexes beyond the table leave run.colour unset here.
    if (state.colour > 0 && state.colour < static_cast<int>(colours_.size()))
      run.colour = colours_[state.colour];
    run.bold = state.bold;
    run.italic = state.italic;
    run.underline = state.underline;
    run.strike = state.strike;
    std::vector<RichRun>& runs = paragraph_.runs;
    // Neighbouring text of the same format becomes one run, for example text split only by an
    // empty group.
    if (!runs.empty() && runs.back().SameFormat(run)) {
      runs.back().text += run.text;
    } else {
      runs.push_back(std::move(run));
    }
    // The paragraph's alignment follows the group of the last run flushed.
    paragraph_.alignment = state.alignment;
  }

  void Paragraph() {
    Flush();
    EndParagraph(true);
  }

  // A paragraph ends at \par; the text after the last one is a paragraph only when it has text.
  void EndParagraph(bool explicitEnd) {
    // An explicit \par keeps even an empty paragraph, so blank lines survive.
    if (!explicitEnd && paragraph_.runs.empty()) return;
    // The alignment in force at \par wins over the one the runs left.
    if (explicitEnd && !stack_.empty()) paragraph_.alignment = State().alignment;
    document_.paragraphs.push_back(std::move(paragraph_));
    paragraph_ = RichParagraph();
  }

  ustring_view text_;
  size_t at_ = 0;
  std::vector<GroupState> stack_;
  bool starting_ = false;  // the next word is the first of its group
  int skipping_ = 0;       // fallback characters of a \u still to skip
  // Raw bytes of \'hh escapes not yet decoded.
  std::string bytes_;
  // Decoded text not yet made into a run.
  ustring pending_;
  // The document code page until \ansicpg names another.
  int codePage_ = 1252;
  int defaultFont_ = 0;
  std::unordered_map<int, Font> fonts_;
  // Number of the font entry being read; -1 between entries.
  int fontIndex_ = -1;
  ustring fontName_;
  std::string fontBytes_;
  int fontCodePage_ = 0;
  std::vector<int> colours_;
  int red_ = -1;
  int green_ = -1;
  int blue_ = -1;
  RichParagraph paragraph_;
  RichDocument document_;
};

}  // namespace

// Each call uses a fresh Reader, so no state carries over from one text to the next.
std::optional<RichDocument> ReadRtf(ustring_view text, std::string& error) {
  return Reader(text).Read(error);
}

}  // namespace wagora
