// The readers that screens keep for whole replies, and what the screens then work out from what they read.

#include "engine/io/json.h"
#include "engine/scene/clock.h"
#include "game/contests/ranking/ranking_catalogue.h"
#include "game/contests/standings/standings_rules.h"
#include "game/contests/voting/vote_lists.h"
#include "game/farm/actions/visit_list.h"
#include "game/friends/bonus/friend_bonus_result_popup.h"
#include "game/tutorial/quest_rules.h"
#include "harness.h"

namespace grelo::fuzz {
namespace {

constexpr RankingRSKind families[] = {RankingRSKind::Regular, RankingRSKind::Special, RankingRSKind::Mascot,
                                      RankingRSKind::Super};
constexpr RankingRankTabKind tabs[] = {RankingRankTabKind::Own, RankingRankTabKind::High, RankingRankTabKind::Circle};
constexpr SortKind sorts[] = {SortKind::Login, SortKind::Friendship};
constexpr VoteFilterKind filters[] = {VoteFilterKind::All,    VoteFilterKind::Voted,  VoteFilterKind::Upper,
                                      VoteFilterKind::Friend, VoteFilterKind::Mypage, VoteFilterKind::Voter};
/// A player who may or may not be among the rows.
constexpr int playerId = 41;

// A catalogue that could not be read is left alone. The banner lookups stand outside the attempt:
// for ids that the catalogue itself has listed, even a Fault is a finding.
void readRankings(const Json& reply) {
    RankingCatalogue catalogue;
    if (!attempt([&] { catalogue.read(reply); })) return;
    for (const auto& info : catalogue.rankRegularInfoList) catalogue.banner(RankingRSKind::Regular, info.id);
    for (const auto& info : catalogue.rankSpecialInfoList) catalogue.banner(RankingRSKind::Special, info.id);
    for (const auto& info : catalogue.rankMascotInfoList) catalogue.banner(RankingRSKind::Mascot, info.id);
    for (const auto& info : catalogue.rankSuperInfoList) catalogue.banner(RankingRSKind::Super, info.id);
}

// The same reply is read as each of the 4 families under each of the 3 tabs, 12 readings in all.
// Each has its own StandingsReply and its own attempt, so a Fault in one leaves the others to run.
void readStandings(const Json& reply) {
    for (const RankingRSKind family : families) {
        for (const RankingRankTabKind tab : tabs) {
            attempt([&] {
                StandingsReply standings;
                standings.read(reply, family, tab);
                standings.rowUnit();
                standings.showsPeriod();
                // The player may be missing from the rows, and the search for their place has to
                // cope with that too.
                ownIndex(setRankingList(standings), playerId);
            });
        }
    }
}

// Goes through the lists twice, as a plain reading and as a search, with new lists each time.
void readVotes(const Json& reply) {
    for (const bool search : {false, true}) {
        VoteLists lists;
        // A search is read into lists that already hold entrants. If this first reading ends in a
        // Fault, the search still runs on whatever it left.
        if (search) attempt([&] { lists.readEntrants(reply, false, playerId, 7); });
        // A Fault here skips the sorting and the voters of this pass only.
        if (!attempt([&] { lists.readEntrants(reply, search, playerId, 7); })) continue;
        for (const VoteFilterKind filter : filters) {
            for (const SortKind sort : sorts) {
                attempt([&] {
                    lists.sort(filter, sort);
                    // The couples are thinned out after the sort and before their members are
                    // looked up, so the lookups see just the couples that remain. The lists are
                    // not reset between the 12 pairs of filter and order.
                    dropLonelyCouples(lists.shownCouples, lists);
                    for (const int shown : lists.shownCouples) lists.membersOf(lists.couples.at(shown));
                    // The count is taken after the sort, which decides who is shown; it may be 0.
                    cardWindow(lists, filter, static_cast<int>(lists.shownUsers.size()));
                });
            }
        }
        // The voters are read into the lists that the entrants have been through, not into new
        // ones.
        attempt([&] {
            lists.readVoters(reply);
            lists.sort(VoteFilterKind::Voter, SortKind::Login);
            cardWindow(lists, VoteFilterKind::Voter, static_cast<int>(lists.shownUsers.size()));
        });
    }
}

// One attempt covers it all, so a list that cannot be read is never sorted. Both partners of each
// couple are then looked up by the couple's own index.
void readVisits(const Json& reply) {
    attempt([&] {
        VisitList list = VisitList::read(reply);
        for (const SortKind sort : sorts) list.sortBy(sort);
        for (const auto& couple : list.zazazoCouples) {
            list.member(couple.coupleIdx, PartEnum::Husband);
            list.member(couple.coupleIdx, PartEnum::Wife);
        }
    });
}

// Two attempts, since a block that suits one reader seldom suits the other.
void readBlocks(const Json& reply) {
    attempt([&] { readFriendBonusResult(reply); });
    attempt([&] { readQuestHistory(reply); });
}

} // namespace

void feed(std::string_view input) {
    const std::optional<Json> json = Json::tryParse(input);
    if (!json) return;
    // Must stand before the readers run, and stays until the last of them is done.
    World stage;
    stage.provide<Clock, SteppedClock>(Clock::Time());
    readRankings(*json);
    readStandings(*json);
    readVotes(*json);
    readVisits(*json);
    readBlocks(*json);
    // The blocks of a reply are read where they stand.
    if (json->isObject()) {
        // Only readBlocks is repeated for the children; the other readers take a reply as a whole.
        // An array's rows are not tried.
        for (const Json block : *json) readBlocks(block);
    }
}

} // namespace grelo::fuzz
