/*
 * Works out the data, cache and pictures paths once, in the constructor, then creates the first
 * two; the pictures path is computed but not created here.
 */
#include "engine/io/folders.h"

#include <glib.h>

#include "engine/io/files.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;

constexpr const char* appFolder = "grelo";

fs::path userPictures() {
    const char* configured = g_get_user_special_dir(G_USER_DIRECTORY_PICTURES);
    return configured ? fs::path(configured) : fs::path(g_get_home_dir()) / "Pictures";
}

} // namespace

Folders::Folders(const fs::path& root) {
    if (root.empty()) {
        data_ = fs::path(g_get_user_data_dir()) / appFolder / "files";
        cache_ = fs::path(g_get_user_cache_dir()) / appFolder;
        pictures_ = userPictures();
    } else {
        // Made absolute first, so that a later change of working directory cannot move the
        // folders: from /tmp, "a/../b" becomes /tmp/b.
        const fs::path base = fs::absolute(root).lexically_normal();
        data_ = base / "files";
        cache_ = base / "cache";
        pictures_ = base / "pictures";
    }
    makePrivateFolder(data_);
    makePrivateFolder(cache_);
}

} // namespace grelo
