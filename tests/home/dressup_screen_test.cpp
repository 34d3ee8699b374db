/*
 * Plays scripted taps on the dress-up screen of a launched game, then checks the nodes on screen,
 * the commands sent and the stored user data. The outfit lives in two places: the screen's own
 * wearAvatar, which follows what is tried on, and m_wearAvatar of the user data, which the tests
 * expect to change after a successful save. A test opens the screen, changes something through the
 * helpers, and leaves or saves. Scripts wait for idle or for a text before the C++ side looks up
 * nodes, because a lookup with at(0) throws when nothing is found.
 */
#include <gmock/gmock.h>

#include <cstring>

#include "drive/inspect.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/home/dressup/my_home_clothes.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Position of the top in patternIds, which is indexed by category. The lookups use at(), so an
// outfit with fewer slots throws instead of reading past the end.
constexpr int kTopSlot = static_cast<int>(AvatarCategoryEnum::Top);

/// A farmer on the dress-up screen. The worn dungarees are the first top, in the first of four patterns.
class DressUp : public GameTest {
protected:
    // Runs before each test but stops short of opening the screen: some tests first set the
    // tutorial or a server refusal, which has to be in place when the screen opens.
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    void open() { play("tap menuBtn\ntap MENU/clothesBtn\nwait scene myHome\nwait idle"); }
    /// The dungarees in their second pattern: the same items, another pattern.
    void changePatternOnly() {
        // Patterns count from zero, so pattern1 is the second. The popup is left by its noBtn, and
        // the choice still stands afterwards: a save that follows stores pattern 1.
        play(
            "tap tab_006\nwait idle\ntap List/cell0\ntap pattern1/listAvatar\ntap myHomePatternPopup/noBtn\nwait idle");
    }
    // Returns once the command has been sent, which is before its outcome is known. Callers wait
    // for the text of success or of refusal before they read the user data.
    void save() { play("tap saveBtn\ntap myHomeClothesConfirm/yesBtn\nwait sent avatar.change"); }
    // A path without a match gives false here, so this also serves to check that something is
    // absent.
    static bool shown(const std::string& path) { return !drive::findNodes(path).empty(); }
};

TEST_F(DressUp, APatternAloneIsAChangeForEveryWayOut) {
    open();
    // Each entry holds the button to tap and the scene it leads to, split at the space: "photoBtn
    // Photo" taps photoBtn and waits for the scene Photo. An entry needs that space, as both
    // halves are cut from it.
    for (const char* way : {"friendBtn Friend", "photoBtn Photo", "myfarmBtn MainFarm"}) {
        SCOPED_TRACE(way);
        // The previous round left the home, so the kind is set again before the scene is loaded;
        // the home then opens on the clothes.
        AppFunc::getGameData().m_homeKind = HomeKind::Clothes;
        play("scene myHome\nwait scene myHome\nwait idle");
        changePatternOnly();
        const std::string button = std::string(way).substr(0, std::string(way).find(' '));
        // Refusing the question leaves without saving, so the stored pattern is 0 again for the
        // next round and choosing the second one counts as a change once more.
        play("tap " + button + "\nwait node myHomeClothesConfirm/noBtn\ntap myHomeClothesConfirm/noBtn");
        play(std::string("wait scene ") + (std::strchr(way, ' ') + 1));
        EXPECT_EQ(AppFunc::getUserData().m_wearAvatar.patternIds.at(kTopSlot), 0) << "nothing was saved";
    }
    // Stands after the loop and so sees the state left by the last entry, the farm. Another entry
    // put last would change what is checked here.
    EXPECT_EQ(AppFunc::getGameData().m_homeKind, HomeKind::None) << "only the way to the farm leaves the home";
}

TEST_F(DressUp, ThePatternStripOpensOnTheWornPatternAndTellsOfThePatternsBeyondIt) {
    open();
    play("tap tab_006\nwait idle");
    myHomeClothes& screen = *drive::findNodes("myHomeClothes").at(0)->get<myHomeClothes>();
    struct Case {
        int worn;
        int firstInView;
        bool left, right;
    };
    // With two of four columns in view the first visible one can be 0, 1 or 2. Worn pattern 3
    // would start at 3 but is held at 2, the end of the strip.
    for (const Case& c : {Case{0, 0, false, true}, Case{1, 1, true, true}, Case{3, 2, true, false}}) {
        SCOPED_TRACE(c.worn);
        // Written straight into the screen's outfit, so each case needs neither a tap on a pattern
        // nor a save; the popup takes it up when the cell is tapped.
        screen.wearAvatar.patternIds.at(kTopSlot) = c.worn;
        play("tap List/cell0\nwait node myHomePatternPopup/pattern3\nwait idle");
        // Two of the four columns are in view.
        const Scroller& strip = *drive::findNodes("myHomePatternPopup/listAvatarParent").at(0)->get<Scroller>();
        // The full scroll is two columns, so one column is half of maxOffset. Pattern 1 gives 1 *
        // max / 2, and pattern 3 gives 2 * max / 2, the very end.
        EXPECT_FLOAT_EQ(strip.offset(), static_cast<float>(c.firstInView) * strip.maxOffset() / 2);
        EXPECT_EQ(shown("myHomePatternPopup/scrollLeftMark"), c.left);
        EXPECT_EQ(shown("myHomePatternPopup/scrollRightMark"), c.right);
        // Walks through all four patterns, so a mark on a second pattern fails as well as a
        // missing one.
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(shown("myHomePatternPopup/pattern" + std::to_string(i) + "/listEquip"), i == c.worn) << i;
        }
        // The popup has to be gone before the next round can tap the cell beneath it.
        play("tap myHomePatternPopup/noBtn\nwait idle");
    }
}

TEST_F(DressUp, NothingOnTheScreenCoversAnother) {
    open();
    play("tap tab_006\nwait idle");
    // The bounds are mapped with the parent's transform, since they already include the node's own
    // place in its parent; the node's own transform would count that place twice.
    const auto drawn = [](const char* path) {
        const Node& node = *drive::findNodes(path).at(0);
        return node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
    };
    // Two rectangles are apart when a gap on one axis divides them. The 0.01 forgives rounding
    // where edges touch: one ending at 100.005 and the next starting at 100 still pass.
    const auto apart = [](const Rect& a, const Rect& b) {
        return a.xMax() <= b.x + 0.01f || b.xMax() <= a.x + 0.01f || a.yMax() <= b.y + 0.01f || b.yMax() <= a.y + 0.01f;
    };
    // Just these pairs are compared. A widget added to the screen is covered once it has a pair of
    // its own here.
    const std::pair<const char*, const char*> neighbours[] = {
        {"saveBtn", "header"},
        {"myfarmBtn", "seriesBtn"},
        {"sortBtn", "keywordBtn"},
        {"keywordBtn", "List/pageText"},
        {"header", "listBG"},
        {"header", "Tab/parentScrollBG"},
        {"listBG", "Tab/parentScrollBG"},
        {"avatarName", "menuBtn"},
        {"avatarName", "avatarBase"},
        {"seriesBtn", "header"},
    };
    for (const auto& [one, other] : neighbours) EXPECT_TRUE(apart(drawn(one), drawn(other))) << one << " and " << other;
}

TEST_F(DressUp, ASaveStoresThePatternsAndStampsOnlyWhatIsNewlyWorn) {
    open();
    changePatternOnly();
    save();
    play("wait text myHomeClothes#2536\nwait idle");
    EXPECT_EQ(AppFunc::getUserData().m_wearAvatar.patternIds.at(kTopSlot), 1);
    myHomeClothes& screen = *drive::findNodes("myHomeClothes").at(0)->get<myHomeClothes>();
    // The dungarees were worn before the save, so a new pattern on them must leave every row
    // without a time of use.
    for (const auto& row : screen.list.itemList) EXPECT_EQ(row.useDttm, "") << row.avatarId;

    // Shorts in place of the dungarees.
    play("tap tab_007\nwait idle\ntap List/cell1\ntap pattern0/listAvatar\ntap myHomePatternPopup/noBtn\nwait idle");
    save();
    play("wait text myHomeClothes#2536\nwait idle");
    for (const auto& row : screen.list.itemList) {
        // Checks both directions at once: for 703 the right side is false, so its time must be
        // filled in, and for any other row it is true, so the time must still be empty.
        EXPECT_EQ(row.useDttm.empty(), row.avatarId != 703) << row.avatarId;
    }
    EXPECT_EQ(AppFunc::getUserData().m_wearAvatar.itemIds.back(), 703);
}

TEST_F(DressUp, TheBeginnersStepCountsOnlyWhenTheSaveSucceeds) {
    // Set before the screen opens, so that it opens as the tutorial's step.
    AppFunc::getGameData().m_tutorialKindId = TutorialQuestKind::Cloeth;
    open();
    play("server refuse avatar.change 1");
    save();
    play("wait text myHomeClothesConfirm#483");
    EXPECT_EQ(AppFunc::getGameData().m_tutorialCloeth, TutorialCloeth::None);

    play("tap ErrorWnd/btn\nwait scene myHome\nwait idle");
    // Nothing in the outfit was changed in this test, yet the save is sent and, once accepted,
    // finishes the step.
    save();
    play("wait text myHomeClothes#2536");
    EXPECT_EQ(AppFunc::getGameData().m_tutorialCloeth, TutorialCloeth::Finish);

    // The arrow then leads to the farm, and steps aside while the avatar is shown whole.
    play("wait idle\nexpect node myHomeClothes/tutoCursor\nshot dress-up-lesson-done");
    play("tap avatarBase\nwait node PopupCloth/WareInfoGUI\nexpect no node myHomeClothes/tutoCursor");
    // A tap on a bare point of the screen closes the whole view of the avatar, and the arrow has
    // to return.
    play("tap 568 320\nwait idle\nexpect node myHomeClothes/tutoCursor");
}

TEST_F(DressUp, ARefusedStatusOrLockLeadsBackToTheFarm) {
    // The refusal is armed before the screen opens, because the status is asked for on the way in.
    play("server refuse avatar.get_status 1");
    open();
    play("expect text myHomeClothes#3990\ntap ErrorWnd/btn\nwait scene MainFarm");
    EXPECT_EQ(AppFunc::getGameData().m_homeKind, HomeKind::None);

    play("wait idle\nserver refuse user.lock_item 2");
    open();
    play("hold List/cell1 100\nwait text myHomeClothes#4088\ntap ErrorWnd/btn\nwait scene MainFarm");
}

TEST_F(DressUp, AHeldCellLocksButASlowDragOfTheListDoesNot) {
    open();
    // Earlier commands are forgotten first, so the check speaks of the drag alone. The drag comes
    // before the hold, whose lock command would otherwise already be on record.
    play("forget sent\ndrag List/cell4 by 0 -60 150\nwait idle\nexpect not sent user.lock_item");
    play("hold List/cell4 100\nwait sent user.lock_item kind=2");
}

TEST_F(DressUp, EveryTabTapIsHeardAndOnlyAnotherTabChangesTheList) {
    open();
    // The keyword matches no clothes, which empties the list. That makes it visible whether a
    // later tab tap rebuilt the list or left it alone.
    play("tap keywordBtn\ntype 沒有這種衣服\nwait idle");
    // The selected tab keeps its keyword and its empty list.
    play("forget heard\ntap tab_073\nwait idle\nexpect heard tap 1\nexpect no text AppDefine#2142");
    EXPECT_TRUE(shown("explainListText"));
    // Another clears the keyword, and then is the selected one.
    play("forget heard\ntap tab_006\nwait text AppDefine#2142\nexpect heard tap 1\nwait idle\nexpect text 1/1");
    play("forget heard\ntap tab_006\nwait idle\nexpect heard tap 1\nexpect text 1/1");
    // A drag of the column taps nothing.
    play("forget heard\ndrag tab_010 by 0 -60 20\nwait idle\nexpect heard tap 0");
}

TEST_F(DressUp, AnEmptyListSaysWhyOnALineOfItsOwnAboveABlankLineAndTheExplanation) {
    open();
    play("tap keywordBtn\ntype 沒有這種衣服\nwait idle\nshot dress-up-nothing-found");
    const auto* text = drive::findNodes("explainListText").at(0)->get<GUI3DTextBase>();
    // The two line breaks end the first line and leave one blank line before the explanation.
    // Comparing the whole string also catches an extra break at either end.
    EXPECT_EQ(text->text(),
              T::_("myHomeClothes#1919", AppDefine::ITEM_KIND_AVATAR_NAME()) + "\n\n" + T::_("AppDefine#2125"));
}

} // namespace
} // namespace grelo
