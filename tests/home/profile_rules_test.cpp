/*
 * Checks how two users' records become the buttons and texts of a profile. The button cases go
 * through decide, which builds the player's record and the shown user's from a short description
 * and asks for the buttons at a fixed server time, so no case depends on the day it runs. They
 * call the rules directly, while the text cases first launch an empty game, since they compare
 * with texts looked up by key.
 */
#include "game/home/profile/profile_rules.h"

#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using namespace ProfileRules;

constexpr int kPlayer = 1001;

// Left at its defaults this is a stranger with no proposal, no divorce request and a last good
// long past, so each case names only what differs. Designated initialisers must follow the order
// of the fields, so reordering them here can stop the cases from compiling.
struct Relation {
    const char* name;
    int friendState = 0;
    // Puts both users in couple 7; playerMarried alone gives the player that couple and the shown
    // user none, as in a marriage to someone else.
    bool spouse = false;
    bool playerMarried = false;
    bool blocked = false;
    bool tutorial = false;
    int sent = 0;
    int received = 0;
    std::int64_t friendship = 0;
    std::string divorceDttm = "";
    int divorceUserId = -1;
    ProfileKind from = ProfileKind::None;
    std::string lastGood = "1970-01-01 00:00:00";
};

struct Expected {
    ListButton list;
    FriendButton friendButton;
    ProposeButton propose;
    UIKind divorce = UIKind::None;
    BlackButton black = BlackButton::Add;
    bool good = false;
    // Compared only where the propose button is Close: 0 goes with a declined proposal (sent 3), 1
    // with a lapsed one (sent 4).
    int closeIcon = 0;
};

Buttons decide(const Relation& r) {
    UserStatus player{.id = kPlayer, .restriction = r.tutorial ? 0 : 1};
    // Above the level of 10 asked below, so a missing proposal button is never owed to the level.
    player.marriyLevel = 12;
    player.coupleIdx = r.playerMarried || r.spouse ? 7 : -1;
    player.divorceDttm = r.divorceDttm;
    player.divorceUserId = r.divorceUserId;
    UserStatus shown{.id = 42};
    shown.coupleIdx = r.spouse ? 7 : -1;
    shown.friendState = r.friendState;
    shown.blackListFlag = r.blocked;
    shown.sendProposeStatus = r.sent;
    shown.recvProposeStatus = r.received;
    shown.friendship = r.friendship;
    shown.avatarGoodDttm = r.lastGood;
    // The friendship needed is 900, so 899 gives no proposal button and 900 does. Goods go by the
    // calendar day, not by elapsed hours: at noon on the 14th one given at 08:00 that day still
    // blocks, while one from 23:59 on the 13th does not.
    return buttons({.shown = shown,
                    .player = player,
                    .from = r.from,
                    .friendshipNeed = 900,
                    .marriageLevelNeed = 10,
                    .serverNow = DateTime(2025, 5, 14, 12)});
}

TEST(ProfileButtons, FollowTheRelationBetweenTheTwo) {
    // Several cases pin which rule wins. A request already sent keeps its button in the tutorial,
    // where a stranger gets none; a received proposal can be answered at friendship 0; a declined
    // one shows Close though 900 points would allow applying. For a spouse, whoever asked for the
    // divorce decides between cancelling and confirming.
    const std::pair<Relation, Expected> cases[] = {
        {{.name = "stranger"}, {ListButton::Friend, FriendButton::Apply, ProposeButton::None}},
        {{.name = "stranger from the search", .from = ProfileKind::Search},
         {ListButton::Search, FriendButton::Apply, ProposeButton::None}},
        {{.name = "stranger during the tutorial", .tutorial = true},
         {ListButton::Friend, FriendButton::None, ProposeButton::None}},
        {{.name = "blocked stranger", .blocked = true},
         {ListButton::Friend, FriendButton::None, ProposeButton::None, UIKind::None, BlackButton::Sub}},
        {{.name = "request sent, tutorial", .friendState = 2, .tutorial = true},
         {ListButton::Friend, FriendButton::ApplyConfirm, ProposeButton::None}},
        {{.name = "request received", .friendState = 3, .from = ProfileKind::ApplyReply},
         {ListButton::ApplyReply, FriendButton::ApplyRequest, ProposeButton::None}},
        {{.name = "friend one point short", .friendState = 1, .friendship = 899},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::None, UIKind::None, BlackButton::Add, true}},
        {{.name = "friend enough for a proposal", .friendState = 1, .friendship = 900, .from = ProfileKind::Propose},
         {ListButton::Propose, FriendButton::Remove, ProposeButton::Apply, UIKind::None, BlackButton::Add, true}},
        {{.name = "married player", .friendState = 1, .playerMarried = true, .friendship = 5000},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::None, UIKind::None, BlackButton::Add, true}},
        {{.name = "received proposal", .friendState = 1, .received = 1},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::Request, UIKind::None, BlackButton::Add, true}},
        {{.name = "declined proposal", .friendState = 1, .sent = 3, .friendship = 900},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::Close, UIKind::None, BlackButton::Add, true, 0}},
        {{.name = "lapsed proposal", .friendState = 1, .sent = 4},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::Close, UIKind::None, BlackButton::Add, true, 1}},
        {{.name = "good given today", .friendState = 1, .lastGood = "2025-05-14 08:00:00"},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::None}},
        {{.name = "good given yesterday", .friendState = 1, .lastGood = "2025-05-13 23:59:00"},
         {ListButton::Friend, FriendButton::Remove, ProposeButton::None, UIKind::None, BlackButton::Add, true}},
        {{.name = "spouse", .friendState = 1, .spouse = true, .friendship = 5000},
         {ListButton::Friend, FriendButton::None, ProposeButton::None, UIKind::Divorce, BlackButton::Add, true}},
        {{.name = "spouse, own request",
          .friendState = 1,
          .spouse = true,
          .divorceDttm = "2025-05-17 12:00:00",
          .divorceUserId = kPlayer},
         {ListButton::Friend, FriendButton::None, ProposeButton::None, UIKind::DivorceCancel, BlackButton::Add, true}},
        {{.name = "spouse's request",
          .friendState = 1,
          .spouse = true,
          .divorceDttm = "2025-05-17 12:00:00",
          .divorceUserId = 42},
         {ListButton::Friend, FriendButton::None, ProposeButton::None, UIKind::DivorceConfirm, BlackButton::Add, true}},
    };
    for (const auto& [relation, expected] : cases) {
        SCOPED_TRACE(relation.name);
        const Buttons got = decide(relation);
        EXPECT_FALSE(got.own);
        EXPECT_EQ(got.list, expected.list);
        EXPECT_EQ(got.friendButton, expected.friendButton);
        EXPECT_EQ(got.propose, expected.propose);
        EXPECT_EQ(got.divorce, expected.divorce);
        EXPECT_EQ(got.black, expected.black);
        EXPECT_EQ(got.good, expected.good);
        if (expected.propose == ProposeButton::Close) EXPECT_EQ(got.closeIcon, expected.closeIcon);
        EXPECT_EQ(got.present, relation.friendState == 1);
    }
}

TEST(ProfileButtons, TheOwnProfileHasItsOwnSet) {
    const UserStatus player{.id = kPlayer};
    // The same record stands on both sides, so the ids match; the blacklist button then opens the
    // list instead of adding or removing someone.
    const Buttons own = buttons({.shown = player, .player = player});
    EXPECT_TRUE(own.own);
    EXPECT_EQ(own.black, BlackButton::List);
    EXPECT_EQ(own.friendButton, FriendButton::None);
    EXPECT_FALSE(own.good);
    EXPECT_FALSE(own.present);
}

class ProfileTexts : public GameTest {
protected:
    void SetUp() override { launchEmpty(); }
};

TEST_F(ProfileTexts, GreetingsAreCutAfterNinetyUnitsWithoutSplittingACharacter) {
    UserStatus user;
    user.comment = std::string(90, 'a');
    EXPECT_FALSE(greeting(user).cut);
    EXPECT_EQ(greeting(user).text, user.comment);

    // The emoji takes more than one unit, so after 89 letters it would straddle the limit. It goes
    // entirely, with the b behind it, and the closing text follows the 89 letters.
    user.comment = std::string(89, 'a') + "🌾" + "b";
    const Greeting cut = greeting(user);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text, std::string(89, 'a') + T::_("myHomeProfile#1751"));

    // Line breaks are dropped before the test for emptiness, so a greeting of nothing else gets
    // the default.
    user.comment = "\n\r\n";
    EXPECT_EQ(greeting(user).text, AppDefine::DEFAULT_BBSALLTATION());
    user.comment = " \n ";
    EXPECT_EQ(greeting(user).text, "  ") << "only an empty greeting is replaced";

    user.status = 1;
    user.commentColor = 5;
    EXPECT_EQ(greeting(user).text, T::_("myHomeProfile#1720"));
    EXPECT_EQ(greeting(user).color, 3);
}

TEST_F(ProfileTexts, APrivateBirthdayOfAnotherReadsAsALeapYearsDay) {
    UserStatus user{.birthPublic = 0};
    // The record holds no year here. The constellation is worked out as for 1988, a leap year,
    // since 29 February would not exist in a common one.
    user.birthDttm = "02-29 00:00:00";
    EXPECT_EQ(birthdayText(user), "02/29");
    EXPECT_EQ(constellation(user),
              CommonFunc::getgetConstellationName(CommonFunc::getConstellationKind(DateTime(1988, 2, 29))));
    user = {.birthDttm = "1996-04-18 00:00:00", .birthPublic = 1};
    EXPECT_EQ(birthdayText(user), "1996/04/18");
    user.birthPublic = 0;
    EXPECT_EQ(birthdayText(user), "04/18");

    // The second number is the need: 0 gives a fixed text, 40 against 50 stops at 0 instead of
    // -10, and 40 against 10 leaves 30.
    EXPECT_EQ(expToNext(10, 0), T::_("myHomeProfile#1517"));
    EXPECT_EQ(expToNext(50, 40), "0");
    EXPECT_EQ(expToNext(10, 40), "30");
}

} // namespace
} // namespace grelo
