// Error reporting: every problem a script meets is shown through the error catalogue.
#pragma once

#include <array>

#include "base/error_report.h"
#include "engine/api.h"
#include "platform/window_system.h"
#include "prepare/records.h"

namespace wagora {

// Shows a text under a catalogue message's number by the error mode; the presenter of reports.
int PresentError(int number, ustring_view text, int icon, ustring_view p1, ustring_view word,
                 int line);

// Decodes the protection setting into the flags; false when the setting is corrupt.
bool DecodeProtectionSetting(ustring_view setting, std::array<bool, 4>& flags);

// The setting statement エラー: how errors are handled from here on.
void ErrorSetting(StatementRecord& record, RunContext& context);

}  // namespace wagora
