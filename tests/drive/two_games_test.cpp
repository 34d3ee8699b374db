#include <gtest/gtest.h>

#include <sstream>

#include "app/root_wiring.h"
#include "drive/script.h"
#include "drive/session.h"
#include "engine/io/files.h"
#include "game/data/records/friends.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_base.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"
#include "support/folders.h"
#include "support/held_clock.h"

namespace grelo {
namespace {

/// Two players, each with a device of their own, taking turns at one server.
class TwoGames : public testing::Test {
protected:
    /// Plays the lines on the player's device; the game then closes, as the player's phone goes to sleep.
    /// Returns what the card showed last, if it was open.
    std::optional<FriendUser> play(const TemporaryFolder& device, const std::string& lines) {
        drive::Session session({.server = server.url(), .dataDir = device.path(), .start = startGame});
        std::istringstream script(lines);
        drive::ScriptPlayer(session, shotsFolder()).play(script, "two-games", journeysFolder());
        FriendBase* friends = FriendBase::current();
        if (!friends || !friends->friendUserPopup().isOpen()) return std::nullopt;
        return friends->friendUserPopup().userData();
    }

    static std::string registerAs(const std::string& name) {
        return "include common/newcomer.steps\n"
               "tap consentBtn\ntap nextBtn\ntap nameBG\ntype " +
               name +
               "\ntap nextBtn\ntap wmnBtn\ntap yearBG\ntype 1998\ntap monthBG\ntype 3\ntap dayBG\ntype 21\n"
               "tap nextBtn\ntap UserEntryConfirm/yesBtn\nwait sent register\nfind farm\n";
    }

    /// A friend recommended by the server, then, once a day, a stranger.
    static constexpr const char* advice = "tap FriendAdvicePopup/yesBtn\n";
    static constexpr const char* suggestion = "tap FriendApplyAdvice/endBtn\n";

    /// Opens the card of the user with that id, found by the direct search.
    /// `arrivals` closes the notices that the friend list meets first.
    static std::string cardOf(int id, const std::string& arrivals) {
        return "scene Friend\n" + arrivals +
               "tap FriendList/searchBtn\ntap FriendSearch/entryBtn\ntap FriendSearchEntry/idBG\ntype " +
               std::to_string(id) + "\ntap FriendSearchEntry/searchIdBtn\nwait idle\ntap FriendSearch/base0\n" +
               "wait sent user.get_contact\nwait idle\n";
    }

    /// B registers, A asks B for friendship by id, and B approves A alone: the neighbours who asked B at the start
    /// would bring advice of their own. B finds A's row by A's name, wherever the list puts it: the neighbours may
    /// have asked in the same second as A. Returns what A's card showed after the request.
    std::optional<FriendUser> befriend() {
        play(b, registerAs("小禾苗"));
        pastLessons();
        play(a, registerAs("阿穗"));
        pastLessons();
        auto asked = play(a, "find farm\n" + cardOf(bId, std::string(advice) + suggestion) +
                                 "tap FriendUserPopup/thirdBtn\ntap FriendApply/yesBtn\n"
                                 "wait sent friend.request tuid=1001\nwait text FriendApply#558\n");
        play(b, "find farm\nscene Friend\n" + std::string(advice) + suggestion +
                    "tap FriendList/confirmBtn\nwait sent friend.request_list type=0\nwait idle\n"
                    "tap text 阿穗\nwait sent user.get_contact tuid=1002\nwait idle\ntap FriendUserPopup/thirdBtn\n"
                    "tap FriendApplyRequest/yesBtn\nwait sent friend.reply_request tuid=1002 reply=1\n"
                    "wait text FriendApplyRequest#572\n");
        return asked;
    }

    /// A set-up for the player who logged in last.
    void set(const std::string& key, const std::vector<std::string>& args) { server.control().set(key, args); }

    /// The farm's guided quests and the match-making lessons have journeys of their own.
    void pastLessons() {
        set("quests", {"off"});
        set("tutorial_tasks", {"none"});
    }

    static constexpr int bId = 1001; // the first player of a fresh world
    static constexpr int aId = 1002;

    /// The server's clock holds still, so that every step falls in one second, as on a fast machine.
    server::LocalServer server{
        {.contentDir = bakedContentFolder(), .time = heldClockMoment(), .releasedOn = heldClockMoment() - 3600}};
    TemporaryFolder a, b;
};

TEST_F(TwoGames, OneFindsTheOtherByIdAndTheOtherApproves) {
    EXPECT_FALSE(befriend().has_value()); // the request took the card away

    const auto seenByA = play(a, "find farm\n" + cardOf(bId, ""));
    ASSERT_TRUE(seenByA.has_value());
    EXPECT_EQ(seenByA->user_id, bId);
    EXPECT_EQ(seenByA->friendState, 1);
    const auto seenByB = play(b, "find farm\n" + cardOf(aId, ""));
    ASSERT_TRUE(seenByB.has_value());
    EXPECT_EQ(seenByB->friendState, 1);

    // Friends now, A gives B a packet of seeds, which waits in B's own gift box.
    play(a,
         "find farm\nscene Friend\nwait idle\ntap FriendList/presentIcon1\nwait sent user.get_item id=1\n"
         "wait idle\ntap FriendPresent/cell0\nwait tappable FriendPresentConfirm/yesBtn\n"
         "tap FriendPresentConfirm/yesBtn\nwait sent present.send tuid=1001\nwait text 已把禮物送給小禾苗了！\n");
    play(b,
         "find farm\ntap menuBtn\ntap MENU/giftBtn\nwait scene myHome\nwait sent present.list\nwait idle\n"
         "expect text 鬱金香\nshot two-games-gift\n");
}

TEST_F(TwoGames, FriendsGiveEachOtherPresentsMarryChatAndPart) {
    befriend();
    set("friend", {std::to_string(aId), "900"});
    set("klevel", {"10"});
    play(a, "find farm\n");
    set("klevel", {"10"});
    set("hold", {"crop_a", "4", "3"});

    // A's present waits in B's gift box, and B's notice box lists it.
    play(a, "find farm\n" + cardOf(bId, "") +
                "tap FriendUserPopup/fourthBtn\nwait sent user.get_item id=1\nwait idle\ntap FriendPresent/cell0\n"
                "tap FriendPresentConfirm/yesBtn\nwait sent present.send tuid=1001\nwait idle\n");
    play(b,
         "find farm\ntap menuBtn\ntap MENU/noticeBtn\nwait scene Notice\nwait idle\ntap receivedTab\n"
         "expect text 收到阿穗送的\n");

    // A looks at B's farm and writes on B's board, which B then reads.
    play(a, "find farm\n" + cardOf(bId, "") +
                "tap FriendUserPopup/firstBtn\nwait sent farm.get_status2 farm=0 ouid=1001\nwait idle\n");
    play(a, "find farm\n" + cardOf(bId, "") +
                "tap FriendUserPopup/secondBtn\nwait scene BBS\nwait idle\ntap BBSMain/writeBtn\ntype 來玩囉\n"
                "wait sent board.post_topic ouid=1001 text=來玩囉\nwait idle\n");
    play(b, "find farm\ntap menuBtn\ntap MENU/bbsBtn\nwait scene BBS\nwait idle\nexpect text 來玩囉\n");

    // A proposes; B answers from A's card and the wedding plays.
    play(a, "find farm\n" + cardOf(bId, "") +
                "tap FriendUserPopup/thirdBtn\ntap ProposeInvite/yesBtn\nwait sent friend.propose tuid=1001\n"
                "wait text ProposeInvite#616\n");
    play(b,
         "find farm\nscene Friend\ntap FriendList/proposeBtn\nwait text 阿穗\nwait idle\n"
         "tap FriendProposeList/base0\nwait sent user.get_contact tuid=1002\nwait idle\n"
         "tap FriendUserPopup/thirdBtn\ntap ProposeRequest/yesBtn\n"
         "wait sent friend.reply_proposal tuid=1002 reply=1\nwait node ProposeShow/skipBtn\n"
         "tap ProposeShow/skipBtn\ntap ProposeResult/marriageBtn\ntap SNSPop/endBtn\nwait scene Friend\n");

    // Both are a couple now, with a farm of their own.
    for (const TemporaryFolder* device : {&a, &b}) {
        play(*device,
             "find farm\ntap menuBtn\ntap MENU/coupleFarmBtn\nwait scene MainFarm\nwait idle\n"
             "wait sent farm.get_status2 farm=1\n");
    }

    // In the couple's room each reads what the other wrote.
    const std::string room =
        "find farm\ntap menuBtn\ntap MENU/livingChatBtn\nwait scene Living\nwait sent couple.chat log=1\n"
        "wait tappable LivingChatFirstPop/endBtn\ntap LivingChatFirstPop/endBtn\nwait idle\n";
    play(a, room + "tap writeBtn\ntype 今天也辛苦了\nwait sent couple.chat log=1 message=今天也辛苦了\nwait idle\n");
    play(b, room +
                "expect text 今天也辛苦了\ntap writeBtn\ntype 明天見\nwait sent couple.chat log=1 message=明天見\n"
                "wait idle\n");
    play(a, "find farm\ntap menuBtn\ntap MENU/livingChatBtn\nwait scene Living\nwait idle\nexpect text 明天見\n");

    // B asks for a divorce from A's profile, A agrees at the couple's farm, and both are told at their next entry.
    play(b,
         "find farm\ntap FarmUpGUI/couple\ntap FarmLeftGUI/friendFarm\nwait idle\nwait no node transitionImage\n"
         "tap FarmUpGUI/profile\nwait scene myHome\nwait idle\ntap divorceBtn\ntap DivorceApply/yesBtn\n"
         "tap DivorceConfirm/yesBtn\nwait sent couple.apply_divorce\nwait text DivorceConfirm#472\n");
    play(a,
         "find farm\ntap FarmUpGUI/couple\ntap DivorceInviteRequest/yesBtn\nwait sent couple.accept_divorce\n"
         "wait scene Friend\nwait idle\n");
    for (const TemporaryFolder* device : {&a, &b}) {
        play(*device,
             "include common/start.steps\nwait tappable DivorceEnacted/yesBtn\ntap DivorceEnacted/yesBtn\n"
             "wait sent couple.confirm_divorce\n");
    }
}

} // namespace
} // namespace grelo
