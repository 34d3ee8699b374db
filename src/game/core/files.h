#pragma once

#include <string>
#include <string_view>

/// The game's files. Unless said otherwise a path is relative to the private data folder, and deleting never fails
/// towards the caller.
namespace grelo::CommonFunc {

/// The private data folder, without a trailing "/".
std::string getInternalFilesPath();
/// The full path of a file or folder in it.
std::string internalPath(std::string_view path);

bool fileExists(std::string_view path);
bool folderExists(std::string_view path);
void fileDelete(std::string_view path, bool fullPathFlag = false);
/// With everything in it. A path that would not stay below the data folder deletes nothing.
void FolderDelete(std::string_view path);
/// The bytes at a full path; empty when it cannot be read.
std::string LoadBin(const std::string& fullPath);

/// What stands before the last "/"; empty without one.
std::string findFolderPath(std::string_view filePath);
/// What follows the last "." of the last part; that whole part when it has none.
std::string findFileExtension(std::string_view filePath);

void deleteUUID();
/// Forgets the player's settings and login record, for a device that starts afresh. A purchase that the server has not
/// settled is never among them: its receipt is the only record of what the store charged, and it leaves the device
/// only when the server has answered it for good (`UnfinishedPurchase::forget`).
void deleteUserFile();
void deleteConstFile(bool versionFlag = false);
void deleteMasterFile(bool versionFlag = false);

/// Empties the game's scratch folder.
bool deleteCacheFile();
/// Deletes every file below a folder given by its full path. The folders stay.
/// False when some are left; one that cannot be deleted does not save the others.
bool allCacheDelete(const std::string& targetDirectoryPath);

/// The user's picture folder.
std::string getPictureDir();
/// Makes a saved picture show in the device's gallery.
void ScanMedia(const std::string& fullPath);

} // namespace grelo::CommonFunc
