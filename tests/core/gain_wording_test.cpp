/*
 * Joins the four texts of each place that reports gains, with the same two names and amounts, and
 * compares the results with one fixed sentence. The texts come from the game's own table through
 * T::_, so a change of wording at a single place makes its row fail.
 */
#include <array>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "support/game_test.h"

namespace grelo {
namespace {

using GainWording = GameTest;

// Yells, votes, good marks, posts, chat, presents and farm work each put their gains of marriage experience and
// friendship together from their own four texts; a player should read them all one way.
TEST_F(GainWording, EveryRewardOfExperienceAndFriendshipReadsOneWay) {
    // The game is launched before the first text or name is read.
    launchEmpty();
    // The experience, the joiner, the friendship and the close.
    using Keys = std::array<const char*, 4>;
    // A row holds the keys of one place, in the order in which they are joined. A new place that
    // puts its gains together in this way needs a row of its own.
    const Keys groups[] = {
        {"BBSAllCreate#979", "BBSAllCreate#981", "BBSAllCreate#983", "BBSAllCreate#985"},
        {"BBSMain#2478", "BBSMain#2480", "BBSMain#2482", "BBSMain#2484"},
        {"BBSMainListPop#1186", "BBSMainListPop#1188", "BBSMainListPop#1190", "BBSMainListPop#1192"},
        {"BBSMainListPop#1309", "BBSMainListPop#1311", "BBSMainListPop#1313", "BBSMainListPop#1315"},
        {"BBSReply#2785", "BBSReply#2787", "BBSReply#2789", "BBSReply#2791"},
        {"BBSReply#1848", "BBSReply#1850", "BBSReply#1852", "BBSReply#1854"},
        {"BBSReplyListPop#1111", "BBSReplyListPop#1113", "BBSReplyListPop#1115", "BBSReplyListPop#1117"},
        {"BBSAllResponse#2134", "BBSAllResponse#2136", "BBSAllResponse#2138", "BBSAllResponse#2140"},
        {"BBSAllTopListPop#928", "BBSAllTopListPop#930", "BBSAllTopListPop#932", "BBSAllTopListPop#934"},
        {"BBSAllResListPop#796", "BBSAllResListPop#798", "BBSAllResListPop#800", "BBSAllResListPop#802"},
        {"FarmYellConfirm#554", "FarmYellConfirm#556", "FarmYellConfirm#558", "FarmYellConfirm#560"},
        {"FarmServer#2129", "FarmServer#2131", "FarmServer#2133", "FarmServer#2135"},
        {"FriendUserPopup#2594", "FriendUserPopup#2596", "FriendUserPopup#2598", "FriendUserPopup#2600"},
        {"FriendUserPopup#3011", "FriendUserPopup#3013", "FriendUserPopup#3015", "FriendUserPopup#3017"},
        {"myHomeProfile#2882", "myHomeProfile#2884", "myHomeProfile#2886", "myHomeProfile#2888"},
        {"FriendPresentConfirm#1358", "FriendPresentConfirm#1360", "FriendPresentConfirm#1362",
         "FriendPresentConfirm#1364"},
        {"CheckFarmShow#652", "CheckFarmShow#654", "CheckFarmShow#656", "CheckFarmShow#658"},
        {"LivingChat#3341", "LivingChat#3343", "LivingChat#3345", "LivingChat#3347"},
        {"LivingChatListPop#765", "LivingChatListPop#767", "LivingChatListPop#769", "LivingChatListPop#771"},
        {"RankingVote#4108", "RankingVote#4110", "RankingVote#4112", "RankingVote#4114"},
    };
    const std::string experience = AppDefine::EXP_MARRIAGE_NAME();
    const std::string friendship = AppDefine::FRIENDSHIP_NAME();
    // The amounts 5 and 2 differ, so a number put into the wrong text would show. The first key of
    // the row is printed on failure and tells which place is meant.
    for (const auto& [exp, both, friends, end] : groups) {
        // Both gains, and friendship alone: nothing is left open.
        EXPECT_EQ(T::_(exp, experience, 5) + T::_(both) + T::_(friends, friendship, 2) + T::_(end),
                  experience + " +5、" + friendship + " +2！")
            << exp;
        // This also fixes where the joiner ends: as friendship and close alone give a whole
        // sentence, the separator must belong to the texts before them.
        EXPECT_EQ(T::_(friends, friendship, 2) + T::_(end), friendship + " +2！") << friends;
    }
}

} // namespace
} // namespace grelo
