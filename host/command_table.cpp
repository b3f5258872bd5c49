// The command and setting tables: the vocabulary's rows in order, each with its family's handler.
#include "host/command_table.h"

#include <span>

#include "commands/archives.h"
#include "commands/array_commands.h"
#include "commands/create_command.h"
#include "commands/files.h"
#include "commands/general.h"
#include "commands/http.h"
#include "commands/media_commands.h"
#include "commands/restore_command.h"
#include "commands/settings.h"
#include "commands/show.h"
#include "commands/string_commands.h"
#include "commands/system_commands.h"
#include "commands/value_commands.h"
#include "commands/vocabulary.h"
#include "engine/conditions.h"
#include "engine/errors.h"
#include "engine/external_commands.h"
#include "engine/flow_commands.h"
#include "engine/nested_scripts.h"
#include "engine/procedures.h"
#include "engine/progress.h"
#include "gui/dialog_commands.h"
#include "gui/drawing_commands.h"
#include "gui/extended_controls.h"
#include "gui/gui.h"
#include "gui/menus.h"
#include "gui/picture_commands.h"
#include "gui/rich_text.h"
#include "gui/window_commands.h"
#include "media/music_commands.h"

namespace wagora {

namespace {

// Every family that serves commands. A vocabulary row whose key no family serves yet is still
// registered; it then answers like an unknown verb.
const std::span<const HandlerRow> kCommandFamilies[] = {
    kFlowCommandTable,          kBranchCommandTable,      kNestedScriptCommandTable,
    kExternalCommandTable,      kRestoreCommandTable,     kHttpCommandTable,
    kShowCommandTable,          kValueCommandTable,       kStringCommandTable,
    kArrayCommandTable,         kGeneralCommandTable,     kFileCommandTable,
    kCreateCommandTable,        kArchiveCommandTable,     kSettingsCommandTable,
    kSystemCommandTable,        gui::kObjectCommandTable, gui::kWindowCommandTable,
    media::kMusicCommandTable,  kMediaCommandTable,       gui::kDrawingCommandTable,
    gui::kPictureCommandTable,  gui::kDialogCommandTable, gui::kMenuCommandTable,
    gui::kRichTextCommandTable, gui::kItemCommandTable,
};

// The engine's own settings sit in a family of their own, listed first among the setting families,
// so a key here is served by the engine even if a later family also lists it.
const HandlerRow kEngineSettings[] = {
    {u"エラー", ErrorSetting},
    {u"ここだけの変数", LocalVariablesSetting},
    {u"処理状況", ProgressSetting},
};
// FindIn searches these families in this order; the first row with a matching key decides the
// handler.
const std::span<const HandlerRow> kSettingFamilies[] = {
    kEngineSettings,           kGeneralSettingTable,      kSettingsSettingTable,
    media::kMusicSettingTable, gui::kDrawingSettingTable,
};

// Scans every family, and every row within it, in order, and returns the handler of the first row
// whose key equals `key`, or nullptr when none does. Each call costs a walk over all rows.
CommandHandler FindIn(std::span<const std::span<const HandlerRow>> families, ustring_view key) {
  for (const auto& family : families) {
    for (const HandlerRow& row : family) {
      if (row.key == key) return row.handler;
    }
  }
  return nullptr;
}

// Registers the vocabulary rows in the vocabulary's order with whatever handler FindIn returns. A
// row no family serves is still registered, with a nullptr handler, unlike BuildFunctionTable,
// which skips such rows.
void Build(CommandTableType& table, std::span<const VocabularyRow> rows,
           std::span<const std::span<const HandlerRow>> families) {
  for (const VocabularyRow& row : rows) {
    RegisterEntries(table, FindIn(families, row.handlerKey), row.names, row.count, row.particles);
  }
}

}  // namespace

// Returns the same arrays that FindCommandHandler and FindSettingHandler search, so callers see
// the registration order that decides which family wins a shared key.
std::span<const std::span<const HandlerRow>> CommandFamilies() {
  return kCommandFamilies;
}
std::span<const std::span<const HandlerRow>> SettingFamilies() {
  return kSettingFamilies;
}

CommandHandler FindCommandHandler(ustring_view key) {
  return FindIn(kCommandFamilies, key);
}
CommandHandler FindSettingHandler(ustring_view key) {
  return FindIn(kSettingFamilies, key);
}

// The vocabulary comes as a raw array and a count; std::span joins them so that Build walks
// exactly kCommandVocabularySize rows.
void BuildCommandTable(CommandTableType& table) {
  Build(table, std::span(kCommandVocabulary, kCommandVocabularySize), kCommandFamilies);
}

// Built from the setting families alone, so a setting key is never served by a command family,
// even when one lists the same key.
void BuildSettingTable(CommandTableType& table) {
  Build(table, std::span(kSettingVocabulary, kSettingVocabularySize), kSettingFamilies);
}

}  // namespace wagora
