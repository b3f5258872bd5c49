// Message-box style helpers shared by the backends.
#include "platform/window_system.h"

namespace wagora::platform {

int FirstButtonOf(int style) {
  // Only the low four bits are read as the button code. kButtonsOk, kButtonsOkCancel and any
  // unknown code fall through to kAnswerOk.
  switch (style & 0x0F) {
    case kButtonsAbortRetryIgnore:
      return kAnswerAbort;
    case kButtonsYesNoCancel:
    case kButtonsYesNo:
      return kAnswerYes;
    case kButtonsRetryCancel:
      return kAnswerRetry;
    default:
      return kAnswerOk;
  }
}

bool HasChoice(int style) {
  // An unknown button code also counts as a choice.
  return (style & 0x0F) != kButtonsOk;
}

}  // namespace wagora::platform
