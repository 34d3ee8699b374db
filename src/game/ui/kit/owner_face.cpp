/*
 * Shows a user's face, makes version strings for avatar pictures out of the server's request time,
 * and puts a couple farm's owners in display order.
 */
#include "game/ui/kit/owner_face.h"

#include <algorithm>

#include "game/core/dates.h"
#include "game/core/server_clock.h"
#include "game/ui/sex_colors.h"

namespace grelo {

void showFace(GUI3DTextureBase& plate, GUI3DTextureBase& picture, int userId, SexEnum sex, std::string_view version) {
    plate.subId = userId;
    plate.tinted(CommonFunc::getSexBGColor(sex));
    picture.setUserAvatarTexture(userId, version, TextureSizeKind::S, sex);
}

std::string freshPictureVersion() {
    std::string digits = serverClock().m_serverRequestDttm();
    std::erase_if(digits, [](char c) { return c == ':' || c == ' ' || c == '-'; });
    return digits;
}

std::string plainPictureVersion() {
    const DateParts t = CommonFunc::getServerRequestTime().parts();
    return std::to_string(t.year) + std::to_string(t.month) + std::to_string(t.day) + std::to_string(t.hour) +
           std::to_string(t.minute) + std::to_string(t.second);
}

std::vector<FarmOwnerUser> inDisplayOrder(std::vector<FarmOwnerUser> owners, int firstId) {
    // The second partition has the last word, so firstId beats the wife. Both are stable: owners 7
    // and 9, with 9 the wife, become 9, 7, and a firstId of 7 then gives 7, 9. An id that matches
    // nobody changes nothing.
    std::ranges::stable_partition(owners, [](const auto& owner) { return owner.part == PartEnum::Wife; });
    std::ranges::stable_partition(owners, [=](const auto& owner) { return owner.userId == firstId; });
    return owners;
}

} // namespace grelo
