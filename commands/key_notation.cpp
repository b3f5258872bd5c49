// Reading the key notation of 入力 into key strokes.
#include "commands/key_notation.h"

#include <array>
#include <string_view>

namespace wagora {

using platform::KeyStroke;
using platform::kKeyBackspace;
using platform::kKeyEnter;
using platform::kKeyTab;

namespace {

// Each name is compared with the upper-cased name from the text, so a key written in any ASCII
// letter case finds its row.
struct NamedKey {
  std::u16string_view name;
  int virtualKey;
};

// The key names of the notation, upper case; several keys have more than one name.
constexpr std::array<NamedKey, 31> kNamedKeys = {{
    {u"BACKSPACE", kKeyBackspace},
    {u"BS", kKeyBackspace},
    {u"BKSP", kKeyBackspace},
    {u"BREAK", 3},
    {u"CAPSLOCK", 20},
    {u"CLEAR", 12},
    {u"DELETE", 46},
    {u"DEL", 46},
    {u"DOWN", 40},
    {u"END", 35},
    {u"ENTER", kKeyEnter},
    {u"ESC", 27},
    {u"ESCAPE", 27},
    {u"HELP", 47},
    {u"HOME", 36},
    {u"INSERT", 45},
    {u"INS", 45},
    {u"LEFT", 37},
    {u"NUMLOCK", 144},
    {u"PGDN", 34},
    {u"PGUP", 33},
    {u"PRTSC", 44},
    {u"RIGHT", 39},
    {u"SCROLLLOCK", 145},
    {u"TAB", kKeyTab},
    {u"UP", 38},
    {u"ADD", 107},
    {u"SUBTRACT", 109},
    {u"MULTIPLY", 106},
    {u"DIVIDE", 111},
    {u"SPACE", 32},
}};

// F1 to F16 take consecutive codes from kKeyF1: "F3" gives kKeyF1 + 2.
constexpr int kKeyF1 = 112;
constexpr int kFunctionKeys = 16;

// The virtual key of a name (any letter case), or 0.
int LookUpKeyName(ustring_view name) {
  // Only ASCII letters are upper-cased; full-width letters stay as they are and so match no name.
  ustring upper(name);
  for (auto& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == upper) return key.virtualKey;
  }
  // An F with one or two digits: "F05" is read as F5, while "F0", "F17" and "F1X" all answer 0.
  if (upper.size() >= 2 && upper.size() <= 3 && upper[0] == u'F') {
    int number = 0;
    for (size_t i = 1; i < upper.size(); ++i) {
      if (upper[i] < u'0' || upper[i] > u'9') return 0;
      number = number * 10 + (upper[i] - u'0');
    }
    if (number >= 1 && number <= kFunctionKeys) return kKeyF1 + number - 1;
  }
  return 0;
}

struct Modifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;

  bool Any() const { return shift || control || alt; }
  // A key is held down by a modifier if either side holds it.
  Modifiers With(const Modifiers& other) const {
    return {shift || other.shift, control || other.control, alt || other.alt};
  }
};

// The code point starting at `i` (a surrogate pair counts as one); `i` moves past it.
char32_t NextCodePoint(ustring_view text, size_t& i) {
  // A high surrogate with no low surrogate after it comes back alone, as its own code unit.
  const char16_t first = text[i++];
  if (first >= 0xD800 && first <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 &&
      text[i] <= 0xDFFF) {
    // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and `i` ends up past both
    // units.
    return 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) + (text[i++] - 0xDC00);
  }
  return first;
}

// Reads the text once, left to right, collecting strokes_. Any failure is written into the
// caller's `problem` and ends the read.
class Reader {
 public:
  Reader(ustring_view text, ustring& problem) : text_(text), problem_(problem) {}

  std::optional<std::vector<KeyStroke>> Read() {
    std::vector<Modifiers> groups;  // the modifiers held by each open parenthesis
    Modifiers pending;
    size_t i = 0;
    while (i < text_.size()) {
      const char16_t c = text_[i];
      // The modifiers of the innermost open group plus any pending ones. In "+(ab)c", "+" makes
      // shift pending, "(" pushes it, a and b both get shift, ")" pops it, and c gets none.
      const Modifiers held = (groups.empty() ? Modifiers{} : groups.back()).With(pending);
      switch (c) {
        // The modifier cases `continue` past the reset at the loop's end, so pending modifiers
        // carry over to the next key or group.
        case u'+':
          pending.shift = true;
          ++i;
          continue;
        case u'^':
          pending.control = true;
          ++i;
          continue;
        case u'%':
          pending.alt = true;
          ++i;
          continue;
        case u'(':
          groups.push_back(held);
          pending = {};
          ++i;
          continue;
        case u')':
          if (groups.empty()) return Fail(u"閉じていない「)」があります。");
          groups.pop_back();
          // Modifiers written just before ")" are dropped, as in "(a+)".
          pending = {};
          ++i;
          continue;
        case u'}':
          return Fail(u"対応する「{」のない「}」があります。");
        case u'{':
          if (!ReadBraced(i, held)) return std::nullopt;
          break;
        case u'~':
          if (!Add(0, kKeyEnter, held, 1)) return std::nullopt;
          ++i;
          break;
        // CR LF makes one Enter, not two.
        case u'\r':
          ++i;
          if (i < text_.size() && text_[i] == u'\n') ++i;
          if (!Add(0, kKeyEnter, held, 1)) return std::nullopt;
          break;
        case u'\n':
          ++i;
          if (!Add(0, kKeyEnter, held, 1)) return std::nullopt;
          break;
        case u'\t':
          ++i;
          if (!Add(0, kKeyTab, held, 1)) return std::nullopt;
          break;
        default:
          if (!Add(NextCodePoint(text_, i), 0, held, 1)) return std::nullopt;
          break;
      }
      pending = {};
    }
    // Only checked once the whole text is read; the strokes collected so far are thrown away.
    if (!groups.empty()) return Fail(u"「(」が閉じていません。");
    return std::move(strokes_);
  }

 private:
  std::nullopt_t Fail(ustring_view problem) {
    problem_ = ustring(problem);
    return std::nullopt;
  }

  bool Add(char32_t character, int virtualKey, const Modifiers& held, long long count) {
    // Checked before anything is pushed, so a failing Add adds no strokes and the total never
    // passes kMaxKeyStrokes. With 99,999 strokes, "{a 2}" fails.
    if (count < 0 || static_cast<unsigned long long>(count) > kMaxKeyStrokes - strokes_.size()) {
      problem_ = u"送るキーが多すぎます。";
      return false;
    }
    for (long long n = 0; n < count; ++n) {
      strokes_.push_back({character, virtualKey, held.shift, held.control, held.alt});
    }
    return true;
  }

  // "{...}" starting at `i`: a name or a single character, then an optional repeat count.
  bool ReadBraced(size_t& i, const Modifiers& held) {
    // "{}}" and "{{}" name the braces themselves: the closing brace is searched after the
    // first character inside.
    const size_t close = text_.find(u'}', i + 2);
    // Searching from i + 2 lets "{}}" find its second brace. A "{" at the very end of the text, or
    // one with no later "}", fails here.
    if (close == ustring_view::npos || i + 1 >= text_.size()) {
      problem_ = u"「{」が閉じていません。";
      return false;
    }
    const ustring_view inside = text_.substr(i + 1, close - i - 1);
    i = close + 1;
    ustring_view name = inside;
    long long count = 1;
    // The repeat count follows the last blank; a lone blank ("{ }") is the space bar itself.
    if (const size_t blank = inside.rfind(u' '); blank != ustring_view::npos && blank > 0) {
      const ustring_view digits = inside.substr(blank + 1);
      if (digits.empty() || digits.size() > 9) return BadName(inside);
      count = 0;
      for (const char16_t d : digits) {
        if (d < u'0' || d > u'9') return BadName(inside);
        count = count * 10 + (d - u'0');
      }
      name = inside.substr(0, blank);
    }
    size_t at = 0;
    // One code point is taken literally, so "{+}" sends a plus without Shift. Longer text must be
    // a key name.
    const char32_t single = name.empty() ? 0 : NextCodePoint(name, at);
    if (!name.empty() && at == name.size()) return Add(single, 0, held, count);
    if (const int key = LookUpKeyName(name)) return Add(0, key, held, count);
    return BadName(inside);
  }

  bool BadName(ustring_view inside) {
    problem_ = u"キーの名前が正しくありません: {" + ustring(inside) + u"}";
    return false;
  }

  // A view only, so the text must outlive the Reader, as it does inside ParseKeyNotation's single
  // expression.
  ustring_view text_;
  ustring& problem_;
  std::vector<KeyStroke> strokes_;
};

}  // namespace

std::optional<std::vector<KeyStroke>> ParseKeyNotation(ustring_view text, ustring& problem) {
  return Reader(text, problem).Read();
}

}  // namespace wagora
