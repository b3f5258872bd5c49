// Preparation of a script text: lines, comments, continuations and the bracket check.
#include "prepare/prepare.h"

#include "base/error_report.h"
#include "values/brackets.h"

namespace wagora {

namespace {

// Counts one direction of brackets: the full-width form is looked for first, the ASCII form only
// when no full-width one follows, as the language has always counted them.
size_t CountBrackets(ustring_view line, ustring_view fullWidth, ustring_view ascii) {
  const BracketMap literals(line, u"「", u"」");
  size_t count = 0;
  size_t s = 0;
  bool fullWidthLeft = true;  // once none is left, later searches need not look again
  while (true) {
    size_t hit = fullWidthLeft ? line.find(fullWidth, s) : ustring_view::npos;
    if (hit == ustring_view::npos) {
      fullWidthLeft = false;
      hit = line.find(ascii, s);
    }
    if (hit == ustring_view::npos) return count;
    if (!literals.Inside(hit + 1)) ++count;
    s = hit + 1;
  }
}

// Reports an unbalanced line; true when the line is balanced.
bool CheckBrackets(ustring_view line, size_t lineNumber) {
  const size_t opening = CountBrackets(line, u"（", u"(");
  const size_t closing = CountBrackets(line, u"）", u")");
  if (opening == closing) return true;
  const ErrorId message =
      closing < opening ? ErrorId::ClosingParenthesesMissing : ErrorId::OpeningParenthesesMissing;
  const size_t missing = closing < opening ? opening - closing : closing - opening;
  ShowCatalogueError(message, kIconInformation, IntToText(static_cast<long long>(missing)), {},
                     static_cast<int>(lineNumber));
  return false;
}

}  // namespace

void JoinLines(std::vector<ustring>& lines) {
  ustring pending;
  size_t held = 0;
  for (size_t j = 0; j < lines.size(); ++j) {
    const ustring raw = lines[j];
    ustring& line = lines[j];
    size_t comment = FindNextOutside(line, u"’");
    if (comment == 0) comment = FindNextOutside(line, u"'");
    if (comment != 0) line.resize(comment - 1);

    if (EndsWith(line, u"、")) {
      pending += line;
      line.clear();
      ++held;
    } else if (EndsWith(line, u"_")) {
      line.pop_back();
      pending += line;
      pending += kCRLF;
      line.clear();
      ++held;
    } else if (held == 0) {
      if (!CheckBrackets(line, j + 1)) {
        line = raw;  // this line and the ones after it stay as written
        return;
      }
    } else {
      lines[j - held] = pending + line;
      line.clear();
      pending.clear();
      held = 0;
    }
    line = TrimBlanks(line);
  }
}

std::vector<StatementRecord> Prepare(ustring_view program) {
  // Tabs vanish everywhere. The particle mark is reserved for binding, so a stray one in the
  // source is dropped too rather than confusing the argument cutter.
  ustring text;
  text.reserve(program.size());
  for (char16_t c : program) {
    if (c != u'\t' && c != kParticleMark) text.push_back(c);
  }
  std::vector<ustring> lines;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(kCRLF, begin);
    if (end == ustring::npos) {
      lines.push_back(text.substr(begin));
      break;
    }
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 2;
  }
  JoinLines(lines);
  std::vector<StatementRecord> records;
  records.reserve(lines.size());
  for (const ustring& line : lines) records.push_back(Classify(line));
  return records;
}

}  // namespace wagora
