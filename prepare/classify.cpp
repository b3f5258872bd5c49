// Classification of statements, the もし block analysis and the procedure table.
#include <climits>
#include <optional>

#include "base/error_report.h"
#include "prepare/binding.h"
#include "prepare/prepare.h"
#include "values/brackets.h"

namespace wagora {

namespace {

const CommandTableType* settingTable = nullptr;

constexpr ustring_view kOpeners = u"（(「［";
constexpr ustring_view kClosers = u"）)」］";
constexpr ustring_view kProcedureHeader = u"手順は　";

// Position (1-based) and length of the assignment sign, or 0.
std::pair<size_t, size_t> FindAssignmentSign(ustring_view text) {
  std::optional<BracketMap> map;
  auto outside = [&](size_t position) {
    if (!map) map.emplace(text, kOpeners, kClosers);
    return !map->Inside(position);
  };
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'は') continue;
    const char16_t next = text[i + 1];
    if ((next == u'、' || next == u' ' || next == u'　') && outside(i + 1)) return {i + 1, 2};
  }
  for (size_t i = 0; i < text.size(); ++i) {
    if ((text[i] == u'=' || text[i] == u'＝') && outside(i + 1)) return {i + 1, 1};
  }
  return {0, 0};
}

void ClassifyCommand(StatementRecord& record) {
  static const std::vector<ustring> kParticles = {u"を", u"へ", u"に"};
  const std::vector<ustring> parts = BindParticles(record, kParticles);
  if (parts.size() == 1) {
    const ustring& text = record.Text;
    size_t blank = text.find(u'　');
    if (blank == ustring::npos) blank = text.find(u' ');
    if (blank != ustring::npos) {
      record.Verb = text.substr(0, blank);
      record.Object = text.substr(blank + 1);
    } else {
      record.Verb = text;
    }
  } else if (!record.Target.empty() && parts.size() == 3 &&
             (record.Text.find(u"へ　") != ustring::npos ||
              record.Text.find(u"へ ") != ustring::npos)) {
    // The direction form of turtle commands: 右へ followed by an amount.
    record.Verb = parts[0] + u"へ";
    record.Object = TrimBlanks(parts[2]);
    return;
  }
  record.Verb = TrimBlanks(record.Verb);
}

}  // namespace

StatementRecord Classify(ustring_view text) {
  StatementRecord record;
  if (text.empty()) return record;
  record.Text = ustring(text);
  record.Marked = record.Text;
  if (StartsWith(text, kProcedureHeader)) {
    record.Kind = kKindProcedureHeader;
    return record;
  }
  if (text == u"終わり") {
    record.Kind = kKindProcedureEnd;
    return record;
  }
  if (text.back() == u'：') {
    record.Kind = kKindLabel;
    return record;
  }
  if (StartsWith(text, u"もし　") || StartsWith(text, u"もし ") || StartsWith(text, u"もし、")) {
    record.Kind = kKindIf;
    record.Verb = u"もし";
    record.Object = ustring(text.substr(3));
    return record;
  }
  if (FindLastOutside(text, u"。") != 0) {
    record.Kind = kKindChain;
    return record;
  }
  const auto [sign, signLength] = FindAssignmentSign(text);
  if (sign == 0 || FindLastOutside(text, u"を") != 0) {
    record.Kind = kKindCommand;
    ClassifyCommand(record);
    return record;
  }
  record.Verb = TrimBlanks(text.substr(0, sign - 1));
  record.Object = TrimBlanks(text.substr(sign - 1 + signLength));
  if (const xxCmdData* setting = settingTable ? settingTable->Find(record.Verb) : nullptr) {
    record.Kind = kKindAssignSetting;
    record.Handler = setting->FuncPnt;
  } else if (record.Verb.find(u'の') != ustring::npos) {
    record.Kind = kKindAssignProperty;
  } else {
    record.Kind = kKindAssignVariable;
  }
  return record;
}

void SetSettingTable(const CommandTableType* table) {
  settingTable = table;
}

void AnalyseBlocks(ProgramUnit& unit) {
  // A block is a header ending in なら up to its もし終わり; a statement's depth is the number of
  // blocks holding it (the header belongs to the enclosing block only). Headers are matched with
  // a stack and depths added over ranges, which gives what a scan per block would give in one pass.
  const size_t n = unit.Statements.size();
  unit.BlockDepth.assign(n, 0);
  unit.InBlock.assign(n, false);
  unit.BlockEndMissing = false;
  std::vector<long> delta(n + 1, 0);
  auto addRange = [&](size_t first, size_t last) {  // inclusive range
    if (first > last || first >= n) return;
    delta[first] += 1;
    delta[last + 1] -= 1;
  };
  std::vector<size_t> open;
  size_t i = 0;
  for (; i < n; ++i) {
    const ustring& text = unit.Statements[i].Text;
    if (text == u"もし終わり") {
      if (open.empty()) {
        // An end without a header at the top level ends the analysis.
        addRange(i, i);
        break;
      }
      addRange(open.back() + 1, i);
      open.pop_back();
    } else if (StartsWith(text, u"もし") && EndsWith(text, u"なら")) {
      open.push_back(i);
    }
  }
  if (!open.empty()) {
    // The innermost block without an end runs to the last statement; the blocks around it hold
    // what lies before it. Only the innermost one is reported.
    for (size_t k = 0; k < open.size(); ++k) {
      const size_t last = k + 1 < open.size() ? open[k + 1] - 1 : n - 1;
      addRange(open[k] + 1, last);
    }
    ShowCatalogueError(ErrorId::MissingIfEnd, kIconInformation, {}, {},
                       static_cast<int>(open.back() + 1));
    unit.BlockEndMissing = true;
  }
  long depth = 0;
  for (size_t k = 0; k < n; ++k) {
    depth += delta[k];
    unit.BlockDepth[k] = static_cast<int32_t>(depth);
    unit.InBlock[k] = depth > 0;
  }
}

void RegisterProcedures(const ProgramUnit& unit, int unitNumber, CommandTableType& procedures) {
  for (size_t i = 0; i < unit.Statements.size(); ++i) {
    const ustring& text = unit.Statements[i].Text;
    if (!StartsWith(text, kProcedureHeader)) continue;
    ustring name = text.substr(kProcedureHeader.size());
    ustring parameters;
    const size_t bracket = name.find(u'（');
    if (bracket != ustring::npos) {
      parameters = StripEnclosing(ustring_view(name).substr(bracket), u'（', u'）');
      NormalizeSeparators(parameters);
      name.resize(bracket);
    }
    xxCmdData entry;
    entry.Name = name;
    entry.Value = parameters;
    entry.Body = static_cast<int32_t>(i + 1);
    entry.Num = static_cast<int16_t>(unitNumber);
    const ustring key = StartsWith(name, u"!") ? name.substr(1) : name;
    procedures.Remove(key);
    procedures.Add(key, std::move(entry));
  }
}

}  // namespace wagora
