// The functions that read the settings stores: 設定 and the registry listings.
#pragma once

#include "base/text.h"
#include "engine/call_arguments.h"

namespace wagora {

// 設定（key path, default）: the registry, the current settings file or the application
// settings store, chosen by the first piece of the key path.
void SettingFunction(ustring& result, CallArguments& args);
// 設定ファイル: the current settings file.
void SettingsFileFunction(ustring& result, CallArguments& args);
void RegistrySubkeysFunction(ustring& result, CallArguments& args);
void RegistryValuesFunction(ustring& result, CallArguments& args);

}  // namespace wagora
