// The composition root: the only place that names every family.
#include "host/compose.h"

#include "commands/channel.h"
#include "commands/system_commands.h"
#include "engine/event_pass.h"
#include "engine/flow_commands.h"
#include "host/command_table.h"
#include "host/function_families.h"
#include "host/packaging.h"

namespace wagora {

void ComposeEngine(Wgt& engine) {
  BuildCommandTable(engine.CommandTable);
  BuildFunctionTable(engine.FunctionTable);
  BuildSettingTable(engine.SettingTable);
  // 終了 is a flow command of the engine, but with ウィンドウズ it is a system request; and an
  // accepted system request may end the process before a packaged program could remove its files.
  SetShutDownHandler(ShutDownCommand);
  SetEndingAcceptedHandler(RemoveAttachments);
  engine.RunEndHooks.push_back(EndChannel);
  // Pending-event passes poll the inter-program channel, which the general commands keep.
  SetEventSource(EventSource::kChannel, {PollChannel, ChannelEnabled});
}

}  // namespace wagora
