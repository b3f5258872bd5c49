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

// A number slot: a missing piece, an empty one or one that is no number keeps the default 0; a
// number beyond the slot's width is a numeric overflow, which the function call reports.
int32_t IntegerOf(ustring_view text, bool sixteenBits = false) {
  const auto number = ParseNumber(text);
  if (!number) return 0;
  if (sixteenBits) {
    if (const auto value = ToInt16(*number)) return *value;
    throw NumericOverflow();
  }
  if (const auto value = ToInt32(*number)) return *value;
  throw NumericOverflow();
}

int32_t IntegerSlot(const std::vector<ustring>& pieces, size_t index, bool sixteenBits = false) {
  return index < pieces.size() ? IntegerOf(pieces[index], sixteenBits) : 0;
}

const ustring& TextSlot(const std::vector<ustring>& pieces, size_t index) {
  static const ustring kEmpty;
  return index < pieces.size() ? pieces[index] : kEmpty;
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
void LeftOrRight(ustring& result, const ustring& arguments, bool left) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  const ustring& text = TextSlot(pieces, 0);
  const int32_t n = IntegerSlot(pieces, 1);
  if (n < 0) {
    ShowCatalogueError(ErrorId::NegativeNumber, kIconWarning, IntToText(n));
    return;
  }
  const size_t count = std::min<size_t>(static_cast<size_t>(n), text.size());
  result = left ? text.substr(0, count) : text.substr(text.size() - count);
}

void LeftFunction(ustring& result, const ustring& arguments) {
  LeftOrRight(result, arguments, true);
}
void RightFunction(ustring& result, const ustring& arguments) {
  LeftOrRight(result, arguments, false);
}

// 真ん中: the number of arguments is read from the argument text itself, so that a length that is
// written but empty reads as 0 while a missing one means "to the end".
void MiddleFunction(ustring& result, const ustring& arguments) {
  const size_t first = NextSeparator(arguments, 1, true);
  if (first == 0) return;
  const size_t second = NextSeparator(arguments, first, true);
  const bool withLength = second != 0 && second >= first + 2;
  const std::vector<ustring> pieces = SplitArguments(arguments, true, withLength ? 3 : 2);
  const ustring& text = TextSlot(pieces, 0);
  const int32_t start = IntegerSlot(pieces, 1);
  const int32_t length = withLength ? IntegerSlot(pieces, 2) : 0;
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
void CutEndFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  const ustring& text = TextSlot(pieces, 0);
  const int64_t keep = static_cast<int64_t>(text.size()) - IntegerSlot(pieces, 1);
  if (keep <= 0) return;
  result = text.substr(0, std::min<size_t>(static_cast<size_t>(keep), text.size()));
}

// 置き換え: every occurrence, left to right and without overlap.
void ReplaceFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 3);
  const ustring& text = TextSlot(pieces, 0);
  const ustring& find = TextSlot(pieces, 1);
  const ustring& replacement = TextSlot(pieces, 2);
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
void ExtractFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 4);
  const int32_t n = IntegerSlot(pieces, 0);
  const ustring& text = TextSlot(pieces, 1);
  const ustring& startMarker = TextSlot(pieces, 2);
  const ustring& endMarker = TextSlot(pieces, 3);
  size_t position = 0;
  for (int32_t i = 0; i < n; ++i) {
    position = FindFrom(text, startMarker, position + 1);
    if (position == 0) return;
  }
  if (position == 0) return;
  result = TextBetween(text, position, startMarker, endMarker);
}

// 情報: item n of a comma list (commas inside 「」 and （） do not separate).
void InformationFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  const int32_t n = IntegerSlot(pieces, 1);
  if (n < 1 || static_cast<size_t>(n) > kMaxInformationItems) return;
  const std::vector<ustring> items =
      SplitArguments(TextSlot(pieces, 0), false, kMaxInformationItems + 1);
  if (items.size() > kMaxInformationItems || static_cast<size_t>(n) > items.size()) return;
  result = items[n - 1];
}

// 一行だけ: line n, lines ending at CR LF.
void LineFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  const ustring& text = TextSlot(pieces, 0);
  const int32_t n = IntegerSlot(pieces, 1, true);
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

void TrimFunction(ustring& result, const ustring& arguments) {
  result = TrimBlanks(EvaluateCopy(arguments));
}
void TrimStartFunction(ustring& result, const ustring& arguments) {
  result = TrimStart(EvaluateCopy(arguments));
}
void TrimEndFunction(ustring& result, const ustring& arguments) {
  result = TrimEnd(EvaluateCopy(arguments));
}

// ---- Searching and measuring ----

// 探せ: the position of find at or after start; the start must be at least 1.
void SearchFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 3);
  const int32_t start = IntegerSlot(pieces, 0);
  const ustring& text = TextSlot(pieces, 1);
  const ustring& find = TextSlot(pieces, 2);
  if (start < 1) return;
  // An empty text is found nowhere: answering `start` would make a search loop stand still.
  result = IntToText(find.empty() ? 0 : FindFrom(text, find, start));
}

// 後ろから探せ: the last position at or before start where find begins; start 0 (or -1) is the
// end of the text, and a start beyond the end finds nothing.
void SearchBackFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 3);
  const ustring& text = TextSlot(pieces, 0);
  const ustring& find = TextSlot(pieces, 1);
  int32_t start = IntegerSlot(pieces, 2);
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
void CountFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  result = IntToText(CountOccurrences(TextSlot(pieces, 0), TextSlot(pieces, 1)));
}

void LineCountFunction(ustring& result, const ustring& arguments) {
  result = IntToText(CountOccurrences(EvaluateCopy(arguments), kCRLF) + 1);
}

void LengthFunction(ustring& result, const ustring& arguments) {
  result = IntToText(EvaluateCopy(arguments).size());
}

// バイト文字数: the length of the text written in code page 932 (a character beyond the BMP is
// written as one "?").
void ByteLengthFunction(ustring& result, const ustring& arguments) {
  const ustring text = EvaluateCopy(arguments);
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
void RepeatFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 2);
  const int32_t n = IntegerSlot(pieces, 0);
  const ustring& text = TextSlot(pieces, 1);
  if (n <= 0 || text.empty()) return;
  if (!ResultFits(static_cast<double>(n) * static_cast<double>(text.size()))) return;
  result.reserve(static_cast<size_t>(n) * text.size());
  for (int32_t i = 0; i < n; ++i) result += text;
}

// スペース: that many blanks; a negative count gives nothing.
void SpaceFunction(ustring& result, const ustring& arguments) {
  const int32_t n = IntegerOf(EvaluateCopy(arguments));
  if (n <= 0 || !ResultFits(n)) return;
  result.assign(static_cast<size_t>(n), u' ');
}

// ---- Converting ----

// アスキー: the code-page code of the first character as a signed 16-bit number, so that a
// double-byte code reads negative (あ gives -32096).
void CodeFunction(ustring& result, const ustring& arguments) {
  const ustring text = EvaluateCopy(arguments);
  if (text.empty()) return;
  result = IntToText(static_cast<int16_t>(Cp932CodeOf(text[0])));
}

// キャラクタ: the character of a code-page code, given either as a signed 16-bit number or as
// an unsigned one.
void CharacterFunction(ustring& result, const ustring& arguments) {
  const int32_t code = IntegerOf(EvaluateCopy(arguments));
  if (code < -32768 || code > 65535) return;
  result.assign(1, Cp932CharOf(static_cast<uint16_t>(code)));
}

void UpperCaseFunction(ustring& result, const ustring& arguments) {
  result = platform::ToUpperCase(EvaluateCopy(arguments));
}
void LowerCaseFunction(ustring& result, const ustring& arguments) {
  result = platform::ToLowerCase(EvaluateCopy(arguments));
}
void FullWidthFunction(ustring& result, const ustring& arguments) {
  result = platform::ToFullWidthJapanese(EvaluateCopy(arguments));
}
void HalfWidthFunction(ustring& result, const ustring& arguments) {
  result = platform::ToHalfWidthJapanese(EvaluateCopy(arguments));
}
void HiraganaFunction(ustring& result, const ustring& arguments) {
  result = platform::ToHiragana(EvaluateCopy(arguments));
}
void KatakanaFunction(ustring& result, const ustring& arguments) {
  result = platform::ToKatakana(EvaluateCopy(arguments));
}

// ふりがな: the reading in hiragana, as the input method's reading service gives it.
void ReadingFunction(ustring& result, const ustring& arguments) {
  const auto reading = platform::ReadingOf(EvaluateCopy(arguments));
  if (!reading) {
    ShowCatalogueError(ErrorId::ReadingServiceMissing, kIconError);
    return;
  }
  result = platform::ToHiragana(*reading);
}

// パターン置き換え: the first match replaced, ignoring case.
void PatternReplaceFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, true, 3);
  ustring replaced;
  if (const auto failure = platform::ReplaceFirstMatch(TextSlot(pieces, 1), TextSlot(pieces, 0),
                                                       TextSlot(pieces, 2), true, replaced)) {
    ShowCatalogueError(ErrorId::InvalidPattern, kIconError, IntToText(failure->number));
    return;
  }
  result = std::move(replaced);
}

// 判別: both values are computed, then the condition chooses one of them.
void ChooseFunction(ustring& result, const ustring& arguments) {
  const std::vector<ustring> pieces = SplitArguments(arguments, false, 3);
  ustring first = EvaluateCopy(TextSlot(pieces, 1));
  ustring second = EvaluateCopy(TextSlot(pieces, 2));
  result = EvaluateCompoundCondition(TextSlot(pieces, 0), kEqual, false) ? std::move(first)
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
