/*
 * Drives the pop-ups around friends: weddings, suggestions, friend slots, removal, bonus rewards,
 * the fountain and the answers to requests. Most tests put a pending item or a status in place by
 * hand, open the pop-up through its queue or opener and then tap through it with step scripts.
 * Stalling a server call holds a pop-up between request and reply, where its buttons must be dead.
 * The reward text and wedding cast tests call their functions directly.
 */
#include <array>
#include <string_view>

#include "drive/inspect.h"
#include "engine/scene/world.h"
#include "game/core/define_names.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/friends/arrivals/check_friend_popup.h"
#include "game/friends/bonus/friend_bonus_result_popup.h"
#include "game/friends/friend_base.h"
#include "game/friends/slots/friend_num_add_popup.h"
#include "game/friends/weddings/own_wedding.h"
#include "game/home/home_screen.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

// Each test starts as a farmer on the farm. Entering the friends scene is left to the tests, since
// some prepare the server first or go elsewhere.
class FriendPopupsTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps");
    }

    void enterFriends() { play("scene Friend\nwait scene Friend\nwait idle"); }
};

TEST_F(FriendPopupsTest, ABlessingIsSentOnceAndTheQueueGoesOnAfterTheReply) {
    play("server set wedding 77 42");
    enterFriends();
    int closed = 0;
    CheckFriendPopup& queue = FriendBase::current()->checkPopup();
    // The queue takes its next item from pending, so it is filled before the check.
    queue.pending.wedding = FriendWedding{.couple_idx = 7, .name_0 = "青禾", .name_1 = "小滿"};
    // True means that a pop-up has taken over and the callback will run later; the callback must
    // not have run by the time the reply is still outstanding.
    EXPECT_TRUE(queue.checkMyPagePopup(bindTo(queue, [&closed] { ++closed; })));
    // With the reply stalled, the request is out but unanswered. The other button must be dead
    // then, or a second answer could be sent.
    play(R"(wait tappable FriendBless/yesBtn
            shot friend-bless
            expect text 青禾
            server stall friend.attend_wedding
            tap FriendBless/yesBtn
            expect sent friend.attend_wedding couple=7 bless=1
            expect not tappable FriendBless/noBtn)");
    EXPECT_EQ(closed, 0);
    // The first attempt ends in the network error window, and its button sends the request again.
    play("server heal\ntap NetworkErrorWnd/yesBtn\nexpect text 已送上祝福\nwait no node FriendBless/GUI");
    EXPECT_EQ(closed, 1);
    // Nothing is pending any more, so the check returns false and the empty callback is not
    // needed.
    EXPECT_FALSE(queue.checkMyPagePopup({}));
}

TEST_F(FriendPopupsTest, AFailingSuggestionIsSkipped) {
    enterFriends();
    int opened = 0;
    int closed = 0;
    // A separate queue with its own host, so that the test can count openings instead of having
    // the real suggestion pop-up appear.
    auto& queue = world().scene().spawn<CheckFriendPopup>(
        "queue", CheckFriendPopup::Host{.openSuggestion = bindTo(world().scene(), [&opened] { ++opened; })});
    queue.pending.suggestionId = 42;
    // The refusal is set up before the check, because the check itself asks for the profile.
    play("server refuse user.get_profile 1");
    EXPECT_TRUE(queue.checkMyPagePopup(bindTo(queue, [&closed] { ++closed; })));
    play("expect sent user.get_profile tuid=42\ntap ErrorWnd/btn\nwait idle");
    // Acknowledging the error must leave the player in the scene and let the queue go on, without
    // opening the suggestion.
    EXPECT_EQ(world().sceneName(), "Friend");
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(closed, 1);
    // Back to -1, the value for no suggestion, so the failed one is not tried again.
    EXPECT_EQ(queue.pending.suggestionId, -1);
}

TEST_F(FriendPopupsTest, SlotsAreBoughtWithGoldOrTheShopIsOffered) {
    enterFriends();
    FriendNumAddPopup& slots = FriendBase::current()->friendNumAddPopup();
    AppFunc::getUserData().m_friendStatus.friend_cap = 20;
    // Without a next grade to buy, the pop-up says that the limit is reached.
    slots.offer(std::nullopt);
    play("expect text 好友上限已經是最大了");

    // One short of the price: the shop is offered instead of the purchase.
    AppFunc::getUserData().m_user.gold = 99;
    slots.offer(FriendSpace{.grade = 1, .cap = 30, .price = 100});
    play(R"(wait tappable FriendNumAddPopup/yesBtn
            expect text 鑽石不夠，要去商店看看嗎？
            tap FriendNumAddPopup/endBtn
            wait no node FriendNumAddPopup/GUI)");

    // Exactly the price is enough. The text shows the gain, from a cap of 20 to 30, and not the
    // new cap.
    AppFunc::getUserData().m_user.gold = 100;
    slots.offer(FriendSpace{.grade = 1, .cap = 30, .price = 100});
    play(R"(wait tappable FriendNumAddPopup/yesBtn
            expect text "好友上限 +10：100鑽石"
            shot friend-slots
            tap FriendNumAddPopup/yesBtn
            expect sent friend.upgrade_space
            expect text 好友上限增加了10位)");
}

TEST_F(FriendPopupsTest, AFriendIsRemovedFromTheProfile) {
    play("scene myHome\nwait scene myHome\nwait idle");
    UserStatus friendOf;
    friendOf.id = 41;
    friendOf.name = "阿土伯";
    HomeScreen::current()->openers.friendRemove(friendOf);
    play(R"(wait tappable FriendRemove/noBtn
            tap FriendRemove/noBtn
            wait idle
            expect not sent friend.leave)");
    // Opened a second time after the refusal, now to accept. The reply is stalled so that the dead
    // buttons can be seen before the retry goes through.
    HomeScreen::current()->openers.friendRemove(friendOf);
    play(R"(wait tappable FriendRemove/yesBtn
            server stall friend.leave
            tap FriendRemove/yesBtn
            expect sent friend.leave tuid=41
            expect not tappable FriendRemove/noBtn
            server heal
            tap NetworkErrorWnd/yesBtn
            expect text 已和阿土伯解除好友關係)");
}

TEST_F(FriendPopupsTest, TheBonusRewardNamesTheItemAndTheWholeAmount) {
    // Fills in just the four fields that the reward text is made from.
    const auto reward = [](ItemKind kind, int id, int num, int qty) {
        return friendBonusRewardText(
            {.reward_item_kind = kind, .reward_item_id = id, .reward_item_num = num, .reward_qty = qty});
    };
    // The amount is the number times the quantity, 100 * 3 = 300. Gold is written without a name
    // and ends with a line break.
    EXPECT_EQ(reward(ItemKind::Gold, 0, 100, 3), CommonFunc::getItemNum(ItemKind::Gold, 300, 0) + "\n");
    const std::string crop = reward(ItemKind::CropA, 1, 2, 2);
    // A crop gets its name and rank unit on the first line and the total, 2 * 2 = 4, on the
    // second.
    EXPECT_EQ(crop, CommonFunc::getItemName(ItemKind::CropA, 1) + AppDefine::CROP_RANK_A_UNIT() + "\n" +
                        CommonFunc::getItemNum(ItemKind::CropA, 4, 1));
    // The quantity arrives as a string in the reply and has to be read as a number.
    EXPECT_EQ(readFriendBonusResult(Json::parse(R"({"reward_qty":"2","action_kind_str":"澆水"})")).reward_qty, 2);
}

// The fountain pop-up's frame has its full size, down under the status panel, which stays in front of it.
TEST_F(FriendPopupsTest, TheFountainPopUpsFrameHasItsWholeSize) {
    play(R"(server set friend_request 55
            scene Friend
            tap FriendList/searchBtn
            tap FriendSearch/entryBtn
            tap FriendSearchEntry/idBG
            type 55
            tap FriendSearchEntry/searchIdBtn
            wait idle
            tap FriendSearch/FountainIcon0
            wait node FountainIconPopup/yesBtn
            wait idle)");
    const std::vector<Node*> frames = drive::findNodes("FountainIconPopup/parentPopBG");
    // Stops here when no frame is found, since front on an empty vector is undefined.
    ASSERT_FALSE(frames.empty());
    const Rect bounds = frames.front()->get<Widget>()->bounds();
    // The frame is about 540 by 580 units on the 1136 by 640 screen, with its centre 16 units off
    // the middle in height.
    EXPECT_NEAR(bounds.width, 0.47535f * 1136, 0.5f);
    EXPECT_NEAR(bounds.height, 0.90591f * 640, 0.5f);
    EXPECT_NEAR(bounds.centre().x, 0, 0.5f);
    EXPECT_NEAR(bounds.centre().y, 0.025f * 640, 0.5f);
}

TEST_F(FriendPopupsTest, TheSpouseIsWhoeverIsNotThePlayer) {
    UserStatus bride;
    bride.id = 1001;
    bride.sex = SexEnum::Woman;
    const auto user = [](int id, SexEnum sex) { return SimpleUserData{.userId = id, .sex = sex}; };
    // The player is recognised by id, so 41 is the spouse. The spouse is a man, which makes the
    // player the wife.
    const auto cast = weddingCast({user(1001, SexEnum::Woman), user(41, SexEnum::Man)}, bride);
    ASSERT_TRUE(cast.has_value());
    EXPECT_EQ(cast->spouse.userId, 41);
    EXPECT_EQ(cast->playerPart, PartEnum::Wife);
    // The part follows the spouse's sex and not the player's own: with a woman as spouse, even
    // this bride is cast as the husband. The player need not be in the list.
    EXPECT_EQ(weddingCast({user(42, SexEnum::Woman)}, bride)->playerPart, PartEnum::Husband);
    // With nobody but the player, or with nobody at all, there is no spouse and so no cast.
    EXPECT_FALSE(weddingCast({user(1001, SexEnum::Woman)}, bride).has_value());
    EXPECT_FALSE(weddingCast({}, bride).has_value());
}

class AnswerButtons : public GameTest {};

// Three answers side by side must read as three buttons, not one bar.
TEST_F(AnswerButtons, TheThreeAnswersOfARequestOrAProposalStandApart) {
    // Each journey leads to one pop-up in a fresh game. The buttons are listed from left to right,
    // which the gap check relies on.
    const struct {
        const char* journey;
        const char* popup;
        std::array<std::string_view, 3> buttons;
    } cases[] = {
        {R"(player farmer
            include common/farm.steps
            server set friend_request 61
            scene Friend
            tap FriendList/confirmBtn
            wait idle
            tap FriendApplyReply/base0
            wait idle
            tap FriendUserPopup/thirdBtn
            wait tappable FriendApplyRequest/yesBtn
            wait idle)",
         "FriendApplyRequest",
         {"cancelBtn", "noBtn", "yesBtn"}},
        {R"(player farmer
            server set klevel 10
            server set friend 77 900
            server set proposal_from 77
            include common/farm.steps
            server set history 77 青禾在你的留言板上留言了。
            tap menuBtn
            tap MENU/noticeBtn
            wait scene Notice
            wait idle
            tap playTab
            wait idle
            tap notice0
            wait tappable FriendUserPopup/thirdBtn
            tap FriendUserPopup/thirdBtn
            wait tappable ProposeRequest/refuseBtn
            wait idle)",
         "ProposeRequest",
         {"refuseBtn", "noBtn", "yesBtn"}},
    };
    for (const auto& each : cases) {
        launch();
        play(each.journey);
        Node* popup = world().find(each.popup);
        ASSERT_NE(popup, nullptr) << each.popup;
        float lastEdge = 0;
        for (const std::string_view name : each.buttons) {
            const Node* button = popup->FindDeep(name);
            ASSERT_NE(button, nullptr) << each.popup << "/" << name;
            const Rect box = button->get<Widget>()->bounds();
            // The first button has no neighbour on its left. For the others the gap is at least
            // 12: after a right edge at 100 the next must start at 112 or later, so a wrong order
            // fails as well.
            if (name != each.buttons.front()) EXPECT_GE(box.x - lastEdge, 12) << each.popup << "/" << name;
            lastEdge = box.xMax();
        }
    }
}

} // namespace
} // namespace grelo
