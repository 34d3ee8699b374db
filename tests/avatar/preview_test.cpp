/*
 * Opens the outfit previews for one person or a couple and checks their pictures, item lists,
 * closing, zoom and behaviour when pictures are late or refused. The fixture builds popups whose
 * close callback raises one counter, so a test can tell a tap that closes from a hold, drag or
 * pinch that must not. A popup is filled with setInfo before it is made active, and the scripts
 * then wait for its pictures to settle.
 */
#include <fmt/format.h>

#include "avatar/avatar_test.h"
#include "engine/gfx/pictures.h"
#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/popups.h"
#include "game/core/main_camera.h"
#include "game/core/text.h"
#include "game/data/master/item_texts.h"
#include "game/data/records/gacha.h"

namespace grelo {
namespace {

using namespace AvatarPreview;

class Preview : public AvatarTest {
protected:
    void SetUp() override {
        // Must run first: outfit() looks up the category of each item in the master data, which is
        // there once the game has launched.
        AvatarTest::SetUp();
        groom = outfit(
            {{105, 0}, {201, 0}, {303, 0}, {401, 0}, {503, 0}, {609, 1}, {705, 1}, {903, 2}, {1011, 1}, {1205, 0}});
        bride = outfit({{102, 0},
                        {202, 0},
                        {301, 0},
                        {402, 0},
                        {512, 3},
                        {615, 0},
                        {902, 2},
                        {1010, 0},
                        {1103, 0},
                        {1205, 0},
                        {1603, 0},
                        {1703, 0}});
    }

    template <class Kind>
    Kind& build(const char* name = "preview") {
        // Spawns without filling or opening, for tests that need to step in between.
        return world().scene().spawn<Kind>(name, bindTo(world().scene(), [this] { ++closed; }));
    }

    template <class Kind, class... Info>
    Kind& open(const Info&... info) {
        Kind& preview = build<Kind>();
        preview.setInfo(info...);
        preview.setActiveState(true);
        play("wait frames 5\nwait idle");
        return preview;
    }

    static UserStatus user(int id, SexEnum sex) {
        UserStatus status;
        status.id = id;
        status.sex = sex;
        return status;
    }

    static GachaInfo gacha(int picture, const UserWearAvatar& worn) {
        GachaInfo info;
        info.outfit_id = picture;
        info.outfit = worn;
        return info;
    }

    /// Holds the start of the first line of a list, which names the top.
    void holdFirstLine(const char* list) {
        const auto& text = *find(list).get<GUI3DTextBase>();
        const Rect block = text.label().localBounds();
        // The block's y grows upwards, so yMax is its top; ten units inwards lands on the first
        // line.
        const Vec2 point = text.node().worldTransform().apply(Vec2(block.x + 10, block.yMax() - 10));
        // Turns world coordinates into those of the 1136x640 screen: (100, 50) becomes (668, 270).
        play(fmt::format("hold {} {} 50", static_cast<int>(568 + point.x), static_cast<int>(320 - point.y)));
    }

    const UserStatus him = user(62, SexEnum::Man);
    const UserStatus her = user(63, SexEnum::Woman);
    UserWearAvatar groom;
    UserWearAvatar bride;
    int closed = 0;
};

TEST_F(Preview, EachKindOpensOverTheMenuAndClosesOnATap) {
    // The preview is already open when this runs, because open() is evaluated as its argument.
    const auto look = [this](PopupBase& preview, const std::string& name) {
        SCOPED_TRACE(name);
        play("expect node WareInfoGUI\nexpect no node ShortMenuMain/GUI\nwait seconds 1\nshot preview_" + name);
        play("tap 200 300\nexpect no node popupBg\nexpect no node WareInfoGUI\nexpect node ShortMenuMain/GUI");
        // Reads the count and resets it, so that each kind has to close exactly once.
        EXPECT_EQ(std::exchange(closed, 0), 1);
        // The next kind is spawned under the same name, so this one has to go first.
        preview.Destroy();
    };
    look(open<PopupCloth>(her, outfit({{101, 0},
                                       {202, 0},
                                       {301, 0},
                                       {402, 0},
                                       {511, 4},
                                       {615, 1},
                                       {801, 0},
                                       {902, 0},
                                       {1008, 0},
                                       {1101, 0},
                                       {1203, 0},
                                       {1302, 0},
                                       {1405, 0},
                                       {1502, 0},
                                       {1601, 0},
                                       {1701, 0}})),
         "cloth");
    look(open<PopupProfile>(her, bride), "profile");
    look(open<PopupOutfit>(her, gacha(2, bride)), "outfit");
    look(open<PopupContestCouple>(him, groom, her, bride), "couple");
    look(open<PopupOutfitMaching>(him, gacha(1, groom), her, gacha(2, bride)), "outfit_couple");
}

TEST_F(Preview, HoldingALineCopiesItsNameAndKeepsThePreviewOpen) {
    open<PopupProfile>(her, bride);
    holdFirstLine("TextObject_0");
    EXPECT_EQ(platform::recording().clipboard, "夢幻婚紗");
    // Releasing after a copy must not count as the tap that closes.
    EXPECT_EQ(closed, 0);

    play("expect text CommonFunc#4548\nwait idle\nshot preview_copied");
}

// An item that the master data does not know is left out of the list, so the face line names the outfit's face even
// when that item comes first.
TEST_F(Preview, AnUnknownItemLeavesTheFaceLineToTheRealFace) {
    UserWearAvatar worn = bride;
    // Put in front so that the first item worn is not the face; a list that trusted the position
    // would name the wrong item.
    worn.itemIds.insert(worn.itemIds.begin(), 99999);
    // The lookup answers an unknown id with a record whose id is -1, which is the condition this
    // test depends on.
    ASSERT_EQ(AppFunc::getGameData().getAvatarData(99999).id, -1);
    open<PopupProfile>(her, worn);
    const std::string text = find("TextObject_0").get<GUI3DTextBase>()->text();
    const std::string face = CommonFunc::getItemKindNameFromCategory(ItemKind::Avatar, 0, true) + T::_("WearInfo#175") +
                             AppFunc::getGameData().getAvatarData(102).name;
    // The face is the ninth line.
    std::size_t start = 0;
    // Each step moves just past the next line break, so eight steps reach the ninth line. With too
    // few lines, npos + 1 wraps to 0 and the search starts over from the top.
    for (int line = 0; line < 8; ++line) start = text.find('\n', start) + 1;
    EXPECT_EQ(text.substr(start, text.find('\n', start) - start), face) << text;
}

TEST_F(Preview, ACouplesListsGlideOverThemAndOnlyThenCopy) {
    const auto& preview = open<PopupContestCouple>(him, groom, her, bride);
    // The lists of a couple start out of reach, so this hold does not copy and closes the preview
    // instead. It is activated again below without being filled anew.
    holdFirstLine("TextObject_0");
    EXPECT_EQ(platform::recording().clipboard, "");
    EXPECT_EQ(closed, 1) << "a hold that copies nothing is a tap";

    find("preview").get<PopupBase>()->setActiveState(true);
    // The second gives the lists time to finish gliding, since isOpened and the hold below depend
    // on where they end up.
    play("drag 800 300 by -150 0\nwait seconds 1\nshot preview_couple_lists");
    EXPECT_TRUE(preview.wearInfo->isOpened());
    holdFirstLine("TextObject_1");
    EXPECT_EQ(platform::recording().clipboard, "夢幻婚紗");
    EXPECT_EQ(closed, 1);
}

TEST_F(Preview, TheMatchingViewWaitsForBothAndClosesBoth) {
    auto& left = build<PopupCloth>("left");
    auto& right = build<PopupProfile>("right");
    // Her picture is held back but his is not, so a missing left/single shows that the left popup
    // waits for its partner.
    play("server stall avatar/l/63");
    left.setInfo(him, groom);
    right.setInfo(her, bride);
    PopupBase::openMatching(left, right);
    play("wait frames 10\nexpect no node left/single\nserver heal\nwait node left/single\nwait node right/avatarImg");
    play("wait idle\nshot preview_matching\ndrag 800 300 by -150 0\nwait seconds 1");
    EXPECT_TRUE(left.wearInfo->isOpened() && right.wearInfo->isOpened());

    play("tap 100 100\nexpect no node single");
    // Both popups carry the counting callback, yet one tap that closes both must count once.
    EXPECT_EQ(closed, 1);
}

TEST_F(Preview, PinchZoomsPanStopsAtTheEdgeAndPinchingBackRestoresAll) {
    play("scene myHome\nwait scene myHome\nwait idle");
    auto& preview = open<PopupProfile>(her, bride);
    auto& zoom = world().scene().spawn<AvatarScalingDisp>("zoom");
    zoom.SetInfo("PopupCamera", zoom.node().add<TouchChecker>(), preview);
    zoom.ChangeScalingState(ScalingStateEnum::Zoomable);
    const Camera& camera = MainCamera::named("PopupCamera");
    // Taken before zooming, because the zoom moves the picture to x 0 and pinching back must
    // return it here.
    const float rest = find("single").position.x;

    // The fingers spread fifteenfold, but the half height stops at 96 of 320, about 3.3 times
    // magnified. The tap shows that a zoomed preview does not close.
    play("pinch 568 320 40 600 40\nexpect no node WareInfoGUI\nshot preview_zoomed\ntap 568 320");
    EXPECT_FLOAT_EQ(camera.halfHeight, 96);
    EXPECT_EQ(find("single").position.x, 0);
    EXPECT_EQ(closed, 0);

    play("drag 568 100 by 0 200");
    // At this zoom a screen pixel is 96/320 = 0.3 units, so dragging by 200 moves the camera about
    // 60, within the tolerance.
    EXPECT_NEAR(camera.node().position.y, 55, 10);
    play("drag 568 20 by 0 600\ndrag 568 20 by 0 600");
    // Each long drag would add 180 units, but the camera stops at 224, where its upper edge, 224 +
    // 96, meets the edge of the unzoomed view at 320.
    EXPECT_FLOAT_EQ(camera.node().position.y, 320 - 96);

    play("pinch 568 320 600 40 40\nexpect node WareInfoGUI");
    EXPECT_EQ(camera.halfHeight, 320);
    EXPECT_EQ(Vec2(camera.node().position), Vec2(0));
    EXPECT_EQ(find("single").position.x, rest);
    EXPECT_EQ(closed, 0);
    play("tap 568 320");
    EXPECT_EQ(closed, 1);
}

TEST_F(Preview, AFailedPictureFallsBackAndNeverHoldsUpThePartner) {
    play("server refuse avatar/l 404 always");
    // Opening waits until the game is idle, so a refused picture that held up its partner would
    // stop the test here. Without a sex there is no figure to fall back on, so the husband is left
    // blank.
    open<PopupContestCouple>(user(62, SexEnum::None), groom, her, bride);
    EXPECT_EQ(sprite("wife/avatarImg").picture, pictures().get("Image/avatar/ava/sirelda_L"));
    EXPECT_EQ(sprite("husband/avatarImg").picture, pictures().get("Image/null"));
    EXPECT_TRUE(find("wife/avaBG").get<AnimControl>()->show());
    play("shot preview_fallback");
}

TEST_F(Preview, AnEarlierFillNeitherFinishesNorDecoratesTheNext) {
    // Holds back the second fill's picture, while the first fill's can still arrive and must be
    // ignored.
    play("server stall avatar/l/62");
    auto& preview = build<PopupProfile>();
    preview.setInfo(her, bride);
    preview.setInfo(him, groom);
    preview.setActiveState(true);
    play(
        "wait frames 20\nexpect node avaBase\nexpect no node preview/avatarImg\nserver heal\nwait node "
        "preview/avatarImg");
    EXPECT_EQ(sprite("preview/avatarImg").picture, pictures().get("Image/avatar/ava/pamelo_L"));
    // A root here would be a background left by the bride's outfit from the first fill.
    EXPECT_EQ(find("preview/avaBG").get<AnimControl>()->root(), nullptr);
}

} // namespace
} // namespace grelo
