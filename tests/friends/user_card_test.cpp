/*
 * Checks the card of a user in the friend scene: which buttons and pieces it offers for a friend,
 * a stranger and the player, and what the taps send and change. Most tests open the scene's one
 * card with a row that holds little more than an id, and the rest of the user comes with the reply
 * to user.get_contact. They wait until the close button can be tapped and the game is idle before
 * going on. A changed server answer is put in place before the step that asks for it. The rules
 * for the column of buttons are checked without the card, by calling cardColumn directly.
 */
#include "game/friends/card/user_card.h"

#include <utility>

#include "engine/io/strings.h"
#include "engine/scene/world.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/friends/card/card_buttons.h"
#include "game/friends/friend_base.h"
#include "game/friends/list/friend_list.h"
#include "game/ui/widgets/widget.h"
#include "support/game_test.h"

namespace grelo {
namespace {

class UserCardTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player farmer\ninclude common/farm.steps\nscene Friend\nwait scene Friend\nwait idle");
    }

    // Needs the friend scene to be the current one, which SetUp waits for.
    static UserCard& card() { return FriendBase::current()->friendUserPopup(); }

    // A couple_idx of -1 means unmarried. The row has no name or greeting, so what the card shows
    // of these has to come from the server.
    static void open(int userId, UserCard::State state = UserCard::State::Friend) {
        FriendUser row;
        row.user_id = userId;
        row.couple_idx = -1;
        card().showContact(row, state);
    }
};

TEST_F(UserCardTest, AFriendsCardOffersTheFriendsButtons) {
    open(41);
    // Each request is expected right after its tap, and the wait for idle lets the reply be taken
    // in before the next one. The good button is gone after one use, while a yell only lowers the
    // number of tickets. The warehouse is released through the menu behind fifthBtn.
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            shot card-friend
            expect text 阿土伯
            expect tappable secondBtn
            expect not tappable thirdBtn
            tap avatarGoodBtn
            expect sent user.good tuid=41
            expect text 按了讚
            wait idle
            expect no node avatarGoodBtn
            tap yellBtn
            expect sent contest.vote id=301 tid=41
            expect text "投票券 4張"
            wait idle
            tap fifthBtn
            tap warehouseReleaseBtn
            expect sent user.set_warehouse_release tuid=41 status=1
            expect text 已對阿土伯開放倉庫
            tap CloseButton(GUI2DSprite)
            wait no node FriendUserPopup/GUI)");
    // The good is counted in the card's own data too.
    EXPECT_EQ(card().userData().goodNum, 1);
}

TEST_F(UserCardTest, TheFarmClothesAndWarehouseButtonsStandLarger) {
    // Looks the button up at every call, because each opening of the card is a new case with its
    // own nodes.
    const auto scaleOf = [](const char* button) { return world().find(button)->scale.x; };
    for (const int user : {41, AppFunc::player().id}) {
        open(user);
        play("wait tappable CloseButton(GUI2DSprite)\nwait idle");
        // A friend's card: the farm visit first, the warehouse menu fourth; the own card: the clothes third.
        const bool own = user != 41;
        // The larger buttons have the common scale of 0.85 times 1.018, about 0.865. The first has
        // it on a friend's card and the third on the player's own.
        EXPECT_FLOAT_EQ(scaleOf("firstBtn"), own ? 0.85f : 0.85f * 1.018f);
        EXPECT_FLOAT_EQ(scaleOf("secondBtn"), 0.85f);
        EXPECT_FLOAT_EQ(scaleOf("thirdBtn"), own ? 0.85f * 1.018f : 0.85f);
        // The old card has to be gone before the next opens, or a search by name could find its
        // buttons.
        play("tap CloseButton(GUI2DSprite)\nwait no node FriendUserPopup/GUI");
    }
}

TEST_F(UserCardTest, TheReplyFillsTheUserThatWasTappedAlthoughAnotherTapFollowed) {
    // The request for 41 meets a stalled server. User 42 is opened only after the server has
    // recovered and the game is idle, and the card has to end up with 42 alone.
    play("server stall user.get_contact");
    open(41);
    play("server heal\nwait idle");
    open(42);
    play("wait tappable CloseButton(GUI2DSprite)\nwait idle");
    EXPECT_EQ(card().userData().user_id, 42);
    // The id was already in the row passed in, but the name can only come from the reply, so both
    // are checked.
    EXPECT_EQ(world().find("nameObj")->get<GUI3DTextBase>()->text(), "小滿");
}

TEST_F(UserCardTest, TheColumnFollowsTheRelation) {
    // This viewer stands exactly on both limits, level 10 of 10 and a friendship of 900. One less
    // of either greys the proposal: young has level 9, and one case below has a friendship of 899.
    const CardViewer single{
        .id = 1001, .coupleIdx = -1, .marriageLevel = 10, .proposalFriendship = 900, .proposalMarriageLevel = 10};
    CardViewer married = single;
    married.coupleIdx = 3;
    CardViewer young = single;
    young.marriageLevel = 9;
    // The relation decides the third button for an unmarried viewer: 1 is a friend, 0 nobody yet,
    // 2 a request sent, and 3 or 7 a request received.
    const auto user = [](int relation, std::int64_t friendship, int sent = 0, int received = 0, bool black = false) {
        FriendUser u;
        u.user_id = 41;
        u.couple_idx = -1;
        u.friendState = relation;
        u.friendship = friendship;
        u.send_proposal_status = sent;
        u.recv_proposal_status = received;
        u.blackListFlag = black;
        return u;
    };
    // An id equal to the viewer's makes the card the player's own. The same relation of 0 under
    // another id gives the friend request instead.
    FriendUser own = user(0, 0);
    own.user_id = 1001;
    using enum CardButton;
    struct Case {
        FriendUser user;
        CardViewer viewer;
        CardButton third;
        bool greyed;
    };
    // When proposals went both ways, the case with 1 and 1, the cancel button goes before the
    // confirm button. A married viewer gets the present button where the proposal would be.
    for (const auto& [u, v, third, greyed] : {
             Case{own, single, ClothBtn, false},
             Case{user(1, 900), single, ProposeBtn, false},
             Case{user(1, 900), young, ProposeBtn, true},
             Case{user(1, 899), single, ProposeBtn, true},
             Case{user(1, 900, 1, 1), single, ProposeCancel, false},
             Case{user(1, 900, 0, 1), single, ProposeConfirm, false},
             Case{user(1, 900), married, PresentBtn, false},
             Case{user(0, 0), single, FriendRequest, false},
             Case{user(2, 0), single, FriendRequestCancel, false},
             Case{user(3, 0), single, FriendRequestConfirm, false},
             Case{user(7, 0), single, FriendRequestConfirm, false},
         }) {
        const CardColumn column = cardColumn(u, v);
        // Places in the column may be empty, so this one is checked before it is read.
        ASSERT_TRUE(column[2].has_value());
        EXPECT_EQ(column[1]->kind, BBSBtn);
        EXPECT_EQ(column[2]->kind, third);
        EXPECT_EQ(column[2]->greyed, greyed);
    }
    // The black list takes the third button away, although a relation of 0 alone would offer the
    // friend request.
    EXPECT_FALSE(cardColumn(user(0, 0, 0, 0, true), single)[2].has_value());
    // The present button already stands in the third place for a married viewer, and the fifth is
    // left empty.
    EXPECT_EQ(cardColumn(user(1, 900), married)[4], std::nullopt);
    EXPECT_EQ(cardPicture(BackBtn, 1), "button_193_1");
    EXPECT_EQ(cardPicture(MarriageIcon, 1), "icon_011");
    // An empty name means there is no picture, as with 2 here and with button 28 below.
    EXPECT_EQ(cardPicture(MarriageIcon, 2), "");
    EXPECT_EQ(cardPicture(static_cast<CardButton>(28), 0), "");
}

TEST_F(UserCardTest, TheOwnCardOffersTheOwnScreensAndNoYellOrGood) {
    open(1001);
    // The number of yells is shown on the own card although there is no button to yell. Saving the
    // greeting closes the editor and leaves the card open with its comment field.
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            shot card-own
            expect node CommentTapObj
            expect no node avatarGoodBtn
            expect no node matchingBtn
            expect no node yellBtn
            expect node yellCountNum
            expect no node fifthBtn
            tap CommentTapObj
            wait tappable BBSGreetingEdit/editBtn
            tap BBSGreetingEdit/changeColor3
            tap BBSGreetingEdit/editBtn
            wait sent user.set_comment color=3
            wait idle
            expect no node BBSGreetingEdit/editBtn
            expect node CommentTapObj)");
}

TEST_F(UserCardTest, ALongGreetingIsCutBetweenCharacters) {
    // After 99 letters the emoji would take units 100 and 101, so a cut at 100 would split it. It
    // is left out whole and nothing is added in its place.
    const std::string start(99, 'a');
    play(R"(server patch user.get_contact {"user":{"comment":")" + start + R"(😀b"}})");
    open(41);
    play("wait tappable CloseButton(GUI2DSprite)\nwait idle");
    const std::string shown = world().find("commentObj")->get<GUI3DTextBase>()->text();
    // The shown text can contain line breaks, which are removed before comparing.
    EXPECT_EQ(replaceAll(shown, "\n", ""), start);
}

TEST_F(UserCardTest, APresentTooSoonKeepsTheCardAndItsCurtain) {
    // The blank between date and time is written as a JSON escape, which the raw string passes on
    // untouched, so the patch text itself contains no blank.
    play(R"(server patch user.get_contact {"user":{"present_status":0,"present_dttm":"2025-05-14\u002011:30:00"}})");
    open(41);
    // Answering no closes only the question. The card below must keep its curtain and stay usable.
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            tap fourthBtn
            expect text 分鐘才能再送
            wait tappable PresentIntervalSend/noBtn
            tap PresentIntervalSend/noBtn
            wait idle
            expect node FriendUserPopup/CurtainDefault3D
            expect tappable CloseButton(GUI2DSprite))");
}

TEST_F(UserCardTest, APresentFromTheSearchLeavesNoPageBehindAndTheListOpensOnTheUserAfter) {
    play("tap FriendList/searchBtn\nwait sent friend.search\nwait idle");
    // Opened as from the search page, which has to be gone once the chooser of presents stands.
    open(41, UserCard::State::Search);
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            tap fourthBtn
            wait tappable FriendPresent/friendBtn
            wait idle
            expect no node FriendSearch/GUI)");
    // The list has been told whose present it was, so that it can open on that user.
    EXPECT_EQ(FriendBase::current()->friendList().presentUserID, 41);
}

TEST_F(UserCardTest, TheAvatarsAndTheRoomAreSeenLarger) {
    open(41);
    // The room grows in two steps, a preview and then the full view. The menu is away while the
    // full view is up and has to return when it closes.
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            tap matchingBtn
            wait idle
            shot card-matching
            tap 568 320
            wait idle
            tap interiorPreview/PreviewBG
            wait node interiorFullview/PreviewBG
            wait idle
            expect no node ShortMenuMain/GUI
            shot card-room
            tap interiorFullview/PreviewBG
            wait no node interiorFullview/PreviewBG
            expect node ShortMenuMain/GUI
            tap avatarTap
            wait idle
            shot card-avatar)");
}

// The yell row reads left to right as separate pieces, for another user, for the player and without tickets.
TEST_F(UserCardTest, TheYellRowsPiecesStandApart) {
    // pieces is how many of the row's four parts should exist. The case without tickets stands
    // last because nothing sets the tickets back afterwards.
    const struct {
        int user;
        const char* server;
        int pieces;
    } cases[] = {{41, "", 4}, {1001, "", 2}, {41, "server set contest_tickets 0", 3}};
    for (const auto& [user, server, pieces] : cases) {
        play(server);
        open(user);
        play("wait tappable CloseButton(GUI2DSprite)\nwait idle");
        // Far to the left of everything, so the first piece shown passes wherever it stands.
        float lastEdge = -1e9f;
        int shown = 0;
        // The least room on the left of each piece that is shown.
        const std::pair<const char*, float> row[] = {
            {"yellCountBG", 0}, {"yellBG", 5}, {"yellBtn", 12}, {"seriousYellBtn", 5}};
        for (const auto& [name, room] : row) {
            const Node* node = world().find(name);
            // A missing piece is not an error in itself: the next distance is measured from the
            // last one shown, and the count after the loop finds a wrong number.
            if (!node) continue;
            const Rect box = node->get<Widget>()->bounds();
            EXPECT_GE(box.x - lastEdge, room) << "user " << user << " " << server << ": " << name;
            lastEdge = box.xMax();
            ++shown;
        }
        EXPECT_EQ(shown, pieces) << "user " << user << " " << server;
        play("tap CloseButton(GUI2DSprite)\nwait no node FriendUserPopup/GUI");
    }
}

TEST_F(UserCardTest, WithoutTicketsTheCardSellsOneAndThenYells) {
    play("server set contest_tickets 0");
    open(41);
    // Without tickets the recover button takes the place of the yell button. After the purchase
    // the yell button is back on the same card, with one ticket, without opening it again.
    play(R"(wait tappable CloseButton(GUI2DSprite)
            wait idle
            expect text 投票券用完了
            expect no node yellBtn
            tap yellRecoverBtn
            wait tappable InteriorYellRecover/yesBtn
            shot card-ticket
            tap InteriorYellRecover/yesBtn
            expect sent contest.buy_ticket id=301
            wait no node InteriorYellRecover/GUI
            wait tappable yellBtn
            expect text "投票券 1張")");
}

TEST_F(UserCardTest, AYellThatWinsTheGoldBackPlaysTheComeBackShow) {
    open(41);
    // The patch comes before the tap so that the reply to the vote carries the win. The show is
    // first checked to be absent, so its later node comes from the vote.
    play(R"(server patch contest.vote {"is_win_ReturnSP":1}
            wait tappable yellBtn
            wait idle
            expect no node ReturnTimeWinAnim
            tap yellBtn
            expect sent contest.vote tid=41
            wait node ReturnTimeWinAnim)");
}

} // namespace
} // namespace grelo
