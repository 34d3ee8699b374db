#include "game/friends/arrivals/check_friend_popup.h"
#include "game/friends/friend_base.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class FriendAdviceTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps\nscene Friend\nwait scene Friend\nwait idle");
    }

    /// Runs the arrival queue as the friend list does, counting how often it is told to go on.
    void runQueue() {
        CheckFriendPopup& arrivals = FriendBase::current()->checkPopup();
        if (!arrivals.checkMyPagePopup(bindTo(*FriendBase::current(), [this] { ++goOns; }))) ++goOns;
    }

    int goOns = 0;
};

TEST_F(FriendAdviceTest, EachAdviceIsAcknowledgedUntilTheServerNamesNobody) {
    FriendBase::current()->checkPopup().pending.advice = FriendAdvice{.user_id = 41, .name = "阿土伯"};
    runQueue();
    play(R"(wait tappable FriendAdvicePopup/yesBtn
            expect text 阿土伯
            tap FriendAdvicePopup/yesBtn
            wait sent friend.check_advice tuid=41
            wait no node FriendAdvicePopup/GUI)");
    // The next one came with the reply: the queue goes on to it.
    EXPECT_EQ(goOns, 1);
    runQueue();
    play(R"(wait tappable FriendAdvicePopup/yesBtn
            expect text 青禾
            shot friend-advice
            tap FriendAdvicePopup/yesBtn
            wait sent friend.check_advice tuid=77
            wait idle)");
    EXPECT_EQ(goOns, 2);
    EXPECT_FALSE(FriendBase::current()->checkPopup().pending.advice);
}

TEST_F(FriendAdviceTest, ASuggestedUserTakesAOneTapRequestAndTheSearchOpens) {
    FriendBase::current()->checkPopup().pending.suggestionId = 49;
    runQueue();
    play(R"(wait sent user.get_profile tuid=49
            wait tappable FriendApplyAdvice/ApplyBtn
            wait idle
            shot friend-suggestion
            tap FriendApplyAdvice/ApplyBtn
            wait sent friend.request tuid=49
            expect text FriendApplyAdvice#938
            wait sent friend.search)");
    EXPECT_EQ(goOns, 0); // the list has given way to the search
}

// A user who keeps the birth year private is sent with month and day alone.
TEST_F(FriendAdviceTest, ASuggestionWithAPrivateBirthYearShowsMonthAndDay) {
    FriendBase::current()->checkPopup().pending.suggestionId = 49;
    play(R"(server patch user.get_profile {"profile":{"birth_public":0,"birth_dt":"10-18"}})");
    runQueue();
    play(R"(wait tappable FriendApplyAdvice/ApplyBtn
            expect text 10/18
            tap FriendApplyAdvice/endBtn
            wait idle)");
}

TEST_F(FriendAdviceTest, AClosedSuggestionLetsTheQueueGoOn) {
    FriendBase::current()->checkPopup().pending.suggestionId = 49;
    runQueue();
    play(
        "wait tappable FriendApplyAdvice/endBtn\ntap FriendApplyAdvice/endBtn\nwait idle\nexpect not sent "
        "friend.request");
    EXPECT_EQ(goOns, 1);
}

} // namespace
} // namespace grelo
