// Handlers of the file functions that live in their own files, for the family's one table.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

// The function table of the file family.
extern const std::span<const FunctionRow> kFileFunctionTable;

// Listings and searches.
void FileSearchFunction(ustring& result, CallArguments& args);
void FolderSearchFunction(ustring& result, CallArguments& args);
void DriveSearchFunction(ustring& result, CallArguments& args);
void FileListFunction(ustring& result, CallArguments& args);
void FolderListFunction(ustring& result, CallArguments& args);
void DriveListFunction(ustring& result, CallArguments& args);
void AllFilesFunction(ustring& result, CallArguments& args);
void AllFoldersFunction(ustring& result, CallArguments& args);

// Special folders.
void WindowsFolderFunction(ustring& result, CallArguments& args);
void SystemFolderFunction(ustring& result, CallArguments& args);
void TemporaryFolderFunction(ustring& result, CallArguments& args);
void DesktopFolderFunction(ustring& result, CallArguments& args);
void DocumentsFolderFunction(ustring& result, CallArguments& args);
void FavouritesFolderFunction(ustring& result, CallArguments& args);
void StartMenuFolderFunction(ustring& result, CallArguments& args);
void ProgramsFolderFunction(ustring& result, CallArguments& args);
void StartupFolderFunction(ustring& result, CallArguments& args);
void SendToFolderFunction(ustring& result, CallArguments& args);
void ProgramFilesFolderFunction(ustring& result, CallArguments& args);
void CurrentFolderFunction(ustring& result, CallArguments& args);

}  // namespace wagora
