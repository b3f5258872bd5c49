// Script variables: the global and local tables, indexed reads and stores, and the local-variable
// setting.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "base/text.h"
#include "values/arguments.h"
#include "values/derived_index.h"
#include "values/local_ref.h"
#include "values/number.h"
#include "values/variable_site.h"

namespace wagora {

// One variable. Its value is a text; the number it reads as is kept beside it until the text
// changes, so arithmetic on an unchanged variable does not read the text again.
class Variable {
 public:
  explicit Variable(ustring name) : name_(std::move(name)) {}
  // Makes this an empty variable of another name.
  void Reuse(ustring_view name);

  const ustring& Name() const { return name_; }
  // Makes the value empty.
  void Clear() {
    Changing();
    value_.clear();
    textPending_ = false;
  }
  const ustring& Value() const {
    if (textPending_) WriteNumberText();
    return value_;
  }
  void Set(ustring value);
  // Sets a value whose number is already known (the text must read as exactly that number).
  void SetNumber(ustring text, double number);
  // Sets a number whose text is exact (an integer of at most 15 digits). The text is written
  // only when something reads it: a counter that is only calculated with never needs it.
  inline void SetExactNumber(double number);
  // Sets a calculated number: an integer as above, any other number as its text with the number
  // that text reads as.
  inline void SetCalculated(double number);
  // Takes another variable's value, with the number it reads as.
  void CopyFrom(const Variable& other);
  // Appends in place (amortised constant time per piece).
  void Append(ustring_view piece);
  // The number the value reads as when it reads as a number as a whole.
  std::optional<double> Number() const {
    if (numberState_ == 1) return number_;
    return ReadNumber();
  }
  // The same into `out`, false when the value is no number. Hot loops use this form: an optional
  // double handed back through memory costs a stalled load each time.
  bool NumberInto(double& out) const {
    if (numberState_ != 1 && !ReadNumber()) return false;
    out = number_;
    return true;
  }

  // The value as a dictionary: the value of `key` (line breaks restored; empty when absent), and
  // storing one entry (replaced in place or appended).
  ustring DictionaryValue(ustring_view key) const;
  void StoreDictionaryEntry(ustring_view key, ustring_view value);

  // The value as one row of cells: cell k (1-based) as written, or nothing when the row has
  // fewer cells.
  std::optional<ustring_view> RowCell(size_t k) const;
  // Appends cell k when the row has exactly k - 1 cells separated by ","; false otherwise (the
  // caller then stores the long way).
  bool AppendRowCell(size_t k, ustring_view escapedCell);

 private:
  void Changing() {
    ChangingKeepingIndexes();
    if (dictionary_ || cells_) DropIndexes();
  }
  void DropIndexes();
  void SetNumberText(double number);
  std::optional<double> ReadNumber() const;
  void WriteNumberText() const;
  // A change the indexes follow themselves.
  inline void ChangingKeepingIndexes();

  ustring name_;
  mutable ustring value_;
  mutable double number_ = 0;
  mutable uint8_t numberState_ = 0;   // 0 not read yet, 1 a number, 2 not a number
  mutable bool textPending_ = false;  // value_ is still to be written from number_
  mutable std::unique_ptr<DictionaryIndex> dictionary_;
  mutable std::unique_ptr<CellIndex> cells_;
};

class VariableTable {
 public:
  // A new table may stand where another one was (a new engine's globals): names are looked up
  // again.
  VariableTable() { VariablesChanged(); }
  VariableTable(const VariableTable&) = delete;
  VariableTable& operator=(const VariableTable&) = delete;
  ~VariableTable();

  Variable* Find(ustring_view name);
  // The place of a name in the order of addition; -1 when absent.
  int32_t SlotOf(ustring_view name) const;
  Variable* At(int32_t slot) const { return order_[static_cast<size_t>(slot)].get(); }
  size_t Size() const { return order_.size(); }

  // Moves on whenever the names in the table change.
  Stamp Version() const { return version_; }
  // A number naming the names of the table, in order: tables with the same layout hold the same
  // names at the same places. kNoStamp when unknown; any name added or the table emptied makes it
  // so.
  Stamp Layout() const { return layout_; }
  void SetLayout(Stamp layout) { layout_ = layout; }

  // The variable of that name, created empty when missing.
  Variable& Obtain(ustring_view name);
  // Adds an empty variable; false when the name exists.
  bool AddNew(ustring_view name);
  // Empties the table; its variables are kept to be used again by the next names added.
  void Clear();
  // Makes the table hold exactly `names`, in that order, which `layout` stands for. A table left
  // with that layout keeps its variables as they are: their values are for the caller to set.
  void HoldExactly(Stamp layout, const std::vector<ustring>& names);
  // A new table with the same names and values, in the same order.
  std::unique_ptr<VariableTable> Copy() const;

 private:
  // A few variables (the locals of most procedures) are found faster by looking at each than by
  // hashing the name; the index by name is made once a table grows past that.
  static constexpr size_t kScannedVariables = 8;
  std::vector<std::unique_ptr<Variable>> order_;
  std::vector<std::unique_ptr<Variable>> spare_;
  std::unordered_map<ustring_view, Variable*, FoldedHash, FoldedEqual> byName_;
  Stamp version_ = NewStamp();
  Stamp layout_ = kNoStamp;
};

// The locals of the running procedure (the engine owns them), null at the top level.
extern VariableTable* localsInView;
// Puts `table` in view as the locals, and hands back the locals that were in view in it.
void SwapLocals(std::unique_ptr<VariableTable>& table);

// Finds a variable: the local table first, when there is one, then the global table.
Variable* FindVariable(ustring_view name);
// The same, remembered at `site` for the next look-up of the same name there.
Variable* FindVariableAnew(ustring_view name, VariableSite& site);
inline Variable* FindVariable(ustring_view name, VariableSite& site) {
  if (site.generation == variableGeneration) return site.variable;
  // Locals laid out as at the last look-up hold the name at the same place, or do not hold it;
  // then the global table answers as before while no table has changed its names.
  const Stamp layout = localsInView ? localsInView->Layout() : kNoLocalsLayout;
  if (layout == kNoStamp || layout != site.layout) return FindVariableAnew(name, site);
  if (site.slot >= 0) {
    site.variable = localsInView->At(site.slot);
  } else if (site.namesGeneration == namesGeneration) {
    site.variable = site.global;
  } else {
    return FindVariableAnew(name, site);
  }
  site.generation = variableGeneration;
  return site.variable;
}

// The value of a variable, indexed by a row/column or a dictionary key; nothing when no variable
// of that name exists.
std::optional<ustring> ReadVariable(ustring_view name, ustring_view indexText = {});
// The same for a variable already found. A caller that reads with the same index text again and
// again passes that text cut into `index` (pieces of `indexText`), so that it is cut and planned
// once.
class ArgumentPieces;
ustring ReadVariable(const Variable& variable, ustring_view indexText,
                     const ArgumentPieces* index = nullptr);

// Stores a number (as its text) into a plain variable name, keeping the number beside it.
void StoreNumberAnew(ustring_view name, double number, VariableSite* site);
inline void StoreNumber(ustring_view name, double number, VariableSite* site = nullptr) {
  // Into a variable found before, the quick way.
  if (site && site->generation == variableGeneration && site->variable) {
    site->variable->SetCalculated(number);
    return;
  }
  StoreNumberAnew(name, number, site);
}

// Stores an evaluated value into a target: a name, optionally with an index in parentheses.
// A caller that stores through the same indexed target again and again passes `keptIndex`, where
// the index text is kept cut from one store to the next.
void StoreVariable(ustring_view target, ustring value,
                   LocalRef<const ArgumentPieces>* keptIndex = nullptr);

// Copies of the local table, kept by procedure calls.
std::unique_ptr<VariableTable> CopyVariables(const VariableTable& table);

// Empties the global table and drops the local one (start of a run).
void ResetVariables();

// Declares local variables of the running procedure: the names of a comma-separated list, up to
// the first that is already there (the setting ここだけの変数).
void DeclareLocals(ustring_view names);

// While an assignment appends to a variable in place, a write to that variable by the pieces
// being evaluated must see the old value: this keeps a copy of it at the first such write.
class AppendWatch {
 public:
  explicit AppendWatch(Variable* variable);
  ~AppendWatch();
  AppendWatch(const AppendWatch&) = delete;
  AppendWatch& operator=(const AppendWatch&) = delete;
  // The value before the first write during the watch, when there was one.
  const std::optional<ustring>& Saved() const { return saved_; }

  static void BeforeWrite(const Variable* variable) {
    if (innermost_) SaveBeforeWrite(variable);
  }

 private:
  static void SaveBeforeWrite(const Variable* variable);
  static inline AppendWatch* innermost_ = nullptr;

  Variable* variable_;
  std::optional<ustring> saved_;
  AppendWatch* outer_;
};

inline void Variable::ChangingKeepingIndexes() {
  AppendWatch::BeforeWrite(this);
  numberState_ = 0;
}

inline void Variable::SetExactNumber(double number) {
  Changing();
  number_ = number;
  numberState_ = 1;
  textPending_ = true;
}

inline void Variable::SetCalculated(double number) {
  if (IsExactInteger(number)) {
    SetExactNumber(number);
  } else {
    SetNumberText(number);
  }
}

// What the values of a run keep: the global variables, the locals of the running procedure, それ,
// and whether the run is stopping (nesting too deep stops it from here). The engine's object is
// one; it makes itself the current one when it runs.
struct RunValues {
  VariableTable GlobalVariables;
  std::unique_ptr<VariableTable> LocalVariables;  // present while a procedure has locals
  // それ: the result of the last command or procedure. A number stays a number until its text
  // is read, so a procedure answering a calculation does not format it for a caller that
  // calculates with it.
  Variable LastResult{u"それ"};
  bool StopRequested = false;
};

extern RunValues* currentValues;
inline RunValues& Values() {
  return *currentValues;
}

}  // namespace wagora
