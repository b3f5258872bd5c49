// Reporting errors: the catalogue functions that every layer calls. What a report does (a box, the
// script's error procedure, nothing) depends on the run, so the engine installs the presenter;
// until it does, reports are dropped.
#pragma once

#include "base/error_catalogue.h"
#include "base/text.h"

namespace wagora {

// Icon codes of a report, as message boxes number them.
inline constexpr int kIconError = 16;
inline constexpr int kIconQuestion = 32;
inline constexpr int kIconWarning = 48;
inline constexpr int kIconInformation = 64;

// The current statement's line (for the `line` argument).
inline constexpr int kCurrentLine = -1;

// Shows `text` under message `number` (kKeepsLastNumber keeps the number of the error before) and
// answers the button pressed (2 = Cancel) or 0.
using ErrorPresenter = int (*)(int number, ustring_view text, int icon, ustring_view p1,
                               ustring_view word, int line);
void SetErrorPresenter(ErrorPresenter presenter);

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

}  // namespace wagora
