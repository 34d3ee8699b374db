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
#include "support/folders.h"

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

    server::LocalServer server{{.contentDir = bakedContentFolder()}};
    TemporaryFolder a, b;
};

TEST_F(TwoGames, OneFindsTheOtherByIdAndTheOtherApproves) {
    constexpr int bId = 1001; // the first player of a fresh world
    constexpr int aId = 1002;
    play(b, registerAs("小禾苗"));

    const auto stranger = play(a, registerAs("阿穗") + cardOf(bId, std::string(advice) + suggestion) +
                                      "tap FriendUserPopup/thirdBtn\ntap FriendApply/yesBtn\n"
                                      "wait sent friend.request tuid=1001\nwait text FriendApply#558\n");
    EXPECT_FALSE(stranger.has_value()); // the request took the card away

    // B approves A alone: the neighbours who asked B at the start would bring advice of their own.
    play(b, "find farm\nscene Friend\n" + std::string(advice) + suggestion +
                "tap FriendList/confirmBtn\nwait sent friend.request_list type=0\n"
                "wait text 阿穗\ntap FriendApplyReply/checkBox0\ntap FriendApplyReply/multipleApprovalBtn\n"
                "tap FriendApplyRequest/yesBtn\nwait sent friend.reply_request_multiple approvalList=1002\n"
                "wait text FriendApplyRequest#572\n");

    const auto seenByA = play(a, "find farm\n" + cardOf(bId, ""));
    ASSERT_TRUE(seenByA.has_value());
    EXPECT_EQ(seenByA->user_id, bId);
    EXPECT_EQ(seenByA->friendState, 1);
    const auto seenByB = play(b, "find farm\n" + cardOf(aId, ""));
    ASSERT_TRUE(seenByB.has_value());
    EXPECT_EQ(seenByB->friendState, 1);
}

} // namespace
} // namespace grelo
