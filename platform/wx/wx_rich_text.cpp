// The content of the rich text boxes on wxRichTextCtrl: documents are written run by run with
// their styles and read back from the control's buffer, paragraph by paragraph. Changes the
// script makes are no typing: they raise no text change.
#include "platform/wx/wx_rich_text.h"

#include <wx/richtext/richtextctrl.h>

#include <algorithm>
#include <unordered_map>

#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widgets.h"

namespace wagora::platform {

namespace {

// Right and centre map to their wx alignments; any other value, including one the script does not
// know, becomes left.
wxTextAttrAlignment WxAlignment(int alignment) {
  return alignment == kAlignRight    ? wxTEXT_ALIGNMENT_RIGHT
         : alignment == kAlignCentre ? wxTEXT_ALIGNMENT_CENTRE
                                     : wxTEXT_ALIGNMENT_LEFT;
}

// A style that sets no alignment reads as left, and so do justified and any other wx alignment.
int AlignmentOf(const wxTextAttr& attr) {
  if (!attr.HasAlignment()) return kAlignLeft;
  switch (attr.GetAlignment()) {
    case wxTEXT_ALIGNMENT_RIGHT:
      return kAlignRight;
    case wxTEXT_ALIGNMENT_CENTRE:
      return kAlignCentre;
    default:
      return kAlignLeft;
  }
}

// The colour is packed as 0xRRGGBB, so 0x336699 gives red 0x33, green 0x66 and blue 0x99; bits
// above the lowest 24 are dropped.
wxColour WxColour(int colour) {
  return wxColour((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

// The style of a run, with only the fields `fields` names.
wxRichTextAttr StyleOf(const RichRun& run, uint32_t fields) {
  wxRichTextAttr attr;
  // An empty font name or a size of zero or below leaves that field unset, so the box keeps its
  // own font or size.
  if ((fields & kRichFont) && !run.font.empty()) attr.SetFontFaceName(ToWx(run.font));
  // Rounds half up: 10.5 points becomes 11 and 10.4 becomes 10.
  if ((fields & kRichSize) && run.size > 0) attr.SetFontPointSize(static_cast<int>(run.size + 0.5));
  if (fields & kRichColour) {
    // The default colour is written as black, and RunOf reads black back as the default, so an
    // explicit black comes back as the default colour.
    attr.SetTextColour(run.colour == kDefaultColour ? *wxBLACK : WxColour(run.colour));
  }
  if (fields & kRichBold) attr.SetFontWeight(run.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
  if (fields & kRichItalic) attr.SetFontStyle(run.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
  if (fields & kRichUnderline) attr.SetFontUnderlined(run.underline);
  if (fields & kRichStrike) {
    // The flag marks strikethrough as a field this style sets, so a run with no strike (effects 0)
    // still removes a strike already in the box.
    attr.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
    attr.SetTextEffects(run.strike ? wxTEXT_ATTR_EFFECT_STRIKETHROUGH : 0);
  }
  return attr;
}

// Every field a run carries except alignment, which belongs to paragraphs and is set apart from
// these.
constexpr uint32_t kAllCharacterFields =
    kRichFont | kRichSize | kRichColour | kRichBold | kRichItalic | kRichUnderline | kRichStrike;

// A run's format from a style; what the style leaves open stays as the box's own.
RichRun RunOf(const wxTextAttr& attr) {
  RichRun run;
  if (attr.HasFontFaceName()) run.font = FromWx(attr.GetFontFaceName());
  if (attr.HasFontPointSize()) run.size = attr.GetFontSize();
  // A missing colour, or black, leaves the run's colour at its default.
  if (attr.HasTextColour() && attr.GetTextColour().IsOk() && attr.GetTextColour() != *wxBLACK) {
    const wxColour& c = attr.GetTextColour();
    run.colour = (c.Red() << 16) | (c.Green() << 8) | c.Blue();
  }
  // Any weight from bold upwards counts as bold.
  run.bold = attr.HasFontWeight() && attr.GetFontWeight() >= wxFONTWEIGHT_BOLD;
  run.italic = attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC;
  run.underline = attr.HasFontUnderlined() && attr.GetFontUnderlined();
  // A strike counts only where the style both sets the strikethrough field and turns it on.
  run.strike = attr.HasTextEffects() && (attr.GetTextEffects() & attr.GetTextEffectFlags() &
                                         wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
  return run;
}

class WxRichText final : public RichTextService {
 public:
  explicit WxRichText(WxWidgets& widgets) : widgets_(widgets) {}

  // Quiet keeps the rebuild from raising text changes, and Freeze with Thaw lets the box redraw
  // once at the end instead of after every run.
  bool SetDocument(WidgetId id, const RichDocument& document) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    Quiet quiet(widgets_);
    box->Freeze();
    box->Clear();
    for (size_t p = 0; p < document.paragraphs.size(); ++p) {
      const RichParagraph& paragraph = document.paragraphs[p];
      // A break goes between paragraphs and not after the last, so N paragraphs give N-1 breaks.
      if (p > 0) box->Newline();
      for (const RichRun& run : paragraph.runs) {
        box->BeginStyle(StyleOf(run, kAllCharacterFields));
        box->WriteText(ToWx(run.text));
        box->EndStyle();
      }
    }
    // Alignment belongs to paragraphs: each is set once its text is there.
    long start = 0;
    // Each paragraph spans its text plus one position for its break. For paragraphs "ab" and
    // "cde", the first range is 0..1, start moves to 3, and the second range is 3..5; an empty
    // paragraph gets the range start..start.
    for (const RichParagraph& paragraph : document.paragraphs) {
      long length = 0;
      // Lengths are counted in wx characters, as positions are, so a surrogate pair counts as one
      // character.
      for (const RichRun& run : paragraph.runs) length += ToWx(run.text).length();
      wxRichTextAttr attr;
      attr.SetAlignment(WxAlignment(paragraph.alignment));
      box->SetStyleEx(wxRichTextRange(start, start + std::max(0L, length - 1)), attr,
                      wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
      start += length + 1;
    }
    // The box opens with the caret at the start and nothing selected.
    box->SetSelection(0, 0);
    box->SetInsertionPoint(0);
    box->Thaw();
    return true;
  }

  bool GetDocument(WidgetId id, RichDocument& document) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    document.paragraphs.clear();
    wxRichTextParagraphLayoutBox& buffer = box->GetBuffer();
    for (wxRichTextObjectList::compatibility_iterator node = buffer.GetChildren().GetFirst(); node;
         node = node->GetNext()) {
      // Only paragraph children of the buffer are read, and within them only plain text, so other
      // objects in the buffer add nothing.
      auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
      if (!paragraph) continue;
      RichParagraph out;
      out.alignment = AlignmentOf(paragraph->GetAttributes());
      for (wxRichTextObjectList::compatibility_iterator child = paragraph->GetChildren().GetFirst();
           child; child = child->GetNext()) {
        auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
        if (!text || text->GetText().empty()) continue;
        RichRun run = RunOf(text->GetAttributes());
        run.text = FromWx(text->GetText());
        // Neighbouring pieces with the same format become one run, so splits in the buffer that
        // change no format do not show in the document.
        if (!out.runs.empty() && out.runs.back().SameFormat(run)) {
          out.runs.back().text += run.text;
        } else {
          out.runs.push_back(std::move(run));
        }
      }
      document.paragraphs.push_back(std::move(out));
    }
    // An empty box still yields one empty paragraph.
    if (document.paragraphs.empty()) document.paragraphs.emplace_back();
    return true;
  }

  bool GetSelection(WidgetId id, int& start, int& length) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    long from = 0;
    long to = 0;
    box->GetSelection(&from, &to);
    // With nothing selected the range may come back negative or reversed; it is then read as an
    // empty selection at the caret.
    if (from < 0 || to < from) from = to = box->GetInsertionPoint();
    start = static_cast<int>(from);
    length = static_cast<int>(to - from);
    return true;
  }

  bool SetSelection(WidgetId id, int start, int length) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    const long size = box->GetLastPosition();
    // Both ends are clamped to the text, and a negative length counts as zero. For example, start
    // 5 and length 10 in a box of 8 positions select 5..8.
    const long from = std::clamp<long>(start, 0, size);
    const long to = std::clamp<long>(from + std::max(0, length), from, size);
    if (to > from) {
      box->SetSelection(from, to);
    } else {
      // An empty range selects nothing and only places the caret.
      box->SelectNone();
      box->SetInsertionPoint(from);
    }
    return true;
  }

  bool ReplaceSelection(WidgetId id, ustring_view written) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    Quiet quiet(widgets_);
    int start = 0;
    int length = 0;
    // The text replaces the current selection, or is inserted at the caret when nothing is
    // selected.
    GetSelection(id, start, length);
    ustring text;
    for (size_t i = 0; i < written.size(); ++i) {
      // CR LF and a lone CR both become one line feed, so "a\r\nb\rc" is written as "a\nb\nc".
      if (written[i] == u'\r' && i + 1 < written.size() && written[i + 1] == u'\n') continue;
      text += written[i] == u'\r' ? u'\n' : written[i];
    }
    box->Replace(start, start + length, ToWx(text));
    // The caret ends just after the written text, measured in wx characters.
    box->SetInsertionPoint(start + static_cast<long>(ToWx(text).length()));
    return true;
  }

  bool SelectionFormat(WidgetId id, RichRun& format, int& alignment) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    int start = 0;
    int length = 0;
    GetSelection(id, start, length);
    // With a selection, its first character is read. With only a caret, the character before it is
    // read, since typing there takes that style; at position 0 the first character is read.
    const long at = std::max(0, length > 0 ? start : start - 1);
    wxRichTextAttr attr;
    box->GetStyle(at, attr);
    format = RunOf(attr);
    alignment = AlignmentOf(attr);
    return true;
  }

  bool FormatSelection(WidgetId id, const RichRun& format, uint32_t fields,
                       int alignment) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    Quiet quiet(widgets_);
    int start = 0;
    int length = 0;
    GetSelection(id, start, length);
    // Character styles need a selection. The range end is inclusive, so a selection of length 3 at
    // 4 covers 4..6.
    if ((fields & kAllCharacterFields) && length > 0)
      box->SetStyleEx(wxRichTextRange(start, start + length - 1), StyleOf(format, fields),
                      wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
    if (fields & kRichAlignment) {
      wxRichTextAttr attr;
      attr.SetAlignment(WxAlignment(alignment));
      // Alignment is applied even with only a caret: the range start..start still reaches the
      // caret's paragraph.
      box->SetStyleEx(wxRichTextRange(start, start + std::max(0, length - 1)), attr,
                      wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    }
    return true;
  }

  bool SetOption(WidgetId id, RichOption option, int value) override {
    wxRichTextCtrl* box = Find(id);
    if (!box) return false;
    // A box's options are created with their defaults the first time they are used.
    Options& kept = options_[id];
    switch (option) {
      case RichOption::kWordWrap:
        // The control always wraps at its width; the choice is kept for the script to read.
        kept.wordWrap = value != 0;
        break;
      case RichOption::kReadOnly:
        kept.readOnly = value != 0;
        box->SetEditable(!kept.readOnly);
        break;
      case RichOption::kMaxLength:
        // A negative limit is stored as 0.
        kept.maxLength = std::max(0, value);
        break;
    }
    return true;
  }

  bool GetOption(WidgetId id, RichOption option, int& value) override {
    if (!Find(id)) return false;
    // A box whose options were never set reads the defaults: wrapping on, editable, no length
    // limit.
    const Options& kept = options_[id];
    value = option == RichOption::kWordWrap   ? kept.wordWrap
            : option == RichOption::kReadOnly ? kept.readOnly
                                              : kept.maxLength;
    return true;
  }

 private:
  struct Options {
    bool wordWrap = true;
    bool readOnly = false;
    int maxLength = 0;
  };
  // The script's own changes raise no text change.
  class Quiet {
   public:
    // Each Begin is paired with an End on every way out of the enclosing method.
    explicit Quiet(WxWidgets& widgets) : widgets_(widgets) { widgets_.BeginQuiet(); }
    ~Quiet() { widgets_.EndQuiet(); }

   private:
    WxWidgets& widgets_;
  };

  wxRichTextCtrl* Find(WidgetId id) {
    // Only widgets of the rich text kind are accepted; the cast gives null if the native is not a
    // wxRichTextCtrl.
    if (widgets_.KindOf(id) != WidgetKind::kRichText) return nullptr;
    return dynamic_cast<wxRichTextCtrl*>(widgets_.NativeOf(id));
  }

  WxWidgets& widgets_;
  // The script's option values, keyed by widget; word wrap and maximum length are only stored here
  // and read back.
  std::unordered_map<WidgetId, Options> options_;
};

}  // namespace

std::unique_ptr<RichTextService> MakeWxRichText(WxWidgets& widgets) {
  return std::make_unique<WxRichText>(widgets);
}

}  // namespace wagora::platform
