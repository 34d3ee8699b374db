/*
 * Shows crops, decorations, houses, soil, marks and effects, through either an AnimationPlayer or
 * a Sprite. showField, showIcon and showArt compare the request with name_, load the picture and
 * hand it to one of the two replace overloads, which destroy the old one and set name_. An empty
 * name_ means that nothing could be shown, and showHouse and showMissing rely on it.
 */
#include "game/farm/cells/farm_object_image.h"
#include "game/data/records/farm_cells.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_player.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/sprite.h"
#include "game/core/animation_paths.h"
#include "game/core/define_farm.h"
#include "game/farm/cells/farm_crop_action.h"
#include "game/farm/cells/farm_layout.h"
#include "game/ui/item_animations.h"

namespace grelo {
namespace {

constexpr int mansHouse = 170000;
constexpr int womansHouse = 180000;
constexpr float cellHeight = FarmLayout::fieldHeight;
constexpr Vec2 middle{0.5f, 0.5f};
constexpr Vec2 foot{0.5f, 0};

AnimationRef effectAnimation(std::string_view name) {
    return animations().load(std::string(PathDefine::EFFECT).append(name));
}

Picture effectPicture(std::string_view name) {
    return pictures().get(std::string("Image/effect/tex/").append(name));
}

} // namespace

std::string FarmObjectImage::artName(int objectId) {
    return fmt::format("object_{:07}", objectId);
}

Task FarmObjectImage::preloadObjects(const std::vector<UserPutObject>& objects, bool animated) {
    std::set<std::string> names;
    for (const UserPutObject& object : objects) names.insert(artName(object.objectId));
    return farmArt().preload(FarmArt::Kind::Object, std::move(names), animated);
}

Task FarmObjectImage::preloadCrops(const std::vector<UserPutCrop>& crops, const FarmViewer& viewer, bool animated) {
    std::set<std::string> names;
    for (const UserPutCrop& crop : crops) {
        names.insert(CommonFunc::getCropAnimationId(crop.cropId, FarmCropAction::fetchedLook(crop, viewer).stage));
    }
    return farmArt().preload(FarmArt::Kind::Crop, std::move(names), animated);
}

void FarmObjectImage::setImage(int cropId, int stage) {
    // Returning early keeps the running sway from restarting. It also means that a missing picture
    // is not asked for again here; showMissing does that. The start frame follows the position: an
    // x of 90 gives 30, and with a last frame of 24 that is 30 % 25 = 5.
    if (cropId == cropId_ && stage == stage_) return;
    cropId_ = cropId;
    stage_ = stage;
    showArt(FarmArt::Kind::Crop, CommonFunc::getCropAnimationId(cropId, stage));
    // Neighbours sway a little after one another, like a field in the wind.
    if (player_)
        player_->play(0, AnimationPlayer::kEndless,
                      std::abs(static_cast<int>(node().position.x / 3)) % (player_->lastFrame() + 1));
}

void FarmObjectImage::showObject(int objectId, bool reversed) {
    showArt(FarmArt::Kind::Object, artName(objectId));
    // copysign sets the direction outright, so showing a reversed decoration twice does not flip
    // it back.
    node().scale.x = std::copysign(node().scale.x, reversed ? -1.0f : 1.0f);
}

void FarmObjectImage::showHouse(bool womans, int grade) {
    const int first = womans ? womansHouse : mansHouse;
    showArt(FarmArt::Kind::House, artName(first + grade));
    if (name_.empty()) showArt(FarmArt::Kind::House, artName(first));
}

void FarmObjectImage::showField(bool special) {
    const std::string_view look = special ? "field_2" : "field";
    if (look == name_) return;
    if (!animated_) return replace(look, effectPicture(special ? "field_2_0" : "field_0"), middle, {0, 0});
    replace(look, effectAnimation(look));
    // The frames stand for moisture, so the animation must not run on by itself; setMoisture picks
    // the frame.
    if (player_) player_->setRate(0);
}

void FarmObjectImage::setMoisture(float share) {
    if (!player_) return;
    const float wet = share > 0 ? std::min(share, 1.0f) : 0;
    // Rounding up keeps the dry frame for a share of 0: with a last frame of 10, a share of 0.01
    // gives frame 1 and 0.25 gives 3.
    const int frame = static_cast<int>(std::ceil(wet * static_cast<float>(player_->lastFrame())));
    if (frame != player_->frame()) player_->play(0, AnimationPlayer::kEndless, frame);
}

void FarmObjectImage::showIcon(std::string_view icon) {
    if (icon == name_) return;
    const Vec2 shift(cellHeight / AppDefine::FARM_CROP_ICON_TRANS_ANIME);
    if (animated_) {
        replace(icon, effectAnimation(icon));
        if (player_) player_->node().moveTo(shift);
    } else {
        replace(icon, effectPicture(icon), middle, shift + cellHeight / 2);
    }
    // Multiplies, because replace has already given a still picture its own scale.
    for (const auto& shown : node().children()) shown->scale *= AppDefine::FARM_CROP_ICON_SCALE;
}

void FarmObjectImage::playEffect(std::string_view effect, bool once, int clip) {
    // There is no comparison with name_ here, so asking for the same effect starts it again.
    replace(effect, effectAnimation(effect));
    if (player_) player_->play(clip, once ? 1 : AnimationPlayer::kEndless);
}

bool FarmObjectImage::isPlaying() const {
    return player_ && player_->isPlaying();
}

// Colours what is shown now; a picture that replaces it starts without the tint.
void FarmObjectImage::setTint(Color tint) {
    if (player_) player_->setTint(tint);
    if (sprite_) sprite_->color = tint;
}

void FarmObjectImage::showMissing() {
    if (name_.empty() && !artName_.empty()) showArt(artKind_, artName_);
}

void FarmObjectImage::showArt(FarmArt::Kind kind, std::string name) {
    // Remembered before loading, so that showMissing can ask again if the picture is not there.
    artKind_ = kind;
    artName_ = name;
    if (name == name_) return;
    if (animated_) return replace(name, farmArt().animation(kind, name));
    // Still pictures stand on their foot, below the cell's centre: 74 units for decorations and
    // houses, which is the near corner, and about 25 for crops.
    const float drop = kind == FarmArt::Kind::Crop ? cellHeight / 6 : cellHeight / 2;
    replace(name, farmArt().picture(kind, name), foot, {0, -drop});
}

void FarmObjectImage::replace(std::string_view name, const AnimationRef& animation) {
    destroy(player_);
    name_ = animation ? name : "";
    if (animation) player_ = AnimationPlayer::instantiate(animation, node());
}

// With a field picture 592 wide the scale is 0.5, so a picture 1184 wide covers 592 units, or two
// cells.
void FarmObjectImage::replace(std::string_view name, Picture picture, Vec2 pivot, Vec2 place) {
    destroy(sprite_);
    name_ = picture ? name : "";
    if (!picture) return;
    // Still pictures are measured against the field's, which is one cell wide.
    const float scale = FarmLayout::fieldWidth / pictures().get("Image/effect/tex/field_0").width();
    sprite_ = node().spawn<Sprite>(name_, std::move(picture));
    sprite_->pivot = pivot;
    sprite_->node().scale = Vec2(scale);
    sprite_->node().moveTo(place);
}

} // namespace grelo
