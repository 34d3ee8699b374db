/*
 * Turns a list of worn item ids into pictures on the parts of an animated figure.
 * `setAnimationTexture` looks the ids up in the master data, lets the wear rules name a picture
 * for each part, and passes the pairs to `setMaterialTexture`, which skips a part that already
 * shows its picture. `Init` has to run first, as nothing is drawn without the figure. `setOccupy`
 * works on an outfit alone and touches no live avatar.
 */
#include "game/avatar/avatar_edit.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "engine/io/folders.h"
#include "game/avatar/rules/wear_rules.h"
#include "game/core/animation_paths.h"
#include "game/core/png_files.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

/// Those that the master data knows.
std::vector<wear::Item> itemsOf(const std::vector<int>& ids) {
    std::vector<wear::Item> items;
    for (const int id : ids) {
        const AppAvatar& item = AppFunc::getGameData().getAvatarData(id);
        if (item.id < 0) continue;
        items.push_back({id, static_cast<int>(item.category), static_cast<int>(item.type), item.occupy,
                         static_cast<int>(item.layer), item.exLayer, item.color});
    }
    return items;
}

// A body picture wins over an item's of the same name. During the tutorial the cache folder is not
// consulted.
Picture partPicture(const std::string& name) {
    if (name.empty()) return {};
    if (Picture body = pictures().find("Image/avatar/body/" + name)) return body;
    if (AppFunc::getUserData().m_user.getTutorialFlg()) return pictures().find("Image/Tutorial/AVATAR/M/" + name);
    return CommonFunc::ReadPng(folders().data() / fmt::format("CACHE/AVATAR/M/{}.png", name));
}

} // namespace

AvatarEdit& AvatarEdit::Instantiate(Node& parent, std::string name, float scale) {
    auto& avatar = parent.spawn<AvatarEdit>(std::move(name));
    avatar.node().scale = Vec2(scale);
    avatar.Init();
    return avatar;
}

void AvatarEdit::Init() {
    if (!animControl) {
        animControl = &node().add<AnimControl>();
        animControl->Load(PathDefine::ANIM_AVATAR);
    }
    drawn_.clear();
    bodyColor_ = 0;
}

void AvatarEdit::setAnimationTexture(const UserWearAvatar& wearAva) {
    const std::vector<wear::Item> worn = itemsOf(wearAva.itemIds);
    // The last look's body colour goes in and the new one is kept for the next call; `Init` starts
    // over from 0.
    const wear::Look look = wear::lookOf(worn, wearAva.patternIds, bodyColor_);
    bodyColor_ = look.bodyColor;
    for (const auto& [part, picture] : look.parts) setMaterialTexture(part, picture);

    wearAvatar = {};
    for (const wear::Item& item : wear::withoutHiddenParts(worn)) wearAvatar.itemIds.push_back(item.id);
    std::ranges::sort(wearAvatar.itemIds);
}

std::vector<int> AvatarEdit::setOccupy(UserWearAvatar& wAva, int id) {
    std::vector<int> displaced;
    for (const wear::Item& item : itemsOf({id})) {
        for (const wear::Item& worn : itemsOf(wAva.itemIds)) {
            // Inserting at the front reverses the wearing order: if 5 and then 8 are displaced,
            // the result is 8, 5.
            if (wear::displaces(item, worn)) displaced.insert(displaced.begin(), worn.id);
        }
    }
    for (const int gone : displaced) std::erase(wAva.itemIds, gone);
    // An id that the master data lacks displaces nothing, but is still put on.
    wAva.itemIds.push_back(id);
    return displaced;
}

void AvatarEdit::setMaterialTexture(std::string_view part, const std::string& pictureName) {
    AnimationPlayer* figure = animControl ? animControl->root() : nullptr;
    const auto drawn = drawn_.find(part);
    // A blank part is remembered as an empty name, so an empty name is skipped here, while a named
    // picture that was missing is tried again.
    if (!figure || (drawn != drawn_.end() && drawn->second == pictureName)) return;

    const Picture picture = partPicture(pictureName);
    figure->setMaterial(figure->materialIndex(part), picture ? picture : pictures().get("Image/null"));
    // A missing picture is looked for again next time: it may have been downloaded by then.
    drawn_[part] = picture ? pictureName : "";
}

} // namespace grelo
