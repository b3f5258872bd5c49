// Builds the command and setting tables from the vocabulary and the families' handler tables.
#pragma once

#include <span>

#include "engine/cmd_data.h"

namespace wagora {

void BuildCommandTable(CommandTableType& table);
void BuildSettingTable(CommandTableType& table);

// The handler tables of every command family, in the order they are searched.
std::span<const std::span<const HandlerRow>> CommandFamilies();

// The handler serving a vocabulary key, or nullptr while its family is not built.
CommandHandler FindCommandHandler(ustring_view key);
CommandHandler FindSettingHandler(ustring_view key);

}  // namespace wagora
