// The window-system services the runtime relies on, behind one interface with two backends.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/error_report.h"
#include "base/text.h"
#include "platform/common_dialogs.h"
#include "platform/key_stroke.h"
#include "platform/menus.h"
#include "platform/rich_text.h"
#include "platform/tray.h"
#include "platform/widgets.h"

namespace wagora::platform {

// Message-box style numbers: a button code plus an icon code.
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsOkCancel = 1;
inline constexpr int kButtonsAbortRetryIgnore = 2;
inline constexpr int kButtonsYesNoCancel = 3;
inline constexpr int kButtonsYesNo = 4;
inline constexpr int kButtonsRetryCancel = 5;
inline constexpr int kIconError = wagora::kIconError;
inline constexpr int kIconQuestion = wagora::kIconQuestion;
inline constexpr int kIconWarning = wagora::kIconWarning;
inline constexpr int kIconInformation = wagora::kIconInformation;

// Button codes a message box answers with.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerAbort = 3;
inline constexpr int kAnswerRetry = 4;
inline constexpr int kAnswerIgnore = 5;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The first button of a style: the answer of a box whose choice is left empty.
int FirstButtonOf(int style);
// Whether a style offers more than one button.
bool HasChoice(int style);

// A point or a size on the screen, in pixels.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Mouse pointer numbers of the screen (the words of the pointer table map onto them).
inline constexpr int kCursorDefault = 0;
inline constexpr int kCursorBusy = 11;
inline constexpr int kCursorCustom = 99;

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Modal message box; line breaks in `text` are CR LF. Answers the button code.
  virtual int MessageBox(ustring_view text, ustring_view caption, int style) = 0;
  // Modal input box; the empty text when cancelled.
  virtual ustring InputBox(ustring_view prompt, ustring_view caption, ustring_view defaultText) = 0;
  // The open-file dialog; on kChosen `fileName` holds the chosen path.
  virtual DialogOutcome OpenFileDialog(ustring_view title, ustring_view filter,
                                       ustring_view initialFolder, ustring& fileName) = 0;
  // A run driven by an events file has nobody to answer its boxes. From this call on, every box
  // is answered as the headless backend answers it (its text on standard output, the answer a
  // line of standard input, a file dialog failing over to the input box), so that one script and
  // one events file give the same output in both backends; a backend with windows still shows
  // each box until it is answered.
  virtual void AnswerBoxesAtConsole() {}
  // The process ends when this window system is destroyed: a backend may leave its windows and
  // controls to the end of the process (the display server removes them with the connection)
  // instead of taking them down one by one. A host that goes on after the run does not call it.
  virtual void EndWithProcess() {}
  // Delivers every window event already queued, then returns.
  virtual void PumpEvents() = 0;
  // The caption of message and input boxes and the application's name.
  virtual void SetApplicationTitle(ustring_view title) = 0;
  virtual bool IsHeadless() const = 0;
  // Whether any window event can still arrive (a window shown, a timer on, scripted events
  // pending). Waiting for events stops when none can.
  virtual bool CanDeliverEvents() const = 0;

  // The screen and its mouse pointer.
  virtual ScreenPoint ScreenSize() const = 0;
  virtual ScreenPoint MousePosition() const = 0;
  // The pointer shown over the whole screen: a pointer number, or kCursorCustom with the file of
  // a cursor picture. False when the pointer cannot be shown (a file that is no cursor).
  virtual bool SetScreenCursor(int number, const std::string& customFile) = 0;
  virtual int ScreenCursor() const = 0;
  // The busy pointer during a long operation; calls nest, each true needs its false.
  virtual void SetBusyCursor(bool busy) = 0;

  // The text on the clipboard (empty when it holds none); SetClipboardText false on failure.
  virtual ustring ClipboardText() = 0;
  virtual bool SetClipboardText(ustring_view text) = 0;

  // Whether a key (a virtual-key number, mouse buttons 1, 2 and 4 included) is down now.
  virtual bool IsKeyDown(int virtualKey) const = 0;

  // The titles of the visible top-level windows on the desktop that have no owner, topmost
  // first, and the title of the window that has the keyboard focus.
  virtual std::vector<ustring> TopLevelWindowTitles() = 0;
  virtual ustring ActiveWindowTitle() = 0;
  // Brings another program's window to the front with the keyboard focus: the window whose
  // title is `title` (an exact match first, then one that starts or ends with it), or a window
  // of the process `processId` when it is not 0. False when there is none or the desktop
  // refuses.
  virtual bool ActivateWindow(ustring_view title, int64_t processId) = 0;
  // Types key strokes into the window that has the keyboard focus. False when the desktop offers
  // no way to send keys (then nothing is sent).
  virtual bool SendKeys(const std::vector<KeyStroke>& keys) = 0;

  // The windows, controls and timers that scripts make.
  virtual WidgetService& Widgets() = 0;
  // The common dialogs. Without a backend of its own a window system asks at the console.
  virtual CommonDialogs& Dialogs();
  // The menu bars of those windows, and the task-tray icon.
  virtual MenuService& Menus() = 0;
  virtual TrayService& Tray() = 0;
  // The content of the rich text boxes among those controls.
  virtual RichTextService& RichText() = 0;
};

// Chooses the backend: wx when a display is reachable and `headless` is false, else headless.
std::unique_ptr<WindowSystem> CreateWindowSystem(bool headless, int argc, char** argv);

}  // namespace wagora::platform
