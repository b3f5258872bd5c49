// The last result and the two control characters: それ/応答, 改行/エンター, タブ.
#include "engine/api.h"
#include "functions/families.h"

namespace wagora {

namespace {

void LastResultFunction(ustring& result, CallArguments&) {
  result = LastResult().Value();
}
void LineBreakFunction(ustring& result, CallArguments&) {
  result = kCRLF;
}
void TabFunction(ustring& result, CallArguments&) {
  result = u"\t";
}

const FunctionRow kRows[] = {
    {u"応答", LastResultFunction},
    {u"改行", LineBreakFunction},
    {u"タブ", TabFunction},
};

}  // namespace

const std::span<const FunctionRow> kBasicFunctionTable(kRows);

}  // namespace wagora
