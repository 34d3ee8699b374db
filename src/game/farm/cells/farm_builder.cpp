/*
 * Rebuilds a farm's colliders and pictures from the user store. Each building step shows its
 * pictures at once and notes in `plans_`, indexed by field id, what the cell is to hold; a later
 * step may overwrite the collider planned by an earlier one. Afterwards pictures that no plan asks
 * for are destroyed, and one collider is made for each planned cell. The plans are never reset, so
 * a builder is meant for a single `build()`.
 */
#include "game/farm/cells/farm_builder.h"

#include "game/core/define_farm.h"
#include "game/core/tunables.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/farm_art.h"
#include "game/farm/cells/fountain_icon.h"
#include "game/farm/cells/placement.h"
#include "game/farm/cells/trout_object.h"
#include "game/ui/item_animations.h"

namespace grelo {

using Kind = FarmCollider::Kind;

FarmBuilder::FarmBuilder(FarmCells& cells)
    : cells_(cells), layout_(cells.layout()), user_(AppFunc::getUserData()), plans_(layout_.slotCount()) {}

// The order matters. Land goes first, so that crops, decorations, fixed objects and houses can
// take over its cells. Stale pictures can be told only when all of these have made their plans,
// and the depths are written last, to the pictures that remain.
void FarmBuilder::build() {
    trimArt();
    clearCropObject();
    buildLand();
    buildCrops();
    buildDecorations();
    buildFixedObjects();
    buildHouses();
    dropStalePictures();
    setFarmCollider();
    cells_.calcFarmObjectSort();
    cells_.updateAllTroutsEmptyFlag();
    // Passes the view its own current setting, to apply it to the land as it now stands.
    cells_.setTroutAnimatioIsActive(cells_.isTroutViewFlag());
}

void FarmBuilder::trimArt() const {
    const FarmViewer viewer = cells_.viewer();
    std::set<std::string> inUse;
    for (const UserPutCrop& crop : user_.m_putCrop) {
        // A crop's animation depends on its stage, so the name is taken from the same fetched look
        // that `buildCrops` shows.
        inUse.insert(CommonFunc::getCropAnimationId(crop.cropId, FarmCropAction::fetchedLook(crop, viewer).stage));
    }
    for (const UserPutObject& object : user_.m_putObject) inUse.insert(FarmObjectImage::artName(object.objectId));
    farmArt().trim(inUse);
}

void FarmBuilder::clearCropObject() {
    cells_.parentColliders_.destroyChildren();
    destroy(cells_.fountainIcon);
    for (FarmCell& cell : cells_.all()) {
        // The nodes went with the children of `parentColliders_`, so only the handle is left to
        // reset.
        cell.collider = {};
        destroy(cell.gridMark);
        destroy(cell.actionEffect);
        destroy(cell.actionIcon);
        // Its file may have been downloaded since.
        if (cell.objImage && cell.objImage->name().empty()) destroy(cell.objImage);
    }
}

void FarmBuilder::buildLand() {
    for (const UserField& field : user_.m_field) {
        const int id = field.fieldId;
        if (!layout_.getField(id)) continue;
        const bool ploughed = field.state == FieldEnum::Arable;
        plans_[id].collider = {.kind = ploughed ? Kind::Field : Kind::Soil, .fieldId = id};
        plans_[id].fieldImage = ploughed;
        // A field with a crop is left to `buildCrops`, which also chooses the soil by the crop's
        // category.
        if (ploughed && !user_.checkFieldCrop(id)) cells_.showField(id).setMoisture(0);
        cells_[id].trout->setLevel(field.level);
    }
}

void FarmBuilder::buildCrops() {
    const FarmViewer viewer = cells_.viewer();
    for (const UserPutCrop& crop : user_.m_putCrop) {
        const int id = crop.fieldId;
        if (!layout_.getField(id)) continue;
        // Replaces the land's plan as a whole. The three flags are `fieldImage`, `objImage` and
        // `crop`, so the soil, the plant and the status icon all survive `dropStalePictures`.
        plans_[id] = {FarmCollider::Identity{.kind = Kind::Crop, .fieldId = id, .objectId = crop.cropId}, true, true,
                      true};
        // This is the look at the time of the fetch; `projectCrops` later moves it on to the
        // current time.
        const FarmCropAction::Look look = FarmCropAction::fetchedLook(crop, viewer);
        cells_.showCrop(id, crop.cropId, look.stage);
        cells_.showLook(crop, look);
    }
}

void FarmBuilder::buildDecorations() {
    for (const UserPutObject& object : user_.m_putObject) {
        if (!layout_.getField(object.fieldId)) continue;
        cover(footprintOf(layout_, object),
              {.kind = Kind::InstallObject, .baseFieldId = object.fieldId, .objectId = object.objectId});
        cells_.showObject(object);
    }
}

void FarmBuilder::buildFixedObjects() {
    for (const UserPutFixedObject& object : user_.m_putFixedObject) {
        // The record's field id is resolved to an anchor, and from here on the anchor's id names
        // the base cell.
        const AppField* anchor = layout_.anchor(object.fieldId);
        if (!anchor) continue;
        cover(Footprint::of(*anchor, object.sizeX, object.sizeY, object.reverseFlag),
              {.kind = Kind::FixedObject,
               .baseFieldId = anchor->id,
               .objectId = object.objectId,
               .objectKind = object.objectKind});
        standingPicture("fixedObj", anchor->id).showObject(object.objectId, object.reverseFlag);
        if (object.objectKind != "Fountain") continue;
        // Noted even where the fountain gets no mark.
        cells_.fountainFieldNum = anchor->id;
        // `clearCropObject` removed the previous mark, so a new one is made here, and a further
        // fountain record adds no second.
        if (marksFountain(object) && !cells_.fountainIcon) {
            cells_.fountainIcon =
                cells_.parentObject_.spawn<FountainIcon>("fountain", cells_, user_.m_fountainObject.status);
        }
    }
}

// A friend farm shows the mark only while `isFriend` is set, and a fountain with the default
// object id has none on any farm.
bool FarmBuilder::marksFountain(const UserPutFixedObject& fountain) const {
    const bool welcome = layout_.kind() == FarmType::Single || (layout_.kind() == FarmType::Friend && cells_.isFriend);
    return welcome && fountain.objectId != AppDefine::tunables().FOUNTAIN_DEFAULT_OBJECT_ID;
}

void FarmBuilder::buildHouses() {
    for (const FarmOwnerUser& owner : cells_.farmOwnerList) {
        const FarmLayout::House* house = layout_.houseOf(owner);
        if (!house) continue;
        cover(footprintOf(*house), {.kind = Kind::HouseObject, .baseFieldId = house->fieldId});
        // On a couple's farm the part decides, elsewhere the sex. Both tests are against the male
        // value, so any other value gives the woman's house.
        const bool womans =
            layout_.kind() == FarmType::Couple ? owner.part != PartEnum::Husband : owner.sex != SexEnum::Man;
        standingPicture("houseObj", house->fieldId).showHouse(womans, owner.houseGrade);
    }
}

// The picture is planned for the base cell alone, the collider for each covered cell. A thing
// based on cell 12 that also covers 13 gives both cells base 12, with field ids 12 and 13, so that
// a touch on either leads to the same thing.
void FarmBuilder::cover(const Footprint& footprint, FarmCollider::Identity thing) {
    plans_[thing.baseFieldId].objImage = true;
    for (const int id : layout_.cellsUnder(footprint, thing.baseFieldId)) {
        // A negative id has no plan to write to.
        if (id < 0) continue;
        thing.fieldId = id;
        plans_[id].collider = thing;
    }
}

// The base depth is provisional; `calcFarmObjectSort` sets the real one at the end of the build.
FarmObjectImage& FarmBuilder::standingPicture(std::string_view prefix, int fieldId) {
    return cells_.ensure(cells_[fieldId].objImage, cells_.parentObject_, prefix, fieldId, AppDefine::FARM_DEPTH_BASE);
}

void FarmBuilder::dropStalePictures() {
    for (int id = 0; id < layout_.slotCount(); ++id) {
        FarmCell& cell = cells_[id];
        // Crop, decoration and house share the `objImage` slot, so a change from one to another is
        // handled by the name prefix in `ensure`, not here.
        if (!plans_[id].fieldImage) destroy(cell.fieldImage);
        if (!plans_[id].objImage) destroy(cell.objImage);
        if (!plans_[id].crop) destroy(cell.statusIcon);
        // A batch may have left the others hidden or tinted.
        for (const auto& kept : {cell.fieldImage, cell.objImage, cell.statusIcon}) {
            if (!kept) continue;
            kept->show(true);
            kept->setTint({});
        }
    }
}

void FarmBuilder::setFarmCollider() {
    // Runs after the last claim on a cell, so soil under a house yields just the house's collider.
    for (const Plan& plan : plans_) {
        if (plan.collider) cells_.setCollider(*plan.collider);
    }
}

} // namespace grelo
