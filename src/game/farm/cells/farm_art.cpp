/*
 * Turns a kind and a name into a picture or an animation, from the built-in images or from the
 * download cache. Downloaded files are remembered by name, and their pictures are placed on shared
 * pages. Stills are kept in this object, while animations are kept in the list behind
 * `m_recAnimeList()`, so trimming and clearing have to deal with both.
 */
#include "game/farm/cells/farm_art.h"

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "engine/io/folders.h"
#include "game/core/cached_files.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/ui/animation_loader.h"

namespace grelo {
namespace {

constexpr float downloadDensity = 2;

const char* folderOf(FarmArt::Kind kind) {
    return kind == FarmArt::Kind::Crop ? "CROP" : "OBJECT";
}

// The tutorial flag is read at each call, so the same crop name can lead to another source once
// the tutorial is over.
bool isBuiltIn(FarmArt::Kind kind) {
    using enum FarmArt::Kind;
    return kind == House || (kind == Crop && AppFunc::getUserData().m_user.getTutorialFlg());
}

std::filesystem::path downloads(FarmArt::Kind kind) {
    return folders().data() / "CACHE" / folderOf(kind);
}

} // namespace

AnimationRef FarmArt::animation(Kind kind, const std::string& name) {
    if (isBuiltIn(kind)) {
        return animations().find(fmt::format("Image/Tutorial/{0}/ANIM/{1}/PrefabAnimation/{1}", folderOf(kind), name));
    }
    if (const auto known = m_recAnimeList().find(name); known != m_recAnimeList().end()) return known->second;
    const AnimationRef loaded =
        loadCachedAnimation(downloads(kind) / "ANIM" / (name + std::string(anim::kFileExtension)));
    // A failed load leaves no entry behind, so the next request tries the file again.
    return loaded ? m_recAnimeList()[name] = onSharedPages(*loaded) : nullptr;
}

AnimationRef FarmArt::onSharedPages(const AnimationTemplate& downloaded) {
    // Works on a copy, because the template passed in is const and its picture list is about to
    // change.
    auto shared = std::make_shared<AnimationTemplate>(downloaded);
    for (std::size_t i = 0; i < shared->pictures.size(); ++i) {
        // Only pictures whose material names no picture file are moved to the shared pages;
        // `pictures` and `materials` run in parallel.
        const bool carried = shared->data.materials[i].picture.empty();
        if (carried) shared->pictures[i] = pages_.share(shared->pictures[i]);
    }
    return shared;
}

Picture FarmArt::picture(Kind kind, const std::string& name) {
    if (isBuiltIn(kind)) return pictures().find(fmt::format("Image/Tutorial/{}/M/{}", folderOf(kind), name));
    // The lookup makes an empty entry for a new name, and while it stays empty each call tries to
    // load again.
    Picture& known = pictures_[name];
    if (!known) known = pages_.share(loadCachedPicture(downloads(kind) / "M" / (name + ".png"), downloadDensity));
    return known;
}

// The names are taken by value because the coroutine goes on reading them after a suspension, when
// the caller's set may be gone.
Task FarmArt::preload(Kind kind, std::set<std::string> names, bool animated) {
    // A downloaded animation takes a few milliseconds to decode. A count rather than a clock keeps runs repeatable.
    constexpr int filesInAFrame = 3;
    int read = 0;
    for (const std::string& name : names) {
        // Files already known are passed over without counting towards the frame's share.
        if (isBuiltIn(kind) || (animated ? m_recAnimeList().contains(name) : pictures_.contains(name))) continue;
        if (animated) {
            animation(kind, name);
        } else {
            picture(kind, name);
        }
        // Seven new files take three frames: it waits after the third and the sixth, and the
        // seventh ends the loop.
        if (++read % filesInAFrame == 0) co_await nextFrame();
    }
}

void FarmArt::trim(const std::set<std::string>& inUse) {
    const auto stale = [&inUse](const std::string& name) {
        // The series is recognised anywhere in the name, in animations and stills alike.
        const bool trimmed = name.find("object_17") != std::string::npos || name.find("object_18") != std::string::npos;
        return trimmed && !inUse.contains(name);
    };
    std::erase_if(m_recAnimeList(), [&stale](const auto& entry) { return stale(entry.first); });
    std::erase_if(pictures_, [&stale](const auto& entry) { return stale(entry.first); });
}

void FarmArt::clear() {
    // This list is no member of the class, so the assignment below does not reach it.
    m_recAnimeList().clear();
    *this = {};
}

} // namespace grelo
