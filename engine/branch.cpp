// The multi-way branch: X について分岐, case lines ending in の場合, 他の場合, 分岐終わり.
#include "engine/conditions.h"
#include "engine/errors.h"
#include "engine/executor.h"
#include "engine/wgt.h"
#include "values/arguments.h"
#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {

constexpr ustring_view kBranchEnd = u"分岐終わり";
constexpr ustring_view kCaseSuffix = u"の場合";
constexpr ustring_view kDefaultCase = u"他の場合";

// Set when a branch has met the end of its unit or procedure without its 分岐終わり. A branch
// around it has no end either; it stops where the inner one stopped, without a second message.
bool endMissing = false;

void ReportMissingEnd() {
  if (!endMissing) ShowCatalogueError(ErrorId::MissingBranchEnd, kIconInformation);
  endMissing = true;
}

// A branch that meets the end of its procedure before 分岐終わり stops there, so that nothing
// beyond the procedure runs: the procedure's own loop then ends at its 終わり.
std::optional<size_t> StopAtProcedureEnd(size_t i) {
  ReportMissingEnd();
  return i - 1;
}

// Whether one of the values of a case label (cut at its commas, each piece evaluated) equals the
// value branched on. The label's pieces are kept with its statement in `kept`.
bool CaseMatches(const ustring& label, const ustring& value, LocalRef<const ArgumentPieces>& kept) {
  ustring normalised = label;
  NormalizeSeparators(normalised);
  if (!kept || !SameText(kept->Text(), normalised)) {
    kept = LocalRef<const ArgumentPieces>::Make(normalised);
  }
  // Held here: evaluating a piece may run this same branch again and cut the label anew.
  const LocalRef<const ArgumentPieces> pieces = kept;
  std::vector<ustring> values;
  values.reserve(pieces->Count());
  for (size_t i = 0; i < pieces->Count(); ++i) values.push_back(pieces->Evaluate(i));
  const auto number = ParseNumber(value);
  for (const ustring& candidate : values) {
    if (number) {
      const auto candidateNumber = ParseNumber(candidate);
      if (candidateNumber && *candidateNumber == *number) return true;
    } else if (candidate == value) {
      return true;
    }
  }
  return false;
}

// Whether a jump to `target` stays in the branch whose case starts at `first`.
bool JumpStaysInBranch(const std::vector<StatementRecord>& statements, size_t first,
                       size_t target) {
  if (target < first) return false;
  int nesting = 0;
  for (size_t i = first; i < target && i < statements.size(); ++i) {
    const ustring& text = statements[i].Text;
    if (text == u"終わり") return false;
    if (text.find(u"について分岐") != ustring::npos) {
      ++nesting;
    } else if (text == kBranchEnd && nesting-- == 0) {
      return false;
    }
  }
  return target < statements.size();
}

// Runs a case from line `i`; answers the index of the closing 分岐終わり, or nothing when the
// run stops or a jump leaves the branch.
std::optional<size_t> RunCase(Wgt& engine, size_t i) {
  auto& statements = engine.Context.Units[engine.CurrentUnit].Statements;
  const size_t first = i;
  int nesting = 0;
  bool passing = false;  // the case has ended; the rest is passed over
  for (; i < statements.size(); ++i) {
    const ustring& text = statements[i].Text;
    if (text == kBranchEnd) {
      if (nesting == 0) return i;
      --nesting;
      continue;
    }
    if (text == u"終わり") return StopAtProcedureEnd(i);
    if (passing || nesting > 0) {
      if (text.find(u"について分岐") != ustring::npos) ++nesting;
      continue;
    }
    if (EndsWith(text, kCaseSuffix)) {
      passing = true;
      continue;
    }
    engine.CurrentIndex = static_cast<int32_t>(i);
    endMissing = false;
    Execute(engine, statements[i]);
    if (engine.StopRequested) return std::nullopt;
    // A branch inside this one ran to the end without its 分岐終わり, so this one has none.
    if (endMissing && engine.JumpPending && text.find(u"について分岐") != ustring::npos) {
      return static_cast<size_t>(engine.CurrentIndex);
    }
    if (engine.JumpPending) {
      if (engine.LabelJump) {
        if (!JumpStaysInBranch(statements, first, static_cast<size_t>(engine.CurrentIndex))) {
          return std::nullopt;
        }
        engine.LabelJump = false;
      }
      engine.JumpPending = false;
      i = static_cast<size_t>(engine.CurrentIndex);
    }
  }
  ReportMissingEnd();
  // Whatever runs this branch goes on after the last statement: left where it was, a block
  // around it would run again what this branch has just run.
  return statements.empty() ? std::nullopt : std::optional<size_t>(statements.size() - 1);
}

void BranchCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  if (record.Target.empty()) {
    ShowCatalogueError(ErrorId::NotSpecified, kIconInformation, u"変数");
    return;
  }
  const ustring value = EvaluateCopy(record.Target);
  endMissing = false;
  auto& statements = engine.Context.Units[engine.CurrentUnit].Statements;
  int nesting = 0;
  std::optional<size_t> end;
  bool scanned = false;
  for (size_t i = static_cast<size_t>(engine.CurrentIndex) + 1; i < statements.size(); ++i) {
    const ustring text = statements[i].Text;
    if (text == kBranchEnd) {
      if (nesting > 0) {
        --nesting;
        continue;
      }
      end = i;  // no case matched
      scanned = true;
      break;
    }
    if (text == u"終わり") {
      end = StopAtProcedureEnd(i);
      scanned = true;
      break;
    }
    if (text == kDefaultCase && nesting == 0) {
      end = RunCase(engine, i + 1);
      scanned = true;
      break;
    }
    if (text.find(u"について分岐") != ustring::npos) {
      ++nesting;
      continue;
    }
    if (nesting > 0) continue;
    if (EndsWith(text, kCaseSuffix) && CaseMatches(text.substr(0, text.size() - kCaseSuffix.size()),
                                                   value, statements[i].KeptPieces)) {
      end = RunCase(engine, i + 1);
      scanned = true;
      break;
    }
  }
  if (!end) {
    if (!scanned && !engine.StopRequested) ReportMissingEnd();
    return;
  }
  engine.CurrentIndex = static_cast<int32_t>(*end);
  engine.JumpPending = true;
}

const HandlerRow kRows[] = {
    {u"分岐", BranchCommand},
};

}  // namespace

const std::span<const HandlerRow> kBranchCommandTable(kRows);

}  // namespace wagora
