// Handlers of the file functions that live in their own files, for the family's one table.
#pragma once

#include <span>

#include "engine/api.h"

namespace wagora {

// The function table of the file family.
extern const std::span<const FunctionRow> kFileFunctionTable;

// Listings and searches.
void FileSearchFunction(ustring& result, const ustring& arguments);
void FolderSearchFunction(ustring& result, const ustring& arguments);
void DriveSearchFunction(ustring& result, const ustring& arguments);
void FileListFunction(ustring& result, const ustring& arguments);
void FolderListFunction(ustring& result, const ustring& arguments);
void DriveListFunction(ustring& result, const ustring& arguments);
void AllFilesFunction(ustring& result, const ustring& arguments);
void AllFoldersFunction(ustring& result, const ustring& arguments);

// Special folders.
void WindowsFolderFunction(ustring& result, const ustring& arguments);
void SystemFolderFunction(ustring& result, const ustring& arguments);
void TemporaryFolderFunction(ustring& result, const ustring& arguments);
void DesktopFolderFunction(ustring& result, const ustring& arguments);
void DocumentsFolderFunction(ustring& result, const ustring& arguments);
void FavouritesFolderFunction(ustring& result, const ustring& arguments);
void StartMenuFolderFunction(ustring& result, const ustring& arguments);
void ProgramsFolderFunction(ustring& result, const ustring& arguments);
void StartupFolderFunction(ustring& result, const ustring& arguments);
void SendToFolderFunction(ustring& result, const ustring& arguments);
void ProgramFilesFolderFunction(ustring& result, const ustring& arguments);
void CurrentFolderFunction(ustring& result, const ustring& arguments);

}  // namespace wagora
