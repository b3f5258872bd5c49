// The floor of the native stack and the messages of nesting that goes too deep.
#include "values/nesting.h"

#include <algorithm>

#include "base/error_report.h"
#include "platform/os.h"
#include "values/variables.h"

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

void Stop(ErrorId id, ustring_view p1 = {}) {
  RunValues& engine = Values();
  // A stop already under way has been reported; the levels that unwind say nothing more.
  if (!engine.StopRequested) {
    const uintptr_t floor = stackFloor;
    stackFloor = std::min(floor, reportFloor);
    ShowCatalogueError(id, kIconError, p1);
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
  Stop(ErrorId::NestingTooDeep);
}

void ReportExpressionTooDeep(int limit) {
  Stop(ErrorId::ExpressionTooDeep, IntToText(limit));
}

}  // namespace wagora
