// Script variables: lookup through the local and global tables, indexed reads and stores.
#include "values/variables.h"

#include <cmath>

#include "base/error_report.h"
#include "values/arguments.h"
#include "values/brackets.h"
#include "values/evaluate.h"
#include "values/number.h"
#include "values/tables.h"

namespace wagora {

RunValues* currentValues = nullptr;

namespace {

// A store may add empty rows and cells up to its index; beyond this it would only exhaust memory.
constexpr long kMaxGrowth = 10'000'000;

// The cells of a row are cut at ","; "、" and "，" count as "," once the row is normalised.
struct CellSpan {
  size_t begin;
  size_t end;
  // False when the row has fewer than k cells; begin and end are then both 0.
  bool exists;
};

// The k-th cell (k >= 1) of a normalised row.
CellSpan FindCell(ustring_view row, long k) {
  // Skips k - 1 commas; the cell ends at the next comma or at the row's end. In "a,b,c", k 2 gives
  // begin 2 and end 3 ("b"), and k 4 gives no cell. For k of 0 or less the loop does not run and
  // the first cell is returned, so callers deal with those values first.
  size_t begin = 0;
  for (long i = 1; i < k; ++i) {
    const size_t comma = row.find(u',', begin);
    if (comma == ustring_view::npos) return {0, 0, false};
    begin = comma + 1;
  }
  const size_t comma = row.find(u',', begin);
  return {begin, comma == ustring_view::npos ? row.size() : comma, true};
}

// An index read from a number as a whole number. Numbers beyond any text's reach are held at a
// bound that is still out of range on the same side, so that converting them never overflows.
long WholeIndex(double number) {
  constexpr double kBound = 1e15;
  const double rounded = RoundHalfEven(number);
  // A NaN fails every comparison, so this test sends it to the negative bound.
  if (!(rounded > -kBound)) return -static_cast<long>(kBound);  // not a number counts as negative
  if (rounded > kBound) return static_cast<long>(kBound);
  return static_cast<long>(rounded);
}

// The index of an indexed access: the first piece as text, the second as a 16-bit integer.
struct Index {
  ustring first;
  long second = -1;    // -1: no second index
  bool whole = false;  // the text has one piece: `first` is the value of the whole text
};

Index ReadIndex(const ArgumentPieces& pieces) {
  Index index;
  // `whole` is true only when the index has one piece. ReadVariable then uses that piece's value
  // as the key rather than evaluating the whole text again.
  index.whole = pieces.Count() == 1;
  index.first = pieces.Evaluate(0);
  if (pieces.Count() > 1) {
    if (const auto number = ParseNumber(pieces.Evaluate(1))) {
      // A second index that does not parse, or that fails ToInt16, leaves `second` at -1, so it
      // reads as no second index at all.
      if (const auto value = ToInt16(*number)) index.second = *value;
    }
  }
  return index;
}

Index ReadIndex(ustring_view indexText) {
  // Cuts the index text afresh on every call; the other overload reuses pieces cut before.
  return ReadIndex(ArgumentPieces(indexText));
}

}  // namespace

void Variable::DropIndexes() {
  // Both indexes describe value_ and are rebuilt from it on their next use.
  dictionary_.reset();
  cells_.reset();
}

// Writes the pending text of number_ into value_. It is const, so value_ and textPending_ must be
// mutable members.
void Variable::WriteNumberText() const {
  value_ = NumberToText(number_);
  textPending_ = false;
}

ustring Variable::DictionaryValue(ustring_view key) const {
  // Value() first writes any pending number text, so the index is built from and searched in the
  // current text.
  Value();
  if (!dictionary_) dictionary_ = std::make_unique<DictionaryIndex>(value_);
  const auto line = dictionary_->LineOf(value_, key);
  if (!line) return {};
  // The value starts past the key and its "="; it runs to the next CR LF or to the text's end.
  const size_t begin = *line + key.size() + 1;
  size_t end = value_.find(kCRLF, begin);
  if (end == ustring::npos) end = value_.size();
  const ustring_view stored = ustring_view(value_).substr(begin, end - begin);
  // Without a brace the value holds no stored line break, so it is returned without a replace
  // pass.
  if (stored.find(u'{') == ustring_view::npos) return ustring(stored);
  return ReplaceAll(stored, u"{/n}", kCRLF);
}

void Variable::StoreDictionaryEntry(ustring_view key, ustring_view value) {
  Value();
  const ustring line = ustring(key) + u"=" + ReplaceAll(value, kCRLF, u"{/n}");
  // An empty variable simply becomes the single line.
  if (value_.empty()) {
    Set(line);
    return;
  }
  if (!dictionary_) dictionary_ = std::make_unique<DictionaryIndex>(value_);
  if (const auto start = dictionary_->LineOf(value_, key)) {
    size_t end = value_.find(kCRLF, *start);
    if (end == ustring::npos) end = value_.size();
    ustring replaced = value_;
    // An existing line is replaced in a copy, and Set then takes the copy, so the change goes
    // through Changing.
    replaced.replace(*start, end - *start, line);
    Set(std::move(replaced));
    return;
  }
  // Appending keeps the dictionary index and extends it with the new line's start instead of
  // rebuilding it. The cell index is dropped because the row's cells change. For example, "a=1"
  // plus b=2 gives "a=1\r\nb=2" with the new line starting at 5.
  ChangingKeepingIndexes();
  cells_.reset();
  value_ += kCRLF;
  const size_t lineStart = value_.size();
  value_ += line;
  dictionary_->AddLine(value_, lineStart);
}

std::optional<ustring_view> Variable::RowCell(size_t k) const {
  Value();
  if (!cells_) cells_ = std::make_unique<CellIndex>(value_);
  // Cells count from 1; cell 0 or one past the last gives nothing. The view points into value_ and
  // is valid only until the variable next changes.
  if (k == 0 || k > cells_->Count()) return std::nullopt;
  const auto [begin, end] = cells_->Cell(k, value_.size());
  return ustring_view(value_).substr(begin, end - begin);
}

bool Variable::AppendRowCell(size_t k, ustring_view escapedCell) {
  Value();
  if (!cells_) cells_ = std::make_unique<CellIndex>(value_);
  // Only the cell right after the last one, from the second on, and only when the index reports
  // OnlyCommas. Otherwise the answer is false and the caller composes the row the general way. For
  // example, "a,b" with k 3 becomes "a,b,x".
  if (k < 2 || k != cells_->Count() + 1 || !cells_->OnlyCommas()) return false;
  ChangingKeepingIndexes();
  dictionary_.reset();
  // The separator is registered at its position before the comma is appended. The dictionary index
  // is dropped because it is not kept up to date for this change.
  cells_->AddSeparator(value_.size());
  value_ += u',';
  value_ += escapedCell;
  return true;
}

void Variable::Set(ustring value) {
  Changing();
  value_ = std::move(value);
  // Clearing the flag makes the new text win over any number whose text was still pending.
  textPending_ = false;
}

void Variable::SetNumber(ustring text, double number) {
  Changing();
  value_ = std::move(text);
  textPending_ = false;
  number_ = number;
  // numberState_: 0 means not yet parsed, 1 means number_ is the value, 2 means the text is not a
  // number (see ReadNumber).
  numberState_ = 1;
}

void Variable::SetNumberText(double number) {
  ustring text = NumberToText(number);
  // The number is read back from its own text, so the stored number and the text always agree,
  // even where NumberToText shortens the digits.
  const double stored = ParseNumber(text).value_or(0);
  SetNumber(std::move(text), stored);
}

void Variable::CopyFrom(const Variable& other) {
  // A number whose text was never written is copied as that number, and its text is not produced
  // here.
  if (other.textPending_) {
    SetExactNumber(other.number_);
    return;
  }
  Set(other.value_);
  // Restored after Set, so the copy keeps the parsed-number state of the source.
  number_ = other.number_;
  numberState_ = other.numberState_;
}

void Variable::Append(ustring_view piece) {
  // Any pending number text is written first, so the piece goes after the full text.
  Value();
  Changing();
  value_.append(piece);
}

std::optional<double> Variable::ReadNumber() const {
  // The text is parsed once; the answer, including "not a number", is kept in numberState_ until
  // the value changes.
  if (numberState_ == 0) {
    Value();
    const auto number = ParseNumber(value_);
    numberState_ = number ? 1 : 2;
    number_ = number.value_or(0);
  }
  if (numberState_ == 1) return number_;
  return std::nullopt;
}

Variable* VariableTable::Find(ustring_view name) {
  // A small table has no name map and is scanned through SlotOf. The map is only built in Obtain,
  // once the table holds more than kScannedVariables.
  if (byName_.empty()) {
    const int32_t slot = SlotOf(name);
    return slot < 0 ? nullptr : At(slot);
  }
  const auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

int32_t VariableTable::SlotOf(ustring_view name) const {
  for (size_t k = 0; k < order_.size(); ++k) {
    // Names compare ignoring case; the first match in declaration order gives the slot.
    if (EqualsIgnoreCase(order_[k]->Name(), name)) return static_cast<int32_t>(k);
  }
  return -1;
}

void Variable::Reuse(ustring_view name) {
  // A spare variable taken from Clear gets the new name, and every part of its old value and
  // indexes is reset.
  if (!SameText(name_, name)) name_.assign(name);  // locals of the same procedure again
  value_.clear();
  number_ = 0;
  numberState_ = 0;
  textPending_ = false;
  dictionary_.reset();
  cells_.reset();
}

// Both generations start at the same stamp.
Stamp variableGeneration = kFirstStamp;
Stamp namesGeneration = kFirstStamp;

VariableTable::~VariableTable() {
  // A site may still hold a variable of this table, so the generations move on. localsInView is
  // cleared so that no pointer to the table remains.
  if (localsInView == this) localsInView = nullptr;
  VariablesChanged();
}

void VariableTable::HoldExactly(Stamp layout, const std::vector<ustring>& names) {
  // An equal layout stamp means the table already holds these names in this order, so nothing is
  // done.
  if (layout_ == layout) return;
  Clear();
  for (const ustring& name : names) Obtain(name);
  // Set last because every Obtain resets layout_. A repeated name finds its existing variable, so
  // it takes a single slot.
  layout_ = layout;
}

void VariableTable::Clear() {
  VariablesChanged();
  // A new version makes global sites look their names up again, and no layout is known any more.
  version_ = NewStamp();
  layout_ = kNoStamp;
  if (!byName_.empty()) byName_.clear();
  // A few are kept: a table of locals is used again for the next call.
  for (auto& variable : order_) {
    // At most kScannedVariables variables are kept as spares; the rest are freed with order_.
    if (spare_.size() >= kScannedVariables) break;
    spare_.push_back(std::move(variable));
  }
  order_.clear();
}

Variable& VariableTable::Obtain(ustring_view name) {
  // An existing variable is returned unchanged, and no stamp moves.
  if (Variable* found = Find(name)) return *found;
  std::unique_ptr<Variable> variable;
  if (spare_.empty()) {
    variable = std::make_unique<Variable>(ustring(name));
  } else {
    variable = std::move(spare_.back());
    spare_.pop_back();
    variable->Reuse(name);
  }
  VariablesChanged();
  version_ = NewStamp();
  layout_ = kNoStamp;
  // New variables go at the end, so the slots of earlier ones stay the same.
  Variable* added = order_.emplace_back(std::move(variable)).get();
  if (!byName_.empty()) {
    // Once the map exists, each new variable goes into it; it is built in one pass when the table
    // first grows past kScannedVariables.
    byName_.emplace(added->Name(), added);
  } else if (order_.size() > kScannedVariables) {
    for (const auto& variable : order_) byName_.emplace(variable->Name(), variable.get());
  }
  return *added;
}

bool VariableTable::AddNew(ustring_view name) {
  // False, and nothing added, when the name is already there.
  if (Find(name)) return false;
  Obtain(name);
  return true;
}

std::unique_ptr<VariableTable> VariableTable::Copy() const {
  auto copy = std::make_unique<VariableTable>();
  // Only names and texts are copied, in order; Value() writes any pending number text first.
  for (const auto& variable : order_) copy->Obtain(variable->Name()).Set(variable->Value());
  return copy;
}

std::unique_ptr<VariableTable> CopyVariables(const VariableTable& table) {
  return table.Copy();
}

VariableTable* localsInView = nullptr;

void SwapLocals(std::unique_ptr<VariableTable>& table) {
  RunValues& engine = Values();
  // The caller's pointer receives the locals that were in view before.
  engine.LocalVariables.swap(table);
  localsInView = engine.LocalVariables.get();
  // Only variableGeneration moves, so the globals a site found stay usable while namesGeneration
  // is unchanged.
  LocalsReplaced();
}

Variable* FindVariable(ustring_view name) {
  if (localsInView) {
    // A local of the same name hides the global.
    if (Variable* local = localsInView->Find(name)) return local;
  }
  return Values().GlobalVariables.Find(name);
}

Variable* FindVariableAnew(ustring_view name, VariableSite& site) {
  const VariableTable* locals = localsInView;
  VariableTable& globals = Values().GlobalVariables;
  // Without locals the layout is the empty one, which has no table to take a stamp for it.
  const Stamp layout = locals ? locals->Layout() : kNoLocalsLayout;
  // A layout of kNoStamp is never trusted, so such a table is scanned again at every call. A
  // changed layout forgets the slot and the global answer.
  if (layout == kNoStamp || layout != site.layout) {
    site.layout = layout;
    site.slot = locals ? locals->SlotOf(name) : -1;
    site.globalVersion = kNoStamp;
  }
  if (site.slot >= 0) {
    // By position: two calls whose locals share a layout stamp find, say, the second parameter at
    // slot 1 without comparing names.
    site.variable = locals->At(site.slot);
  } else {
    // The global table is searched again only after its version has moved; between those moves the
    // kept answer, possibly null, is used.
    if (site.globalVersion != globals.Version()) {
      site.global = globals.Find(name);
      site.globalVersion = globals.Version();
    }
    site.variable = site.global;
    site.namesGeneration = namesGeneration;
  }
  site.generation = variableGeneration;
  return site.variable;
}

void ResetVariables() {
  RunValues& engine = Values();
  engine.GlobalVariables.Clear();
  // The global table is emptied but kept; the locals are dropped along with the view of them.
  engine.LocalVariables.reset();
  localsInView = nullptr;
}

std::optional<ustring> ReadVariable(ustring_view name, ustring_view indexText) {
  const Variable* variable = FindVariable(name);
  // Nothing when no variable has the name, unlike an absent cell, which reads as an empty text.
  if (!variable) return std::nullopt;
  return ReadVariable(*variable, indexText);
}

ustring ReadVariable(const Variable& found, ustring_view indexText, const ArgumentPieces* kept) {
  const Variable* variable = &found;
  if (indexText.empty()) return variable->Value();
  const Index index = kept ? ReadIndex(*kept) : ReadIndex(indexText);
  const auto column = ParseNumber(index.first);
  // An index that is not a number is a dictionary key. With more than one piece, such as "a,b",
  // the key is the value of the whole index text.
  if (!column) {
    // A key: the value of the whole index text, evaluated once.
    return variable->DictionaryValue(index.whole ? index.first : EvaluateCopy(indexText));
  }
  const ustring& value = variable->Value();
  ustring row;
  long k;
  const long n = WholeIndex(*column);
  // A single positive index reads the value as one row through the variable's cell index. A single
  // index of 0 or less falls through to the whole value.
  if (index.second == -1 && n > 0) {
    // One cell of the value read as a row: found through the variable's cell index.
    const auto cell = variable->RowCell(static_cast<size_t>(n));
    if (!cell) return ustring();
    return UnescapeCell(*cell);
  }
  if (index.second == -1) {
    row = value;
    k = n;
  } else {
    const long r = n;
    k = index.second;
    // Rows count from 1; row 0 reads as an empty row. In "a,b\r\nc,d", index (2,1) takes the row
    // "c,d" and then its cell "c".
    if (r < 0) {
      ShowCatalogueError(ErrorId::NegativeArrayIndex, kIconWarning);
      return ustring();
    }
    if (r == 0) {
      row.clear();
    } else {
      const std::vector<ustring> rows = SplitLines(value);
      // A row past the last one reads as empty.
      if (static_cast<size_t>(r - 1) >= rows.size()) return ustring();
      row = rows[static_cast<size_t>(r - 1)];
    }
  }
  NormalizeSeparators(row);
  // Cell 0 is the whole row with its separators normalised, not unescaped.
  if (k == 0) return row;
  if (k < 0) {
    ShowCatalogueError(ErrorId::NegativeArrayIndex, kIconWarning);
    return ustring();
  }
  const CellSpan cell = FindCell(row, k);
  if (!cell.exists) return ustring();
  return UnescapeCell(ustring_view(row).substr(cell.begin, cell.end - cell.begin));
}

void StoreNumberAnew(ustring_view name, double number, VariableSite* site) {
  Variable* variable = nullptr;
  // A site still in its generation is used even when it found no variable; the variable is then
  // looked up below.
  if (site && site->generation == variableGeneration) {
    variable = site->variable;  // found before, so the name is plain
  } else if (name.find_first_of(u"（(") != ustring_view::npos) {
    // An indexed target is stored through its text.
    StoreVariable(name, NumberToText(number));
    return;
  }
  if (!variable) {
    variable = site ? FindVariable(name, *site) : FindVariable(name);
    // A name found nowhere becomes a new global.
    if (!variable) variable = &Values().GlobalVariables.Obtain(name);
  }
  variable->SetCalculated(number);
}

void StoreVariable(ustring_view target, ustring value, LocalRef<const ArgumentPieces>* keptIndex) {
  RunValues& engine = Values();
  // The full-width parenthesis is searched first, then the ASCII one; the closing one is searched
  // from the end.
  size_t open = target.find(u'（');
  if (open == ustring_view::npos) open = target.find(u'(');
  if (open == ustring_view::npos) {
    Variable* variable = FindVariable(target);
    if (!variable) variable = &engine.GlobalVariables.Obtain(target);
    variable->Set(std::move(value));
    return;
  }
  size_t close = target.rfind(u'）');
  if (close == ustring_view::npos) close = target.rfind(u')');
  ustring indexText;
  if (close == ustring_view::npos || close < open) {
    ShowCatalogueError(ErrorId::MissingClosingParenthesis, kIconWarning);
    // What follows stores the value as an entry with an empty key.
  } else {
    indexText = ustring(target.substr(open + 1, close - open - 1));
  }
  const ustring name(target.substr(0, open));
  Index index;
  if (keptIndex) {
    // The kept pieces are cut again only when the index text differs from the one they were cut
    // from.
    if (!*keptIndex || !SameText((*keptIndex)->Text(), indexText)) {
      *keptIndex = LocalRef<const ArgumentPieces>::Make(indexText);
    }
    // Held here: evaluating the index may run this same statement again and cut it anew.
    const LocalRef<const ArgumentPieces> held = *keptIndex;
    index = ReadIndex(*held);
  } else {
    index = ReadIndex(indexText);
  }
  const auto column = ParseNumber(index.first);
  if (!column) {
    Variable* variable = FindVariable(name);
    if (!variable) variable = &engine.GlobalVariables.Obtain(name);
    // A key stores a dictionary line in the named variable, which is made as a global when absent.
    variable->StoreDictionaryEntry(index.first, value);
    return;
  }
  // A single index from 2 up to kMaxGrowth tries the in-place append first; it falls back here
  // when AppendRowCell refuses.
  if (index.second == -1 && *column >= 2 && *column <= kMaxGrowth) {
    // Appending the next cell of a row is done in place.
    Variable* variable = FindVariable(name);
    if (variable &&
        variable->AppendRowCell(static_cast<size_t>(RoundHalfEven(*column)), EscapeCell(value))) {
      return;
    }
  }
  // The current text, read whole: empty when the variable does not exist.
  ustring current = ReadVariable(name).value_or(ustring());
  ustring composed;
  {
    const long n = WholeIndex(*column);
    std::vector<ustring> rows;
    ustring row;
    long k = n;
    long r = 0;
    if (index.second == -1) {
      row = current;
    } else {
      r = n;
      k = index.second;
      if (r < 0) {
        ShowCatalogueError(ErrorId::NegativeArrayIndex, kIconWarning);
        return;
      }
      // Row 0 stores nothing.
      if (r == 0) return;
      if (r > kMaxGrowth) {
        ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning);
        return;
      }
      rows = SplitLines(current);
      while (rows.size() < static_cast<size_t>(r)) rows.emplace_back();
      row = rows[static_cast<size_t>(r - 1)];
    }
    if (k < 0) {
      ShowCatalogueError(ErrorId::NegativeArrayIndex, kIconWarning);
      return;
    }
    if (k > kMaxGrowth) {
      ShowCatalogueError(ErrorId::NumberOutOfRange, kIconWarning);
      return;
    }
    // Cell 0 replaces the whole row with the value unescaped; any other cell is stored escaped.
    const ustring cellValue = k == 0 ? value : EscapeCell(value);
    // After normalising, every separator in the row is a comma, so the row written back uses only
    // commas.
    NormalizeSeparators(row);
    if (k == 0) {
      row = value;
    } else if (const CellSpan cell = FindCell(row, k); cell.exists) {
      row.replace(cell.begin, cell.end - cell.begin, cellValue);
    } else {
      std::vector<ustring> cells;
      size_t begin = 0;
      while (true) {
        const size_t comma = row.find(u',', begin);
        cells.push_back(row.substr(begin, comma == ustring::npos ? ustring::npos : comma - begin));
        if (comma == ustring::npos) break;
        begin = comma + 1;
      }
      while (cells.size() < static_cast<size_t>(k)) cells.emplace_back();
      cells[static_cast<size_t>(k - 1)] = cellValue;
      row.clear();
      for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) row += u',';
        row += cells[i];
      }
    }
    if (index.second == -1) {
      composed = std::move(row);
    } else {
      rows[static_cast<size_t>(r - 1)] = std::move(row);
      for (size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) composed += kCRLF;
        composed += rows[i];
      }
    }
  }
  Variable* variable = FindVariable(name);
  if (!variable) variable = &engine.GlobalVariables.Obtain(name);
  variable->Set(composed.empty() ? std::move(value) : std::move(composed));
}

void DeclareLocals(ustring_view declared) {
  RunValues& engine = Values();
  if (!engine.LocalVariables) {
    engine.LocalVariables = std::make_unique<VariableTable>();
    localsInView = engine.LocalVariables.get();
  }
  ustring names(declared);
  NormalizeSeparators(names);
  size_t begin = 0;
  while (true) {
    const size_t comma = NextSeparator(names, begin, false);
    // NextSeparator answers the position just past the separator, so the name ends one before it;
    // 0 means this is the last name, which runs to the end.
    const ustring name = TrimBlanks(
        ustring_view(names).substr(begin, comma == 0 ? ustring::npos : comma - 1 - begin));
    if (!engine.LocalVariables->AddNew(name)) return;  // an existing name ends the declaration
    if (comma == 0) break;
    begin = comma;
  }
}

// Watches form a stack through outer_. Each one must be destroyed in the reverse order of
// construction, since its destructor makes its outer watch the innermost again.
AppendWatch::AppendWatch(Variable* variable) : variable_(variable), outer_(innermost_) {
  innermost_ = this;
}

AppendWatch::~AppendWatch() {
  innermost_ = outer_;
}

void AppendWatch::SaveBeforeWrite(const Variable* variable) {
  for (AppendWatch* watch = innermost_; watch; watch = watch->outer_) {
    // Each watch on this variable saves the value once, before its first write. A later write
    // leaves the first saved value in place.
    if (watch->variable_ == variable && !watch->saved_) watch->saved_ = variable->Value();
  }
}

}  // namespace wagora
