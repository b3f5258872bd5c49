// Dictionary functions: 辞書 (one value by key) and 辞書一覧 (the keys).
#include "engine/api.h"
#include "functions/families.h"

namespace wagora {

namespace {

void DictionaryFunction(ustring& result, CallArguments& args) {
  // Evaluates the two arguments and hands them to DictionaryGet in order; its text is the result.
  args.EvaluateFirst(2);
  result = DictionaryGet(args.Text(0), args.Text(1));
}

void DictionaryKeysFunction(ustring& result, CallArguments& args) {
  args.EvaluateFirst(1);
  std::vector<ustring> keys;
  for (const ustring& line : SplitLines(args.Text(0))) {
    // Each line's key is the text before its first '='; a line without one gives an empty cell, so
    // the keys keep one cell per line: "a=1" and "b" give "a,".
    const size_t equals = line.find(u'=');
    keys.push_back(equals == ustring::npos ? ustring() : line.substr(0, equals));
  }
  result = JoinCells(keys, u",");
}

const FunctionRow kRows[] = {
    {u"辞書", DictionaryFunction},
    {u"辞書一覧", DictionaryKeysFunction},
};

}  // namespace

const std::span<const FunctionRow> kDictionaryFunctionTable(kRows);

}  // namespace wagora
