/*
 * Checks the windows that the tutorial's lessons put up. Some are spawned alone on the farm; for
 * others a script leads a player into the Tutorial scene, where the test takes the TutorialBase
 * from the node Base and calls its screens directly, mostly after hiding the common pop-up that is
 * speaking. Expected texts are built with T::_ from the same keys, so the tests check which string
 * is chosen and the names and numbers put into it, not the wording.
 */
#include <gtest/gtest.h>

#include <optional>

#include "drive/inspect.h"
#include "engine/scene/world.h"
#include "game/core/date_time.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/friends/friend_apply.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/lessons/lesson_users.h"
#include "game/tutorial/lessons/tutorial_present.h"
#include "game/tutorial/screens/tuto_present_confirm.h"
#include "game/tutorial/screens/tuto_propose_list.h"
#include "game/tutorial/screens/tuto_propose_popups.h"
#include "game/tutorial/screens/tuto_user_lists.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class LessonScreensTest : public GameTest {
protected:
    void SetUp() override {
        // Brings a new player as far as the farm, so that a window spawned alone has a running
        // game around it. Tests that need the Tutorial scene play a farmer over this start.
        launch();
        play("player new\ninclude common/farm.steps");
    }
};

// Sets only the id and the seed count. The times keep their defaults and are equal for all
// samples, which leaves the crop id to decide their order.
UserHaveCrop seeds(int id, int count) {
    UserHaveCrop crop;
    crop.cropId = id;
    crop.seedNum = count;
    return crop;
}

// A filter the player chose on the real chooser would leave the sample grid empty, and the lesson pointing at nothing.
TEST_F(LessonScreensTest, SampleCropsStandUnfilteredNewestFirstAndTheStoredSettingStays) {
    // Stored before the window is spawned, so that a sample chooser which did read the setting
    // would show it by missing cells or another order.
    FileControler<ListConfigContainer> stored;
    stored.container.dataSchemeVar = 2;
    stored.container.configs = {{.kind = 0, .optFilter = 2, .sort = IdxList::Sort::RareAsc}};
    ASSERT_TRUE(stored.save("PresentListConf"));

    FriendPresent& present = world().scene().spawn<FriendPresent>(
        "TutoFriendPresent",
        FriendPresent::Host{.sample = std::vector{seeds(2, 29), seeds(1, 8), seeds(19, 5), seeds(0, 10)}});
    present.SetInfo(UserStatus{.name = "阿松"});
    present.open();
    play("wait frames 3");

    std::vector<int> ids;
    for (const GridCell& cell : present.shownCells()) ids.push_back(cell.itemId);
    // The samples went in as 2, 1, 19, 0 and come out by falling id. All four being there shows
    // that the stored filter was not applied.
    EXPECT_EQ(ids, (std::vector<int>{19, 2, 1, 0})) << "by crop id once the times are equal";
    ASSERT_NE(present.cellWidget(0), nullptr);
    // Even outside a lesson's arming the way back of a sample chooser stands and leads nowhere.
    play("expect node TutoFriendPresent/friendBtn\nexpect not tappable TutoFriendPresent/friendBtn");

    // Closing and destroying the window comes before the file is read again, with two frames
    // between, so that a save made on the way out would be caught as well.
    present.setActive(false);
    present.node().destroy();
    play("wait frames 2");
    FileControler<ListConfigContainer> after;
    ASSERT_TRUE(after.load("PresentListConf"));
    ASSERT_EQ(after.container.configs.size(), 1u);
    EXPECT_EQ(after.container.configs[0].optFilter, 2);
    EXPECT_EQ(after.container.configs[0].sort, IdxList::Sort::RareAsc);
}

// The products with a fraction show the cut: 3 x 0.5 is 1.5 and gives 1, and 7 x 0.5 is 3.5 and
// gives 3, where rounding would give 2 and 4.
TEST_F(LessonScreensTest, APresentsFriendshipIsTheRankRateInSinglePrecisionCutTowardsZero) {
    struct Case {
        std::int64_t friendly;
        float rate;
        std::int64_t gain;
    };
    // 0.7f lies a little below 0.7: in double precision ten of it fall short of 7, in single precision they make 7.
    for (const Case c : {Case{3, 0.5f, 1}, Case{7, 0.5f, 3}, Case{46, 0.4f, 18}, Case{3, 1.5f, 4}, Case{30, 0.1f, 3},
                         Case{10, 0.7f, 7}, Case{0, 1.0f, 0}}) {
        EXPECT_EQ(tutoPresentFriendship(c.friendly, c.rate), c.gain) << c.friendly << " x " << c.rate;
    }
    auto& confirm = world().scene().spawn<TutoFriendPresentConfirm>("TutoFriendPresentConfirm");
    // Ten pieces of crop 0 are offered, so a result of 0 comes from the unknown crop and not from
    // an empty count.
    confirm.setItem(UserStatus{.name = "阿松"}, 0, WarehouseKind::Crop, 10, CropRankEnum::Seed);
    EXPECT_EQ(confirm.friendship(), 0) << "a crop the master does not know brings nothing";
}

// The second confirmation waits hidden in the lesson scene: it names no receiver, counts a crop's friendship without
// its rank's rate, and its yes under a curtain moves the present lesson only once armed.
TEST_F(LessonScreensTest, TheReceiverlessConfirmationWaitsHiddenAndItsArmedYesMovesThePresentLesson) {
    play(
        "player farmer\nserver set tutorial_tasks 2 3\ninclude common/farm.steps\ntap menuBtn\ntap "
        "MENU/marriageBtn\nwait scene Tutorial\n"
        "wait tappable TutoCommonPopup/yesBtn");
    // If the scene has no Base, at(0) throws and ends the test here instead of reading past an
    // empty vector.
    TutorialBase& base = *drive::findNodes("Base").at(0)->get<TutorialBase>();
    base.tutoPopup->setActive(false);
    TutoPresentConfirm& confirm = *base.tutoPresentConfirm;
    EXPECT_FALSE(confirm.node().activeSelf());
    EXPECT_FALSE(confirm.yesButton()) << "no view until it is opened";
    // Called while there is no yes button to arm. The common pop-up staying hidden shows that the
    // lesson was not moved on.
    confirm.setTutoPresent050(TutorialPresent::Scene_060);
    EXPECT_FALSE(base.tutoPopup->node().activeSelf());

    confirm.setActive(true);
    // Five pieces of crop 7 in rank A; the id, the count and the rank each show up in a check
    // below.
    confirm.setItem(7, WarehouseKind::Crop, 5, CropRankEnum::A);
    confirm.Rise();
    play(
        "wait idle\nexpect text 南瓜A\nexpect node TutoPresentConfirm/yesBtnCur\nexpect node "
        "TutoPresentConfirm/noBtnCur\n"
        "expect node TutoPresentConfirm/tutoCursor");
    // Neither the count of 5 nor the rate of rank A is multiplied in, unlike the product that
    // tutoPresentFriendship makes.
    EXPECT_EQ(confirm.friendship(), 13) << "the crop's own points";
    play("expect text \"" + T::_("TutoPresentConfirm#467", AppDefine::POSSESS_NAME(), 5) + "\"\nexpect text \"" +
         T::_("TutoPresentConfirm#474", AppDefine::FRIENDSHIP_NAME(), 13) + "\"\nexpect text \"" +
         T::_("TutoPresentConfirm#471", "") + "\"");
    EXPECT_EQ(base.tutorialPresent->addFriendship, 0) << "nothing is written into the lesson";

    // The lesson is parked in Wait by hand, so that the pop-up which speaks at the end can be put
    // down to the armed yes. The same call as before now finds a button and arms it.
    base.tutorialPresent->scene = TutorialPresent::Wait;
    confirm.setTutoPresent050(TutorialPresent::Scene_060);
    EXPECT_EQ(base.arming().armed(), confirm.yesButton());
    // Arming lifts the curtain from yes alone, and no stays covered. The tap uses up the arming,
    // so a frame later the curtain over yes is back.
    play(
        "expect no node TutoPresentConfirm/yesBtnCur\nexpect node TutoPresentConfirm/noBtnCur\n"
        "tap TutoPresentConfirm/yesBtn\nwait frames 1\nexpect node TutoPresentConfirm/yesBtnCur");
    EXPECT_TRUE(base.tutoPopup->node().activeSelf()) << "the step after the confirmation speaks again";
}

// The lesson's request and approval pop-ups word their two lines as the lesson does, each closed by a line break.
TEST_F(LessonScreensTest, TheLessonsRequestLinesEndWithALineBreak) {
    play(
        "player farmer\nserver set tutorial_tasks 2 3\ninclude common/farm.steps\ntap menuBtn\ntap MENU/marriageBtn\n"
        "wait scene Tutorial");
    TutorialBase& base = *drive::findNodes("Base").at(0)->get<TutorialBase>();
    const UserStatus sample{.id = 0, .name = "阿果"};
    // Both pop-ups are given the user while still hidden, and their lines are read after they are
    // shown, so what SetInfo sets has to last through the activation.
    base.tutoFriendApply->SetInfo(sample);
    base.tutoFriendApply->setActive(true);
    base.tutoFriendApplyRequest->SetInfo(sample);
    base.tutoFriendApplyRequest->setActive(true);
    const auto textOf = [](const std::string& path) {
        return drive::findNodes(path).at(0)->get<GUI3DTextBase>()->text();
    };
    struct Case {
        const char* path;
        std::string expected;
    };
    // The break is added to the translated string here, so a window that leaves it out fails, and
    // so does one that adds it twice.
    for (const Case& c :
         {Case{"TutoFriendApply/explain2", T::_("TutoFriendApply#226", "阿果") + "\n"},
          Case{"TutoFriendApply/explain3", T::_("TutoFriendApply#244", AppDefine::PRESENT_NAME()) + "\n"},
          Case{"TutoFriendApplyRequest/explain2", T::_("TutoFriendApplyRequest#213", "阿果") + "\n"},
          Case{"TutoFriendApplyRequest/explain3",
               T::_("TutoFriendApplyRequest#231", AppDefine::PRESENT_NAME()) + "\n"}}) {
        EXPECT_EQ(textOf(c.path), c.expected) << c.path;
    }
}

TEST_F(LessonScreensTest, AProposalArrivedNowHasADayLessASecondToBeAnswered) {
    // A day has 86400 seconds; 86399 seconds after 9:05:08 on the 2nd is 9:05:07 on the 3rd.
    EXPECT_EQ(proposalExpiry(DateTime(2027, 1, 2, 9, 5, 8)), "2027-1-3 9:5:7") << "without leading zeros";
    // Counted from the last reply's time, which stands still without a new reply.
    const std::string expiry = proposalExpiry(CommonFunc::getServerRequestTime());
    // The 86399 seconds left are 23 hours, 59 minutes and 59 seconds, and the odd seconds are
    // dropped. As both sides count from the same standing time, the result does not depend on how
    // long the test takes.
    EXPECT_EQ(TutorialBase::GetRequestTime(expiry), T::_("TutorialBase#324", 23, 59));
}

TEST_F(LessonScreensTest, TheProposalLessonsUsersAreOfTheOtherSexAndWomenForAPlayerOfNeither) {
    EXPECT_EQ(otherSex(SexEnum::Woman), SexEnum::Man);
    EXPECT_EQ(otherSex(SexEnum::Man), SexEnum::Woman);
    EXPECT_EQ(otherSex(SexEnum::None), SexEnum::Woman);
    // Only the proposal lesson's own row keeps the last login; the others show the player as a friend.
    const FriendUser own = playerEntry(MarriageStatus::None, true);
    // Compared with the player's stored value and not with a fixed date, since that value comes
    // from the game's own start.
    EXPECT_EQ(own.last_login_dttm, AppFunc::player().lastLoginDttm);
    EXPECT_EQ(own.kstate, MarriageStatus::None);
    EXPECT_TRUE(playerEntry(MarriageStatus::Friend, false).last_login_dttm.empty());
}

// The proposal's deadline is a day from now by the device's clock, and the answer's time left counts from the last
// reply's time, with nothing left for an empty or a past limit.
TEST_F(LessonScreensTest, TheLessonProposalGivesADayByTheClockAndTheAnswerTheTimeLeftByTheServer) {
    play(
        "player farmer\nserver set tutorial_tasks 3\ninclude common/farm.steps\ntap menuBtn\ntap MENU/marriageBtn\n"
        "wait scene Tutorial\nwait tappable TutoCommonPopup/yesBtn");
    TutorialBase& base = *drive::findNodes("Base").at(0)->get<TutorialBase>();
    base.tutoPopup->setActive(false);
    const auto textOf = [](const std::string& path) {
        return drive::findNodes(path).at(0)->get<GUI3DTextBase>()->text();
    };

    TutoProposeApply& apply = *base.tutoProposeApply;
    apply.setActive(true);
    EXPECT_EQ(textOf("TutoProposeApply/nameObj"), T::_("TutoProposeApply#212")) << "until the lesson names anyone";
    apply.setInfo(UserStatus{.id = -10, .name = "阿果", .sex = SexEnum::Man});
    // The device's clock is read here just after setInfo has read it for the window, and the two
    // are compared down to the minute. Keep these lines next to each other, with no waiting or
    // frames between them.
    const DateTime deadline = DateTime::now().addSeconds(86400);
    EXPECT_EQ(textOf("TutoProposeApply/nameObj"), "阿果");
    EXPECT_EQ(textOf("TutoProposeApply/timeText"), T::_("TutoProposeApply#344", deadline.year(), deadline.month(),
                                                        deadline.day(), deadline.hour(), deadline.minute()));
    // The word for the partner goes by the player's own sex, not by the proposer's, who is a man
    // here: a male player gets #338, and any other gets #337.
    const char* partner = AppFunc::player().sex == SexEnum::Man ? "TutoProposeApply#338" : "TutoProposeApply#337";
    EXPECT_EQ(textOf("TutoProposeApply/explainText"), T::_("TutoProposeApply#339", T::_(partner)));
    apply.setActive(false);

    TutoProposeRequest& answer = *base.tutoProposeRequest;
    struct Case {
        std::string limit;
        int hours, minutes;
    };
    // The limit with time left goes first, so the zeros after it prove that the text was written
    // anew. A limit long past gives 0 and 0, not a negative time.
    for (const Case& c : {Case{proposalExpiry(CommonFunc::getServerRequestTime()), 23, 59}, Case{"", 0, 0},
                          Case{"2001-1-1 0:0:0", 0, 0}}) {
        answer.setActive(true);
        answer.setInfo(UserStatus{.id = -9, .name = "阿翔"}, c.limit);
        EXPECT_EQ(textOf("TutoProposeRequest/timeText"), T::_("TutoProposeRequest#453", c.hours, c.minutes)) << c.limit;
        answer.setActive(false);
    }
}

// The search's back button gets its flipped arrow two frames after it is armed.
TEST_F(LessonScreensTest, TheSearchsFlippedBackArrowShowsFromTheSecondFrameOn) {
    play(
        "player farmer\nserver set tutorial_tasks 0\ninclude common/farm.steps\ntap menuBtn\ntap MENU/marriageBtn\n"
        "wait scene Tutorial\nwait tappable TutoCommonPopup/yesBtn");
    TutorialBase& base = *drive::findNodes("Base").at(0)->get<TutorialBase>();
    base.tutoPopup->setActive(false);
    base.tutoFriendSearch->setActive(true);
    // The step is empty because nothing is tapped here; only the moment when the arrow appears
    // matters.
    base.tutoFriendSearch->setTutoFriendEntry105([] {});
    const Node* cursor = base.arming().cursor();
    ASSERT_NE(cursor, nullptr);
    // The cursor's node exists as soon as the button is armed, but inactive, so finding it does
    // not mean that the player sees it.
    EXPECT_FALSE(cursor->activeSelf());
    // Frames are run one at a time, because a longer wait would pass over the first frame, in
    // which the arrow must still be hidden.
    world().runFrame();
    EXPECT_FALSE(cursor->activeSelf()) << "still hidden after the first frame";
    world().runFrame();
    EXPECT_TRUE(cursor->activeSelf());
}

// Over the chooser the menu's button and the skip button share the lower right corner, and neither may hide the other.
TEST_F(LessonScreensTest, OverThePresentChooserTheSkipButtonStandsClearOfTheMenusButton) {
    // Reaches the chooser the way a player does: a friend in the list, the fourth button of the
    // friend's pop-up, then the lesson's next speech. The last wait lets the screen come to rest,
    // so that the areas are not read while something still moves.
    play(
        "player farmer\nserver set tutorial_tasks 2 3\ninclude common/farm.steps\ntap menuBtn\ntap MENU/marriageBtn\n"
        "wait scene Tutorial\ntap TutoCommonPopup/yesBtn\nwait tappable TutoFriendList/base1\ntap "
        "TutoFriendList/base1\n"
        "wait tappable TutoFriendListPopup/fourthBtn\ntap TutoFriendListPopup/fourthBtn\n"
        "wait tappable TutoCommonPopup/yesBtn\ntap TutoCommonPopup/yesBtn\nwait tappable TutoFriendPresent/cell0\n"
        "wait idle");
    // Gives nothing for a path without a node, so that a missing button fails the assertion below
    // instead of being dereferenced. Touch areas are compared and not pictures, since they decide
    // which button gets a tap.
    const auto areaOf = [](const char* path) {
        const std::vector<Node*> found = drive::findNodes(path);
        return found.empty() ? std::nullopt : drive::touchAreaOf(*found.front());
    };
    const std::optional<Rect> menu = areaOf("ShortMenuMain/GUI/BTN/menuBtn");
    const std::optional<Rect> skip = areaOf("skipBtn");
    ASSERT_TRUE(menu && skip);
    EXPECT_FALSE(menu->overlaps(*skip));
}

} // namespace
} // namespace grelo
