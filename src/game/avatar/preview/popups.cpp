/*
 * Wraps the user and outfit data of the different popups as sitters and passes them to UpdateView,
 * which starts the loading. The overload of sitter that is picked decides which number the
 * figure's picture is looked up by.
 */
#include "game/avatar/preview/popups.h"

#include "game/data/records/gacha.h"
#include "game/data/user_status.h"

namespace grelo::AvatarPreview {
namespace {

Sitter sitter(const UserStatus& user, const UserWearAvatar& outfit) {
    return {user.id, user.sex, outfit};
}

// The sex stays the user's and sets the frame's colour, while the picture number and the worn
// items are the gacha's.
Sitter sitter(const UserStatus& user, const GachaInfo& gacha) {
    return {gacha.outfit_id, user.sex, gacha.outfit};
}

} // namespace

void PopupCloth::setInfo(const UserStatus& usrInfo, const UserWearAvatar& avaInfo) {
    UpdateView({sitter(usrInfo, avaInfo)});
}

void PopupProfile::setInfo(const UserStatus& usrInfo, const UserWearAvatar& avaInfo) {
    UpdateView({sitter(usrInfo, avaInfo)});
}

void PopupContestCouple::setInfo(const UserStatus& husbandInfo, const UserWearAvatar& husbandAvatar,
                                 const UserStatus& wifeInfo, const UserWearAvatar& wifeAvatar) {
    // The order places them: the first sitter fills the left frame, named husband, and the second
    // the right.
    UpdateView({sitter(husbandInfo, husbandAvatar), sitter(wifeInfo, wifeAvatar)});
}

void PopupOutfit::setInfo(const UserStatus& usrInfo, const GachaInfo& info) {
    UpdateView({sitter(usrInfo, info)});
}

void PopupOutfitMaching::setInfo(const UserStatus& husbandInfo, const GachaInfo& husbandAvatar,
                                 const UserStatus& wifeInfo, const GachaInfo& wifeAvatar) {
    UpdateView({sitter(husbandInfo, husbandAvatar), sitter(wifeInfo, wifeAvatar)});
}

} // namespace grelo::AvatarPreview
