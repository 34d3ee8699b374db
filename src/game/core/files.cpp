/*
 * Finds, reads and deletes the game's files. Most functions turn a relative name into a full path
 * through `internalPath`, and the delete functions for groups of files pass fixed names to
 * `fileDelete`. Errors of the file system go into error codes that are mostly dropped, so a caller
 * cannot tell a failed delete from a file that was never there. Only emptying the cache reports
 * and logs what is left.
 */
#include "game/core/files.h"

#include <filesystem>

#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "platform/gallery.h"
#include "platform/store.h"

namespace grelo::CommonFunc {
namespace {

namespace fs = std::filesystem;

void deleteFiles(std::initializer_list<const char*> names) {
    for (const char* name : names) fileDelete(name);
}

/// What follows the last `separator`, or the whole text.
std::string_view afterLast(std::string_view text, char separator) {
    const std::size_t position = text.rfind(separator);
    return position == std::string_view::npos ? text : text.substr(position + 1);
}

} // namespace

std::string getInternalFilesPath() {
    return folders().data();
}

std::string internalPath(std::string_view path) {
    // Joined as text on purpose of the result: a path that starts with "/" still lands below the
    // data folder, whereas the "/" operator of `fs::path` would let it replace the folder.
    return getInternalFilesPath().append("/").append(path);
}

bool fileExists(std::string_view path) {
    std::error_code ignored;
    return fs::is_regular_file(internalPath(path), ignored);
}

bool folderExists(std::string_view path) {
    std::error_code ignored;
    return fs::is_directory(internalPath(path), ignored);
}

void fileDelete(std::string_view path, bool fullPathFlag) {
    const fs::path file = fullPathFlag ? std::string(path) : internalPath(path);
    // `fs::remove` would also delete an empty folder, so folders are ruled out first.
    if (std::error_code ignored; !fs::is_directory(file, ignored)) fs::remove(file, ignored);
}

void FolderDelete(std::string_view path) {
    // Catches paths made of dots and slashes alone, such as "", "." or "./". They can stay inside
    // the data folder and yet mean the folder itself, which `remove_all` would wipe out.
    const bool namesTheDataFolder = path.find_first_not_of("./") == std::string_view::npos;
    if (namesTheDataFolder || !isSafeRelativePath(path) || !folderExists(path)) return;
    std::error_code ignored;
    fs::remove_all(internalPath(path), ignored);
}

std::string LoadBin(const std::string& fullPath) {
    // An empty file and an unreadable one give the same result.
    return tryReadFile(fullPath).value_or("");
}

std::string findFolderPath(std::string_view filePath) {
    const std::size_t slash = filePath.rfind('/');
    return std::string(slash == std::string_view::npos ? "" : filePath.substr(0, slash));
}

std::string findFileExtension(std::string_view filePath) {
    // The folders are cut off first, so that a dot in a folder name is not taken for an extension:
    // "v1.2/readme" gives "readme", and "a/b.tar.gz" gives "gz".
    return std::string(afterLast(afterLast(filePath, '/'), '.'));
}

void deleteUUID() {
    deleteFiles({"uuid_copy", "uuid"});
}

void deleteUserFile() {
    deleteFiles({"popupData", "bgmSeSetting", "farmAnimationSetting", "pushNotificationSetting", "telopSetting",
                 "interiorWhiteBGSetting", "loginData", "farmShowMode"});
}

void deleteConstFile(bool versionFlag) {
    // Without the flag the version file stays although the data file goes.
    if (versionFlag) fileDelete("ConstVer");
    fileDelete("ConstData");
}

void deleteMasterFile(bool versionFlag) {
    if (versionFlag) fileDelete("MasterVer");
    // "telopSetting" is also in the list of `deleteUserFile`, so either call removes it.
    deleteFiles({"avatar_item_0",
                 "avatar_series",
                 "coufield",
                 "crop",
                 "farm_bg",
                 "farm_house",
                 "fixed_phrase",
                 "fixed_phrase_category",
                 "fixed_phrase_subcategory",
                 "gacha",
                 "gacha_ticket",
                 "help",
                 "help_chapter",
                 "house",
                 "item",
                 "myfield",
                 "object",
                 "board_genre",
                 "tips",
                 "interior",
                 "interior_item",
                 "farm_specialty",
                 "farm_specialty_crop",
                 "telopSetting"});
}

bool deleteCacheFile() {
    return allCacheDelete(folders().cache());
}

bool allCacheDelete(const std::string& targetDirectoryPath) {
    bool allGone = true;
    std::error_code listError;
    // The overloads with an error code do not throw; after a failed step the iterator equals
    // `end`, and `listError` keeps the reason for the return below.
    for (fs::directory_iterator entry(targetDirectoryPath, listError), end; entry != end; entry.increment(listError)) {
        // Links are removed and never followed.
        std::error_code error;
        // `symlink_status` looks at the link itself, so a link to a folder goes to the branch that
        // removes it, and the files behind it survive.
        if (fs::is_directory(entry->symlink_status(error))) {
            allGone &= allCacheDelete(entry->path());
        } else if (!fs::remove(entry->path(), error) && error) {
            log::warn("{} was not deleted: {}", entry->path().string(), error.message());
            allGone = false;
        }
    }
    // A folder that does not exist has nothing left in it and counts as success.
    return allGone && (!listError || listError == std::errc::no_such_file_or_directory);
}

std::string getPictureDir() {
    return platform::gallery().folder();
}

void ScanMedia(const std::string& fullPath) {
    platform::gallery().announce(fullPath);
}

} // namespace grelo::CommonFunc
