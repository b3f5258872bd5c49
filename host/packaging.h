// Packaged programs: the format, its reader and its writer.
//
// A packaged program is a copy of the runtime under another name with data appended after its
// ELF image: "INFO:", the encoded script, then attachments ("//FILE:name,size/\" + bytes +
// "/END/").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"
#include "engine/storable_text.h"

namespace wagora {

inline constexpr std::string_view kInfoMarker = "INFO:";
inline constexpr std::string_view kFileMarker = "//FILE:";
inline constexpr std::string_view kHeaderEnd = "/\\";
inline constexpr std::string_view kEndMarker = "/END/";

// Reads the script appended to a packaged program and extracts its attachments: libraries
// (.dll, .ocx, .so) into the program's folder unless already there, everything else into the
// temporary folder. Nothing when the appended data is missing or malformed; the message has
// been shown then and nothing was extracted.
std::optional<ustring> ReadPackagedScript(const std::string& exePath);

// Deletes the files ReadPackagedScript extracted (never a library that was already there).
void RemoveAttachments();

// Writer side, shared by the packaging tool and the tests.

// The script part of a packaged program (what follows "INFO:"): code page 932 codes as
// reversed hex digits, line breaks as the character 4.
EncodedScript EncodePackagedScript(ustring_view text);
// Reads the script part back; nothing when it is not a well-formed digit string.
std::optional<ustring> DecodePackagedScriptDigits(std::string_view digits);

// The name an attachment is stored under (code page 932, folder removed); nothing when the
// name cannot be stored or could not be extracted safely.
std::optional<std::string> AttachmentName(ustring_view fileName);
// "//FILE:name,size/\" for a name from AttachmentName.
std::string AttachmentHeader(std::string_view storedName, uint64_t size);

}  // namespace wagora
