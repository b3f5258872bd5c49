// Commands that change the course of the run: 終了.
#include "engine/flow_commands.h"

#include "engine/wgt.h"

namespace wagora {

namespace {

// 終了 without an argument ends the script; shutting the computer down comes with the system
// commands.
void EndCommand(StatementRecord& record, RunContext&) {
  if (record.Object.empty()) Engine().StopRequested = true;
}

}  // namespace

const HandlerRow kFlowCommands[] = {
    {u"終了", EndCommand},
};
const std::span<const HandlerRow> kFlowCommandTable(kFlowCommands);

}  // namespace wagora
