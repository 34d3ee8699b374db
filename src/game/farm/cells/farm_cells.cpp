/*
 * Holds the farm's cells in a vector indexed by field id, with colliders, fields, standing things
 * and effects under separate parent nodes. `setData` and `restore` let a `FarmBuilder` bring the
 * cells in step with the user store. Between builds, `onStep` projects the crops and passes each
 * look on to the cell's pictures. Pictures are made on demand by `ensure`, and
 * `calcFarmObjectSort` turns the drawing order into their depths, where a smaller z is nearer the
 * viewer.
 */
#include "game/farm/cells/farm_cells.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/core/define_farm.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/drawing_order.h"
#include "game/farm/cells/farm_builder.h"
#include "game/farm/cells/placement.h"
#include "game/farm/cells/trout_object.h"

namespace grelo {
namespace {

using namespace AppDefine;

constexpr float effectDepth = FARM_DEPTH_COLLIDER - FARM_DEPTH_EFFECT;
/// Fields lie flat and cover nothing, so they can all be drawn first, in one call.
constexpr float fieldsSetBack = 100;

// Read once, at construction, so another type of farm needs a new `FarmCells`.
FarmLayout shownLayout() {
    const AppGameData& game = AppFunc::getGameData();
    return {game, game.m_selectFarmType, screenGeometry().m_screenRect.width};
}

} // namespace

// `cells_` takes its size from `layout_`, and members are initialised in the order of their
// declaration, so the layout has to stay declared before the cells.
FarmCells::FarmCells(ColliderFactory factory)
    : factory_(std::move(factory)),
      layout_(shownLayout()),
      animated_(AppFunc::getGameData().m_animationSetting.animationFlag == 1),
      cells_(layout_.slotCount()),
      parentColliders_(node().addChild("parentColliders")),
      parentField_(node().addChild("parentField")),
      parentObject_(node().addChild("parentObject")),
      parentEffect_(node().addChild("parentEffect")),
      baseTrout_(node().addChild("baseTrout")) {
    parentField_.position.z = fieldsSetBack;
    for (const AppField& field : layout_.land()) {
        // Keeps to one `TroutObject` per id, even if the land names an id twice.
        if (cells_[field.id].trout) continue;
        TroutObject& trout = baseTrout_.spawn<TroutObject>("TroutObject", layout_.fieldAdjustRatio());
        trout.node().position = {layout_.position(field.x, field.y), FARM_DEPTH_COLLIDER};
        cells_[field.id].trout = trout;
    }
}

FarmViewer FarmCells::viewer() const {
    const bool isOwner = AppFunc::getGameData().m_selectUserId == AppFunc::getUserData().m_user.id;
    return {layout_.kind(), isOwner, isFriend || isSpouse};
}

FarmCell& FarmCells::operator[](int fieldId) {
    return at(cells_, fieldId);
}

void FarmCells::setData() {
    // Newly fetched records start a new projection. `restore` leaves the projections alone, so
    // that its crops carry on from where they were.
    for (FarmCell& cell : cells_) cell.projection = {};
    FarmBuilder(*this).build();
    prevPutObject_ = AppFunc::getUserData().m_putObject;
}

void FarmCells::restore() {
    FarmBuilder(*this).build();
    // The build has put the crops back to their fetched look. This brings them up to date at once,
    // whether or not `isActiveUpdateFlag` is set.
    projectCrops();
}

// Each thing moves one step nearer than the one before: the first gets `FARM_DEPTH_BASE`, the
// third `FARM_DEPTH_BASE - 2 * FARM_DEPTH`.
void FarmCells::calcFarmObjectSort() {
    float rank = 0;
    for (const farmSort& thing : drawingOrder(layout_, AppFunc::getUserData(), farmOwnerList)) {
        FarmCell& cell = cells_[thing.fieldId];
        const float depth = FARM_DEPTH_BASE - FARM_DEPTH * rank;
        // Stored in the cell as well, so that a status icon made after the sort starts at the
        // right depth.
        cell.iconDepth = FARM_DEPTH_COLLIDER - FARM_EFFECT_DEPTH * rank;
        if (cell.fieldImage) cell.fieldImage->node().position.z = depth;
        // A crop shares the rank of its field and needs the extra step to lie in front of the
        // soil. Standing things have a rank of their own.
        if (cell.objImage) cell.objImage->node().position.z = thing.standing ? depth : depth - FARM_DEPTH_CROP;
        if (cell.statusIcon) cell.statusIcon->node().position.z = cell.iconDepth;
        ++rank;
    }
}

FarmCollider& FarmCells::setCollider(const FarmCollider::Identity& identity) {
    FarmCell& cell = (*this)[identity.fieldId];
    destroy(cell.collider);
    Node& place = parentColliders_.addChild(FarmCollider::nodeName(identity.kind, identity.fieldId));
    place.position = {Vec2(layout_.ConvertFieldIDToPosition(identity.fieldId)), FARM_DEPTH_COLLIDER};
    FarmCollider::addHitShape(place, layout_.cellSize().y);

    // The factory gets the identity as an argument because the collider's fields are filled in
    // below, after it has returned.
    FarmCollider& collider = factory_ ? factory_(place, identity) : place.add<FarmCollider>();
    collider.kind = identity.kind;
    collider.fieldId = identity.fieldId;
    collider.fieldNo = layout_.fieldNo(identity.fieldId);
    collider.baseFieldId = identity.baseFieldId;
    // A thing without a base cell keeps -1, and the layout is not asked for a number.
    collider.baseFieldNo = identity.baseFieldId < 0 ? -1 : layout_.fieldNo(identity.baseFieldId);
    collider.objectId = identity.objectId;
    cell.collider = collider;
    return collider;
}

void FarmCells::setTouchEnable(bool enable) {
    // Changes the layer of the whole branch and leaves the hit shapes in place, so that enabling
    // needs no rebuild.
    parentColliders_.SetLayerRecursively(enable ? LayerName::Default : LayerName::IgnoreRaycast);
}

// The name tells what sort of picture fills the slot: for field 7, "cropObj_007" is kept when a
// crop is asked for and replaced when a decoration is. `depth` applies only to a new picture; a
// kept one stays where the last sort put it.
FarmObjectImage& FarmCells::ensure(Handle<FarmObjectImage>& slot, Node& parent, std::string_view prefix, int fieldId,
                                   float depth) {
    // A handle may still lead to a node that has been destroyed, so this is tested apart from the
    // empty slot.
    if (slot && !slot->node().destroyed() && slot->node().name.starts_with(prefix)) return *slot;
    destroy(slot);
    slot = parent.spawn<FarmObjectImage>(fmt::format("{}_{:03}", prefix, fieldId), animated_);
    slot->node().position = {Vec2(layout_.ConvertFieldIDToPosition(fieldId)), depth};
    slot->node().scale = Vec2(layout_.fieldAdjustRatio());
    return *slot;
}

FarmObjectImage& FarmCells::showField(int fieldId, bool special) {
    FarmObjectImage& image = ensure((*this)[fieldId].fieldImage, parentField_, "fieldObj", fieldId, FARM_DEPTH_BASE);
    // Set on a kept picture too, so that a call with the default turns special soil back into
    // plain soil.
    image.showField(special);
    return image;
}

FarmObjectImage& FarmCells::showCrop(int fieldId, int cropId, int stage) {
    const bool special = AppFunc::getGameData().getCropData(cropId).category == CropCategoryEnum::Special;
    // The field must come first, since the crop's depth is taken from it. A crop added between two
    // sorts thus lies just in front of its own soil. The call also checks the id, which the plain
    // index below does not.
    const float depth = showField(fieldId, special).node().position.z - FARM_DEPTH_CROP;
    FarmObjectImage& image = ensure(cells_[fieldId].objImage, parentObject_, "cropObj", fieldId, depth);
    image.setImage(cropId, stage);
    return image;
}

FarmObjectImage& FarmCells::showObject(const UserPutObject& object) {
    FarmObjectImage& image =
        ensure((*this)[object.fieldId].objImage, parentObject_, "objObj", object.fieldId, FARM_DEPTH_BASE);
    image.showObject(object.objectId, object.ReversalFlag);
    return image;
}

void FarmCells::showMissingPictures() {
    for (FarmCell& cell : cells_) {
        if (cell.objImage) cell.objImage->showMissing();
    }
}

// The collider and the projection of the cell are not touched here.
void FarmCells::clearCrop(int fieldId) {
    FarmCell& cell = (*this)[fieldId];
    destroy(cell.objImage);
    destroy(cell.statusIcon);
    // Besides drying the field, this undoes the soil of a special crop.
    if (cell.fieldImage) showField(fieldId).setMoisture(0);
}

void FarmCells::setWater(int fieldId, float water) {
    const auto capacity = static_cast<float>(tunables().FIELD_WATER_MAX);
    // The picture takes a share of the capacity, so half of `FIELD_WATER_MAX` gives 0.5. A cell
    // without a field picture is passed over.
    if (const auto& field = (*this)[fieldId].fieldImage) field->setMoisture(water / capacity);
}

void FarmCells::showStatusIcon(int fieldId, std::string_view icon) {
    FarmCell& cell = (*this)[fieldId];
    if (icon.empty()) return destroy(cell.statusIcon);
    // The depth comes from the last sort, so the icon keeps the order of the thing it belongs to.
    ensure(cell.statusIcon, parentEffect_, "statusIcon", fieldId, cell.iconDepth).showIcon(icon);
}

void FarmCells::showActionIcon(int fieldId, std::string_view icon) {
    FarmObjectImage& image = ensure((*this)[fieldId].actionIcon, parentEffect_, "actionIcon", fieldId, effectDepth);
    // The manure mark is no status mark, so its animation is not enlarged and shifted like theirs.
    if (animated_ && icon == "manure_icon") return image.playEffect(icon, false);
    image.showIcon(icon);
}

void FarmCells::playActionEffect(int fieldId, std::string_view effect) {
    // Effects share one prefix, so a second effect on the cell plays in the picture of the first.
    ensure((*this)[fieldId].actionEffect, parentEffect_, "effect", fieldId, effectDepth).playEffect(effect, true);
}

void FarmCells::cropEffectsIsActive(bool active) {
    for (FarmCell& cell : cells_) {
        if (cell.statusIcon) cell.statusIcon->show(active);
    }
}

void FarmCells::showGridMark(int fieldId, bool allowed) {
    // A cell has one mark, which is reused when the verdict for it changes.
    ensure((*this)[fieldId].gridMark, parentEffect_, "gridMark", fieldId, effectDepth - FARM_DEPTH_OBJECT_GRID)
        .playEffect(allowed ? "grid_OK" : "grid_NG", false, allowed ? 1 : 0);
}

void FarmCells::clearObjectGrid() {
    for (FarmCell& cell : cells_) destroy(cell.gridMark);
}

void FarmCells::setTroutAnimatioIsActive(bool active) {
    // Remembered so that the builder can apply the same setting again after a rebuild.
    troutView_ = active;
    for (const UserField& field : AppFunc::getUserData().m_field) {
        if (layout_.getField(field.fieldId)) cells_[field.fieldId].trout->activeView(active);
    }
}

void FarmCells::updateAllTroutsEmptyFlag() {
    const AppUserData& user = AppFunc::getUserData();
    // Indexed by field id and filled before the fields are visited, so each field needs a single
    // lookup.
    std::vector<bool> covered(cells_.size());
    for (const UserPutObject& object : user.m_putObject) {
        for (const int id : cellsUnder(layout_, object)) covered[id] = true;
    }
    for (const UserField& field : user.m_field) {
        if (!layout_.getField(field.fieldId)) continue;
        // Land counts as empty when it is flat and no decoration lies on it, including one whose
        // base is another cell.
        cells_[field.fieldId].trout->setTroutEmptyFlag(field.state == FieldEnum::Flat && !covered[field.fieldId]);
    }
}

void FarmCells::setTroutLevelUp(const std::vector<int>& fieldIds) {
    for (const int id : fieldIds) {
        if (layout_.getField(id)) cells_[id].trout->levelUpShowStart();
    }
}

void FarmCells::troutLevelUpAnimationClear() {
    for (FarmCell& cell : cells_) {
        // Slots that are not land have no `TroutObject`.
        if (cell.trout) cell.trout->levelUpAnimationClear();
    }
}

void FarmCells::onStep() {
    if (isActiveUpdateFlag) projectCrops();
}

void FarmCells::projectCrops() {
    AppUserData& user = AppFunc::getUserData();
    // Put together once, so that the crops of one pass are projected to the same moment.
    const FarmTime time{elapsedUnixTime, user.m_scarecrowTime, weather};
    const FarmViewer looking = viewer();
    for (UserPutCrop& crop : user.m_putCrop) {
        // Records outside the layout have no cell, so they must be dropped before the index below.
        if (!layout_.getField(crop.fieldId)) continue;
        FarmCell& cell = cells_[crop.fieldId];
        // A crop sown in the running batch has no crop cell yet, and one whose action has finished is switched off.
        const FarmCollider* collider = cell.collider.get();
        if (!collider || collider->kind != FarmCollider::Kind::Crop || !collider->node().activeSelf()) continue;
        // The projection lives in the cell and carries its state from one frame to the next.
        showLook(crop, cell.projection.calcCropUpdate(crop, time, looking));
    }
}

// Shared by the builder, for the fetched look, and by the projection. Crop and field pictures that
// are absent are skipped, not made, whereas the status icon is made or removed as the look
// demands.
void FarmCells::showLook(const UserPutCrop& crop, const FarmCropAction::Look& look) {
    FarmCell& cell = cells_[crop.fieldId];
    if (cell.objImage) cell.objImage->setImage(crop.cropId, look.stage);
    if (cell.fieldImage) cell.fieldImage->setMoisture(look.moisture);
    showStatusIcon(crop.fieldId, look.icon);
}

} // namespace grelo
