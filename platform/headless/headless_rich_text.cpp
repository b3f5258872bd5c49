// The headless rich text boxes follow the rules of the native ones: a paragraph break counts as
// one position, new text takes the format before it, and alignment belongs to paragraphs.
#include "platform/headless/headless_rich_text.h"

#include <algorithm>

namespace wagora::platform {

// Registers Type as the rich-typing hook of the widgets. The lambda captures `this`, so this
// object must outlive the widgets' use of the hook.
HeadlessRichText::HeadlessRichText(HeadlessWidgets& widgets) : widgets_(widgets) {
  widgets.SetRichTyping([this](WidgetId box, ustring_view text) { return Type(box, text); });
}

// Read-only boxes refuse. Otherwise everything is selected and replaced, so the new text takes the
// first character's format, or format 0 in an empty box.
bool HeadlessRichText::Type(WidgetId id, ustring_view text) {
  Box* box = Find(id);
  if (!box || box->readOnly) return false;
  box->selStart = 0;
  box->selLength = static_cast<int>(box->text.size());
  ReplaceSelection(id, text);
  return true;
}

// Only rich text widgets are found. A box is created on first use with one left-aligned paragraph
// and the default format.
HeadlessRichText::Box* HeadlessRichText::Find(WidgetId box) {
  if (widgets_.KindOf(box) != WidgetKind::kRichText) return nullptr;
  return &boxes_[box];
}

// A linear search for an equal format; otherwise a copy with its text cleared is appended. Formats
// are never removed, so stored indices stay valid.
int HeadlessRichText::Intern(Box& box, const RichRun& format) {
  for (size_t i = 0; i < box.formats.size(); ++i) {
    if (box.formats[i].SameFormat(format)) return static_cast<int>(i);
  }
  RichRun kept = format;
  kept.text.clear();
  box.formats.push_back(std::move(kept));
  return static_cast<int>(box.formats.size() - 1);
}

// Counts the breaks before the position; in "ab\ncd", position 4 is in paragraph 1.
int HeadlessRichText::ParagraphAt(const Box& box, int position) {
  return static_cast<int>(std::count(box.text.begin(), box.text.begin() + position, u'\n'));
}

bool HeadlessRichText::SetDocument(WidgetId id, const RichDocument& document) {
  Box* box = Find(id);
  if (!box) return false;
  box->text.clear();
  box->format.clear();
  box->alignments.clear();
  int last = 0;
  for (const RichParagraph& paragraph : document.paragraphs) {
    if (!box->alignments.empty()) {
      // A paragraph break takes the format of the last run before it.
      box->text += u'\n';
      box->format.push_back(last);
    }
    box->alignments.push_back(paragraph.alignment);
    for (const RichRun& run : paragraph.runs) {
      last = Intern(*box, run);
      box->text += run.text;
      box->format.insert(box->format.end(), run.text.size(), last);
    }
  }
  // An empty document still leaves one paragraph, since GetDocument and SelectionFormat index the
  // alignments without checking.
  if (box->alignments.empty()) box->alignments.push_back(kAlignLeft);
  box->selStart = box->selLength = 0;
  return true;
}

bool HeadlessRichText::GetDocument(WidgetId id, RichDocument& document) {
  Box* box = Find(id);
  if (!box) return false;
  document.paragraphs.assign(1, RichParagraph());
  document.paragraphs[0].alignment = box->alignments[0];
  for (size_t i = 0; i < box->text.size(); ++i) {
    if (box->text[i] == u'\n') {
      RichParagraph next;
      // There is one alignment per break plus one, so the number of paragraphs so far is the index
      // of the next one.
      next.alignment = box->alignments[document.paragraphs.size()];
      document.paragraphs.push_back(std::move(next));
      continue;
    }
    std::vector<RichRun>& runs = document.paragraphs.back().runs;
    const RichRun& format = box->formats[box->format[i]];
    if (runs.empty() || !runs.back().SameFormat(format)) runs.push_back(format);
    runs.back().text += box->text[i];
  }
  return true;
}

bool HeadlessRichText::GetSelection(WidgetId id, int& start, int& length) {
  Box* box = Find(id);
  if (!box) return false;
  start = box->selStart;
  length = box->selLength;
  return true;
}

bool HeadlessRichText::SetSelection(WidgetId id, int start, int length) {
  Box* box = Find(id);
  if (!box) return false;
  const int size = static_cast<int>(box->text.size());
  // For 5 characters, start 7 with length 3 becomes 5 and 0, and start 2 with length 10 becomes 2
  // and 3.
  box->selStart = std::clamp(start, 0, size);
  box->selLength = std::clamp(length, 0, size - box->selStart);
  return true;
}

bool HeadlessRichText::ReplaceSelection(WidgetId id, ustring_view written) {
  Box* box = Find(id);
  if (!box) return false;
  ustring text;
  // Both "\r\n" and a lone "\r" become one "\n", so "a\r\nb\rc" is stored as "a\nb\nc".
  for (size_t i = 0; i < written.size(); ++i) {
    if (written[i] == u'\r') {
      text += u'\n';
      if (i + 1 < written.size() && written[i + 1] == u'\n') ++i;
    } else {
      text += written[i];
    }
  }
  const int start = box->selStart;
  const int end = start + box->selLength;
  const int paragraph = ParagraphAt(*box, start);
  const int removed =
      static_cast<int>(std::count(box->text.begin() + start, box->text.begin() + end, u'\n'));
  const int added = static_cast<int>(std::count(text.begin(), text.end(), u'\n'));
  // The new text takes the format of the character before the selection, or of the first character
  // when the selection starts at 0.
  const int format =
      start > 0 ? box->format[start - 1] : (box->format.empty() ? 0 : box->format[0]);
  box->text.replace(start, end - start, text);
  box->format.erase(box->format.begin() + start, box->format.begin() + end);
  box->format.insert(box->format.begin() + start, text.size(), format);
  // Paragraphs joined by the removal go; those the text breaks take the first one's alignment.
  auto& alignments = box->alignments;
  // Replacing both breaks of "a\nb\nc" (alignments L,C,R) with text holding one break gives L,L.
  alignments.erase(alignments.begin() + paragraph + 1,
                   alignments.begin() + paragraph + 1 + removed);
  alignments.insert(alignments.begin() + paragraph + 1, added, alignments[paragraph]);
  box->selStart = start + static_cast<int>(text.size());
  box->selLength = 0;
  return true;
}

bool HeadlessRichText::SelectionFormat(WidgetId id, RichRun& format, int& alignment) {
  Box* box = Find(id);
  if (!box) return false;
  // With nothing selected, the character before the caret decides, clamped into range; an empty
  // box reports format 0.
  int at = box->selLength > 0 ? box->selStart : box->selStart - 1;
  at = std::clamp(at, 0, std::max(0, static_cast<int>(box->format.size()) - 1));
  format = box->format.empty() ? box->formats[0] : box->formats[box->format[at]];
  alignment = box->alignments[ParagraphAt(*box, box->selStart)];
  return true;
}

// `fields` picks which parts of `change` apply to each selected character. Each result is interned
// again, so equal formats share one index. Alignment covers every paragraph from the start's to
// the end's.
bool HeadlessRichText::FormatSelection(WidgetId id, const RichRun& change, uint32_t fields,
                                       int alignment) {
  Box* box = Find(id);
  if (!box) return false;
  const int start = box->selStart;
  const int end = start + box->selLength;
  for (int i = start; i < end; ++i) {
    RichRun format = box->formats[box->format[i]];
    if (fields & kRichFont) format.font = change.font;
    if (fields & kRichSize) format.size = change.size;
    if (fields & kRichColour) format.colour = change.colour;
    if (fields & kRichBold) format.bold = change.bold;
    if (fields & kRichItalic) format.italic = change.italic;
    if (fields & kRichUnderline) format.underline = change.underline;
    if (fields & kRichStrike) format.strike = change.strike;
    box->format[i] = Intern(*box, format);
  }
  if (fields & kRichAlignment) {
    for (int p = ParagraphAt(*box, start); p <= ParagraphAt(*box, end); ++p)
      box->alignments[p] = alignment;
  }
  return true;
}

// Flags become true for any non-zero value, and a negative maximum length is stored as 0.
bool HeadlessRichText::SetOption(WidgetId id, RichOption option, int value) {
  Box* box = Find(id);
  if (!box) return false;
  switch (option) {
    case RichOption::kWordWrap:
      box->wordWrap = value != 0;
      break;
    case RichOption::kReadOnly:
      box->readOnly = value != 0;
      break;
    case RichOption::kMaxLength:
      box->maxLength = std::max(0, value);
      break;
  }
  return true;
}

// The flags come back as 0 or 1.
bool HeadlessRichText::GetOption(WidgetId id, RichOption option, int& value) {
  Box* box = Find(id);
  if (!box) return false;
  switch (option) {
    case RichOption::kWordWrap:
      value = box->wordWrap;
      break;
    case RichOption::kReadOnly:
      value = box->readOnly;
      break;
    case RichOption::kMaxLength:
      value = box->maxLength;
      break;
  }
  return true;
}

}  // namespace wagora::platform
