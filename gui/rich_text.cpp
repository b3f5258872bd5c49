// 拡張テキスト: a formatted-text box. Its text is a document of paragraphs and runs; 内容 reads
// the text alone, RTF内容 the text with its formatting as rich text, and the 選択 words read and
// change the selection and its format. Positions count a paragraph break as one character, as
// the box itself does; texts read and written break lines with CR LF.
#include "gui/rich_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "encoding/rtf.h"
#include "engine/api.h"
#include "gui/colours.h"
#include "gui/event_table.h"
#include "gui/property_table.h"
#include "platform/widget_rules.h"

namespace wagora::gui {

namespace {

using platform::RichDocument;
using platform::RichRun;
using platform::WidgetKind;
using F = ValueForm;
using E = platform::WidgetEventKind;

// Every property row and event row below carries this kind bit.
constexpr uint32_t kRich = platform::KindBit(WidgetKind::kRichText);

constexpr std::array kKinds = {KindRow{u"拡張テキスト", WidgetKind::kRichText, u""}};

// All document, selection, format and option calls below go through this platform service.
platform::RichTextService& Rich() {
  return Ui().RichText();
}

// A plain text as a document: one paragraph per line.
RichDocument DocumentOf(ustring_view text) {
  // The document starts with one empty paragraph, so an empty text gives one paragraph with no
  // runs.
  RichDocument document;
  document.paragraphs.emplace_back();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      // CR LF makes one break, and a lone CR or LF makes one each. For "a\r\nb\n" the result is
      // three paragraphs: "a", "b" and an empty last one.
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      document.paragraphs.emplace_back();
      continue;
    }
    auto& runs = document.paragraphs.back().runs;
    // A run is made only when a line has a character, so a blank line's paragraph has no run.
    // Every character of a line goes into that one unformatted run.
    if (runs.empty()) runs.emplace_back();
    runs.back().text += text[i];
  }
  return document;
}

RichDocument DocumentOfBox(const ObjectRef& object) {
  RichDocument document;
  Rich().GetDocument(object.Widget(), document);
  return document;
}

// A property that cannot be read, or holds neither text nor a number, gives empty text. Numbers
// are turned into text.
ustring TextProperty(const ObjectRef& object, platform::WidgetProperty property) {
  platform::PropertyValue value;
  if (Ui().Widgets().Get(object.Widget(), property, value) != platform::PropertyResult::kOk)
    return {};
  if (const ustring* text = std::get_if<ustring>(&value)) return *text;
  if (const double* number = std::get_if<double>(&value)) return NumberToText(*number);
  if (const int* number = std::get_if<int>(&value)) return NumberToText(*number);
  return {};
}

void ReadText(const ObjectRef& object, ustring& value) {
  value = PlainTextOf(DocumentOfBox(object));
}

void WriteText(const ObjectRef& object, const WrittenValue& value) {
  // The whole document is replaced by an unformatted one, so any formatting in the box is lost.
  Rich().SetDocument(object.Widget(), DocumentOf(value.value));
}

void ReadRtfText(const ObjectRef& object, ustring& value) {
  // The box's font name and size are passed to WriteRtf. A size that does not read as a finite
  // number is passed as 0.
  const ustring font = TextProperty(object, platform::WidgetProperty::kFontName);
  const double size = ToNumber(TextProperty(object, platform::WidgetProperty::kFontSize));
  value = WriteRtf(DocumentOfBox(object), font, std::isfinite(size) ? size : 0);
}

void WriteRtfText(const ObjectRef& object, const WrittenValue& value) {
  std::string error;
  // On failure ReadRtf gives no document and fills `error`, which the message then quotes.
  const auto document = ReadRtf(value.value, error);
  if (!document) {
    // Broken rich text leaves the box as it was.
    ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError,
                       u"RTF内容（" + FromUtf8(error) + u"）");
    return;
  }
  Rich().SetDocument(object.Widget(), *document);
}

// The selected text, its paragraph breaks as CR LF.
void ReadSelected(const ObjectRef& object, ustring& value) {
  int start = 0;
  int length = 0;
  Rich().GetSelection(object.Widget(), start, length);
  // The paragraphs are flattened with each break as a single LF, so offsets match the box's
  // selection positions. For paragraphs "ab" and "cd", start 1 and length 3 give "b\nc", written
  // out as "b\r\nc".
  ustring flat;
  const RichDocument document = DocumentOfBox(object);
  for (size_t p = 0; p < document.paragraphs.size(); ++p) {
    if (p > 0) flat += u'\n';
    for (const RichRun& run : document.paragraphs[p].runs) flat += run.text;
  }
  value.clear();
  // A start past the end is clamped to the text's length, which gives an empty result.
  const size_t from = std::min(flat.size(), static_cast<size_t>(start));
  for (const char16_t c : ustring_view(flat).substr(from, length)) {
    if (c == u'\n') {
      value += u"\r\n";
    } else {
      value += c;
    }
  }
}

void WriteSelected(const ObjectRef& object, const WrittenValue& value) {
  // The text goes in as written, without any change to its line breaks.
  Rich().ReplaceSelection(object.Widget(), value.value);
}

int Whole(double number) {
  // The value is rounded half away from zero, then clamped to the int range before the cast. So
  // 2.5 gives 3, -2.5 gives -3, and 1e12 gives 2147483647.
  return static_cast<int>(std::clamp(std::round(number), -2147483648.0, 2147483647.0));
}

void ReadSelStart(const ObjectRef& object, ustring& value) {
  int start = 0;
  int length = 0;
  Rich().GetSelection(object.Widget(), start, length);
  value = NumberToText(start);
}

void WriteSelStart(const ObjectRef& object, const WrittenValue& value) {
  // Writing the start also sets the length to 0, so the selection collapses to a caret at that
  // position.
  Rich().SetSelection(object.Widget(), Whole(value.number), 0);
}

void ReadSelLength(const ObjectRef& object, ustring& value) {
  int start = 0;
  int length = 0;
  Rich().GetSelection(object.Widget(), start, length);
  value = NumberToText(length);
}

void WriteSelLength(const ObjectRef& object, const WrittenValue& value) {
  // The current start is kept, and only the length changes.
  int start = 0;
  int length = 0;
  Rich().GetSelection(object.Widget(), start, length);
  Rich().SetSelection(object.Widget(), start, Whole(value.number));
}

// The selection's format, with the box's own font where the text has none of its own.
RichRun SelectionFormat(const ObjectRef& object, int& alignment) {
  // A selection whose format has an empty font or a size of 0 or less takes the box's own font
  // name or size in its place.
  RichRun format;
  Rich().SelectionFormat(object.Widget(), format, alignment);
  if (format.font.empty()) format.font = TextProperty(object, platform::WidgetProperty::kFontName);
  if (format.size <= 0)
    format.size = ToNumber(TextProperty(object, platform::WidgetProperty::kFontSize));
  return format;
}

template <uint32_t kField>
void ReadFormat(const ObjectRef& object, ustring& value) {
  int alignment = 0;
  const RichRun format = SelectionFormat(object, alignment);
  // kField is a template constant, so each instantiation uses just one case. Flags read as "1" or
  // "0", and the default colour reads as colour 0.
  switch (kField) {
    case platform::kRichBold:
      value = format.bold ? u"1" : u"0";
      break;
    case platform::kRichItalic:
      value = format.italic ? u"1" : u"0";
      break;
    case platform::kRichUnderline:
      value = format.underline ? u"1" : u"0";
      break;
    case platform::kRichStrike:
      value = format.strike ? u"1" : u"0";
      break;
    case platform::kRichColour:
      value = ColourText(format.colour == platform::kDefaultColour ? 0 : format.colour);
      break;
    case platform::kRichFont:
      value = format.font;
      break;
    case platform::kRichSize:
      value = NumberToText(format.size);
      break;
    case platform::kRichAlignment:
      value = NumberToText(alignment);
      break;
  }
}

// A word's index is its alignment number: 左揃え is 0, 右揃え is 1 and 中央揃え is 2.
constexpr std::u16string_view kAlignmentWords[] = {u"左揃え", u"右揃え", u"中央揃え"};

template <uint32_t kField>
void WriteFormat(const ObjectRef& object, const WrittenValue& value) {
  // Only the field that kField names is filled, and the rest keep their defaults. kField is passed
  // with the format to FormatSelection.
  RichRun format;
  int alignment = 0;
  // This is used only by the four flag cases: any nonzero number sets the flag.
  const bool on = value.number != 0;
  switch (kField) {
    case platform::kRichBold:
      format.bold = on;
      break;
    case platform::kRichItalic:
      format.italic = on;
      break;
    case platform::kRichUnderline:
      format.underline = on;
      break;
    case platform::kRichStrike:
      format.strike = on;
      break;
    case platform::kRichColour:
      // Only the low 24 bits of the colour are kept.
      format.colour = ColourFromText(value.value) & 0xFFFFFF;
      break;
    case platform::kRichFont:
      format.font = value.value;
      break;
    case platform::kRichSize:
      // This also rejects NaN. The error is reported and the selection is left unchanged.
      if (!(value.number > 0)) {
        ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, value.value);
        return;
      }
      format.size = value.number;
      break;
    case platform::kRichAlignment: {
      // An alignment word is matched first. Otherwise, text that parses as a number is rounded:
      // "1" gives 1, "中央揃え" gives 2, and "3" is reported as out of range.
      const ustring word = TrimAllBlanks(value.value);
      alignment = -1;
      for (size_t i = 0; i < std::size(kAlignmentWords); ++i) {
        if (word == kAlignmentWords[i]) alignment = static_cast<int>(i);
      }
      if (alignment < 0 && ParseNumber(word)) alignment = Whole(value.number);
      if (alignment < 0 || alignment > 2) {
        ShowCatalogueError(ErrorId::NotSpecifiedCorrectly, kIconError, value.value);
        return;
      }
      break;
    }
  }
  Rich().FormatSelection(object.Widget(), format, kField, alignment);
}

template <platform::RichOption kOption>
void ReadOption(const ObjectRef& object, ustring& value) {
  int number = 0;
  Rich().GetOption(object.Widget(), kOption, number);
  value = NumberToText(number);
}

template <platform::RichOption kOption>
void WriteOption(const ObjectRef& object, const WrittenValue& value) {
  // The option is written as the written number rounded by Whole.
  Rich().SetOption(object.Widget(), kOption, Whole(value.number));
}

// Each row below uses the text value form, the rich text kind bit and its read and write
// functions, with the other fields empty.
constexpr PropertyRow Logic(std::u16string_view word, PropertyReadFn read, PropertyWriteFn write) {
  return {word, kRich, F::kText, {}, 0, {}, read, write};
}

constexpr PropertyRow kRows[] = {
    Logic(u"内容", ReadText, WriteText),
    Logic(u"RTF内容", ReadRtfText, WriteRtfText),
    Logic(u"選択", ReadSelected, WriteSelected),
    Logic(u"選択スタート", ReadSelStart, WriteSelStart),
    Logic(u"選択長さ", ReadSelLength, WriteSelLength),
    Logic(u"選択太字", ReadFormat<platform::kRichBold>, WriteFormat<platform::kRichBold>),
    Logic(u"選択斜体", ReadFormat<platform::kRichItalic>, WriteFormat<platform::kRichItalic>),
    Logic(u"選択下線", ReadFormat<platform::kRichUnderline>, WriteFormat<platform::kRichUnderline>),
    Logic(u"選択取り消し線", ReadFormat<platform::kRichStrike>, WriteFormat<platform::kRichStrike>),
    Logic(u"選択色", ReadFormat<platform::kRichColour>, WriteFormat<platform::kRichColour>),
    Logic(u"選択フォント名", ReadFormat<platform::kRichFont>, WriteFormat<platform::kRichFont>),
    Logic(u"選択フォントサイズ", ReadFormat<platform::kRichSize>, WriteFormat<platform::kRichSize>),
    Logic(u"選択文字位置", ReadFormat<platform::kRichAlignment>,
          WriteFormat<platform::kRichAlignment>),
    Logic(u"折り返し", ReadOption<platform::RichOption::kWordWrap>,
          WriteOption<platform::RichOption::kWordWrap>),
    Logic(u"入力ロック", ReadOption<platform::RichOption::kReadOnly>,
          WriteOption<platform::RichOption::kReadOnly>),
    Logic(u"制限文字数", ReadOption<platform::RichOption::kMaxLength>,
          WriteOption<platform::RichOption::kMaxLength>),
};

constexpr EventRow kEvents[] = {
    {E::kTextChange, kRich, u"が変化"},
    {E::kClick, kRich, u"をクリック"},
    {E::kDoubleClick, kRich, u"をダブルクリック"},
    {E::kFocusGot, kRich, u"に入る"},
    {E::kFocusLost, kRich, u"を離れる"},
    {E::kMouseDown, kRich, u"でマウスのボタンを下げる"},
    {E::kMouseUp, kRich, u"を右クリック", kRightButton},
    {E::kMouseUp, kRich, u"でマウスのボタンを上げる"},
    {E::kFileDrop, kRich, u"にドラッグ＆ドロップ"},
};

// 「Ｖ」を「Ｘ」に挿入: Ｖ takes the place of the selection of a text box, a drop-down or a rich
// text box (at the caret when nothing is selected).
void InsertCommand(StatementRecord& record, RunContext&) {
  // The lookup is quiet, so a missing object gets only the one message at the end. A found object
  // becomes その.
  const ObjectRef object = FindObject(WrittenWord(record.Target), true);
  const ustring value = EvaluateCopy(record.Object);
  // The kind is empty when no object was found.
  const auto kind = object ? Ui().Widgets().KindOf(object.Widget()) : std::nullopt;
  if (kind == WidgetKind::kRichText) {
    Rich().ReplaceSelection(object.Widget(), value);
    return;
  }
  // A box of another kind is accepted only when it has a selected-text property and setting that
  // property succeeds.
  if (kind && platform::KindHasProperty(*kind, platform::WidgetProperty::kSelText) &&
      Ui().Widgets().Set(object.Widget(), platform::WidgetProperty::kSelText, value) ==
          platform::PropertyResult::kOk)
    return;
  // This message covers an object that was not found, a kind without selected text, and a failed
  // set.
  ShowCatalogueError(ErrorId::MissingObject, kIconError, WrittenWord(record.Target));
}

const HandlerRow kCommandRows[] = {
    {u"挿入", InsertCommand},
};

}  // namespace

const std::span<const HandlerRow> kRichTextCommandTable(kCommandRows);

void RegisterRichText() {
  // This registers the kind first, and then the property and event rows that are marked with its
  // bit.
  RegisterKinds(kKinds);
  RegisterPropertyRows(kRows);
  RegisterEventRows(kEvents);
}

}  // namespace wagora::gui
