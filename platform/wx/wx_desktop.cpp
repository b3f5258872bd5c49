// Screen, mouse pointer, clipboard and key state through wxWidgets.
#include "platform/wx/wx_desktop.h"

#include <wx/clipbrd.h>
#include <wx/cursor.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "platform/wx/wx_text.h"

namespace wagora::platform {

namespace {

// The toolkit's pointer for each pointer number of the language (0 is the default pointer).
wxStockCursor StockCursorOf(int number) {
  // Numbers 1 to 15 each pick a stock pointer, and 5 and 15 both give the sizing pointer. Every
  // other number, 0 included, falls to wxCURSOR_NONE, which WxSetScreenCursor turns into the
  // default pointer.
  switch (number) {
    case 1:
      return wxCURSOR_ARROW;
    case 2:
      return wxCURSOR_CROSS;
    case 3:
      return wxCURSOR_IBEAM;
    case 4:
      return wxCURSOR_BULLSEYE;
    case 5:
      return wxCURSOR_SIZING;
    case 6:
      return wxCURSOR_SIZENESW;
    case 7:
      return wxCURSOR_SIZENS;
    case 8:
      return wxCURSOR_SIZENWSE;
    case 9:
      return wxCURSOR_SIZEWE;
    case 10:
      return wxCURSOR_POINT_LEFT;
    case kCursorBusy:
      return wxCURSOR_WAIT;
    case 12:
      return wxCURSOR_NO_ENTRY;
    case 13:
      return wxCURSOR_ARROWWAIT;
    case 14:
      return wxCURSOR_QUESTION_ARROW;
    case 15:
      return wxCURSOR_SIZING;
    default:
      return wxCURSOR_NONE;
  }
}

// wx names keys by its own codes; letters and digits share the character codes.
wxKeyCode WxKeyOf(int key) {
  // Letters and digits pass through unchanged, and two ranges map by offset: 0x63 gives
  // WXK_NUMPAD0 + 3, and 0x71 gives WXK_F1 + 1, so 0x70 to 0x87 run from WXK_F1 to WXK_F24.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return static_cast<wxKeyCode>(key);
  if (key >= 0x60 && key <= 0x69) return static_cast<wxKeyCode>(WXK_NUMPAD0 + (key - 0x60));
  if (key >= 0x70 && key <= 0x87) return static_cast<wxKeyCode>(WXK_F1 + (key - 0x70));
  switch (key) {
    case 0x08:
      return WXK_BACK;
    case 0x09:
      return WXK_TAB;
    case 0x0C:
      return WXK_CLEAR;
    case 0x0D:
      return WXK_RETURN;
    // Each modifier's three codes fold into one wx key, so the left and right keys are not told
    // apart.
    case 0x10:
    case 0xA0:
    case 0xA1:
      return WXK_SHIFT;
    case 0x11:
    case 0xA2:
    case 0xA3:
      return WXK_CONTROL;
    case 0x12:
    case 0xA4:
    case 0xA5:
      return WXK_ALT;
    case 0x13:
      return WXK_PAUSE;
    case 0x14:
      return WXK_CAPITAL;
    case 0x1B:
      return WXK_ESCAPE;
    case 0x20:
      return WXK_SPACE;
    case 0x21:
      return WXK_PAGEUP;
    case 0x22:
      return WXK_PAGEDOWN;
    case 0x23:
      return WXK_END;
    case 0x24:
      return WXK_HOME;
    case 0x25:
      return WXK_LEFT;
    case 0x26:
      return WXK_UP;
    case 0x27:
      return WXK_RIGHT;
    case 0x28:
      return WXK_DOWN;
    case 0x2C:
      return WXK_SNAPSHOT;
    case 0x2D:
      return WXK_INSERT;
    case 0x2E:
      return WXK_DELETE;
    case 0x6A:
      return WXK_NUMPAD_MULTIPLY;
    case 0x6B:
      return WXK_NUMPAD_ADD;
    case 0x6D:
      return WXK_NUMPAD_SUBTRACT;
    case 0x6E:
      return WXK_NUMPAD_DECIMAL;
    case 0x6F:
      return WXK_NUMPAD_DIVIDE;
    case 0x90:
      return WXK_NUMLOCK;
    case 0x91:
      return WXK_SCROLL;
    // A code not listed gives WXK_NONE, which WxIsKeyDown reports as not down without asking wx.
    default:
      return WXK_NONE;
  }
}

}  // namespace

ScreenPoint WxScreenSize() {
  const wxSize size = wxGetDisplaySize();
  return {size.GetWidth(), size.GetHeight()};
}

ScreenPoint WxMousePosition() {
  const wxPoint point = wxGetMousePosition();
  return {point.x, point.y};
}

bool WxSetScreenCursor(int number, const std::string& customFile) {
  if (number == kCursorCustom) {
    // The .cur and PNG readers are registered only when the first custom pointer is set;
    // FindHandler finds them on later calls.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_CUR)) wxImage::AddHandler(new wxCURHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxLogNull quiet;  // a file that is no picture is reported by the caller, not by a wx dialog
    const wxImage image(wxString::FromUTF8(customFile.c_str()));
    // A file that does not load leaves the current pointer in place.
    if (!image.IsOk()) return false;
    wxSetCursor(wxCursor(image));
    return true;
  }
  const wxStockCursor stock = StockCursorOf(number);
  // wxNullCursor puts back the default pointer, so number 0 and unknown numbers both end up there.
  wxSetCursor(stock == wxCURSOR_NONE ? wxNullCursor : wxCursor(stock));
  return true;
}

void WxSetBusyCursor(bool busy) {
  if (busy) {
    wxBeginBusyCursor();
  } else if (wxIsBusy()) {
    wxEndBusyCursor();
  }
}

ustring WxClipboardText() {
  // The locker opens the clipboard and closes it when it leaves scope. A clipboard that will not
  // open, one without text and a failed read all return the same empty string as empty text does.
  wxClipboardLocker locker;
  if (!locker || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return {};
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return {};
  return FromWx(data.GetText());
}

bool WxSetClipboardText(ustring_view text) {
  wxClipboardLocker locker;
  // SetData takes ownership of the new data object, so it is not deleted here.
  if (!locker || !wxTheClipboard->SetData(new wxTextDataObject(ToWx(text)))) return false;
  // The desktop keeps the text after the program ends when a clipboard manager runs.
  wxTheClipboard->Flush();
  return true;
}

bool WxIsKeyDown(int virtualKey) {
  switch (virtualKey) {
    // These three codes are answered from the mouse buttons rather than from the keyboard state.
    case 0x01:
      return wxGetMouseState().LeftIsDown();
    case 0x02:
      return wxGetMouseState().RightIsDown();
    case 0x04:
      return wxGetMouseState().MiddleIsDown();
    default:
      break;
  }
  const wxKeyCode key = WxKeyOf(virtualKey);
  return key != WXK_NONE && wxGetKeyState(key);
}

X11Desktop* WxX11Desktop() {
  // Under Wayland the toolkit's display is no X connection at all.
  const wxDisplayInfo info = wxGetDisplayInfo();
  // X11Desktop::For gets wx's X display only when the display type says it is one.
  return info.type == wxDisplayX11 ? X11Desktop::For(info.dpy) : nullptr;
}

}  // namespace wagora::platform
