// Progress reports of long operations to the script's progress procedure (setting 処理状況).
#pragma once

#include "engine/api.h"
#include "prepare/records.h"

namespace wagora {

// ReportProgress and ProgressReportsOn are the engine API's. A report calls the progress
// procedure with "percent,done,total" only when the whole percentage changed since the last one.

// Switches progress reports off (start of a run).
void ResetProgress();

// The setting 処理状況: names the progress procedure (an empty value switches reports off).
void ProgressSetting(StatementRecord& record, RunContext& context);

}  // namespace wagora
