#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/core/anim_control.h"
#include "game/data/master/avatar_records.h"
#include "game/data/records/outfit.h"

/// The animations of avatar parts, interior items and crops.
namespace grelo::CommonFunc {

/// Shows the first of the items that is of this category. Without one it empties the holder, and `DLfinish` is not run.
void setAvatarObject(const Handle<AnimControl>& holder, const std::vector<int>& itemIds, AvatarCategoryEnum category,
                     bool isAsync = true, Action DLfinish = {});
/// The first worn item of a category; a blank record when there is none.
AppAvatar getWearAvatarData(const UserWearAvatar& avatar, AvatarCategoryEnum category);
/// The first item that the player wears on a drawing layer; its id is -1 when there is none.
AppAvatar checkAvatarKind(AvatarLayerEnum kind);
/// -1 for an item that is in no play group.
int getAvatarItemPlayGroupId(int id);
/// Loops a random animation on each holder, given with its item's id. The parts of one play group move together.
void randomPlayAvatarAnim(const std::vector<std::pair<Handle<AnimControl>, int>>& objAndIds);

/// An empty holder at the world position `pos`, moved by `trans` and `depth` nearer. `scale` is in the world too.
AnimControl& createInteriorObject(Vec3 pos, Vec2 trans, float depth, float scale, Node& parent, std::string name,
                                  int layer = 0);
/// Shows the first of the items that is of this category, or empties the holder.
void setInteriorObject(const Handle<AnimControl>& holder, const std::vector<int>& itemIds, InteriorCategory category,
                       bool isAsync = true);
void setInteriorObject(const Handle<AnimControl>& holder, int itemId, InteriorCategory category, bool isAsync = true);
/// Shows the item when `flg` is set, and otherwise empties the holder.
void setInteriorObject(const Handle<AnimControl>& holder, int itemId, bool flg, bool isAsync);

/// The name of a crop's animation at a growth step from 0 to 3. The first two are shared by its whole category.
std::string getCropAnimationId(int id, int growth);

} // namespace grelo::CommonFunc
