// The statement executor: runs one record, a statement chain, or a script's top level.
#pragma once

#include <vector>

#include "prepare/records.h"

namespace wagora {

class Wgt;

void Execute(Wgt& engine, StatementRecord& record);
// The check of repeat playback (SetRepeatPlaybackCheck), for the waits that run it too.
void RunRepeatPlaybackCheck();
void RunTopLevel(Wgt& engine, std::vector<StatementRecord>& statements);

}  // namespace wagora
