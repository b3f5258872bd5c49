// The media command strings ("open x alias a", "play a from 0", "status a mode"...): our own
// interpreter of the media-control language, playing through the media library's media.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/text.h"
#include "platform/medium.h"

namespace wagora::media {

// Error codes of the command strings, numbered as the media-control service numbers them, so
// that scripts which compare codes keep working.
enum MciError : int {
  kMciOk = 0,
  kMciUnrecognizedKeyword = 259,
  kMciUnrecognizedCommand = 261,
  kMciInvalidDeviceName = 263,
  kMciCannotLoadDriver = 266,
  kMciMissingCommandString = 267,
  kMciMissingStringArgument = 269,
  kMciBadInteger = 270,
  kMciMissingParameter = 273,
  kMciUnsupportedFunction = 274,
  kMciFileNotFound = 275,
  kMciOutOfRange = 282,
  kMciDuplicateAlias = 289,
  kMciMissingDeviceName = 292,
  kMciBadTimeFormat = 293,
  kMciNoClosingQuote = 294,
  kMciInvalidFile = 296,
  kMciDeviceNotInstalled = 306,
};

// Sends one command string; 0 on success with its answer in `answer`, or an error code.
int SendMci(ustring_view command, ustring& answer);
// The text of an error code, as the service words it.
ustring MciErrorText(int code);

// Sends a command string as scripts do when they want its answer: an error is reported as the
// media-control failure with its text, and the answer is then empty.
ustring SendMciWithAnswer(ustring_view command);
// Sends a command string whose answer nobody reads; its error code, nothing reported.
int SendMciQuietly(ustring_view command);

// Closes every device the script opened (the end of a run).
void CloseAllMciDevices();

// Opens a medium of one device type (the sequencer's MIDI files come from the music side).
// `error` is one of the codes above; `detail` what the library said.
using MediumOpener = std::unique_ptr<platform::Medium> (*)(const std::string& path,
                                                           const platform::VideoTarget& video,
                                                           int& error, std::string& detail);
// Lets device type `type` ("sequencer") open its files with `opener`; the media library opens
// those of every type without one.
void SetMediumOpener(ustring_view type, MediumOpener opener);

// The window-system handle of the window that a "parent" number (a window's or control's ハンドル)
// names, for movies drawn inside it; installed by the layer that knows windows.
using NativeWindowOf = uint64_t (*)(int64_t handle);
void SetNativeWindowResolver(NativeWindowOf resolver);

// The medium that an alias names, for the media state's own questions; null when none is open.
platform::Medium* MciMedium(ustring_view alias);

}  // namespace wagora::media
