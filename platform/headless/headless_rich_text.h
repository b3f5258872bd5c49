// The headless rich text boxes: each box's characters with one format each, kept in memory.
#pragma once

#include <unordered_map>
#include <vector>

#include "platform/headless/headless_widgets.h"
#include "platform/rich_text.h"

namespace wagora::platform {

class HeadlessRichText : public RichTextService {
 public:
  explicit HeadlessRichText(HeadlessWidgets& widgets);

  bool SetDocument(WidgetId box, const RichDocument& document) override;
  bool GetDocument(WidgetId box, RichDocument& document) override;
  bool GetSelection(WidgetId box, int& start, int& length) override;
  bool SetSelection(WidgetId box, int start, int length) override;
  bool ReplaceSelection(WidgetId box, ustring_view text) override;
  bool SelectionFormat(WidgetId box, RichRun& format, int& alignment) override;
  bool FormatSelection(WidgetId box, const RichRun& format, uint32_t fields,
                       int alignment) override;
  bool SetOption(WidgetId box, RichOption option, int value) override;
  bool GetOption(WidgetId box, RichOption option, int& value) override;

 private:
  // The text with "\n" between paragraphs, the format of each character (an index into
  // `formats`, whose texts are empty) and the alignment of each paragraph.
  struct Box {
    ustring text;
    std::vector<int> format;
    std::vector<RichRun> formats = {RichRun()};
    std::vector<int> alignments = {kAlignLeft};
    int selStart = 0;
    int selLength = 0;
    bool wordWrap = true;
    bool readOnly = false;
    int maxLength = 0;
  };
  Box* Find(WidgetId box);
  static int Intern(Box& box, const RichRun& format);
  static int ParagraphAt(const Box& box, int position);
  // A person typing a whole text: it replaces the content, the caret after it.
  bool Type(WidgetId box, ustring_view text);

  WidgetService& widgets_;
  std::unordered_map<WidgetId, Box> boxes_;
};

}  // namespace wagora::platform
