// String commands: パターン検索 (every match) and パターンサブマッチ (the groups of the first
// match).
#include "commands/string_commands.h"

#include "engine/api.h"
#include "platform/text_services.h"

namespace wagora {

namespace {

// The pattern (the "を" argument) and the subject (the "から" argument), both evaluated.
std::pair<ustring, ustring> PatternAndSubject(StatementRecord& record) {
  const ustring object = record.Object;
  std::vector<ustring> slots = {u"から"};
  BindExtraParticles(record, slots);
  ustring subject = EvaluateCopy(slots[0]);
  ustring pattern = EvaluateCopy(object);
  return {std::move(pattern), std::move(subject)};
}

// The values as one row, each cell escaped.
ustring JoinEscaped(const std::vector<ustring>& values) {
  ustring row;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) row += u',';
    row += EscapeCell(values[i]);
  }
  return row;
}

// Every match, ignoring case.
void PatternSearchCommand(StatementRecord& record, RunContext&) {
  const auto [pattern, subject] = PatternAndSubject(record);
  std::vector<ustring> matches;
  if (const auto failure = platform::FindAllMatches(pattern, subject, true, matches)) {
    LastResult().Clear();
    ShowCatalogueError(ErrorId::InvalidPattern, kIconError, IntToText(failure->number));
    return;
  }
  LastResult().Set(JoinEscaped(matches));
}

// The groups of the first match, with case respected. No match empties the result quietly.
void PatternSubmatchCommand(StatementRecord& record, RunContext&) {
  const auto [pattern, subject] = PatternAndSubject(record);
  bool found = false;
  std::vector<ustring> groups;
  if (const auto failure = platform::FirstMatchGroups(pattern, subject, false, found, groups)) {
    LastResult().Clear();
    ShowCatalogueError(ErrorId::InvalidPattern, kIconError,
                       IntToText(failure->number) + u":" + failure->description);
    return;
  }
  LastResult().Set(found ? JoinEscaped(groups) : ustring());
}

const HandlerRow kRows[] = {
    {u"パターン検索", PatternSearchCommand},
    {u"パターンサブマッチ", PatternSubmatchCommand},
};

}  // namespace

const std::span<const HandlerRow> kStringCommandTable(kRows);

}  // namespace wagora
