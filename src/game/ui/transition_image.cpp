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
    isLoadApp_ = !is_directory(cacheFolder(), ignored);
    if (isLoadApp_) {
        idList.assign(builtInIds.begin(), builtInIds.end());
        return;
    }
    for (const TransitionImageInfo& picture : listedPictures()) {
        if (picture.id >= 0 && exists(cacheFile(picture.id), ignored)) idList.push_back(picture.id);
    }
}

void TransitionImage::setImage() {
    if (idList.empty() && image_.picture) return;
    Picture picture;
    if (!idList.empty()) {
        setImageID();
        picture = cacheSprites_.contains(nowID_) ? cacheSprites_[nowID_] : loadPicture();
        if (cacheFlg) cacheSprites_[nowID_] = picture;
    }
    image_.picture = picture ? picture : pictures().get("Image/black_margin");
    image_.size = screenGeometry().m_screenRect.size();
    node().setActive(false);
}

void TransitionImage::setImageID() {
    std::vector<int> others = idList;
    std::erase(others, nowID_);
    if (others.empty()) return;
    const int count = static_cast<int>(others.size());
    nowID_ = idList.size() > 2 ? at(others, dice().range(0, count)) : others.back();
}

Picture TransitionImage::loadPicture() const {
    if (isLoadApp_) return pictures().get(fmt::format("Image/Tutorial/TRANSITION/trans_{:03}", nowID_));
    return loadCachedPicture(cacheFile(nowID_), 1);
}

void TransitionImage::removeImage() {
    if (cacheFlg) return;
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
