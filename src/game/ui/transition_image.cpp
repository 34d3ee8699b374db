/*
 * Picks the picture that covers the screen during a scene change. `setIDList` must come first: it
 * fills the list of ids and decides whether they name built-in pictures or files in the cache
 * folder. `setImage` then chooses an id and takes its picture from memory, from the built-in ones,
 * or through the task `readPicture`, with a black picture standing in meanwhile.
 */
#include "game/ui/transition_image.h"

#include <array>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "engine/io/folders.h"
#include "engine/scene/random.h"
#include "game/core/cached_files.h"
#include "game/core/fade.h"
#include "game/core/file_controler.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"

namespace grelo {
namespace {

constexpr float imageDepth = -8;
constexpr std::array builtInIds = {6, 7, 8, 9, 25};

std::filesystem::path cacheFolder() {
    return folders().data() / "CACHE/TRANSITION";
}

std::filesystem::path cacheFile(int id) {
    // Pads the id to three digits: 7 becomes "trans_007.png".
    return cacheFolder() / fmt::format("trans_{:03}.png", id);
}

/// The download window opens before the master data is loaded, so the list may have to come from its cache file.
std::vector<TransitionImageInfo> listedPictures() {
    FileControler<std::vector<TransitionImageInfo>> file{AppFunc::getGameData().m_transitionImage};
    if (file.container.empty()) file.load("transition_image");
    return std::move(file.container);
}

} // namespace

TransitionImage::TransitionImage() : fade(node().add<Fade>()), image_(node().add<Sprite>()) {
    node().layer = LayerName::Fade;
    node().position.z = imageDepth;
    node().setActive(false);
}

void TransitionImage::setIDList() {
    idList.clear();
    cacheSprites_.clear();
    std::error_code ignored;
    // Without a cache folder the built-in ids are used.
    isLoadApp_ = !is_directory(cacheFolder(), ignored);
    if (isLoadApp_) {
        idList.assign(builtInIds.begin(), builtInIds.end());
        return;
    }
    for (const TransitionImageInfo& picture : listedPictures()) {
        // Listed pictures whose file is absent are left out, so the list may end up empty.
        if (picture.id >= 0 && exists(cacheFile(picture.id), ignored)) idList.push_back(picture.id);
    }
}

void TransitionImage::setImage() {
    // With nothing to choose from, the picture in place stays; only a widget without one goes on
    // to get the black picture.
    if (idList.empty() && image_.picture) return;
    // An earlier read must not finish later and put its picture over the new choice.
    reading_.stop();
    Picture picture;
    if (!idList.empty()) {
        setImageID();
        if (const auto known = cacheSprites_.find(nowID_); known != cacheSprites_.end()) {
            picture = known->second;
        } else if (isLoadApp_) {
            picture = pictures().get(fmt::format("Image/Tutorial/TRANSITION/trans_{:03}", nowID_));
        } else {
            reading_ = start(readPicture(nowID_));
        }
    }
    // While a file is being read `picture` is empty, which `show` turns into the black one.
    show(picture);
    node().setActive(false);
}

Task TransitionImage::readPicture(int id) {
    Picture picture = co_await loadCachedPictureLater(cacheFile(id), 1);
    // A file that cannot be read leaves the black picture in place.
    if (!picture) co_return;
    if (cacheFlg) cacheSprites_[id] = picture;
    show(std::move(picture));
}

void TransitionImage::show(Picture picture) {
    image_.picture = picture ? std::move(picture) : pictures().get("Image/black_margin");
    image_.size = screenGeometry().m_screenRect.size();
}

void TransitionImage::setImageID() {
    std::vector<int> others = idList;
    // Leaving out the present id avoids showing a picture twice running: with 6, 7, 8, 9 and 25
    // listed and 8 present, the draw is among the other four. If it is the only id, it stays.
    std::erase(others, nowID_);
    if (others.empty()) return;
    const int count = static_cast<int>(others.size());
    nowID_ = idList.size() > 2 ? at(others, dice().range(0, count)) : others.back();
}

void TransitionImage::removeImage() {
    // With `cacheFlg` set, the picture and the stored ones are kept for reuse.
    if (cacheFlg) return;
    // Stopped first, or the read could put a picture back after the widget has been emptied.
    reading_.stop();
    image_.picture = {};
    cacheSprites_.clear();
}

void TransitionImage::setLayer(int layer) {
    node().layer = layer;
}

bool TransitionImage::isShown() const {
    return node().activeSelf();
}

} // namespace grelo
