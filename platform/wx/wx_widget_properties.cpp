// The wx widgets' properties: read from the native widget where the toolkit holds them, kept
// beside it where it does not, and applied to it on every write.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/cursor.h>
#include <wx/frame.h>
#include <wx/icon.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/widget_folders.h"
#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widget_colours.h"
#include "platform/wx/wx_widgets.h"

// GTK's own call, from the toolkit under wx (its headers are not part of wx's).
extern "C" void gtk_widget_set_opacity(void* widget, double opacity);
extern "C" int gtk_widget_get_visible(void* widget);
extern "C" void* gtk_bin_get_child(void* bin);
extern "C" unsigned long gtk_label_get_type();
extern "C" int g_type_check_instance_is_a(void* instance, unsigned long type);
extern "C" void gtk_label_set_text(void* label, const char* text);

namespace wagora::platform {

using K = WidgetKind;
using P = WidgetProperty;

namespace {

PropertyValue& Kept(WxWidget& w, P property) {
  return w.kept[static_cast<int>(property)];
}
int KeptInt(WxWidget& w, P property) {
  return std::get<int>(Kept(w, property));
}
bool KeptBool(WxWidget& w, P property) {
  return std::get<bool>(Kept(w, property));
}

bool HasCaption(K kind) {
  return kind == K::kButton || kind == K::kCheck || kind == K::kOption || kind == K::kLabel ||
         kind == K::kFrame;
}

wxStockCursor StockCursorOf(int number) {
  static constexpr wxStockCursor kCursors[] = {
      wxCURSOR_ARROW,    wxCURSOR_ARROW,     wxCURSOR_CROSS,          wxCURSOR_IBEAM,
      wxCURSOR_SIZING,   wxCURSOR_SIZING,    wxCURSOR_SIZENESW,       wxCURSOR_SIZENS,
      wxCURSOR_SIZENWSE, wxCURSOR_SIZEWE,    wxCURSOR_POINT_RIGHT,    wxCURSOR_WAIT,
      wxCURSOR_NO_ENTRY, wxCURSOR_ARROWWAIT, wxCURSOR_QUESTION_ARROW, wxCURSOR_SIZING};
  return number >= 0 && number < 16 ? kCursors[number] : wxCURSOR_ARROW;
}

long AlignmentStyle(K kind, int alignment) {
  if (kind == K::kLabel) {
    return alignment == 1   ? wxALIGN_RIGHT
           : alignment == 2 ? wxALIGN_CENTRE_HORIZONTAL
                            : wxALIGN_LEFT;
  }
  return alignment == 1 ? wxTE_RIGHT : alignment == 2 ? wxTE_CENTRE : wxTE_LEFT;
}

// GTK replaces a button's inner widgets whenever its caption is set, and lays them out and styles
// them anew. A button that shows only text has a plain label inside, which takes a new text for
// far less; false when the button holds something else (a picture beside its caption).
bool SetButtonText(wxControl* button, const wxString& caption) {
  void* inner = gtk_bin_get_child(button->GetHandle());
  if (!inner || !g_type_check_instance_is_a(inner, gtk_label_get_type())) return false;
  // wx keeps the caption for its own reading as SetLabelText would.
  button->wxControlBase::SetLabel(wxControl::EscapeMnemonics(caption));
  gtk_label_set_text(inner, caption.utf8_str());
  return true;
}

}  // namespace

void WxWidgets::ApplyFont(WxWidget& w) {
  wxFont font(wxFontInfo(std::get<double>(Kept(w, P::kFontSize)))
                  .FaceName(ToWx(std::get<ustring>(Kept(w, P::kFontName))))
                  .Bold(KeptBool(w, P::kFontBold))
                  .Italic(KeptBool(w, P::kFontItalic))
                  .Underlined(KeptBool(w, P::kFontUnderline))
                  .Strikethrough(KeptBool(w, P::kFontStrike)));
  w.window->SetFont(font);
}

void WxWidgets::ApplyColours(WxWidget& w) {
  if (KindHasProperty(w.kind, P::kForeColor)) {
    const int fore = KeptInt(w, P::kForeColor);
    w.window->SetForegroundColour(IsSystemColour(fore) ? wxNullColour : ColourOf(fore));
  }
  if (KindHasProperty(w.kind, P::kBackColor)) {
    const int back = KeptInt(w, P::kBackColor);
    // The theme draws system colours itself; a control given one keeps its native look.
    w.window->SetBackgroundColour(IsSystemColour(back) ? wxNullColour : ColourOf(back));
  }
  w.window->Refresh();
}

// Captions and fonts make GTK lay out and measure the text again, which costs far more than the
// write itself; a script that writes them many times in a row shows only the last value. They
// reach the native widget at the next event pump or user action, and read back from the kept
// values meanwhile.
void WxWidgets::Defer(WidgetId id, WxWidget& w, int change) {
  if (w.pending == 0) pending_.push_back(id);
  w.pending |= change;
}

// Moving and sizing a control makes GTK lay its window out again; a script that places its
// controls one property at a time gives each control its place once, at the next pump.
wxRect WxWidgets::GeometryOf(const WxWidget& w) const {
  return (w.pending & kGeometryChanged) ? w.rect : w.window->GetRect();
}

void WxWidgets::FlushGeometry(WxWidget& w) {
  if (!(w.pending & kGeometryChanged)) return;
  w.pending &= ~kGeometryChanged;
  w.window->SetSize(w.rect);
}

void WxWidgets::ApplyPending() {
  std::vector<WidgetId> pending;
  pending.swap(pending_);
  for (WidgetId id : pending) {
    WxWidget* w = Find(id);
    if (!w) continue;
    const int change = w->pending;
    w->pending = 0;
    if (change & kGeometryChanged) w->window->SetSize(w->rect);
    if (change & kFontChanged) ApplyFont(*w);
    if (change & kCaptionChanged) ApplyCaption(*w);
    if (change & kItemsChanged) SyncExtended(*w);
  }
}

void WxWidgets::ApplyCaption(WxWidget& w) {
  const wxString caption = ToWx(std::get<ustring>(Kept(w, P::kText)));
  if (w.kind == K::kWindow) {
    static_cast<wxFrame*>(w.window)->SetTitle(caption);
    return;
  }
  auto* control = static_cast<wxControl*>(w.window);
  if (w.kind != K::kLabel) {
    // A new control is given its kind's caption, which it was made with; setting a GTK label
    // again lays the widget out again for nothing.
    if (control->GetLabelText() == caption) return;
    if (w.kind != K::kButton || !SetButtonText(control, caption)) control->SetLabelText(caption);
    return;
  }
  if (KeptBool(w, P::kAccessKey)) {
    control->SetLabel(caption);
  } else {
    control->SetLabelText(caption);
  }
  if (KeptBool(w, P::kAutoSize) && !KeptBool(w, P::kWordWrap)) {
    // The text is measured with the label's font at once: GTK's own size request of a label
    // follows a new font or caption only after the next layout pass.
    const wxString shown =
        KeptBool(w, P::kAccessKey) ? wxControl::RemoveMnemonics(caption) : caption;
    int width = 0, height = 0;
    for (const wxString& line : wxSplit(shown, '\n', '\0')) {
      int lineWidth = 0, lineHeight = 0;
      control->GetTextExtent(line.empty() ? wxString(" ") : line, &lineWidth, &lineHeight);
      width = std::max(width, lineWidth);
      height += lineHeight;
    }
    control->SetSize(width, height);
  }
}

PropertyResult WxWidgets::Get(WidgetId widget, WidgetProperty property, PropertyValue& value) {
  WxWidget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (!KindHasProperty(w->kind, property)) return PropertyResult::kNotForKind;
  if (w->model && GetExtended(*w, property, value)) return PropertyResult::kOk;
  return GetNative(widget, *w, property, value);
}

PropertyResult WxWidgets::GetNative(WidgetId id, WxWidget& w, WidgetProperty property,
                                    PropertyValue& value) {
  wxWindow* native = w.window;
  auto* text = dynamic_cast<wxTextEntry*>(native);
  auto* textCtrl = dynamic_cast<wxTextCtrl*>(native);
  auto* items = dynamic_cast<wxItemContainer*>(native);
  switch (property) {
    case P::kText:
      if (w.kind == K::kText || w.kind == K::kMultiLineText || w.kind == K::kComboBox) {
        value = FromWx(text->GetValue());
      } else if (KindHasItems(w.kind)) {
        const int row = SelectedIndex(w);
        value = row < 0 ? ustring() : FromWx(items->GetString(row));
      } else {
        value = Kept(w, P::kText);
      }
      return PropertyResult::kOk;
    case P::kX:
      value = GeometryOf(w).x;
      return PropertyResult::kOk;
    case P::kY:
      value = GeometryOf(w).y;
      return PropertyResult::kOk;
    case P::kWidth:
      value = GeometryOf(w).width;
      return PropertyResult::kOk;
    case P::kHeight:
      value = GeometryOf(w).height;
      return PropertyResult::kOk;
    case P::kClientWidth:
      value = w.kind == K::kWindow ? native->GetClientSize().x : GeometryOf(w).width;
      return PropertyResult::kOk;
    case P::kClientHeight:
      value = w.kind == K::kWindow ? native->GetClientSize().y : GeometryOf(w).height;
      return PropertyResult::kOk;
    case P::kVisible:
      // A window is asked of GTK itself: wx marks a window shown when the desktop reports it
      // mapped, and a report that arrives after the window was hidden again would make a hidden
      // window read as shown.
      value = w.kind == K::kWindow ? gtk_widget_get_visible(native->GetHandle()) != 0
                                   : native->IsShown();
      return PropertyResult::kOk;
    case P::kFocused:
      value = focus_ == id;
      return PropertyResult::kOk;
    case P::kActive:
      value = static_cast<wxFrame*>(native)->IsActive();
      return PropertyResult::kOk;
    case P::kItemCount:
      value = static_cast<int>(items->GetCount());
      return PropertyResult::kOk;
    case P::kSelectedIndex:
      value = SelectedIndex(w);
      return PropertyResult::kOk;
    case P::kValue:
      if (auto* check = dynamic_cast<wxCheckBox*>(native)) {
        value = static_cast<int>(check->Get3StateValue());
      } else if (auto* option = dynamic_cast<wxRadioButton*>(native)) {
        value = option->GetValue() ? 1 : 0;
      } else if (auto* bar = dynamic_cast<wxScrollBar*>(native)) {
        value =
            bar->GetThumbPosition() + std::min(KeptInt(w, P::kMinimum), KeptInt(w, P::kMaximum));
      }
      return PropertyResult::kOk;
    case P::kSelStart:
    case P::kSelLength: {
      long from = 0, to = 0;
      text->GetSelection(&from, &to);
      if (from == to) from = to = text->GetInsertionPoint();
      value = static_cast<int>(property == P::kSelStart ? from : to - from);
      return PropertyResult::kOk;
    }
    case P::kSelText:
      value = FromWx(text->GetStringSelection());
      return PropertyResult::kOk;
    case P::kDrive: {
      const int row = SelectedIndex(w);
      value = row < 0 ? ustring() : FromWx(items->GetString(row));
      return PropertyResult::kOk;
    }
    case P::kCaretLine:
    case P::kCaretColumn: {
      long column = 0, line = 0;
      textCtrl->PositionToXY(textCtrl->GetInsertionPoint(), &column, &line);
      value = static_cast<int>((property == P::kCaretLine ? line : column) + 1);
      return PropertyResult::kOk;
    }
    case P::kEnabled:
      // A window that a modal one turned off still reads as the script left it.
      value = w.kind == K::kWindow ? KeptBool(w, P::kEnabled) : native->IsThisEnabled();
      return PropertyResult::kOk;
    default:
      break;
  }
  value = Kept(w, property);
  return PropertyResult::kOk;
}

PropertyResult WxWidgets::Set(WidgetId widget, WidgetProperty property,
                              const PropertyValue& value) {
  WxWidget* w = Find(widget);
  if (!w) return PropertyResult::kNoSuchWidget;
  if (!KindHasProperty(w->kind, property) || IsReadOnly(property)) {
    return PropertyResult::kNotForKind;
  }
  PropertyValue v;
  if (PropertyResult r = NormaliseValue(property, value, v); r != PropertyResult::kOk) return r;
  ++quiet_;
  PropertyResult result;
  if (!w->model || !SetExtended(*w, property, v, result))
    result = SetNative(widget, *w, property, v);
  --quiet_;
  return result;
}

PropertyResult WxWidgets::SetNative(WidgetId id, WxWidget& w, WidgetProperty property,
                                    const PropertyValue& v) {
  wxWindow* native = w.window;
  auto* text = dynamic_cast<wxTextEntry*>(native);
  auto* textCtrl = dynamic_cast<wxTextCtrl*>(native);
  auto* items = dynamic_cast<wxItemContainer*>(native);
  const int number = std::holds_alternative<int>(v) ? std::get<int>(v) : 0;
  const bool flag = std::holds_alternative<bool>(v) && std::get<bool>(v);
  if (w.kind != K::kWindow) {
    const bool geometry =
        property == P::kX || property == P::kY || property == P::kWidth || property == P::kHeight;
    if (!geometry) {
      // Anything else may measure or place by the native size: it gets the pending one first.
      FlushGeometry(w);
    } else {
      wxRect rect = GeometryOf(w);
      (property == P::kX       ? rect.x
       : property == P::kY     ? rect.y
       : property == P::kWidth ? rect.width
                               : rect.height) = number;
      w.rect = rect;
      Defer(id, w, kGeometryChanged);
      return PropertyResult::kOk;
    }
  }
  switch (property) {
    case P::kText: {
      const wxString wx = ToWx(std::get<ustring>(v));
      if (w.kind == K::kText || w.kind == K::kMultiLineText || w.kind == K::kComboBox) {
        text->ChangeValue(wx);
        text->SetInsertionPoint(0);
        return PropertyResult::kOk;
      }
      if (KindHasItems(w.kind)) {
        const int row = items->FindString(wx, true);
        if (row == wxNOT_FOUND) return PropertyResult::kBadValue;
        SelectOnly(w, row);
        return PropertyResult::kOk;
      }
      Kept(w, P::kText) = v;
      // A label that fits its caption takes its new size at once, so that a script can lay
      // out by the size it reads.
      if (w.kind == K::kLabel) {
        ApplyCaption(w);
      } else if (HasCaption(w.kind) || w.kind == K::kWindow) {
        Defer(id, w, kCaptionChanged);
      }
      return PropertyResult::kOk;
    }
    case P::kX:
      native->Move(number, native->GetPosition().y);
      return PropertyResult::kOk;
    case P::kY:
      native->Move(native->GetPosition().x, number);
      return PropertyResult::kOk;
    case P::kWidth:
      native->SetSize(native->GetPosition().x, native->GetPosition().y, number,
                      native->GetSize().y);
      return PropertyResult::kOk;
    case P::kHeight:
      native->SetSize(native->GetPosition().x, native->GetPosition().y, native->GetSize().x,
                      number);
      return PropertyResult::kOk;
    case P::kClientWidth:
    case P::kClientHeight: {
      if (w.kind != K::kWindow) return PropertyResult::kNotForKind;
      wxSize inside = native->GetClientSize();
      (property == P::kClientWidth ? inside.x : inside.y) = number;
      native->SetClientSize(inside);
      return PropertyResult::kOk;
    }
    case P::kVisible:
      // wx may hold a window as shown that GTK has hidden (see the reading above): it is told
      // the truth first, or it would take showing the window for no change.
      if (w.kind == K::kWindow &&
          native->IsShown() != (gtk_widget_get_visible(native->GetHandle()) != 0))
        native->Show(!native->IsShown());
      if (w.kind == K::kWindow && !flag) EndModalOf(id);
      if (w.kind == K::kWindow && flag &&
          KeptInt(w, P::kWindowStyle) == static_cast<int>(WindowStyle::kFullScreen)) {
        static_cast<wxFrame*>(native)->ShowFullScreen(true);
      } else {
        native->Show(flag);
      }
      return PropertyResult::kOk;
    case P::kEnabled:
      Kept(w, property) = v;
      if (w.kind != K::kWindow || modal_ == kNoWidget) native->Enable(flag);
      return PropertyResult::kOk;
    case P::kForeColor:
    case P::kBackColor:
      Kept(w, property) = v;
      ApplyColours(w);
      return PropertyResult::kOk;
    case P::kFontName:
    case P::kFontSize:
    case P::kFontBold:
    case P::kFontItalic:
    case P::kFontUnderline:
    case P::kFontStrike:
      Kept(w, property) = v;
      if (w.kind == K::kLabel) {
        ApplyFont(w);
        ApplyCaption(w);
      } else {
        Defer(id, w, kFontChanged);
      }
      return PropertyResult::kOk;
    case P::kAutoSize:
    case P::kAccessKey:
      Kept(w, property) = v;
      if (w.kind == K::kLabel) ApplyCaption(w);
      return PropertyResult::kOk;
    case P::kToolTip:
      Kept(w, property) = v;
      native->SetToolTip(ToWx(std::get<ustring>(v)));
      return PropertyResult::kOk;
    case P::kMousePointer:
      Kept(w, property) = v;
      if (number != kPointerCustom) native->SetCursor(wxCursor(StockCursorOf(number)));
      return PropertyResult::kOk;
    case P::kCursorFile: {
      const ustring& file = std::get<ustring>(v);
      wxCursor cursor;
      if (!file.empty()) {
        wxLogNull quiet;
        wxImage image;
        if (!image.LoadFile(ToWx(file))) return PropertyResult::kBadValue;
        cursor = wxCursor(image);
      }
      Kept(w, property) = v;
      Kept(w, P::kMousePointer) = file.empty() ? 0 : kPointerCustom;
      native->SetCursor(cursor);
      return PropertyResult::kOk;
    }
    case P::kAcceptsFiles:
      Kept(w, property) = v;
      EnableDrop(id, w, flag);
      return PropertyResult::kOk;
    case P::kSelectedIndex:
      if (number >= static_cast<int>(items->GetCount())) return PropertyResult::kBadValue;
      SelectOnly(w, number);
      return PropertyResult::kOk;
    case P::kMultiSelect:
      Kept(w, property) = v;
      if (!flag) SelectOnly(w, SelectedIndex(w));
      return PropertyResult::kOk;
    case P::kSorted:
      Kept(w, property) = v;
      if (flag) {
        // Rows keep their selection while they are put in order.
        std::vector<std::pair<ustring, bool>> rows;
        auto* list = dynamic_cast<wxListBox*>(native);
        const int chosen = SelectedIndex(w);
        for (unsigned i = 0; i < items->GetCount(); ++i) {
          rows.emplace_back(FromWx(items->GetString(i)),
                            list ? list->IsSelected(i) : static_cast<int>(i) == chosen);
        }
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        const wxString typed = text ? text->GetValue() : wxString();
        items->Clear();
        for (const auto& row : rows) items->Append(ToWx(row.first));
        for (size_t i = 0; i < rows.size(); ++i) {
          if (!rows[i].second) continue;
          if (list) {
            list->SetSelection(i);
          } else {
            SelectOnly(w, static_cast<int>(i));
          }
        }
        if (text) text->ChangeValue(typed);
      }
      return PropertyResult::kOk;
    case P::kValue:
      if (auto* check = dynamic_cast<wxCheckBox*>(native)) {
        if (number < 0 || number > 2) return PropertyResult::kBadValue;
        check->Set3StateValue(static_cast<wxCheckBoxState>(number));
      } else if (auto* option = dynamic_cast<wxRadioButton*>(native)) {
        if (number < 0 || number > 1) return PropertyResult::kBadValue;
        if (number == 1) {
          option->SetValue(true);
        } else if (option->GetValue()) {
          static_cast<wxRadioButton*>(NoOptionOf(native->GetParent()))->SetValue(true);
        }
      } else if (auto* bar = dynamic_cast<wxScrollBar*>(native)) {
        const int low = std::min(KeptInt(w, P::kMinimum), KeptInt(w, P::kMaximum));
        const int high = std::max(KeptInt(w, P::kMinimum), KeptInt(w, P::kMaximum));
        bar->SetThumbPosition(std::clamp(number, low, high) - low);
      }
      return PropertyResult::kOk;
    case P::kMinimum:
    case P::kMaximum:
    case P::kSmallChange:
    case P::kLargeChange: {
      auto* bar = static_cast<wxScrollBar*>(native);
      PropertyValue position;
      GetNative(id, w, P::kValue, position);
      Kept(w, property) = v;
      const int low = std::min(KeptInt(w, P::kMinimum), KeptInt(w, P::kMaximum));
      const int high = std::max(KeptInt(w, P::kMinimum), KeptInt(w, P::kMaximum));
      // The thumb is one position wide so that it can reach every value up to the maximum.
      bar->SetScrollbar(std::clamp(std::get<int>(position), low, high) - low, 1, high - low + 1,
                        KeptInt(w, P::kLargeChange));
      return PropertyResult::kOk;
    }
    case P::kReadOnly:
      Kept(w, property) = v;
      text->SetEditable(!flag);
      return PropertyResult::kOk;
    case P::kMaxLength:
      Kept(w, property) = v;
      if (w.kind == K::kText) {
        // A single-line box cuts its text to a new limit at once; a multi-line one keeps it.
        if (number > 0 && text->GetValue().length() > static_cast<size_t>(number)) {
          text->ChangeValue(text->GetValue().Left(number));
        }
        text->SetMaxLength(number);
      }
      return PropertyResult::kOk;
    case P::kSelStart: {
      const long length = static_cast<long>(text->GetValue().length());
      text->SetInsertionPoint(std::min<long>(number, length));
      return PropertyResult::kOk;
    }
    case P::kSelLength: {
      const long start = text->GetInsertionPoint();
      const long length = static_cast<long>(text->GetValue().length());
      text->SetSelection(start, std::min<long>(start + number, length));
      return PropertyResult::kOk;
    }
    case P::kSelText: {
      long from = 0, to = 0;
      text->GetSelection(&from, &to);
      if (from == to) from = to = text->GetInsertionPoint();
      text->Replace(from, to, ToWx(std::get<ustring>(v)));
      text->SetInsertionPoint(from + static_cast<long>(ToWx(std::get<ustring>(v)).length()));
      return PropertyResult::kOk;
    }
    case P::kWordWrap:
      Kept(w, property) = v;
      if (textCtrl) {
        long style = textCtrl->GetWindowStyleFlag() & ~(wxTE_DONTWRAP | wxTE_WORDWRAP);
        textCtrl->SetWindowStyleFlag(style | (flag ? wxTE_WORDWRAP : wxTE_DONTWRAP));
      } else if (w.kind == K::kLabel) {
        // A wrapping label keeps its width and breaks its caption into lines that fit it.
        ApplyCaption(w);
        if (flag) static_cast<wxStaticText*>(native)->Wrap(native->GetSize().x);
      }
      return PropertyResult::kOk;
    case P::kDefaultButton:
      Kept(w, property) = v;
      if (flag) static_cast<wxButton*>(native)->SetDefault();
      return PropertyResult::kOk;
    case P::kAlignment: {
      Kept(w, property) = v;
      long style = native->GetWindowStyleFlag();
      style &= w.kind == K::kLabel ? ~(wxALIGN_RIGHT | wxALIGN_CENTRE_HORIZONTAL)
                                   : ~(wxTE_RIGHT | wxTE_CENTRE);
      native->SetWindowStyleFlag(style | AlignmentStyle(w.kind, number));
      native->Refresh();
      return PropertyResult::kOk;
    }
    case P::kPictureFile:
    case P::kStretch: {
      const PropertyValue old = Kept(w, property);
      Kept(w, property) = v;
      if (!ShowPicture(w, std::get<ustring>(Kept(w, P::kPictureFile)))) {
        Kept(w, property) = old;
        return PropertyResult::kBadValue;
      }
      return PropertyResult::kOk;
    }
    case P::kShape:
    case P::kLineWidth:
    case P::kLineColor:
    case P::kLineStyle:
    case P::kFillColor:
    case P::kFillStyle:
      Kept(w, property) = v;
      SetShapeLook(native, w);
      return PropertyResult::kOk;
    case P::kFolder: {
      std::vector<ustring> names;
      if (!ListSubfolders(std::get<ustring>(v), names)) return PropertyResult::kBadValue;
      Kept(w, property) = v;
      items->Clear();
      for (const ustring& name : names) items->Append(ToWx(name));
      return PropertyResult::kOk;
    }
    case P::kDrive: {
      const int row = items->FindString(ToWx(std::get<ustring>(v)), true);
      if (row == wxNOT_FOUND) return PropertyResult::kBadValue;
      Kept(w, property) = v;
      SelectOnly(w, row);
      return PropertyResult::kOk;
    }
    case P::kWindowState: {
      Kept(w, property) = v;
      auto* frame = static_cast<wxFrame*>(native);
      if (number == 1) {
        frame->Iconize(true);
      } else if (number == 2) {
        frame->Maximize(true);
      } else {
        frame->Iconize(false);
        frame->Maximize(false);
      }
      return PropertyResult::kOk;
    }
    case P::kWindowStyle:
    case P::kAlwaysOnTop:
    case P::kMinimizeBox:
    case P::kMaximizeBox:
    case P::kSystemMenu:
    case P::kShowInTaskbar: {
      Kept(w, property) = v;
      long style = FrameStyleOf(static_cast<WindowStyle>(KeptInt(w, P::kWindowStyle)));
      if (!KeptBool(w, P::kMinimizeBox)) style &= ~wxMINIMIZE_BOX;
      if (!KeptBool(w, P::kMaximizeBox)) style &= ~wxMAXIMIZE_BOX;
      if (!KeptBool(w, P::kSystemMenu)) style &= ~(wxSYSTEM_MENU | wxCLOSE_BOX);
      if (!KeptBool(w, P::kShowInTaskbar)) style |= wxFRAME_NO_TASKBAR;
      if (KeptBool(w, P::kAlwaysOnTop)) style |= wxSTAY_ON_TOP;
      native->SetWindowStyleFlag(style);
      return PropertyResult::kOk;
    }
    case P::kTransparency:
      Kept(w, property) = v;
      // A desktop without compositing shows the window opaque; the value is kept all the same.
      // wx sets the opacity only before a window is first shown; GTK itself takes it at any time.
      if (native->GetHandle()) gtk_widget_set_opacity(native->GetHandle(), 1.0 - number / 100.0);
      return PropertyResult::kOk;
    case P::kIconFile: {
      const ustring& file = std::get<ustring>(v);
      wxIcon icon;
      if (!file.empty()) {
        wxLogNull quiet;
        wxImage image;
        if (!image.LoadFile(ToWx(file))) return PropertyResult::kBadValue;
        icon.CopyFromBitmap(wxBitmap(image));
      }
      Kept(w, property) = v;
      static_cast<wxFrame*>(native)->SetIcon(icon);
      return PropertyResult::kOk;
    }
    default:
      break;
  }
  Kept(w, property) = v;
  return PropertyResult::kOk;
}

}  // namespace wagora::platform
