// Progress reports: the procedure runs only when the whole percentage changes.
#include "engine/progress.h"

#include <cmath>

#include "engine/procedures.h"
#include "values/number.h"

namespace wagora {

namespace {
ustring progressProcedure;
// The percentage of the last report lives for the whole process, across operations and runs.
int32_t lastPercent = 0;
}  // namespace

void ReportProgress(double done, double total) {
  if (progressProcedure.empty()) return;
  int32_t percent = 0;
  if (total != 0) percent = ToInt32(std::trunc(done / total * 100)).value_or(0);
  if (percent == lastPercent) return;
  lastPercent = percent;
  const ustring arguments = IntToText(percent) + u"," + NumberToText(std::trunc(done)) + u"," +
                            NumberToText(std::trunc(total));
  CallProcedure(progressProcedure, arguments, CallForm::kFunction, nullptr);
}

bool ProgressReportsOn() { return !progressProcedure.empty(); }

void ResetProgress() { progressProcedure.clear(); }

void ProgressSetting(StatementRecord& record, RunContext&) { progressProcedure = record.Object; }

}  // namespace wagora
