// The native widget of each kind: frames with the window styles, the toolkit's own controls, and
// the few views the runtime draws itself (pictures, images, shapes and lines).
#include <cairo.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolbar.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>

#include "platform/widget_folders.h"
#include "platform/widget_rules.h"
#include "platform/wx/wx_text.h"
#include "platform/wx/wx_widget_colours.h"
#include "platform/wx/wx_widgets.h"

// wx takes a button's picture away by removing it from the wrong GTK container (the picture sits
// in a box beside the caption), which leaves it on the button; GTK itself takes it away cleanly.
extern "C" void gtk_button_set_image(void* button, void* image);

namespace wagora::platform {
namespace {

using K = WidgetKind;
using P = WidgetProperty;

// A picture box or an image: a plain window that shows its picture at the top left corner, or
// stretched over its whole size.
class PictureView : public wxPanel {
 public:
  PictureView(wxWindow* parent, bool bordered)
      : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                (bordered ? wxBORDER_SIMPLE : wxBORDER_NONE) | wxFULL_REPAINT_ON_RESIZE) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
      wxAutoBufferedPaintDC dc(this);
      dc.SetBackground(wxBrush(GetBackgroundColour()));
      dc.Clear();
      if (raster) PaintRaster(dc, *raster);
      if (!picture.IsOk()) return;
      if (stretch) {
        const wxSize size = GetClientSize();
        wxImage scaled = picture.ConvertToImage().Scale(std::max(size.x, 1), std::max(size.y, 1));
        dc.DrawBitmap(wxBitmap(scaled), 0, 0, true);
      } else {
        dc.DrawBitmap(picture, 0, 0, true);
      }
    });
  }
  wxBitmap picture;
  bool stretch = false;
  const Raster* raster = nullptr;
};

// A shape or a line, drawn with the runtime's pen and brush over the container's background.
class ShapeView : public wxWindow {
 public:
  ShapeView(wxWindow* parent, bool line) : isLine(line) {
    // A transparent background must be chosen before the native window exists.
    SetBackgroundStyle(wxBG_STYLE_TRANSPARENT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
           wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE | wxTRANSPARENT_WINDOW);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) { Paint(); });
  }
  bool isLine;
  int shape = 0;
  int lineWidth = 1;
  wxColour lineColour = *wxBLACK;
  int lineStyle = 0;
  wxColour fillColour = *wxWHITE;
  bool filled = false;

 private:
  void Paint() {
    wxPaintDC dc(this);
    static constexpr wxPenStyle kStyles[] = {wxPENSTYLE_SOLID, wxPENSTYLE_LONG_DASH, wxPENSTYLE_DOT,
                                             wxPENSTYLE_DOT_DASH, wxPENSTYLE_SHORT_DASH};
    dc.SetPen(wxPen(lineColour, lineWidth, kStyles[std::clamp(lineStyle, 0, 4)]));
    dc.SetBrush(filled ? wxBrush(fillColour) : *wxTRANSPARENT_BRUSH);
    const wxSize size = GetClientSize();
    const int inset = lineWidth / 2;
    if (isLine) {
      // A line runs along its box: flat or upright when the box is that thin, else diagonal.
      if (size.y <= lineWidth) {
        dc.DrawLine(0, size.y / 2, size.x, size.y / 2);
      } else if (size.x <= lineWidth) {
        dc.DrawLine(size.x / 2, 0, size.x / 2, size.y);
      } else {
        dc.DrawLine(0, 0, size.x, size.y);
      }
      return;
    }
    int w = size.x - lineWidth;
    int h = size.y - lineWidth;
    int x = inset;
    int y = inset;
    // Square and circle take the smaller side, centred.
    if (shape == 1 || shape == 3 || shape == 5) {
      const int side = std::min(w, h);
      x += (w - side) / 2;
      y += (h - side) / 2;
      w = h = side;
    }
    switch (shape) {
      case 2:
      case 3:
        dc.DrawEllipse(x, y, w, h);
        break;
      case 4:
      case 5:
        dc.DrawRoundedRectangle(x, y, w, h, std::min(w, h) / 4.0);
        break;
      default:
        dc.DrawRectangle(x, y, w, h);
        break;
    }
  }
};

// The hidden radio button that leads each container's group of options: choosing it leaves every
// visible option off, which the toolkit's groups otherwise never allow.
class NoOption : public wxRadioButton {
 public:
  explicit NoOption(wxWindow* parent)
      : wxRadioButton(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(0, 0), wxRB_GROUP) {
    Hide();
    SetValue(true);
  }
};

// A script's window. wx gives GTK the tab order of a window's controls again at idle time after
// each control is added, which costs as much as the window has controls: a loop that makes a
// thousand buttons spent a tenth of its time there. The order is given at most four times a
// second, so that the first control of a quiet while is in it at the next idle time.
class ScriptWindow : public wxFrame {
 public:
  using wxFrame::wxFrame;

  void OnInternalIdle() override {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point now = Clock::now();
    if (m_dirtyTabOrder && now - lastTabOrder_ < kTabOrderInterval) {
      m_dirtyTabOrder = false;
      wxFrame::OnInternalIdle();
      m_dirtyTabOrder = true;
      return;
    }
    if (m_dirtyTabOrder) lastTabOrder_ = now;
    wxFrame::OnInternalIdle();
  }

 private:
  static constexpr std::chrono::milliseconds kTabOrderInterval{250};
  std::chrono::steady_clock::time_point lastTabOrder_;
};

wxArrayString Rows(const std::vector<ustring>& names) {
  wxArrayString rows;
  for (const ustring& name : names) rows.Add(ToWx(name));
  return rows;
}

}  // namespace

long FrameStyleOf(WindowStyle style) {
  constexpr long kNormal = wxDEFAULT_FRAME_STYLE | wxCLIP_CHILDREN;
  switch (style) {
    case WindowStyle::kNormal:
      return kNormal;
    case WindowStyle::kFixed:
      return kNormal & ~(wxRESIZE_BORDER | wxMAXIMIZE_BOX);
    case WindowStyle::kBorderless:
    case WindowStyle::kFullScreen:
      return wxBORDER_NONE | wxCLIP_CHILDREN;
    case WindowStyle::kTool:
      return (kNormal | wxFRAME_TOOL_WINDOW) & ~(wxMINIMIZE_BOX | wxMAXIMIZE_BOX);
    case WindowStyle::kFixedTool:
      return (kNormal | wxFRAME_TOOL_WINDOW) & ~(wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER);
  }
  return kNormal;
}

wxFrame* MakeNativeWindow(WindowStyle style) {
  auto* frame =
      new ScriptWindow(nullptr, wxID_ANY, ToWx(kDefaultWindowTitle), wxDefaultPosition,
                       wxSize(kDefaultWindowWidth, kDefaultWindowHeight), FrameStyleOf(style));
  frame->SetBackgroundColour(*wxWHITE);
  return frame;
}

wxWindow* NoOptionOf(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (auto* none = dynamic_cast<NoOption*>(child)) return none;
  }
  return new NoOption(parent);
}

wxWindow* MakeNativeControl(WidgetKind kind, wxWindow* parent) {
  const wxPoint at(0, 0);
  const wxSize size(std::get<int>(DefaultValue(kind, P::kWidth)),
                    std::get<int>(DefaultValue(kind, P::kHeight)));
  const wxString text = ToWx(std::get<ustring>(DefaultValue(kind, P::kText)));
  switch (kind) {
    case K::kWindow:
      return nullptr;
    case K::kButton:
      return new wxButton(parent, wxID_ANY, text, at, size);
    case K::kText:
      return new wxTextCtrl(parent, wxID_ANY, text, at, size, wxTE_PROCESS_ENTER);
    case K::kMultiLineText:
      return new wxTextCtrl(
          parent, wxID_ANY, text, at, size,
          wxTE_MULTILINE | wxTE_DONTWRAP | wxHSCROLL | wxVSCROLL | wxTE_NOHIDESEL);
    case K::kPicture: {
      auto* view = new PictureView(parent, false);
      view->SetSize(wxRect(at, size));
      view->SetBackgroundColour(*wxWHITE);
      return view;
    }
    case K::kImage: {
      auto* view = new PictureView(parent, false);
      view->SetSize(wxRect(at, size));
      view->SetBackgroundColour(parent->GetBackgroundColour());
      return view;
    }
    case K::kLabel:
      return new wxStaticText(parent, wxID_ANY, text, at, size, wxST_NO_AUTORESIZE);
    case K::kDropDownList:
      return new wxChoice(parent, wxID_ANY, at, size);
    case K::kComboBox:
      return new wxComboBox(parent, wxID_ANY, text, at, size, 0, nullptr, wxCB_DROPDOWN);
    case K::kHScrollBar:
    case K::kVScrollBar: {
      auto* bar = new wxScrollBar(parent, wxID_ANY, at, size,
                                  kind == K::kHScrollBar ? wxSB_HORIZONTAL : wxSB_VERTICAL);
      // The toolkit's range is the positions the thumb can take; the limits live above it.
      bar->SetScrollbar(0, 1, 100 + 1, 10);
      return bar;
    }
    case K::kCheck:
      return new wxCheckBox(parent, wxID_ANY, text, at, size, wxCHK_3STATE);
    case K::kOption:
      NoOptionOf(parent);
      return new wxRadioButton(parent, wxID_ANY, text, at, size);
    case K::kList:
      // Rows are chosen one at a time unless the script allows several; the single choice is
      // kept by the runtime so that switching needs no new control.
      return new wxListBox(parent, wxID_ANY, at, size, 0, nullptr, wxLB_EXTENDED);
    case K::kFrame:
      return new wxStaticBox(parent, wxID_ANY, text, at, size);
    case K::kShape:
    case K::kLine: {
      auto* view = new ShapeView(parent, kind == K::kLine);
      view->SetSize(wxRect(at, size));
      return view;
    }
    case K::kFolderList: {
      std::vector<ustring> names;
      ListSubfolders(FolderListStart(), names);
      return new wxListBox(parent, wxID_ANY, at, size, Rows(names), wxLB_SINGLE);
    }
    case K::kDriveList: {
      auto* choice = new wxChoice(parent, wxID_ANY, at, size, Rows(ListDrives()));
      choice->SetSelection(0);
      return choice;
    }
    case K::kRichText:
      return new wxRichTextCtrl(parent, wxID_ANY, wxString(), at, size,
                                wxRE_MULTILINE | wxBORDER_THEME);
    // Extended controls are made with their items (MakeExtendedControl).
    case K::kProgressBar:
    case K::kSlider:
    case K::kStatusBar:
    case K::kToolBar:
    case K::kTabStrip:
    case K::kListView:
    case K::kTreeView:
    case K::kGrid:
      return nullptr;
  }
  return nullptr;
}

void PaintRaster(wxDC& dc, const Raster& raster) {
  if (raster.width <= 0 || raster.height <= 0) return;
  auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
  if (!cr) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(raster.pixels.data())),
      CAIRO_FORMAT_ARGB32, raster.width, raster.height, raster.width * 4);
  cairo_save(cr);
  cairo_set_source_surface(cr, surface, 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(surface);
}

void SetViewRaster(wxWindow* view, const Raster* raster) {
  if (auto* picture = dynamic_cast<PictureView*>(view)) picture->raster = raster;
}

void RedrawShape(wxWindow* view) {
  view->Refresh();
}

void SetShapeLook(wxWindow* view, const WxWidget& w) {
  auto* shape = dynamic_cast<ShapeView*>(view);
  if (!shape) return;
  auto number = [&](P p) { return std::get<int>(w.kept[static_cast<int>(p)]); };
  shape->shape = number(P::kShape);
  shape->lineWidth = number(P::kLineWidth);
  shape->lineColour = ColourOf(number(P::kLineColor));
  shape->lineStyle = number(P::kLineStyle);
  shape->fillColour = ColourOf(number(P::kFillColor));
  shape->filled = number(P::kFillStyle) == 0;
  shape->Refresh();
}

bool ShowPicture(WxWidget& w, const ustring& file) {
  wxBitmap picture;
  if (!file.empty()) {
    wxImage image;
    {
      wxLogNull quiet;
      if (!image.LoadFile(ToWx(file))) return false;
    }
    picture = wxBitmap(image);
  }
  if (auto* view = dynamic_cast<PictureView*>(w.window)) {
    view->picture = picture;
    view->stretch = std::get<bool>(w.kept[static_cast<int>(P::kStretch)]);
    view->Refresh();
  } else if (auto* button = dynamic_cast<wxButton*>(w.window)) {
    if (!picture.IsOk() && button->GetHandle()) gtk_button_set_image(button->GetHandle(), nullptr);
    button->SetBitmap(picture.IsOk() ? wxBitmapBundle(picture) : wxBitmapBundle());
  } else if (auto* frame = dynamic_cast<wxFrame*>(w.window)) {
    // A window's picture is its background: the drawing canvas shows it.
    frame->Refresh();
  }
  return true;
}

}  // namespace wagora::platform
