// The composition root: the only place that names every family.
#include "host/compose.h"

#include "commands/channel.h"
#include "commands/create_command.h"
#include "commands/files.h"
#include "commands/show.h"
#include "commands/system_commands.h"
#include "engine/conditions.h"
#include "engine/event_pass.h"
#include "engine/flow_commands.h"
#include "gui/drawing_commands.h"
#include "gui/drawing_place.h"
#include "gui/event_values.h"
#include "gui/events_file.h"
#include "gui/gui.h"
#include "gui/properties.h"
#include "gui/tray.h"
#include "host/command_table.h"
#include "host/function_families.h"
#include "host/packaging.h"
#include "media/mci_strings.h"
#include "media/media_state.h"
#include "media/midi_sequencer.h"
#include "media/music_commands.h"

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
  // Windows and controls: made by 作れ and 表示, their properties read by expressions and written
  // by property statements, their events run through the GUI layer's sink; the events file is
  // the scripted-events source.
  SetObjectCreator(gui::CreateFromScript);
  SetWindowShower(gui::ShowWindowFromScript);
  SetBalloonShower(gui::ShowTrayBalloon);
  SetObjectExistsQuery(gui::ObjectExists);
  SetPropertyReader(gui::ReadProperty);
  SetPropertyWriter(gui::WriteProperty);
  // A statement written with a plug-in object's name (メール1の送信) is offered to the object.
  SetObjectCommandHooks(gui::PluginCommandHooks());
  SetEventSource(EventSource::kScriptedEvents,
                 {gui::DeliverScriptedEvent, gui::ScriptedEventsLeft, gui::ScriptedEventDue});
  // The values events leave are forgotten with the run, so that the next starts without them.
  engine.RunEndHooks.push_back(gui::ClearEventValues);
  // A melody's MIDI output closes with the run; the next run starts with instrument 1.
  engine.RunEndHooks.push_back(media::EndMusic);
  // 保存 of a window or picture box saves its picture; drawings and the turtle end with the run.
  SetPictureSaver(gui::SavePictureFromScript);
  engine.RunEndHooks.push_back(gui::EndDrawing);
  gui::InstallGui();
  // Whatever plays stops with the run, and the devices the script opened close.
  engine.RunEndHooks.push_back(media::EndMediaRun);
  // MIDI files play on the synthesizer of 演奏, and every stop of a medium ends a melody too:
  // both are told once per process.
  static const bool musicPlugged = [] {
    media::SetMediumOpener(u"sequencer", media::OpenSequencerMedium);
    media::AddMediaStopHook(media::CloseMelodyOutput);
    return true;
  }();
  static_cast<void>(musicPlugged);
  // A movie opened with a window's or control's handle as its parent draws into that widget.
  media::SetNativeWindowResolver([](int64_t handle) -> uint64_t {
    if (handle <= 0 || handle > INT32_MAX) return 0;
    return Ui().Widgets().NativeWindowHandle(static_cast<platform::WidgetId>(handle));
  });
}

}  // namespace wagora
