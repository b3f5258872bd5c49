// The rich text format: a reader for what word processors write (fonts, sizes, colours, bold,
// italic, underline, strike-through, paragraph alignment, text in code page 932 or as \uN
// escapes) and a writer that other programs read back with the same formatting.
#pragma once

#include <optional>
#include <string>

#include "base/text.h"
#include "platform/rich_document.h"

namespace wagora {

// Reads rich text; the reason in `error` when the text is no rich text or is broken (unbalanced
// braces, nesting too deep). Groups the runtime does not show (pictures, headers, document
// information, field instructions) are skipped whole.
std::optional<platform::RichDocument> ReadRtf(ustring_view text, std::string& error);

// Writes a document as rich text in code page 932, each character outside ASCII as \uN with its
// code-page bytes for readers that do not know \u. Runs without their own font take
// `baseFont`, those without a size take `baseSize` points.
ustring WriteRtf(const platform::RichDocument& document, ustring_view baseFont, double baseSize);

}  // namespace wagora
