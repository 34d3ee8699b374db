/*
 * Answers the two list requests of a contest, each resolving the contest asked for first and then
 * building the reply from the contest tables. getEntrant picks entrant ids by search or by filter,
 * and listEntrants turns those ids into user, couple and friendship rows. getVoter pages through
 * the tally of voters and reuses the same user row, overwriting the fields that mean something
 * else there. An entrant id is a user in a single contest and a couple in a couple contest, so ids
 * pass through entrantOf or membersOfEntrant whenever a user is wanted. The SQL here only reads;
 * entries, scores and yells are written elsewhere.
 */
#include <algorithm>
#include <charconv>

#include "localserver/modules/contest_parts.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/service.h"
#include "localserver/modules/user_rows.h"
#include "localserver/modules/users.h"

// The lists that a contest shows: its entrants, by filter or search, and the voters of the player's own entrant.
namespace grelo::server {
namespace {

// Refusals of getEntrant: a search that finds nobody, and a contest whose finish has been reached.
enum EntrantCode { kNoMatch = 2, kContestOver = 8 };

// Sets both the rows fetched for a page and the page total reported to the player, so the two stay
// in step.
constexpr int kVotersPerPage = 8;

/// Filters of the entrant list.
enum class Disp { All, Voted, Upper, Friend, Mypage };
constexpr int kUpperEntrants = 10;

// Adds up add_atr over the worn items. An item that the content table does not list adds nothing:
// worn items of 3 and 5 and an unlisted one give 8. Entry to a contest compares the same sum with
// its entryAtr, so the two counts must agree.
int senseOf(Call& call, UserId user) {
    int sense = 0;
    const Json& items = call.content.rows("avatar_item");
    for (const int id : outfitOf(call, user).items) {
        const auto item = std::ranges::find_if(items, [id](const Json& row) { return row.value("id", 0) == id; });
        if (item != items.end()) sense += item->value("add_atr", 0);
    }
    return sense;
}

// Serves Upper and Voted by name and gives the whole list for any other value. Friend and Mypage
// would get the whole list too, so getEntrant handles them before calling this.
std::vector<int> entrantsBy(Call& call, int contest, Disp disp) {
    switch (disp) {
    case Disp::Upper: {
        // The scores in order, through their index; only when fewer than the list have scored does it go on to the
        // entrants without a score, who are then fewer than the list to skip.
        std::vector<int> upper = call.db.numbers(
            "SELECT s.entrant FROM contest_scores s WHERE s.contest = ?1 AND s.score > 0 AND EXISTS (SELECT 1 FROM "
            "contest_entries e WHERE e.contest = ?1 AND e.entrant = s.entrant) ORDER BY s.score DESC, s.entrant "
            "LIMIT ?2",
            {contest, kUpperEntrants});
        // With 7 scored entrants, 3 more are fetched by id and put after them. The two queries
        // split on a score above zero, so no entrant can come from both.
        if (std::ssize(upper) < kUpperEntrants) {
            const std::vector<int> rest = call.db.numbers(
                "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND NOT EXISTS (SELECT 1 FROM "
                "contest_scores s WHERE s.contest = ?1 AND s.entrant = e.entrant AND s.score > 0) ORDER BY e.entrant "
                "LIMIT ?2",
                {contest, kUpperEntrants - std::ssize(upper)});
            upper.insert(upper.end(), rest.begin(), rest.end());
        }
        return upper;
    }
    // The day of a yell is not looked at, so yells whose day a ticket purchase has negated still
    // count. IN lists an entrant once, however many yells the caller gave it.
    case Disp::Voted:
        return call.db.numbers(
            "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND e.entrant IN "
            "(SELECT entrant FROM contest_yells WHERE contest = ?1 AND user = ?2) ORDER BY e.since",
            {contest, call.user});
    default:
        return call.db.numbers("SELECT entrant FROM contest_entries WHERE contest = ? ORDER BY since, entrant",
                               {contest});
    }
}

// The score is handed in, so that both members of a couple show the couple's one score from a
// single lookup. The part is -1 for a user without a couple, and the limit carries the caller's
// yells for the entrant today.
Json entrantUser(Call& call, int contest, UserId user, int entrant, std::int64_t score) {
    Json row = userRow(call, user);
    const auto couple = coupleOf(call, user);
    row["part"] = couple ? couple->partOf(user) : -1;
    row["entry"] = hasEntered(call, contest, entrant) ? 1 : 0;
    row["score"] = score;
    row["limit"] = yellsToday(call, call.user, contest, entrant);
    return row;
}

/// The entrants of the list, as the reply names them: users, couples and the friendships among them.
void listEntrants(Call& call, const Shown& shown, const std::vector<int>& entrants) {
    Json users = Json::array();
    Json couples = Json::array();
    Json friendships = Json::array();
    for (const int entrant : entrants) {
        const std::int64_t score = scoreOf(call, shown.id, entrant);
        const std::vector<UserId> members = membersOfEntrant(call, shown.id, entrant);
        // A couple's entrant yields a user row for each member but one couple row, all with the
        // same score.
        for (const UserId member : members) {
            users.push_back(entrantUser(call, shown.id, member, entrant, score));
            // A negative friendship adds no row, and neither does the caller's own membership.
            if (const std::int64_t points = friendship(call, call.user, member); points >= 0 && member != call.user)
                friendships.push_back({{"user_id", member}, {"friendship", points}});
        }
        if (shown.unit == ContestUnit::Couple && !members.empty()) {
            couples.push_back(
                {{"couple_idx", entrant}, {"score", score}, {"limit", yellsToday(call, call.user, shown.id, entrant)}});
        }
    }
    // The three lists are set even when empty, so the reply has the same shape whatever the filter
    // finds.
    call.reply["users"] = std::move(users);
    call.reply["couples"] = std::move(couples);
    call.reply["friendships"] = std::move(friendships);
}

void describeContest(Call& call, const Shown& shown) {
    const ContestPeriod period = contestPeriod(call, shown.id);
    // Stands in when the contest shown has no avatar contest behind it. An entry item of 0 asks
    // for no item, as it does when entering.
    const AvatarContest fallback{shown.id, "溫馨小窩大賞", 0, ContestUnit::Single, 0, 0};
    const AvatarContest& contest = shown.contest ? *shown.contest : fallback;
    // Voting runs for the whole period, while entries have their own start and finish.
    call.reply["contest"] = {{"id", contest.id},
                             {"name", contest.name},
                             {"type", contest.type},
                             {"ranking_id", contest.id},
                             {"entry_item_id", contest.entryItemId},
                             {"entry_atr", contest.entryAtr},
                             {"entry_unit", static_cast<int>(contest.unit)},
                             {"st_dttm", formatTime(period.start)},
                             {"ed_dttm", formatTime(period.finish)},
                             {"entry_st_dttm", formatTime(period.entryStart)},
                             {"entry_ed_dttm", formatTime(period.entryFinish)},
                             {"vote_st_dttm", formatTime(period.start)},
                             {"vote_ed_dttm", formatTime(period.finish)}};
    // Empty when the caller has no entrant, such as an unmarried player in a couple contest; the
    // entry then reads "false". This flag is text, unlike the 1 or 0 in the user rows.
    const std::optional<int> own = entrantOf(call, shown.id, call.user);
    call.reply["ticket"] = contestTickets(call, shown.id);
    call.reply["ticket_price"] = kContestTicketPrice;
    call.reply["entry"] = own && hasEntered(call, shown.id, *own) ? "true" : "false";
}

/// The entrants among the caller's friends, found from the friends, who are few, and listed as the whole list is.
std::vector<int> friendEntrants(Call& call, int contest) {
    // The time of entry stands first in the pair, so that plain sorting gives the order of the
    // whole list: by time, then by entrant.
    std::vector<std::pair<Time, int>> found;
    for (const UserId member : friendsOf(call, call.user)) {
        const auto entrant = entrantOf(call, contest, member);
        // Two friends married to each other share one entrant in a couple contest, and the second
        // of them is skipped here.
        if (!entrant || std::ranges::find(found, *entrant, &std::pair<Time, int>::second) != found.end()) continue;
        const Json entry =
            call.db.row("SELECT since FROM contest_entries WHERE contest = ? AND entrant = ?", {contest, *entrant});
        if (!entry.is_null()) found.emplace_back(entry.at("since").get<Time>(), *entrant);
    }
    std::ranges::sort(found);
    std::vector<int> entrants;
    for (const auto& [since, entrant] : found) entrants.push_back(entrant);
    return entrants;
}

// A name takes precedence when both fields are sent. An empty result is left for getEntrant to
// refuse.
std::vector<int> searchEntrants(Call& call, int contest) {
    std::vector<int> found;
    if (call.form.has("name")) {
        // A part of a name has no index: the entrants are read in one statement rather than looked up one by one.
        const AvatarContest* avatar = findAvatarContest(contest);
        // instr looks for the text as it stands, with no wildcards. For couples either partner's
        // name may match, and EXISTS keeps a couple listed once when both do.
        found = call.db.numbers(
            avatar && avatar->unit == ContestUnit::Couple
                ? "SELECT e.entrant FROM contest_entries e WHERE e.contest = ?1 AND EXISTS (SELECT 1 FROM couples c "
                  "JOIN users u ON u.id IN (c.husband, c.wife) WHERE c.id = e.entrant AND instr(u.name, ?2) > 0) "
                  "ORDER BY e.since, e.entrant"
                : "SELECT e.entrant FROM contest_entries e JOIN users u ON u.id = e.entrant "
                  "WHERE e.contest = ?1 AND instr(u.name, ?2) > 0 ORDER BY e.since, e.entrant",
            {contest, call.form.text("name")});
    } else if (call.form.has("code")) {
        const std::string& code = call.form.text("code");
        UserId id = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), id);
        // The whole text must be a number in range: "12a", an empty text and an overflowing number
        // are all refused.
        if (error != std::errc() || end != code.data() + code.size()) refuseMalformed("code");
        // The code is a user's id, so in a couple contest it finds the couple of that user.
        if (const std::optional<int> entrant = entrantOf(call, contest, id);
            entrant && hasEntered(call, contest, *entrant))
            found.push_back(*entrant);
    }
    return found;
}

/// One page of the entrant's voters, from the tally: the players by their last login through its index, the
/// neighbours, whose logins the clock moves at every command, by their own rows; or the caller's friends by
/// friendship, then the others by id. Each part reads no more than the page needs, or the few neighbours or friends.
std::vector<int> votersOnPage(Call& call, int contest, int entrant, int sortKind, int page) {
    // Pages count from 0: page 2 needs the first 24 rows and skips 16. A part capped at this many
    // rows can still fill the page alone, but the offset may be applied only after the parts are
    // merged, since their rows can interleave. The largest page that getVoter accepts keeps the
    // product within an int.
    const int needed = (page + 1) * kVotersPerPage;
    if (sortKind == 0) {
        return call.db.numbers(
            "SELECT voter FROM (SELECT * FROM (SELECT voter, seen FROM contest_voters WHERE contest = ?1 AND "
            "entrant = ?2 AND voter >= ?3 ORDER BY seen DESC, voter LIMIT ?4) UNION ALL SELECT v.voter, "
            "u.last_login FROM contest_voters v JOIN users u ON u.id = v.voter WHERE v.contest = ?1 AND "
            "v.entrant = ?2 AND v.voter < ?3) ORDER BY seen DESC, voter LIMIT ?5 OFFSET ?6",
            {contest, entrant, kFirstPlayerId, needed, kVotersPerPage, page * kVotersPerPage});
    }
    // Voters who are not friends get -1 points, which sorts them behind friends with 0. CROSS JOIN
    // makes SQLite start from the caller's few friendships instead of the voters.
    return call.db.numbers(
        "SELECT voter FROM (SELECT v.voter, f.points FROM friendships f CROSS JOIN contest_voters v ON "
        "v.contest = ?1 AND v.entrant = ?2 AND v.voter = f.friend WHERE f.user = ?3 UNION ALL SELECT * FROM "
        "(SELECT voter, -1 FROM contest_voters v WHERE contest = ?1 AND entrant = ?2 AND NOT EXISTS (SELECT 1 "
        "FROM friendships WHERE user = ?3 AND friend = v.voter) ORDER BY voter LIMIT ?4)) ORDER BY points DESC, "
        "voter LIMIT ?5 OFFSET ?6",
        {contest, entrant, call.user, needed, kVotersPerPage, page * kVotersPerPage});
}

} // namespace

void getEntrant(Call& call) {
    const Shown shown = contestAsked(call);
    require(call.now < contestPeriod(call, shown.id).finish, kContestOver);
    const bool search = call.form.has("name") || call.form.has("code");
    std::vector<int> entrants;
    if (search) {
        entrants = searchEntrants(call, shown.id);
        require(!entrants.empty(), kNoMatch);
    } else {
        // The number sent is the position in Disp, so reordering its values would change what each
        // request means.
        const auto disp = static_cast<Disp>(call.form.integer("disp", 0, 4));
        // A caller who has not entered gets an empty list rather than a refusal; only a search
        // refuses when it finds nobody.
        if (disp == Disp::Mypage) {
            if (const auto own = entrantOf(call, shown.id, call.user); own && hasEntered(call, shown.id, *own))
                entrants.push_back(*own);
        } else if (disp == Disp::Friend) {
            entrants = friendEntrants(call, shown.id);
        } else {
            entrants = entrantsBy(call, shown.id, disp);
        }
    }
    describeContest(call, shown);
    listEntrants(call, shown, entrants);
    describeSeriousYell(call);
    call.reply["avatar"] = outfitBlock(call, call.user);
    call.reply["atr"] = senseOf(call, call.user);
    // Level 20 itself already gives 2; level 19 gives 1.
    call.reply["user_status"] = loadUser(call, call.user).level >= 20 ? 2 : 1;
}

/// Who has yelled for the player's entrant.
void getVoter(Call& call) {
    const Shown shown = contestAsked(call);
    const int page = call.form.integer("p", 0, 1'000'000);
    const int sortKind = call.form.integer("sort_kind", 0, 1);
    const std::optional<int> own = entrantOf(call, shown.id, call.user);
    std::vector<int> voters;
    std::int64_t count = 0;
    // Without an entrant of their own the caller gets no voters and 0 pages.
    if (own) {
        voters = votersOnPage(call, shown.id, *own, sortKind, page);
        count = call.db.number("SELECT voters FROM contest_voter_counts WHERE contest = ? AND entrant = ?",
                               {shown.id, *own});
    }
    // Rounds up: 16 voters make 2 pages, 17 make 3 and none make 0.
    const auto pages = (count + kVotersPerPage - 1) / kVotersPerPage;
    Json users = Json::array();
    for (const UserId voter : voters) {
        // The voter's own entrant, which the entry and limit fields describe, so that the caller
        // can see whether to yell back. The -1 passed for a voter without one does not reach the
        // reply, as those fields are overwritten below.
        const std::optional<int> theirs = entrantOf(call, shown.id, voter);
        Json row = entrantUser(call, shown.id, voter, theirs.value_or(-1), 0);
        row["entry"] = theirs && hasEntered(call, shown.id, *theirs) ? 1 : 0;
        // Here the score is how often this voter yelled for the caller's entrant. Reading own is
        // valid because voters are fetched only when it has a value.
        row["score"] =
            call.db.number("SELECT yells FROM contest_voters WHERE contest = ? AND entrant = ? AND voter = ?",
                           {shown.id, *own, voter});
        row["limit"] = theirs ? yellsToday(call, call.user, shown.id, *theirs) : 0;
        // A negative friendship is shown as 0 here, where the entrant list leaves the row out.
        row["friendship"] = std::max<std::int64_t>(friendship(call, call.user, voter), 0);
        users.push_back(std::move(row));
    }
    call.reply["users"] = std::move(users);
    call.reply["total_pages"] = pages;
}

} // namespace grelo::server
