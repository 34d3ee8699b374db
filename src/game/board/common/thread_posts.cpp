/*
 * Settles what a post of the thread says and permits, then draws it. The text and the actions both
 * rest on `isDeleted`, so a post that shows a deletion notice cannot be marked as good, reported
 * or removed. The plate comes from `drawPostPlate`; `drawThreadPost` then finds parts of it by
 * name and adds the genre, the face's tap and the black-list mark.
 */
#include "game/board/common/thread_posts.h"

#include "game/data/records/users.h"
#include "game/ui/widgets/text_widget.h"

namespace grelo {
namespace {

// Null when the plate has no child of that name, or when the child holds no such widget, so
// callers test the result. The names must match those that the plate gives its parts.
template <class Widget>
Widget* part(const GUI3DTextureBase& plate, std::string_view name) {
    const Node* node = plate.node().child(name);
    return node ? node->get<Widget>() : nullptr;
}

} // namespace

bool isDeleted(BBSStateKind state) {
    return state == BBSStateKind::Manager || state == BBSStateKind::Owner || state == BBSStateKind::Author;
}

std::string shownText(BBSStateKind state, const std::string& text, const DeletedKeys& keys) {
    return isDeleted(state) ? deletedText(state, keys) : text;
}

// Another's standing post with `good` 0 offers profile, good and report; with `good` 1 the good
// button goes. Once that post is deleted, only the profile is left.
PostActions postActions(int kind, BBSStateKind state, int good) {
    const bool standing = !isDeleted(state);
    if (kind == 0) return {.remove = standing};
    if (kind != 1) return {};
    return {.profile = true, .good = standing && good == 0, .report = standing};
}

const PlateLayout& threadLayout() {
    static const PlateLayout layout{.picture = "parts_cmn_001",
                                    .name = {0.1783f, 0.6666f},
                                    .nameFont = 52,
                                    .nameWidth = 0.2f,
                                    .time = {0.4496f, 0.6666f},
                                    .timeAnchor = Anchor::MiddleCenter,
                                    .timeFont = 52,
                                    .text = {0.1503f, 0.3333f},
                                    .textAnchor = Anchor::MiddleLeft,
                                    .textFont = 52,
                                    .textWidth = 0.8f,
                                    .face = {0.0039f, 0.0937f},
                                    .faceSide = 0.78125f,
                                    .faceScale = 1.001f,
                                    .lampBeforeName = true,
                                    .coupleMark = {0.15f, 0.85f},
                                    .replyCount = {0.8232f, 0.6666f},
                                    .replyNum = {0.8466f, 0.6666f},
                                    .goodCount = {0.916f, 0.6666f},
                                    .goodNum = {0.9394f, 0.6666f},
                                    .countFont = 52};
    return layout;
}

// A copy of the thread's layout, made once, so a place changed there moves here too and only the
// good mark's size differs.
const PlateLayout& inThreadLayout() {
    static const PlateLayout layout = [] {
        PlateLayout row = threadLayout();
        row.goodMarkScale = 0.75f;
        return row;
    }();
    return layout;
}

Rect ThreadPost::textArea() const {
    return plate->inside().part({0.567f, 0.34f}, {0.84f, 0.3f});
}

ThreadPost drawThreadPost(const View& where, Vec2 at, const PostPlate& post, const OtherUserData& writer,
                          ThreadPostStyle style) {
    GUI3DTextureBase& plate =
        drawPostPlate(where, at, post, writer, style.inThread ? inThreadLayout() : threadLayout());
    const View on = plate.inside();
    if (style.genre) {
        auto& genrePlate = on.picture("topGenreBG", "parts_cmn_003").at(0.64f, 0.6666f);
        genrePlate.scaled(0.86f, 1);
        on.text("topGenre", *style.genre, 52).verbatim().fitted(0.9f * genrePlate.width()).on(genrePlate);
    }
    GUI3DTextureBase* faceBG = part<GUI3DTextureBase>(plate, "listFaceBG");
    // `style` is taken by value, so moving its actions out leaves the caller's copy alone. Without
    // an action the face does not become a button.
    if (faceBG && style.onFace) faceBG->onTap(std::move(style.onFace)).sound("tap");
    // The mark hangs on the face, so a plate without one shows none; nor does a writer whose id is
    // 0, whatever the flag says.
    if (faceBG && writer.userId != 0 && writer.isRegisteredBlacklist) {
        on.button("BlacklistIcon", "button_blacklist_icon", std::move(style.onBlacklist))
            .on(*faceBG, 0.8f, 0.1f)
            .scaled(0.6f)
            .silent();
    }
    return {.plate = plate, .text = Handle<GUI3DTextBase>(part<GUI3DTextBase>(plate, "listText"))};
}

} // namespace grelo
