#include <map>
#include <memory>
#include <set>

#include "localserver/core/calendar.h"
#include "localserver/town.h"

// A divorce ends the couple at the time its request named, whoever plays next, and a contest holds only those who
// entered it: the server's clock is turned across the divorce's time and the contest's next period, while neither
// spouse plays.
namespace grelo::server {
namespace {

/// A town that turns its clock across a divorce's time and a contest's next period.
class EndingTown : public Town {
public:
    using Town::Town;

    /// The period ends that the player is paid for on opening the ranking until nothing more is owed.
    std::set<std::int64_t> paidEnds(int user, const char* field, const char* ranking) {
        std::set<std::int64_t> ends;
        eachPaid(user, field, ranking,
                 [&](const Json& reply) { ends.insert(timeOf(reply.at("ranking").at("ed_dttm"))); });
        return ends;
    }
    /// The score of the couple of `husband` in the couples' contest, as `viewer` sees it.
    std::int64_t contestScore(int viewer, int husband) {
        const Json reply = send(viewer, "contest.get_entrant", {{"id", "202"}, {"disp", "0"}});
        return rowWith(reply.at("users"), "user_id", husband).value("score", std::int64_t{-1});
    }
    /// The users listed as the couples' contest's entrants.
    std::set<int> contestUsers(int viewer) {
        std::set<int> users;
        const Json reply = send(viewer, "contest.get_entrant", {{"id", "202"}, {"disp", "0"}});
        for (const Json& row : reply.at("users")) users.insert(row.at("user_id").get<int>());
        return users;
    }
};

constexpr int kSingleNeighbour = 41;
constexpr int kOwnCoolDown = 14;

/// 1001 asks for a divorce and neither spouse plays again; 1003, a stranger to them, plays after the end of the
/// couples' closeness period (13) and after the divorce's time. The period pays the couple exactly when the divorce
/// took effect after its end, and the wait before 1001 may propose again counts from that time, not from 1003's
/// command. A spouse whom the server plays says yes within half an hour.
TEST(DivorceHour, ADivorceTakesEffectAtItsTimeWhoeverPlaysNext) {
    struct Case {
        const char* name;
        int spouse;
        std::int64_t askedBeforeEnd;
        std::int64_t takesEffectAfter;
        bool standsAtEnd;
    };
    const Case cases[] = {
        {"its deadline an hour before the end", 1002, 3 * kDay + kHour, 3 * kDay, false},
        {"its deadline an hour after the end", 1002, 3 * kDay - kHour, 3 * kDay, true},
        {"the neighbour spouse's yes ten minutes before the end", 49, 40 * kMinute, 30 * kMinute, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EndingTown town(3);
        std::int64_t end = timeOf(rowWith(town.send(1001, "ranking.list").at("regular"), "id", 13).at("ed_dttm"));
        while (end - c.askedBeforeEnd - kHour < town.now()) end += 28 * kDay;
        const std::int64_t asked = end - c.askedBeforeEnd;
        const std::int64_t hour = asked + c.takesEffectAfter;
        town.turnTo(asked - kMinute);
        town.set(1001, fmt::format("wedding 1001 {}", c.spouse));
        town.turnTo(asked);
        town.send(1001, "couple.apply_divorce");

        town.turnTo(end + 2 * kHour);
        town.send(1003, "user.return");
        const Json status = town.send(1001, "user.return").at("user_param");
        EXPECT_EQ(status.at("couple_idx"), -1);
        EXPECT_EQ(status.at("divorce_dttm"), formatTime(hour)) << "recorded at its time";
        for (const int spouse : {1001, c.spouse}) {
            if (spouse < 1001) continue;
            EXPECT_EQ(town.paidEnds(spouse, "rid", "13").contains(end), c.standsAtEnd) << spouse;
        }

        town.set(1001, "klevel 10");
        town.set(1001, fmt::format("friend {} 900", kSingleNeighbour));
        const Fields proposal = {{"tuid", std::to_string(kSingleNeighbour)}};
        town.turnTo(hour + 3 * kDay - kMinute);
        town.send(1001, "friend.propose", proposal, kOwnCoolDown);
        town.turnTo(hour + 3 * kDay + kMinute);
        town.send(1001, "friend.propose", proposal);
    }
}

/// Two couples have entered 202 and one of them divorces while nobody plays across the divorce's time: the
/// neighbours' hours before it are shared with that couple, as they are where a stranger looks in every hour.
TEST(DivorceHour, TheHoursBeforeADivorceAreSharedWithTheCouple) {
    std::vector<std::int64_t> scores;
    for (const bool quiet : {false, true}) {
        SCOPED_TRACE(quiet ? "quiet" : "hourly");
        EndingTown town(5);
        for (const int husband : {1001, 1003}) {
            town.set(husband, fmt::format("wedding {} {}", husband, husband + 1));
            town.send(husband, "contest.entry", {{"id", "202"}});
        }
        town.send(1003, "couple.apply_divorce");
        const std::int64_t due = town.now() + 3 * kDay;
        while (town.now() + kHour < due + 10 * kHour) {
            town.turnTo(town.now() + kHour);
            if (!quiet || town.now() < due - 10 * kHour) town.send(1005, "user.return");
        }
        town.turnTo(due + 10 * kHour);
        scores.push_back(town.contestScore(1005, 1001));
    }
    EXPECT_GT(scores[0], 0);
    EXPECT_EQ(scores[0], scores[1]);
}

/// The couples' contest (202) across its next period: couple 1001 and 1002 enters, 1003 and 1004 never does, and
/// 1005 and 1006 enters and then divorces by the deadline while neither plays. After the divorce's time a fan's yell
/// for the ended couple is refused and it is listed no more; the next period holds only the neighbours' couples, takes
/// the entry of the couple that had never entered, and the ended period pays only the couple that stayed.
TEST(DivorceHour, AContestHoldsOnlyItsEntrants) {
    EndingTown town(7);
    std::map<int, int> coupleOf;
    for (const int husband : {1001, 1003, 1005}) {
        town.set(husband, fmt::format("wedding {} {}", husband, husband + 1));
        coupleOf[husband] = town.send(husband, "user.return").at("user_param").at("couple_idx");
    }
    for (const int husband : {1001, 1005}) town.send(husband, "contest.entry", {{"id", "202"}});
    town.set(1007, "level 20");
    const Json contest = town.send(1007, "contest.get_entrant", {{"id", "202"}, {"disp", "0"}}).at("contest");
    const std::int64_t finish = timeOf(contest.at("ed_dttm"));
    const std::int64_t start = timeOf(contest.at("st_dttm"));
    ASSERT_LT(town.now() + 3 * kDay, finish);
    EXPECT_TRUE(town.contestUsers(1007).contains(1005));

    town.send(1005, "couple.apply_divorce");
    town.turnTo(town.now() + 3 * kDay + kMinute);
    const auto yell = [&](int husband, int code) {
        town.send(1007, "contest.vote", {{"id", "202"}, {"tid", std::to_string(coupleOf[husband])}}, code);
    };
    yell(1005, 3);
    yell(1001, 0);
    const std::set<int> entered = town.contestUsers(1007);
    EXPECT_TRUE(entered.contains(1001));
    EXPECT_FALSE(entered.contains(1005));
    EXPECT_FALSE(entered.contains(1003)) << "never entered";

    // The next period starts once the last has finished and rested; 1003 looks at the rankings each day.
    const auto started = [&] {
        return timeOf(rowWith(town.send(1003, "ranking.list").at("special"), "id", 112).at("st_dttm"));
    };
    while (started() == start) {
        ASSERT_LT(town.now(), finish + 30 * kDay);
        town.turnTo(town.now() + kDay);
    }
    for (const int user : town.contestUsers(1003)) EXPECT_LT(user, 1001) << "only the neighbours' couples";
    town.send(1003, "contest.entry", {{"id", "202"}});
    EXPECT_TRUE(town.contestUsers(1003).contains(1003));

    // Its prizes went to the gift box as the next period began; the result still names the place.
    for (const auto& [user, ranked] :
         {std::pair{1001, true}, {1002, true}, {1003, false}, {1005, false}, {1006, false}}) {
        const Json result = town.send(user, "ranking.result", {{"sid", "112"}});
        EXPECT_EQ(result.contains("result"), ranked) << user;
        EXPECT_EQ(result.at("receive") != 0, ranked) << user;
    }
}

} // namespace
} // namespace grelo::server
