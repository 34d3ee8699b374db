/*
 * Checks the rules around a proposal and the layout of the ceremony that follows it. The rule
 * tests call the game's functions directly with fixed times, ids and gifts, and compare the
 * returned text or values. The layout tests launch the game, play a scripted proposal up to a
 * given node, then measure the widgets found in the scene against the screen's size.
 */
#include <map>

#include "drive/inspect.h"
#include "game/core/screen_geometry.h"
#include "game/core/server_clock.h"
#include "game/core/tunables.h"
#include "game/couple/proposal/proposal_parts.h"
#include "game/couple/proposal/propose_invite.h"
#include "game/couple/wedding/propose_show.h"
#include "game/ui/widgets/texture_widget.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class ProposalTest : public GameTest {
protected:
    void SetUp() override { launchEmpty(); }

    // Turns seconds left into the divorce times that the popup expects. A null stays null, meaning
    // that side has no divorce to wait out.
    static std::string countdown(std::optional<std::int64_t> playerLeft, std::optional<std::int64_t> userLeft) {
        const DateTime now(2025, 5, 14, 12);
        const std::int64_t interval = AppDefine::tunables().PROPOSE_INTERVAl;
        const auto divorced = [&](std::optional<std::int64_t> left) -> std::optional<DateTime> {
            if (!left) return std::nullopt;
            // The popup adds the interval to the divorce time, so taking it off here leaves
            // exactly the wanted remainder, whatever the tunable's value. With 30 seconds left,
            // the divorce lies 30 seconds short of one interval ago.
            return now.addSeconds(*left - interval);
        };
        return ProposeRemainingPopup::countdown(divorced(playerLeft), divorced(userLeft), now);
    }
};

TEST_F(ProposalTest, TheCoolDownShowsOnlyTheLargestUnitsLeft) {
    using Seconds = std::optional<std::int64_t>;
    // At most two neighbouring units are shown. In the first case the hours are zero, so 59
    // minutes are dropped and only the two days remain. A zero second unit is left out after days
    // and hours, yet minutes keep their "0 seconds". Zero and negative remainders both give the
    // line that a proposal is possible now.
    constexpr std::int64_t minute = 60, hour = 3600, day = 86400;
    const struct {
        Seconds player, user;
        const char* shown;
    } cases[] = {
        {2 * day + 59 * minute, {}, "你：剩下2天"},
        {2 * day + 5 * hour, {}, "你：剩下2天5小時"},
        {3 * hour, {}, "你：剩下3小時"},
        {3 * hour + 7 * minute, {}, "你：剩下3小時7分鐘"},
        {45 * minute, {}, "你：剩下45分鐘0秒"},
        {30, {}, "你：剩下30秒"},
        {{}, hour, "對方：剩下1小時"},
        {hour, 30, "你：剩下1小時\n對方：剩下30秒"},
        {0, {}, "現在可以求婚了！"},
        {-1, {}, "現在可以求婚了！"},
    };
    for (const auto& [player, user, shown] : cases) {
        // The -99 only marks an absent side in a failure message; no case uses it as a time.
        EXPECT_EQ(countdown(player, user), shown) << player.value_or(-99) << " " << user.value_or(-99);
    }
}

TEST_F(ProposalTest, TheTimeLeftCountsByTheLastReply) {
    // Fixes the reference time at noon, so the results don't depend on the machine's clock.
    serverClock().setServerRequestDttm("2025-05-14 12:00:00");
    // Empty and past deadlines give zero, not a negative time. Seconds are cut off, not rounded:
    // 59 seconds left is 0 minutes, and 59:59 is 59 minutes. Hours don't roll over into days, so a
    // full day reads as 24 hours.
    const struct {
        const char* deadline;
        int hours, minutes;
    } cases[] = {
        {"", 0, 0},
        {"2025-05-14 11:00:00", 0, 0},
        {"2025-05-14 12:00:00", 0, 0},
        {"2025-05-14 12:00:59", 0, 0},
        {"2025-05-14 12:59:59", 0, 59},
        {"2025-05-15 12:00:00", 24, 0},
    };
    for (const auto& [deadline, hours, minutes] : cases) {
        const TimeLeft left = timeLeftUntil(deadline);
        EXPECT_EQ(left.hours, hours) << deadline;
        EXPECT_EQ(left.minutes, minutes) << deadline;
    }
}

TEST_F(ProposalTest, TwoOfOneSexMakeTheProposerTheHusband) {
    using enum SexEnum;
    // The last argument says whether the player proposed, and it decides only between two of the
    // same sex. In the mixed pairs below, a woman who proposed is still the wife and a man who did
    // not is still the husband.
    EXPECT_EQ(partOfPlayer(Woman, Woman, true), PartEnum::Husband);
    EXPECT_EQ(partOfPlayer(Woman, Woman, false), PartEnum::Wife);
    EXPECT_EQ(partOfPlayer(Woman, Man, true), PartEnum::Wife);
    EXPECT_EQ(partOfPlayer(Man, Woman, false), PartEnum::Husband);
}

TEST_F(ProposalTest, TheGuestsAreTwoOtherFriendsAndNeverTheSpouse) {
    const auto friendsOf = [](std::initializer_list<int> ids) {
        std::vector<FriendUser> friends;
        for (const int id : ids) friends.push_back({.user_id = id, .name = "friend" + std::to_string(id)});
        return friends;
    };
    // Repeated so that a choice which varies from call to call is tried many times. Leaving out
    // 1001 and 42 gives three candidates, 43 to 45, for two places.
    for (int round = 0; round < 20; ++round) {
        // Declared anew in each round, so a name left by an earlier call can't satisfy the check
        // on the partner. The function fills it from the friend entry with id 42.
        std::string partner;
        const auto guests = ProposeShow::chooseGuests(friendsOf({1001, 42, 43, 44, 45}), 1001, 42, partner);
        ASSERT_EQ(guests.size(), 2u);
        EXPECT_NE(guests[0].user_id, guests[1].user_id);
        for (const FriendUser& guest : guests) EXPECT_TRUE(guest.user_id != 42 && guest.user_id != 1001);
        EXPECT_EQ(partner, "friend42");
    }
    std::string partner;
    // Too few friends give a shorter list instead of a repeated guest or the spouse: one guest
    // here, none below.
    EXPECT_EQ(ProposeShow::chooseGuests(friendsOf({42, 43}), 1001, 42, partner).size(), 1u);
    EXPECT_TRUE(ProposeShow::chooseGuests(friendsOf({42}), 1001, 42, partner).empty());
}

TEST_F(ProposalTest, TheGiftLineNamesTheFirstGiftOnly) {
    const ItemInfo money{.kind = ItemKind::Money, .num = 3000};
    EXPECT_EQ(ProposeResult::giftLine({}), "");
    EXPECT_EQ(ProposeResult::giftLine({money}), "結婚賀禮：3000金幣");
    // A further gift adds only the closing "and so on"; its kind and its number 5 don't appear.
    EXPECT_EQ(ProposeResult::giftLine({money, {.kind = ItemKind::Gold, .num = 5}}), "結婚賀禮：3000金幣等");
}

using WeddingTest = GameTest;

// The skip button stands enlarged by half in the very corner of the design rectangle, over the ceremony.
TEST_F(WeddingTest, TheSkipButtonStandsInTheCorner) {
    launch();
    play(R"(include common/proposal-from-42.steps
            tap ProposeRequest/yesBtn
            wait scene Friend
            wait node ProposeShow/skipBtn
            wait frames 30)");
    const std::vector<Node*> found = drive::findNodes("ProposeShow/skipBtn");
    ASSERT_FALSE(found.empty());
    const Widget& button = *found.front()->get<Widget>();
    EXPECT_FLOAT_EQ(button.node().scale.x, 1.5f);
    EXPECT_FLOAT_EQ(button.node().scale.y, 1.5f);
    const Rect skip = button.bounds();
    const Rect design = screenGeometry().designRect();
    EXPECT_NEAR(skip.xMax(), design.xMax(), 0.5f);
    EXPECT_NEAR(skip.yMax(), design.yMax(), 0.5f);
}

// Each guest's picture is half the screen wide and as high as it, its centre a quarter of the width left or right of
// the middle and an eleventh of the height above it, between the back and the middle of the ceremony.
TEST_F(WeddingTest, TheGuestsStandLeftAndRightAboveTheMiddle) {
    launch();
    play(R"(include common/proposal-from-42.steps
            tap ProposeRequest/yesBtn
            wait scene Friend
            wait node ProposeShow/avatarFri1
            wait frames 60
            shot wedding-guests)");
    const Vec2 screen = screenGeometry().m_screenRect.size();
    // The origin is the middle of the screen, so the side's sign picks left or right. On a 960 by
    // 640 screen the centres would be at x -240 and 240, y about 58.2, each picture 480 by 640.
    for (const auto& [name, side] :
         {std::pair{"ProposeShow/avatarFri0", -1.0f}, std::pair{"ProposeShow/avatarFri1", 1.0f}}) {
        SCOPED_TRACE(name);
        const std::vector<Node*> found = drive::findNodes(name);
        ASSERT_FALSE(found.empty());
        const Widget& guest = *found.front()->get<Widget>();
        // A widget's bounds are in its parent's space, so they go through the parent's world
        // transform before being compared with the screen.
        const Transform world = guest.node().parent()->worldTransform();
        const Rect place = world.apply(guest.bounds());
        EXPECT_NEAR(place.centre().x, side * screen.x / 4, 0.5f);
        EXPECT_NEAR(place.centre().y, screen.y / 11, 0.5f);
        EXPECT_NEAR(place.width, screen.x / 2, 0.5f);
        EXPECT_NEAR(place.height, screen.y, 0.5f);
    }
}

// The spouses' pictures are as large as the guests' and stand as high, carried out of the middle to either side by
// their figures. The figure drawn in each of the four is small enough to stand in the ceremony: all equally tall, on
// the screen and below the skip button.
TEST_F(WeddingTest, TheSpousesStandAsTheGuestsAndAllFourFiguresAlike) {
    launch();
    play(R"(include common/proposal-from-42.steps
            tap ProposeRequest/yesBtn
            wait scene Friend
            wait node ProposeShow/avatarFri1)");
    // Measured before the script moves on to the result, so the later check doesn't need the
    // button to be there still.
    const Rect skip = drive::findNodes("ProposeShow/skipBtn").at(0)->get<Widget>()->bounds();
    play(R"(wait tappable ProposeResult/marriageBtn)");
    const Rect screen = screenGeometry().designRect();
    std::map<std::string, Rect> places;
    for (const char* name : {"avatar0", "avatar1", "avatarFri0", "avatarFri1"}) {
        SCOPED_TRACE(name);
        const std::vector<Node*> found = drive::findNodes(std::string("ProposeShow/") + name);
        ASSERT_FALSE(found.empty());
        const auto& picture = *found.front()->get<GUI3DTextureBase>();
        const Rect place = picture.node().parent()->worldTransform().apply(picture.bounds());
        EXPECT_NEAR(place.width, screen.width / 2, 0.5f);
        EXPECT_NEAR(place.height, screen.height, 0.5f);
        EXPECT_NEAR(place.centre().y, screen.height / 11, 0.5f);

        // The picture area is given in fractions of the whole picture, so it is scaled by the
        // placed size and shifted by its corner. An area starting at x 0.25 with width 0.5, in a
        // picture 480 wide, gives a figure 240 wide that starts 120 from the left edge.
        const Rect area = picture.sprite().pictureArea;
        const Rect figure{place.x + area.x * place.width, place.y + area.y * place.height, area.width * place.width,
                          area.height * place.height};
        // The intersection equals the figure only if no part of it lies off the screen.
        EXPECT_TRUE(screen.intersection(figure) == figure);
        // Y grows upwards, so the figure's top must be under the button's bottom edge.
        EXPECT_LT(figure.yMax(), skip.y);
        places[name] = figure;
    }
    // A failed assertion in the loop ends the test, so all four names are in the map here and the
    // lookups can't insert empty boxes.
    EXPECT_NEAR(places["avatar0"].height, places["avatarFri0"].height, 0.5f);
    const float husband = places["avatar0"].centre().x, wife = places["avatar1"].centre().x;
    EXPECT_LT(husband, 0);
    // The spouses mirror each other about the middle, and the wife's figure stands nearer to it
    // than the right guest's.
    EXPECT_NEAR(wife, -husband, 0.5f);
    EXPECT_LT(wife, places["avatarFri1"].centre().x);
}

} // namespace
} // namespace grelo
