// Error reporting: every problem a script meets is shown through the error catalogue.
#pragma once

#include <array>

#include "base/error_catalogue.h"
#include "platform/window_system.h"
#include "prepare/records.h"

namespace wagora {

inline constexpr int kIconError = platform::kIconError;
inline constexpr int kIconQuestion = platform::kIconQuestion;
inline constexpr int kIconWarning = platform::kIconWarning;
inline constexpr int kIconInformation = platform::kIconInformation;

// The current statement's line (for the `line` argument).
inline constexpr int kCurrentLine = -1;

// Both report functions show the message by the error mode (a box, the script's error procedure,
// or nothing) with the location line, and answer the button pressed (2 = Cancel) or 0.

// Shows a message of the catalogue: its text (from the message table, or the runtime's own) under
// its number.
int ShowCatalogueError(ErrorId id, int icon, ustring_view p1 = {}, ustring_view word = {},
                       int line = kCurrentLine);

// Shows a text the caller made from a catalogue message (filling in what %1 alone cannot say)
// under that message's number.
int ShowErrorWithText(ErrorId id, ustring_view text, int icon, ustring_view p1 = {},
                      ustring_view word = {}, int line = kCurrentLine);

// The text of a catalogue message, in the table's notation.
ustring CatalogueText(ErrorId id);

// The message table's text of a number ("" when the table has none).
ustring MessageText(int number);

// Protection categories of commands that change the computer.
enum ProtectionCategory {
  kProtectRegistry = 0,
  kProtectFiles = 1,
  kProtectSystem = 2,
  kProtectExternal = 3,  // never refused
};

// Whether a guarded command may run; asks or refuses as the protection setting says.
bool ConfirmProtected(int category);

// Decodes the protection setting into the flags; false when the setting is corrupt.
bool DecodeProtectionSetting(ustring_view setting, std::array<bool, 4>& flags);

// The setting statement エラー: how errors are handled from here on.
void ErrorSetting(StatementRecord& record, RunContext& context);

}  // namespace wagora
