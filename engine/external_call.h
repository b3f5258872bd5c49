// Calling a library routine with script variables as its arguments, and writing them back.
#pragma once

#include <cstdint>

#include "base/text.h"
#include "platform/native_call.h"

namespace wagora {

// Calls `routine` with the variables named in `argumentText` (comma-separated; "、" and "，" count
// as commas) and answers its 32-bit result. Each variable becomes one argument by the first
// character of its name: "*" the address of a 32-bit cell holding its number, "@" the address of
// its structure laid out in memory, "#" the address of its byte list as bytes; any other name
// passes a value that reads as a number as a 32-bit integer, and any other value as the address
// of its zero-terminated code-page-932 text (one pair of 「」 removed). Afterwards every variable,
// from the last argument to the first, takes back what the routine left. An argument text of
// blanks only calls the routine without arguments.
// No call is made (result 0) when an argument names no variable (message 35), when a number does
// not fit 32 bits (message 31) or when a structure cannot be laid out; a call that cannot be made
// shows message 604 and answers 0.
int32_t CallExternal(platform::NativeRoutine routine, ustring_view argumentText);

}  // namespace wagora
