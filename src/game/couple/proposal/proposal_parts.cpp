/*
 * Gives the proposal pop-ups their common pieces: the time left until a deadline, a header with
 * face and name, and the choice of roles. The functions keep no state between calls.
 */
#include "game/couple/proposal/proposal_parts.h"

#include "game/core/dates.h"
#include "game/core/server_clock.h"
#include "game/data/user_status.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/sex_colors.h"

namespace grelo {

TimeLeft timeLeftUntil(std::string_view deadline) {
    if (deadline.empty()) return {};
    const std::int64_t seconds = (CommonFunc::setDateTime(deadline) - serverClock().replyTime()).totalSeconds;
    if (seconds < 0) return {};
    const auto hours = static_cast<int>(static_cast<float>(seconds) / 3600);
    // 9,000 seconds give 2 whole hours; the remaining 1,800 seconds give 30 minutes.
    return {hours, static_cast<int>((seconds - std::int64_t{hours} * 3600) / 60)};
}

GUI3DTextBase& addFaceHeader(const View& view, const UserStatus& user, std::string name, Vec2 at,
                             std::string_view face) {
    const float side = 0.15f * view.height();
    auto& plate = view.picture("userFaceBG", "parts_017").at(at.x, at.y);
    plate.sized({side, side});
    auto& picture = plate.inside().picture("userFace", face.empty() ? std::string_view("Image/null") : face);
    picture.sized({side, side});
    // Without a built-in face the picture starts as a blank image and showFace takes over both
    // picture and plate; with one, only the plate needs its tint.
    if (face.empty()) {
        showFace(plate, picture, user.id, user.sex, freshPictureVersion());
    } else {
        plate.tinted(CommonFunc::getSexBGColor(user.sex));
    }
    // The name starts 0.75 of a side from the plate's middle; fitting it to 0.85 of a side less
    // than the remaining width keeps a small margin at the right.
    return view.text("nameObj", std::move(name), 52)
        .on(plate, 0.5f, 0.5f, Anchor::MiddleLeft)
        .moved(0.75f * side, 0)
        .verbatim()
        .fitted(view.width() * (1 - at.x) - 0.85f * side);
}

PartEnum partOfPlayer(SexEnum player, SexEnum other, bool playerProposed) {
    if (player == other) return playerProposed ? PartEnum::Husband : PartEnum::Wife;
    return player == SexEnum::Man ? PartEnum::Husband : PartEnum::Wife;
}

} // namespace grelo
