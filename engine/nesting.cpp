// The floor of the native stack and the messages of nesting that goes too deep.
#include "engine/nesting.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/wgt.h"
#include "platform/os.h"

namespace wagora {

uintptr_t stackFloor = 0;

namespace {

// Below the floor: the message box (a toolkit dialog runs its own event loop), an error procedure
// of the script, and whatever library the deepest statement calls. An eighth of the stack, and at
// least 256 KiB, keeps enough for those while leaving the rest to the script.
constexpr size_t kLeastReserve = 256 << 10;
constexpr size_t kMostReserve = 16 << 20;

// While a report runs, the floor drops to half the reserve: an error procedure of the script then
// has room for its statements, and the message box keeps the rest.
uintptr_t reportFloor = 0;

void Stop(ustring_view text, ustring_view p1 = {}) {
  Wgt& engine = Engine();
  // A stop already under way has been reported; the levels that unwind say nothing more.
  if (!engine.StopRequested) {
    const uintptr_t floor = stackFloor;
    stackFloor = std::min(floor, reportFloor);
    ShowErrorNumbered(0, text, kIconError, p1);
    stackFloor = floor;
  }
  engine.StopRequested = true;
}

}  // namespace

void MeasureStack() {
  const auto stack = platform::StackOfThisThread();
  if (!stack) return;
  const size_t reserve =
      std::min(std::clamp(stack->size / 8, kLeastReserve, kMostReserve), stack->size / 2);
  stackFloor = stack->lowest + reserve;
  reportFloor = stack->lowest + reserve / 2;
}

void ReportStackExhausted() {
  Stop(
      u"処理の入れ子が深すぎます。\\nもし・繰り返し・分岐や手順の呼び出し、式の括弧が"
      u"深く重なりすぎていないか確認してください。");
}

void ReportExpressionTooDeep(int limit) {
  Stop(u"式の入れ子が深すぎます（%1段）。\\n括弧や関数の呼び出しの重なりを減らしてください。",
       IntToText(limit));
}

}  // namespace wagora
