// The window-system services the runtime relies on, behind one interface with two backends.
#pragma once

#include <memory>
#include <optional>

#include "values/text.h"

namespace wagora::platform {

// Message-box style numbers: a button code plus an icon code.
inline constexpr int kButtonsOk = 0;
inline constexpr int kButtonsOkCancel = 1;
inline constexpr int kButtonsAbortRetryIgnore = 2;
inline constexpr int kButtonsYesNoCancel = 3;
inline constexpr int kButtonsYesNo = 4;
inline constexpr int kButtonsRetryCancel = 5;
inline constexpr int kIconError = 16;
inline constexpr int kIconQuestion = 32;
inline constexpr int kIconWarning = 48;
inline constexpr int kIconInformation = 64;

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

enum class DialogOutcome { kChosen, kCancelled, kFailed };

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
  // Delivers every window event already queued, then returns.
  virtual void PumpEvents() = 0;
  // The caption of message and input boxes and the application's name.
  virtual void SetApplicationTitle(ustring_view title) = 0;
  virtual bool IsHeadless() const = 0;
  // Whether any window event can still arrive (a window shown, a timer on, scripted events
  // pending). Waiting for events stops when none can.
  virtual bool CanDeliverEvents() const = 0;
};

// Chooses the backend: wx when a display is reachable and `headless` is false, else headless.
std::unique_ptr<WindowSystem> CreateWindowSystem(bool headless, int argc, char** argv);

}  // namespace wagora::platform
