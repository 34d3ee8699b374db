/*
 * Deletes outdated folders while a notice is shown. The constructor loads the cache version kept
 * on the device, and cleanUp compares it with the current one, deletes what exists and saves the
 * new version last. If the game ends before that save, the next cleanUp still finds the old
 * version and deletes the animations again.
 */
#include "game/startup/old_file_deleter.h"

#include <vector>

#include "game/core/file_controler.h"
#include "game/core/files.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"

namespace grelo {
namespace {

constexpr const char* cacheVersionFile = "cache_version";
constexpr int currentAvatarAnimation = 1;

} // namespace

void CacheVersionContainer::describe(Fields& f) {
    f("avatarAnimation", avatarAnimation);
}

OldFileDeleter::OldFileDeleter() : Window({0.65375f, 0.5f}) {
    FileControler<CacheVersionContainer> file;
    file.load(cacheVersionFile);
    cacheVersion_ = file.container;
}

void OldFileDeleter::InitView(const View& view) {
    addLine(view, "explain0", T::_("OldFileDeleter#98"), 56, 0.8f);
    addLine(view, "explain1", T::_("OldFileDeleter#114"), 50, 0.4f);
}

Task OldFileDeleter::cleanUp() {
    // In the all-download mode the packages replace the old animations, and nothing would fetch deleted ones again.
    const bool renewsAnimations = !AppFunc::getGameData().m_allDlModeSetting.flag && isAnyCacheVersionOlder();
    // The first two folders go whenever they exist. The animations go only when outdated: a stored
    // 0 against the current 1 adds their folder, a stored 1 does not.
    std::vector<std::string> folders{"AssetBundle", "Texture"};
    if (renewsAnimations) folders.emplace_back("CACHE/AVATAR/ANIM");
    std::erase_if(folders, [](const std::string& folder) { return !CommonFunc::folderExists(folder); });

    if (!folders.empty()) {
        Rise();
        // The notice must have been drawn before the deletions hold the game up.
        co_await endOfFrame();
        co_await nextFrame();
        for (const std::string& folder : folders) CommonFunc::FolderDelete(folder);
        Hide();
    }
    // This runs even if no folder was found. A new device thus moves from the default 0 to 1, and
    // the animations it fetches later are not deleted at the next start.
    if (renewsAnimations) updateCacheVersion();
}

bool OldFileDeleter::isAnyCacheVersionOlder() const {
    return cacheVersion_.avatarAnimation < currentAvatarAnimation;
}

void OldFileDeleter::updateCacheVersion() {
    if (!isAnyCacheVersionOlder()) return;
    cacheVersion_.avatarAnimation = currentAvatarAnimation;
    FileControler<CacheVersionContainer>{cacheVersion_}.save(cacheVersionFile);
}

} // namespace grelo
