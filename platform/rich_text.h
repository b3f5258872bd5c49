// The content of rich text boxes (widgets of kind kRichText): the formatted document, the
// selection and the format of the selected text. Both backends implement it; no toolkit type
// crosses this header. Positions count characters from 0, a paragraph break as one.
#pragma once

#include <cstdint>

#include "platform/rich_document.h"
#include "platform/widgets.h"

namespace wagora::platform {

// Which parts of a format FormatSelection changes.
enum RichField : uint32_t {
  kRichFont = 1,
  kRichSize = 2,
  kRichColour = 4,
  kRichBold = 8,
  kRichItalic = 16,
  kRichUnderline = 32,
  kRichStrike = 64,
  kRichAlignment = 128,  // of the paragraphs the selection touches
};

enum class RichOption { kWordWrap, kReadOnly, kMaxLength };

class RichTextService {
 public:
  virtual ~RichTextService() = default;

  // Every call is false for a widget that is no rich text box.
  virtual bool SetDocument(WidgetId box, const RichDocument& document) = 0;
  virtual bool GetDocument(WidgetId box, RichDocument& document) = 0;
  virtual bool GetSelection(WidgetId box, int& start, int& length) = 0;
  // Clamped to the text.
  virtual bool SetSelection(WidgetId box, int start, int length) = 0;
  // Replaces the selection with `text` (CR LF and LF break paragraphs) in the format at its
  // start; the caret then follows the text.
  virtual bool ReplaceSelection(WidgetId box, ustring_view text) = 0;
  // The format of the selection's first character (of the one before the caret when nothing is
  // selected), with the alignment of its paragraph.
  virtual bool SelectionFormat(WidgetId box, RichRun& format, int& alignment) = 0;
  virtual bool FormatSelection(WidgetId box, const RichRun& format, uint32_t fields,
                               int alignment) = 0;
  virtual bool SetOption(WidgetId box, RichOption option, int value) = 0;
  virtual bool GetOption(WidgetId box, RichOption option, int& value) = 0;
};

}  // namespace wagora::platform
