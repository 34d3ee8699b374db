/*
 * Picks the item to show, builds the animation's name from its id and gives the name, path and
 * holder to the animation loader. Where no item fits, the holder is emptied instead, so an old
 * animation does not stay behind. Avatar parts that are already loaded are set in motion by
 * randomPlayAvatarAnim, which sorts them by play group and lets playTogether roll once for each
 * group. Crops get only a name here.
 */
#include "game/ui/item_animations.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/io/folders.h"
#include "engine/scene/random.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/animation_loader.h"

namespace grelo::CommonFunc {
namespace {

using TaskDefine::CKey;
using TaskDefine::Key;

constexpr int noPlayGroup = -1;

std::filesystem::path packageFile(std::string_view kindFolder, std::string_view itemName) {
    return folders().data() / fmt::format("CACHE/{}/ANIM/{}{}", kindFolder, itemName, anim::kFileExtension);
}

/// Loops the same random animation on every holder, or its last one where it has fewer.
void playTogether(const std::vector<AnimControl*>& holders) {
    int most = 0;
    for (const AnimControl* holder : holders) most = std::max(most, holder->GetAnimationCount());
    const int chosen = dice().range(0, most);
    // With 2 and 5 animations and a choice of 4, the first holder loops number 1 and the second
    // number 4.
    for (AnimControl* holder : holders) holder->LoopPlay(0, std::min(chosen, holder->GetAnimationCount() - 1), 0);
}

} // namespace

void setAvatarObject(const Handle<AnimControl>& holder, const std::vector<int>& itemIds, AvatarCategoryEnum category,
                     bool isAsync, Action DLfinish) {
    const AppAvatar* part = getCategoryWearAvaterData({.itemIds = itemIds}, category);
    if (!part) return DestroyAnimation(holder);

    // Id 123 becomes avatar_00000123_0, which also names the file.
    const std::string name = fmt::format("avatar_{:08}_0", part->id);
    AnimationLoad load{.itemName = name, .holder = holder, .isAsync = isAsync, .DLfinish = std::move(DLfinish)};
    // During the tutorial the animation is read from the Image/Tutorial path through
    // AnimationLoadApp; otherwise a load task takes it from the cache folder.
    if (AppFunc::getUserData().m_user.getTutorialFlg()) {
        load.path = fmt::format("Image/Tutorial/AVATAR/ANIM/{0}/TembalAnimation/{0}", name);
        AnimationLoadApp(std::move(load));
    } else {
        load.path = packageFile("AVATAR", name);
        startAnimationLoadTask(std::move(load), CKey::COMMON_FUNC, Key::AVATAR_BG_OBJ);
    }
}

AppAvatar getWearAvatarData(const UserWearAvatar& avatar, AvatarCategoryEnum category) {
    const AppAvatar* part = getCategoryWearAvaterData(avatar, category);
    return part ? *part : AppAvatar();
}

AppAvatar checkAvatarKind(AvatarLayerEnum kind) {
    for (const int id : AppFunc::getUserData().m_wearAvatar.itemIds) {
        const AppAvatar& part = AppFunc::getGameData().getAvatarData(id);
        // The id is compared too, so that a record with another id, if the lookup gives one, does
        // not count as worn.
        if (part.id == id && part.layer == kind) return part;
    }
    return {.id = -1};
}

int getAvatarItemPlayGroupId(int id) {
    const auto& rows = AppFunc::getGameData().m_avatarItemPlayGroup;
    // If an item has several rows, the first decides.
    const auto row = std::ranges::find(rows, id, &AvatarItemPlayGroup::avatar_item_id);
    return row == rows.end() ? noPlayGroup : row->group_id;
}

void randomPlayAvatarAnim(const std::vector<std::pair<Handle<AnimControl>, int>>& objAndIds) {
    // Groups in the order in which they are first met, then the parts of no group.
    std::vector<std::pair<int, std::vector<AnimControl*>>> groups;
    std::vector<AnimControl*> lone;
    for (const auto& [holder, itemId] : objAndIds) {
        if (!holder) continue;
        const int group = getAvatarItemPlayGroupId(itemId);
        // Ungrouped items all have the value -1. Treated as a group they would move alike, so they
        // are set aside and each gets its own roll.
        if (group == noPlayGroup) {
            lone.push_back(holder.get());
            continue;
        }
        auto found = std::ranges::find(groups, group, &std::pair<int, std::vector<AnimControl*>>::first);
        // The insertion can move the vector's storage, so the iterator it returns replaces the old
        // one.
        if (found == groups.end()) found = groups.insert(groups.end(), {group, {}});
        found->second.push_back(holder.get());
    }
    for (const auto& [group, holders] : groups) playTogether(holders);
    for (AnimControl* holder : lone) playTogether({holder});
}

AnimControl& createInteriorObject(Vec3 pos, Vec2 trans, float depth, float scale, Node& parent, std::string name,
                                  int layer) {
    // The node starts under the scene and gets its parent only after position and scale are set,
    // because both are meant in world terms.
    Node& node = world().scene().addChild(std::move(name));
    node.position = pos + Vec3(trans, -depth);
    node.scale = Vec2(scale);
    node.setParent(parent);
    node.layer = layer;
    return node.add<AnimControl>();
}

void setInteriorObject(const Handle<AnimControl>& holder, const std::vector<int>& itemIds, InteriorCategory category,
                       bool isAsync) {
    const auto categoryOf = [](int id) { return AppFunc::getGameData().getInteriorData(id).category; };
    // The search compares the category of each id's record, not the id itself.
    const auto item = std::ranges::find(itemIds, category, categoryOf);
    if (item == itemIds.end()) return DestroyAnimation(holder);
    setInteriorObject(holder, *item, true, isAsync);
}

void setInteriorObject(const Handle<AnimControl>& holder, int itemId, InteriorCategory category, bool isAsync) {
    // Going through the list form checks the category: an item of another one empties the holder.
    setInteriorObject(holder, std::vector{itemId}, category, isAsync);
}

void setInteriorObject(const Handle<AnimControl>& holder, int itemId, bool flg, bool isAsync) {
    if (!flg) return DestroyAnimation(holder);
    const std::string name = fmt::format("interior_{:07}", itemId);
    startAnimationLoadTask({packageFile("INTERIOR", name), name, holder, isAsync}, CKey::COMMON_FUNC, Key::INTERIOR);
}

std::string getCropAnimationId(int id, int growth) {
    // The later steps have an animation for each crop: id 12 at step 2 gives crop_0000012_2.
    if (growth == 2 || growth == 3) return fmt::format("crop_{:07}_{}", id, growth);
    // A step outside 0 to 3 has no animation, and the name is empty.
    if (growth != 0 && growth != 1) return {};
    const CropCategoryEnum category = AppFunc::getGameData().getCropData(id).category;
    // A category numbered 2 gives crop_4020000_1 at step 1; one outside the range gives the
    // general crop_40_1.
    if (category < CropCategoryEnum::Vegetable || category > CropCategoryEnum::Special) {
        return fmt::format("crop_40_{}", growth);
    }
    return fmt::format("crop_40{}0000_{}", static_cast<int>(category), growth);
}

} // namespace grelo::CommonFunc
