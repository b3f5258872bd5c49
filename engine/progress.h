// Progress reports of long operations to the script's progress procedure (setting 処理状況).
#pragma once

#include "prepare/records.h"

namespace wagora {

// Reports item `done` of `total`: the progress procedure is called with "percent,done,total"
// only when the whole percentage changed since the last report.
void ReportProgress(double done, double total);

// Whether a progress procedure is set.
bool ProgressReportsOn();

// Switches progress reports off (start of a run).
void ResetProgress();

// The setting 処理状況: names the progress procedure (an empty value switches reports off).
void ProgressSetting(StatementRecord& record, RunContext& context);

}  // namespace wagora
