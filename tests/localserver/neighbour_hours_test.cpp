#include <cstdlib>
#include <functional>

#include "localserver/core/calendar.h"
#include "localserver/town.h"

// The neighbours' hours are the world's: two players who enter a contest alike get alike of the neighbours' yells,
// whichever of them sends the command that plays the hours, and however often.
namespace grelo::server {
namespace {

struct Case {
    const char* name;
    const char* contest;
    const char* ranking;
    /// The players' entrants, by a member: single players, or the husbands of two couples.
    int first;
    int second;
    int players;
};

const Case kCases[] = {
    {"single players", "201", "111", 1001, 1002, 2},
    {"couples", "202", "112", 1001, 1003, 4},
};

struct Standing {
    std::int64_t score = 0;
    int rank = 0;
};

class HoursTown : public Town {
public:
    explicit HoursTown(const Case& shown) : Town(shown.players), case_(shown) {
        if (shown.players == 4) {
            set(1001, "wedding 1001 1002");
            set(1003, "wedding 1003 1004");
        }
        finish_ = timeOf(send(case_.first, "contest.get_entrant", {{"id", case_.contest}, {"disp", "0"}})
                             .at("contest")
                             .at("ed_dttm"));
    }

    std::int64_t finish() const { return finish_; }
    void enter(int user) { send(user, "contest.entry", {{"id", case_.contest}}); }
    void play(int user) { send(user, "user.return"); }

    /// The entrant of `user` in the contest's standings, once its period has finished.
    Standing standingOf(int user) {
        const Json rows = send(user, "ranking.ranking", {{"sid", case_.ranking}, {"disp", "1"}}).at("result");
        for (const Json& row : rows) {
            if (row.value("user_id", 0) == user || row.value("user_id_0", 0) == user ||
                row.value("user_id_1", 0) == user)
                return {row.at("score"), row.at("rank")};
        }
        return {};
    }

    /// The entrants whose score lies between `low` and `high`, both counted.
    int scoresWithin(int user, std::int64_t low, std::int64_t high) {
        int within = 0;
        const Json reply = send(user, "ranking.ranking", {{"sid", case_.ranking}, {"disp", "1"}});
        for (const Json& row : reply.at("result")) {
            const std::int64_t score = row.at("score");
            within += score >= low && score <= high ? 1 : 0;
        }
        return within;
    }

private:
    Case case_;
    std::int64_t finish_ = 0;
};

/// The two players enter a minute apart and then play as `each` has them, an hour at a time, to the finish. Their
/// neighbours' yells differ by the one turn that is under way and the hour between their entries at most, and their
/// places follow their yells.
void expectAlike(const Case& shown, const std::function<void(HoursTown&, int hour)>& each) {
    HoursTown town(shown);
    town.enter(shown.first);
    town.turnTo(town.now() + kMinute);
    town.enter(shown.second);
    for (int hour = 1; town.now() < town.finish(); ++hour) {
        town.turnTo(town.now() + kHour);
        each(town, hour);
    }
    town.turnTo(town.finish() + kHour);
    town.play(shown.second);
    const Standing first = town.standingOf(shown.first);
    const Standing second = town.standingOf(shown.second);
    EXPECT_GT(first.score, 40);
    EXPECT_LE(std::abs(first.score - second.score), 2) << first.score << " against " << second.score;
    EXPECT_GE(first.rank, 1);
    EXPECT_GE(second.rank, 1);
    const auto [low, high] = std::minmax(first.score, second.score);
    // Places count the entrants above: only those between the two can part them.
    EXPECT_LE(std::abs(first.rank - second.rank), town.scoresWithin(shown.first, low, high) - 1)
        << first.rank << " against " << second.rank;
}

TEST(NeighbourHours, TwoEntrantsWhoPlayAlikeAMinuteApartGetAlike) {
    for (const Case& shown : kCases) {
        SCOPED_TRACE(shown.name);
        expectAlike(shown, [&](HoursTown& town, int hour) {
            // Now and then the hours are played by a command without a session.
            if (hour % 24 == 12) town.sendWithoutSession("data.get_dl_list");
            if (hour % 24 != 0) return;
            town.play(shown.first);
            town.turnTo(town.now() + kMinute);
            town.play(shown.second);
            town.turnTo(town.now() - kMinute);
        });
    }
}

TEST(NeighbourHours, OneWhoPollsEveryHourGetsWhatOneWhoPlaysOnceADayGets) {
    for (const Case& shown : kCases) {
        SCOPED_TRACE(shown.name);
        expectAlike(shown, [&](HoursTown& town, int hour) {
            town.play(shown.first);
            if (hour % 24 == 0) town.play(shown.second);
        });
    }
}

/// The hours before a contest's finish count in its results as they would have hour by hour, when the first command
/// after them comes only once the results are out.
TEST(NeighbourHours, HoursLeftUnplayedAcrossTheFinishCountInItsResults) {
    const Case& shown = kCases[0];
    std::vector<Json> results;
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "hourly");
        HoursTown town(shown);
        town.enter(shown.first);
        while (town.now() + kDay < town.finish() - 10 * kHour) {
            town.turnTo(town.now() + kDay);
            town.play(shown.first);
        }
        // The results are out, and the contest has not come round again, which sends what is owed to the gift box.
        const std::int64_t spellEnd = town.finish() + kDay + kHour;
        while (!quiet && town.now() + kHour < spellEnd) {
            town.turnTo(town.now() + kHour);
            town.play(shown.first);
        }
        town.turnTo(spellEnd);
        town.eachPaid(shown.first, "sid", shown.ranking,
                      [&](const Json& reply) { results.push_back(reply.at("result")); });
    }
    ASSERT_EQ(results.size(), 2u) << "one result in each world";
    EXPECT_EQ(results[0], results[1]);
}

/// A neighbour answers a proposal in its own time, whoever's command comes then: a player's who did not propose, one
/// without a session, and however late, as the proposer's own command would have.
TEST(NeighbourHours, ANeighbourAnswersAProposalWhoeverComesAndHoweverLate) {
    enum { kProposed = 0, kTargetMarried = 6 };
    for (const std::int64_t quiet : {kHour, 25 * kHour}) {
        SCOPED_TRACE(quiet);
        Town town(2);
        for (const int user : {1001, 1002}) {
            town.set(user, "klevel 10");
            town.set(user, "friend 41 900");
        }
        town.send(1001, "friend.propose", {{"tuid", "41"}}, kProposed);
        town.turnTo(town.now() + quiet);
        if (quiet == kHour) town.sendWithoutSession("data.get_dl_list");
        town.send(1002, "friend.propose", {{"tuid", "41"}}, kTargetMarried);
        EXPECT_GE(town.send(1001, "user.return").at("user_param").at("couple_idx"), 0);
    }
}

/// The two neighbours marry two days after the world's first player came, as of then, at the first command after, be
/// it one without a session.
TEST(NeighbourHours, TheNeighboursWeddingFallsDueAtTheWorldsTime) {
    Town town(1);
    const std::int64_t due = town.now() + 2 * kDay;
    town.turnTo(due + kMinute);
    town.sendWithoutSession("data.get_dl_list");
    town.turnTo(due + kHour);
    const Json bride = rowWith(town.send(1001, "friend.list").at("friends"), "user_id", 42);
    ASSERT_FALSE(bride.is_null()) << "a friend of every newcomer";
    EXPECT_EQ(bride.at("couple_st_dttm"), formatTime(due));
}

} // namespace
} // namespace grelo::server
