/*
 * Builds a plate in the window, then places everything else inside it, so positions and widths are
 * fractions of the plate and follow it when y changes. Name, time and text are put in as given.
 * The face, lamp and couple mark depend on the writer's record, the two counts on the post.
 * Nothing is kept between calls.
 */
#include "game/board/personal/pop_plate.h"

#include "game/core/lamp.h"
#include "game/data/app_func.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"
#include "game/ui/kit/owner_face.h"

namespace grelo {

GUI3DTextureBase& drawPopPlate(const View& window, float y, const PopPlate& post, const OtherUserData& writer) {
    auto& plate = window.picture("listBase", "parts_015_0").at(0.5f, y);
    const View on = plate.inside();
    on.text("listName", writer.name, 56).at(0.2483f, 0.7629f, Anchor::MiddleLeft).verbatim().fitted(0.46f * on.width());
    on.text("listTime", post.time, 56).at(0.983f, 0.7629f, Anchor::MiddleRight);
    // The wrap width is cut to a whole number: on a plate 1001 wide, 750.75 becomes 750.
    auto& text = on.text("listText", post.text, 46)
                     .at(0.2083f, 0.58f, Anchor::UpperLeft)
                     .verbatim()
                     .wrapped(static_cast<float>(static_cast<int>(0.75f * on.width())));
    if (post.deleted) text.colored(Palette::red);

    auto& faceBG = on.picture("listFaceBG", "parts_017").at(0.0353f, 0.1157f, Anchor::LowerLeft);
    faceBG.sized(faceBG.size() * 1.05f);
    // The face takes its size from the background, which has to be enlarged first for the two to
    // match.
    auto& face = on.picture("listFace", "parts_017").sized(faceBG.size()).on(faceBG);
    // A writer who is not among the reply's users is shown as a blank plate.
    const bool known = writer.userId != 0;
    if (known) showFace(faceBG, face, writer.userId, writer.sex, writer.avatar.hash);
    if (known) on.picture("loginLamp", Lamp::getTextureName(writer.lastLoginDttm)).at(0.215f, 0.795f);
    // Index 0 is a couple too; only a negative one draws no mark.
    if (known && writer.coupleIdx >= 0) {
        const bool ours = writer.coupleIdx == AppFunc::player().coupleIdx;
        on.picture("marriageIcon", ours ? "icon_010" : "icon_011").on(faceBG, 0, 0.85f).scaled(0.8f);
    }
    if (post.replyNum >= 1) {
        on.picture("replyObjList", "icon_029_1").at(0.7104f, 0.1846f);
        on.text("replyNumList", std::to_string(post.replyNum), 52).at(0.7454f, 0.1846f, Anchor::MiddleLeft);
    }
    if (post.goodNum >= 1) {
        on.picture("goodObjList", "icon_030_1").at(0.8699f, 0.1846f);
        on.text("goodNumList", std::to_string(post.goodNum), 52).at(0.902f, 0.1846f, Anchor::MiddleLeft);
    }
    return plate;
}

} // namespace grelo
