/*
 * Lays a post out on a plate from a PlateLayout, whose fractions are taken of the plate's own
 * size, so one routine serves pop-ups and list rows. drawPostPlate makes the plate, writes name,
 * time and text over their general wording, hands the same inner view to drawWriterMarks, and adds
 * the counts last. drawWriterMarks can also be called alone on a caller's view, and stops after
 * the blank face when the writer's id is 0.
 */
#include "game/board/post_plate.h"

#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"
#include "game/ui/kit/owner_face.h"

namespace grelo {

void drawWriterMarks(const View& on, const OtherUserData& writer, const PlateLayout& layout) {
    auto& faceBG = on.picture("listFaceBG", "parts_017").at(layout.face.x, layout.face.y, Anchor::LowerLeft);
    // A faceSide of 0.5 on a plate 200 high gives a square of 100; at 0 the picture's own size is
    // the base for the scaling below.
    const Vec2 side = layout.faceSide > 0 ? Vec2(layout.faceSide * on.height()) : faceBG.size();
    // Grown about its centre, so the corner stays where the unscaled face would have had it.
    const Vec2 centre = faceBG.bounds().min() + side / 2.0f;
    // A side of 100 scaled by 1.05 becomes 105, reaching 2.5 beyond the unscaled square on each
    // side.
    faceBG.sized(side * layout.faceScale).atPoint(centre);
    auto& face = on.picture("listFace", "Image/null").sized(faceBG.size()).on(faceBG);
    // A writer who is not among the reply's users is shown as a blank plate.
    if (writer.userId == 0) return;
    showFace(faceBG, face, writer.userId, writer.sex, writer.avatar.hash);
    // The player always shows as here.
    const bool self = writer.userId == AppFunc::player().id;
    auto& lamp = on.picture(
        "loginLamp", self ? Lamp::getTextureName(Lamp::State::In3Minute) : Lamp::getTextureName(writer.lastLoginDttm));
    if (layout.lampBeforeName) {
        // The offset needs the lamp's width, so the lamp is made first: one 40 wide ends up 24
        // left of the name's position.
        lamp.at(layout.name.x, layout.name.y).moved(-0.6f * lamp.width(), 0);
    } else {
        lamp.at(layout.lamp.x, layout.lamp.y);
    }
    if (writer.coupleIdx >= 0) {
        const bool ours = writer.coupleIdx == AppFunc::player().coupleIdx;
        on.picture("marriageIcon", ours ? "icon_010" : "icon_011")
            .on(faceBG, layout.coupleMark.x, layout.coupleMark.y)
            .scaled(0.8f);
    }
}

GUI3DTextureBase& drawPostPlate(const View& where, Vec2 at, const PostPlate& post, const OtherUserData& writer,
                                const PlateLayout& layout) {
    auto& plate = where.picture("listBase", layout.picture).at(at.x, at.y);
    const View on = plate.inside();
    // A null key becomes an empty string here, so T::_ is called only with a real key.
    const auto blank = [](const char* key) { return key ? T::_(key) : std::string(); };
    on.text("listName", blank(post.blanks.name), layout.nameFont)
        .at(layout.name.x, layout.name.y, Anchor::MiddleLeft)
        .verbatim()
        .fitted(layout.nameWidth * on.width())
        .ChangeText(post.name);
    on.text("listTime", blank(post.blanks.time), layout.timeFont)
        .at(layout.time.x, layout.time.y, layout.timeAnchor)
        .ChangeText(post.time);
    auto& text = on.text("listText", blank(post.blanks.text), layout.textFont)
                     .at(layout.text.x, layout.text.y, layout.textAnchor)
                     .verbatim()
                     .wrapped(static_cast<float>(static_cast<int>(layout.textWidth * on.width())));
    text.ChangeText(post.text);
    if (post.deleted) text.colored(Palette::red);
    drawWriterMarks(on, writer, layout);
    // Both -1, a post without a reply count, and 0 leave out icon and number.
    if (post.replyNum >= 1) {
        on.picture("replyObjList", "icon_029_1").at(layout.replyCount.x, layout.replyCount.y);
        on.text("replyNumList", std::to_string(post.replyNum), layout.countFont)
            .at(layout.replyNum.x, layout.replyNum.y, Anchor::MiddleLeft);
    }
    if (post.goodNum >= 1) {
        on.picture("goodObjList", "icon_030_1").scaled(layout.goodMarkScale).at(layout.goodCount.x, layout.goodCount.y);
        on.text("goodNumList", std::to_string(post.goodNum), layout.countFont)
            .at(layout.goodNum.x, layout.goodNum.y, Anchor::MiddleLeft);
    }
    return plate;
}

} // namespace grelo
