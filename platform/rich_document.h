// A formatted text as the rich text box shows it: paragraphs of runs, each run one format. The
// rich text format reader and writer fill and read it, and both backends' rich text boxes show it.
#pragma once

#include <vector>

#include "base/text.h"

namespace wagora::platform {

// Paragraph alignments, as scripts number them.
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignRight = 1;
inline constexpr int kAlignCentre = 2;

// The colour of a run that takes the box's own.
inline constexpr int kDefaultColour = -1;

struct RichRun {
  ustring text;
  ustring font;                 // empty: the box's own font
  double size = 0;              // points; 0: the box's own size
  int colour = kDefaultColour;  // 0xRRGGBB
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;

  bool SameFormat(const RichRun& other) const {
    return font == other.font && size == other.size && colour == other.colour &&
           bold == other.bold && italic == other.italic && underline == other.underline &&
           strike == other.strike;
  }
};

struct RichParagraph {
  std::vector<RichRun> runs;
  int alignment = kAlignLeft;
};

struct RichDocument {
  std::vector<RichParagraph> paragraphs;
};

// The text alone: paragraphs joined by CR LF.
inline ustring PlainTextOf(const RichDocument& document) {
  ustring text;
  for (size_t i = 0; i < document.paragraphs.size(); ++i) {
    if (i > 0) text += u"\r\n";
    for (const RichRun& run : document.paragraphs[i].runs) text += run.text;
  }
  return text;
}

}  // namespace wagora::platform
