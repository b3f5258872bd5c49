// Array functions that take an array apart by a position (配列削除, 配列挿入, 配列処理), and the
// busy pointer that the long ones show.
#pragma once

#include "base/text.h"
#include "engine/api.h"

namespace wagora {

// Shows the busy mouse pointer while a long array operation runs, and restores it however the
// operation ends (a failure inside an evaluation included).
class BusyPointerScope {
 public:
  BusyPointerScope() { Ui().SetBusyCursor(true); }
  ~BusyPointerScope() { Ui().SetBusyCursor(false); }
  BusyPointerScope(const BusyPointerScope&) = delete;
  BusyPointerScope& operator=(const BusyPointerScope&) = delete;
};

void ArrayDeleteFunction(ustring& result, CallArguments& args);
void ArrayInsertFunction(ustring& result, CallArguments& args);
void ArrayProcessFunction(ustring& result, CallArguments& args);

}  // namespace wagora
