// String functions: cutting, searching, measuring, repeating and converting texts, and the
// pattern replacement. Positions and lengths count UTF-16 units from 1.
#include "encoding/cp932.h"
#include "engine/api.h"
#include "functions/families.h"
#include "platform/japanese_reading.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// The longest text a repeating or replacing function builds (128 MB of UTF-16). Longer results
// are refused with a message instead of exhausting the memory.
constexpr double kMaxResultLength = 1 << 26;

// The most items 情報 reads from a list.
constexpr size_t kMaxInformationItems = 255;

// A whole-text number: an empty text or one that is no number gives 0; a number beyond 32 bits is
// a numeric overflow, which the function call reports.
int32_t IntegerOf(ustring_view text) {
  const auto number = ParseNumber(text);
  if (!number) return 0;
  if (const auto value = ToInt32(*number)) return *value;
  throw NumericOverflow();
}

// Whether a result of that length may be built; shows message 11 when it may not.
bool ResultFits(double length) {
  if (length <= kMaxResultLength) return true;
  ShowCatalogueError(ErrorId::NumberTooLarge, kIconWarning);
  return false;
}

// The 1-based position of `find` at or after `start`; 0 when absent or when `start` lies outside
// the text. An empty `find` is found at `start`.
size_t FindFrom(ustring_view text, ustring_view find, size_t start) {
  if (start < 1 || start > text.size()) return 0;
  if (find.empty()) return start;
  const size_t at = text.find(find, start - 1);
  return at == ustring_view::npos ? 0 : at + 1;
}

// The text after the first start marker at or after `from`, up to the next end marker.
ustring TextBetween(ustring_view text, size_t from, ustring_view startMarker,
                    ustring_view endMarker) {
  const size_t s = FindFrom(text, startMarker, from);
  if (s == 0) return {};
  const size_t inner = s + startMarker.size();
  const size_t e = FindFrom(text, endMarker, inner);
  if (e == 0) return {};
  return ustring(text.substr(inner - 1, e - inner));
}

ustring TrimStart(ustring_view text) {
  const size_t first = text.find_first_not_of(u' ');
  return first == ustring_view::npos ? ustring() : ustring(text.substr(first));
}

ustring TrimEnd(ustring_view text) {
  const size_t last = text.find_last_not_of(u' ');
  return last == ustring_view::npos ? ustring() : ustring(text.substr(0, last + 1));
}

// ---- Cutting ----

// 左 and 右: the first or last n characters; a negative n is reported.
void LeftOrRight(ustring& result, CallArguments& args, bool left) {
  args.EvaluateFirst(2);
  const ustring& text = args.Text(0);
  const int32_t n = args.Integer(1);
  if (n < 0) {
    ShowCatalogueError(ErrorId::NegativeNumber, kIconWarning, IntToText(n));
    return;
  }
  const size_t count = std::min<size_t>(static_cast<size_t>(n), text.size());
  result = left ? text.substr(0, count) : text.substr(text.size() - count);
}

void LeftFunction(ustring& result, CallArguments& args) {
  LeftOrRight(result, args, true);
}
void RightFunction(ustring& result, CallArguments& args) {
  LeftOrRight(result, args, false);
}

// 真ん中: the number of arguments is read from the argument text itself, so that a length that is
// written but empty reads as 0 while a missing one means "to the end".
void MiddleFunction(ustring& result, CallArguments& args) {
  const size_t first = NextSeparator(args.Written(), 1, true);
  if (first == 0) return;
  const size_t second = NextSeparator(args.Written(), first, true);
  const bool withLength = second != 0 && second >= first + 2;
  args.EvaluateFirst(withLength ? 3 : 2);
  const ustring& text = args.Text(0);
  const int32_t start = args.Integer(1);
  const int32_t length = withLength ? args.Integer(2) : 0;
  if (start < 1 || length < 0) {
    ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning);
    return;
  }
  if (static_cast<size_t>(start) > text.size()) return;
  const size_t available = text.size() - (start - 1);
  result = text.substr(start - 1, withLength ? std::min<size_t>(length, available) : available);
}

// 後ろから左: the text without its last n characters. A negative n asks for more than the whole
// text, which gives the whole text; an n beyond the length leaves nothing.
void CutEndFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring& text = args.Text(0);
  const int64_t keep = static_cast<int64_t>(text.size()) - args.Integer(1);
  if (keep <= 0) return;
  result = text.substr(0, std::min<size_t>(static_cast<size_t>(keep), text.size()));
}

// 置き換え: every occurrence, left to right and without overlap.
void ReplaceFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring& text = args.Text(0);
  const ustring& find = args.Text(1);
  const ustring& replacement = args.Text(2);
  if (find.empty()) {
    result = text;
    return;
  }
  if (replacement.size() > find.size()) {
    const double grown = static_cast<double>(CountOccurrences(text, find)) *
                         static_cast<double>(replacement.size() - find.size());
    if (!ResultFits(text.size() + grown)) return;
  }
  result = ReplaceAll(text, find, replacement);
}

// 取り出せ: the text between the markers, after the n-th start marker.
void ExtractFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(4);
  const int32_t n = args.Integer(0);
  const ustring& text = args.Text(1);
  const ustring& startMarker = args.Text(2);
  const ustring& endMarker = args.Text(3);
  size_t position = 0;
  for (int32_t i = 0; i < n; ++i) {
    position = FindFrom(text, startMarker, position + 1);
    if (position == 0) return;
  }
  if (position == 0) return;
  result = TextBetween(text, position, startMarker, endMarker);
}

// 情報: item n of a comma list (commas inside 「」 and （） do not separate).
void InformationFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const int32_t n = args.Integer(1);
  if (n < 1 || static_cast<size_t>(n) > kMaxInformationItems) return;
  const std::vector<ustring_view> items = args.CutText(0);
  if (items.size() > kMaxInformationItems || static_cast<size_t>(n) > items.size()) return;
  result = items[n - 1];
}

// 一行だけ: line n, lines ending at CR LF.
void LineFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const ustring& text = args.Text(0);
  const int32_t n = args.Short(1);
  if (n < 1) return;
  size_t begin = 0;
  for (int32_t line = 1; line < n; ++line) {
    const size_t end = text.find(kCRLF, begin);
    if (end == ustring::npos) return;
    begin = end + kCRLF.size();
  }
  const size_t end = text.find(kCRLF, begin);
  result = text.substr(begin, end == ustring::npos ? ustring::npos : end - begin);
}

void TrimFunction(ustring& result, CallArguments& args) {
  result = TrimBlanks(args.Evaluate());
}
void TrimStartFunction(ustring& result, CallArguments& args) {
  result = TrimStart(args.Evaluate());
}
void TrimEndFunction(ustring& result, CallArguments& args) {
  result = TrimEnd(args.Evaluate());
}

// ---- Searching and measuring ----

// 探せ: the position of find at or after start; the start must be at least 1.
void SearchFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const int32_t start = args.Integer(0);
  const ustring& text = args.Text(1);
  const ustring& find = args.Text(2);
  if (start < 1) return;
  // An empty text is found nowhere: answering `start` would make a search loop stand still.
  result = IntToText(find.empty() ? 0 : FindFrom(text, find, start));
}

// 後ろから探せ: the last position at or before start where find begins; start 0 (or -1) is the
// end of the text, and a start beyond the end finds nothing.
void SearchBackFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  const ustring& text = args.Text(0);
  const ustring& find = args.Text(1);
  int32_t start = args.Integer(2);
  if (start < -1) return;
  if (start <= 0) start = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
  size_t position = 0;
  if (!find.empty() && static_cast<size_t>(start) <= text.size()) {
    const size_t at = text.rfind(find, static_cast<size_t>(start) - 1);
    position = at == ustring::npos ? 0 : at + 1;
  }
  result = IntToText(position);
}

// いくつ: how often the separator occurs (the pieces of a split, minus one).
void CountFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  result = IntToText(CountOccurrences(args.Text(0), args.Text(1)));
}

void LineCountFunction(ustring& result, CallArguments& args) {
  result = IntToText(CountOccurrences(args.Evaluate(), kCRLF) + 1);
}

void LengthFunction(ustring& result, CallArguments& args) {
  result = IntToText(args.Evaluate().size());
}

// バイト文字数: the length of the text written in code page 932 (a character beyond the BMP is
// written as one "?").
void ByteLengthFunction(ustring& result, CallArguments& args) {
  const ustring text = args.Evaluate();
  size_t bytes = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++bytes;
      ++i;
      continue;
    }
    bytes += Cp932CodeOf(c) > 0xFF ? 2 : 1;
  }
  result = IntToText(bytes);
}

// ---- Repeating ----

// 繰り返せ: the text n times; a negative n gives nothing.
void RepeatFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(2);
  const int32_t n = args.Integer(0);
  const ustring& text = args.Text(1);
  if (n <= 0 || text.empty()) return;
  if (!ResultFits(static_cast<double>(n) * static_cast<double>(text.size()))) return;
  result.reserve(static_cast<size_t>(n) * text.size());
  for (int32_t i = 0; i < n; ++i) result += text;
}

// スペース: that many blanks; a negative count gives nothing.
void SpaceFunction(ustring& result, CallArguments& args) {
  const int32_t n = IntegerOf(args.Evaluate());
  if (n <= 0 || !ResultFits(n)) return;
  result.assign(static_cast<size_t>(n), u' ');
}

// ---- Converting ----

// アスキー: the code-page code of the first character as a signed 16-bit number, so that a
// double-byte code reads negative (あ gives -32096).
void CodeFunction(ustring& result, CallArguments& args) {
  const ustring text = args.Evaluate();
  if (text.empty()) return;
  result = IntToText(static_cast<int16_t>(Cp932CodeOf(text[0])));
}

// キャラクタ: the character of a code-page code, given either as a signed 16-bit number or as
// an unsigned one.
void CharacterFunction(ustring& result, CallArguments& args) {
  const int32_t code = IntegerOf(args.Evaluate());
  if (code < -32768 || code > 65535) return;
  result.assign(1, Cp932CharOf(static_cast<uint16_t>(code)));
}

void UpperCaseFunction(ustring& result, CallArguments& args) {
  result = platform::ToUpperCase(args.Evaluate());
}
void LowerCaseFunction(ustring& result, CallArguments& args) {
  result = platform::ToLowerCase(args.Evaluate());
}
void FullWidthFunction(ustring& result, CallArguments& args) {
  result = platform::ToFullWidthJapanese(args.Evaluate());
}
void HalfWidthFunction(ustring& result, CallArguments& args) {
  result = platform::ToHalfWidthJapanese(args.Evaluate());
}
void HiraganaFunction(ustring& result, CallArguments& args) {
  result = platform::ToHiragana(args.Evaluate());
}
void KatakanaFunction(ustring& result, CallArguments& args) {
  result = platform::ToKatakana(args.Evaluate());
}

// ふりがな: the reading in hiragana, as the input method's reading service gives it.
void ReadingFunction(ustring& result, CallArguments& args) {
  const auto reading = platform::ReadingOf(args.Evaluate());
  if (!reading) {
    ShowCatalogueError(ErrorId::ReadingServiceMissing, kIconError);
    return;
  }
  result = platform::ToHiragana(*reading);
}

// パターン置き換え: the first match replaced, ignoring case.
void PatternReplaceFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(3);
  ustring replaced;
  if (const auto failure =
          platform::ReplaceFirstMatch(args.Text(1), args.Text(0), args.Text(2), true, replaced)) {
    ShowCatalogueError(ErrorId::InvalidPattern, kIconError, IntToText(failure->number));
    return;
  }
  result = std::move(replaced);
}

// 判別: both values are computed, then the condition chooses one of them.
void ChooseFunction(ustring& result, CallArguments& args) {
  ustring first = args.Evaluate(1);
  ustring second = args.Evaluate(2);
  result = EvaluateCompoundCondition(args.Written(0), kEqual, false) ? std::move(first)
                                                                     : std::move(second);
}

const FunctionRow kRows[] = {
    {u"左", LeftFunction},
    {u"右", RightFunction},
    {u"真ん中", MiddleFunction},
    {u"後ろから左", CutEndFunction},
    {u"置き換え", ReplaceFunction},
    {u"取り出せ", ExtractFunction},
    {u"情報", InformationFunction},
    {u"一行だけ", LineFunction},
    {u"スペース削除", TrimFunction},
    {u"左のスペース削除", TrimStartFunction},
    {u"右のスペース削除", TrimEndFunction},
    {u"アスキー", CodeFunction},
    {u"キャラクタ", CharacterFunction},
    {u"大文字", UpperCaseFunction},
    {u"小文字", LowerCaseFunction},
    {u"全角", FullWidthFunction},
    {u"半角", HalfWidthFunction},
    {u"ひらがな", HiraganaFunction},
    {u"カタカナ", KatakanaFunction},
    {u"ふりがな", ReadingFunction},
    {u"繰り返せ", RepeatFunction},
    {u"スペース", SpaceFunction},
    {u"いくつ", CountFunction},
    {u"行数", LineCountFunction},
    {u"文字数", LengthFunction},
    {u"バイト文字数", ByteLengthFunction},
    {u"探せ", SearchFunction},
    {u"後ろから探せ", SearchBackFunction},
    {u"パターン置き換え", PatternReplaceFunction},
    {u"判別", ChooseFunction},
};

}  // namespace

const std::span<const FunctionRow> kStringFunctionTable(kRows);

}  // namespace wagora
