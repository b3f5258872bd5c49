// Builds the command and setting tables from the vocabulary and the families' handler tables.
#pragma once

#include <span>

#include "values/cmd_data.h"

namespace wagora {

void BuildCommandTable(CommandTableType& table);
void BuildSettingTable(CommandTableType& table);

// The handler serving a vocabulary key, or nullptr while its family is not built.
CommandHandler FindCommandHandler(ustring_view key);
CommandHandler FindSettingHandler(ustring_view key);

// The families' handler tables in registration order; a key that two families serve is served
// by the first.
std::span<const std::span<const HandlerRow>> CommandFamilies();
std::span<const std::span<const HandlerRow>> SettingFamilies();

}  // namespace wagora
