// Value commands: 入れ, 計算, 足せ, 引け, 交換, 辞書初期化, 辞書保存.
#include "commands/value_commands.h"

#include <cmath>

#include "engine/binding.h"
#include "engine/errors.h"
#include "engine/wgt.h"
#include "values/brackets.h"
#include "values/calculate.h"
#include "values/evaluate.h"
#include "values/tables.h"
#include "values/variables.h"

namespace wagora {

namespace {

// For 16 bits the parsed number must also narrow to 16 bits; either step failing gives nothing.
std::optional<int32_t> ReadInteger(ustring_view text, bool sixteenBits) {
  const auto number = ParseNumber(text);
  if (!number) return std::nullopt;
  if (sixteenBits) {
    const auto value = ToInt16(*number);
    return value ? std::optional<int32_t>(*value) : std::nullopt;
  }
  return ToInt32(*number);
}

void PutCommand(StatementRecord& record, RunContext&) {
  // A target that names a setting is refused and the target is shown in the message.
  if (Engine().SettingTable.Contains(record.Target)) {
    ShowCatalogueError(ErrorId::AssignToCommand, kIconError, record.Target);
    return;
  }
  AssignValue(record.Target, record.Object);
}

void CalculateCommand(StatementRecord& record, RunContext&) {
  Wgt& engine = Engine();
  // When the object names a variable, that variable's value is calculated; otherwise the object's
  // text is calculated.
  const auto value = ReadVariable(record.Object);
  engine.LastResult.SetCalculated(Calculate(value ? *value : record.Object));
}

// 足せ adds in 16 bits; 引け subtracts a 32-bit amount. Either ends quietly when a value does not
// convert or the result leaves its range.
void AddOrSubtract(StatementRecord& record, bool add) {
  // With no object the amount is 1, so 足せ alone counts up by one.
  std::optional<int32_t> amount = 1;
  if (!record.Object.empty()) amount = ReadInteger(EvaluateCopy(record.Object), add);
  const auto current = ReadVariable(record.Target);
  if (!amount || !current) return;
  // The variable's current value is always read in 16 bits, for 引け as well.
  const auto base = ReadInteger(*current, true);
  if (!base) return;
  // Working in 64 bits keeps the sum from overflowing before the range check. For example, 32767
  // plus 1 gives 32768, which is above 32767, so the variable stays unchanged.
  const int64_t result = add ? int64_t{*base} + *amount : int64_t{*base} - *amount;
  if (add && (result < -32768 || result > 32767)) return;
  if (!add && (result < INT32_MIN || result > INT32_MAX)) return;
  StoreVariable(record.Target, IntToText(result));
}

void AddCommand(StatementRecord& record, RunContext&) {
  AddOrSubtract(record, true);
}
void SubtractCommand(StatementRecord& record, RunContext&) {
  AddOrSubtract(record, false);
}

void SwapCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"と"};
  BindExtraParticles(record, slots);
  ustring a = slots[0];
  ustring b = record.Object;
  // Both values are evaluated before either is stored, so the second store does not see the first
  // one's result.
  const ustring va = Evaluate(a);
  const ustring vb = Evaluate(b);
  StoreVariable(a, vb);
  StoreVariable(b, va);
}

// The byte size and type word of a structure field's declared type.
std::pair<ustring, ustring> FieldLayout(ustring_view typeWord) {
  const ustring type = FoldCase(TrimBlanks(typeWord));
  if (type == u"long" || type == u"string" || type == u"dword" || type == u"lparam")
    return {u"4", u""};
  if (type == u"integer" || type == u"int") return {u"2", u""};
  if (type == u"double") return {u"8", u"Double"};
  if (type == u"float" || type == u"single") return {u"4", u"Single"};
  // An unknown type word is read as a byte count and truncated, with an empty type word; for
  // example "12.7" gives "12".
  return {NumberToText(std::trunc(ToNumber(typeWord))), u""};
}

void MakeStructureCommand(StatementRecord& record, RunContext&) {
  std::vector<ustring> slots = {u"で", u"として"};
  BindExtraParticles(record, slots);
  const std::vector<ustring> definitions = SplitCells(EvaluateCopy(slots[0]));
  ustring objectText = record.Object;
  // When the name evaluates to its own text, it is taken to hold nothing yet: it is stored empty
  // and the dictionary starts empty.
  ustring current = Evaluate(objectText);
  if (current == objectText) {
    StoreVariable(objectText, ustring());
    current.clear();
  }
  std::vector<ustring> keys, sizes, types;
  double total = 0;
  for (const ustring& definition : definitions) {
    const size_t equals = definition.find(u'=');
    // A definition without "=" still adds an empty entry to each of the three lists, so every list
    // keeps one position per definition.
    if (equals == ustring::npos) {
      keys.emplace_back();
      sizes.emplace_back();
      types.emplace_back();
      continue;
    }
    const ustring name = TrimBlanks(ustring_view(definition).substr(0, equals));
    auto [size, type] = FieldLayout(ustring_view(definition).substr(equals + 1));
    current = DictionaryPut(current, name, u"");
    keys.push_back(name);
    // For "a=long,b=double,c=int" the sizes are 4, 8 and 2, the types "", Double and "", and the
    // total is 14.
    total += ToNumber(size);
    sizes.push_back(std::move(size));
    types.push_back(std::move(type));
  }
  auto join = [](const std::vector<ustring>& list) {
    ustring out;
    for (size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out += u',';
      out += list[i];
    }
    return out;
  };
  // The field lists and the total are written after all the fields, under the keys __Keys, __Size,
  // __Type and __Total.
  current = DictionaryPut(current, u"__Keys", join(keys));
  current = DictionaryPut(current, u"__Size", join(sizes));
  current = DictionaryPut(current, u"__Type", join(types));
  current = DictionaryPut(current, u"__Total", NumberToText(total));
  StoreVariable(objectText, std::move(current));
}

void StoreEntryCommand(StatementRecord& record, RunContext&) {
  const ustring& target = record.Target;
  ustring name;
  ustring keyText = target;
  bool split = false;
  // The first "の" splits the target into the dictionary's name and the key, unless that "の" stands
  // inside brackets.
  if (const size_t no = target.find(u'の');
      no != ustring::npos && !IsInsideBrackets(target, no + 1, u"（(「［", u"）)」］")) {
    name = target.substr(0, no);
    keyText = target.substr(no + 1);
    split = true;
  }
  // The warning is shown only when there is no split and no key; a split with an empty key goes
  // on.
  if (keyText.empty() && !split) {
    ShowCatalogueError(ErrorId::MissingCommandArguments, kIconWarning);
    return;
  }
  ustring nameText = name;
  ustring current = Evaluate(nameText);
  if (current == nameText) {
    StoreVariable(nameText, ustring());
    current.clear();
  }
  // The key and the value are evaluated, while the name is used as written.
  const ustring key = EvaluateCopy(keyText);
  const ustring value = EvaluateCopy(record.Object);
  StoreVariable(nameText, DictionaryPut(current, key, value));
}

const HandlerRow kRows[] = {
    {u"入れ", PutCommand},
    {u"計算", CalculateCommand},
    {u"足せ", AddCommand},
    {u"引け", SubtractCommand},
    {u"交換", SwapCommand},
    {u"辞書初期化", MakeStructureCommand},
    {u"辞書保存", StoreEntryCommand},
};

}  // namespace

void AssignValue(ustring_view target, const ustring& valueText,
                 std::shared_ptr<const EvaluationPlan>* kept, VariableSite* targetSite,
                 LocalRef<const ArgumentPieces>* targetIndex) {
  // A plan kept by the statement stays with it for good, though the value may run this same
  // statement again; one found by its text is held here, as the cache may let it go meanwhile.
  std::shared_ptr<const EvaluationPlan> held;
  // A kept plan is made on the first run only and then reused; without a slot for one, a fresh
  // plan is made and held here.
  if (kept && !*kept) *kept = PlanEvaluation(valueText);
  if (!kept) held = PlanEvaluation(valueText);
  const EvaluationPlan& plan = kept ? **kept : *held;
  // When the quick assignment cannot complete, the plan is evaluated and the result is stored.
  if (TryQuickAssignment(target, plan, targetSite)) return;
  StoreVariable(target, EvaluatePlanned(plan, valueText), targetIndex);
}

const std::span<const HandlerRow> kValueCommandTable(kRows);

}  // namespace wagora
