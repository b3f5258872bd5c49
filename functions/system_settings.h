// The functions that read the settings stores: 設定 and the registry listings.
#pragma once

#include "base/text.h"

namespace wagora {

// 設定（key path, default）: the registry, the current settings file or the application
// settings store, chosen by the first piece of the key path.
void SettingFunction(ustring& result, const ustring& arguments);
// 設定ファイル: the current settings file.
void SettingsFileFunction(ustring& result, const ustring& arguments);
void RegistrySubkeysFunction(ustring& result, const ustring& arguments);
void RegistryValuesFunction(ustring& result, const ustring& arguments);

}  // namespace wagora
