/*
 * Keeps marriages and friendships in the world's database and answers who is tied to whom. A
 * friendship is two rows, one in each direction, so each player's friends are found by the first
 * column of the key; befriend writes both rows together. A wedding makes the two friends, stores
 * the couple and then announces it. The totals are kept by triggers on the tables, so any code
 * that adds or deletes rows keeps them right without calling anything here.
 */
#include "localserver/modules/relations.h"

#include "localserver/core/registry.h"

namespace grelo::server {

std::optional<Couple> coupleOf(Call& call, UserId user) {
    // Spelt as two comparisons, which both columns' indexes serve; "? IN (husband, wife)" read every couple.
    const auto id = call.db.number("SELECT id FROM couples WHERE husband = ?1 OR wife = ?1", {user});
    // Couple ids start at 1, so the 0 read for an unmarried player finds no row and comes back as
    // no couple.
    return findCouple(call, static_cast<int>(id));
}

std::optional<Couple> findCouple(Call& call, int id) {
    const Json row = call.db.row("SELECT * FROM couples WHERE id = ?", {id});
    if (row.is_null()) return std::nullopt;
    return Couple{.id = id,
                  .husband = row.at("husband"),
                  .wife = row.at("wife"),
                  .level = row.at("level"),
                  .exp = row.at("exp"),
                  .married = row.at("married"),
                  .divorceAskedBy = row.at("divorce_asked_by"),
                  .divorceAsked = row.at("divorce_asked")};
}

int marry(Call& call, UserId husband, UserId wife, int level) {
    // The points are added to what the two already have, not raised to that level: friends with 50
    // points end with 50 more than the constant.
    befriend(call, husband, wife, call.content.constant("PROPOSAL_REQUIRED_FRIENDSHIP"));
    const int couple = call.db.insert("INSERT INTO couples (husband, wife, level, married) VALUES (?, ?, ?, ?)",
                                      {husband, wife, level, call.now});
    // Announced after the insert, so that whoever hears of it can already look the couple up by
    // its id.
    call.registry.announce(call, {Deed::Kind::Marry, husband, 1, couple});
    return couple;
}

bool areFriends(Call& call, UserId one, UserId other) {
    // Friends may have 0 points, the default of befriend, so the test is for -1 and not for a
    // positive number.
    return friendship(call, one, other) >= 0;
}

std::vector<UserId> friendsOf(Call& call, UserId user) {
    return call.db.numbers("SELECT friend FROM friendships WHERE user = ? ORDER BY friend", {user});
}

std::int64_t friendCount(Call& call, UserId user) {
    return call.db.number("SELECT count FROM friend_counts WHERE user = ?", {user});
}

std::int64_t friendship(Call& call, UserId one, UserId other) {
    // MAX over no rows still returns one row, holding NULL; IFNULL turns that into -1, which keeps
    // strangers apart from friends with 0 points.
    return call.db.number("SELECT IFNULL(MAX(points), -1) FROM friendships WHERE user = ? AND friend = ?",
                          {one, other});
}

Time friendsSince(Call& call, UserId one, UserId other) {
    return call.db.number("SELECT IFNULL(MAX(since), 0) FROM friendships WHERE user = ? AND friend = ?", {one, other});
}

void befriend(Call& call, UserId one, UserId other, std::int64_t points) {
    // For a pair that exists, only the points grow: 30 and another 20 make 50 on both sides, and
    // `since` keeps its first date. Such rows are updated, not inserted, so the triggers that
    // count inserts do not count them again.
    call.db.run(
        "INSERT INTO friendships VALUES (?1, ?2, ?3, ?4), (?2, ?1, ?3, ?4) ON CONFLICT DO UPDATE SET points = points + "
        "?3",
        {one, other, points, call.now});
}

std::int64_t countOf(Call& call, Relation relation) {
    return call.db.number("SELECT count FROM relation_counts WHERE name = ?",
                          {relation == Relation::Couples ? "couples" : "friendships"});
}

void addRelationModule(Registry& registry) {
    // A couple's id is never used again, so that no new marriage inherits the farm of one that has ended.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS friendships (
            user INTEGER, friend INTEGER, points INTEGER, since INTEGER, PRIMARY KEY (user, friend));
        CREATE TABLE IF NOT EXISTS couples (
            id INTEGER PRIMARY KEY AUTOINCREMENT, husband INTEGER UNIQUE, wife INTEGER UNIQUE, level INTEGER,
            exp INTEGER DEFAULT 0, married INTEGER, divorce_asked_by INTEGER DEFAULT 0, divorce_asked INTEGER DEFAULT 0))");
    // The column comes last here as in the table above, which befriend relies on, as it inserts
    // its values by position.
    registry.column("friendships", "since", "INTEGER DEFAULT 0");
    // Kept as rows come and go, since counting them would read every one; counted afresh at each start, for the
    // worlds saved before.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS relation_counts (name TEXT PRIMARY KEY, count INTEGER);
        CREATE TRIGGER IF NOT EXISTS couple_added AFTER INSERT ON couples
            BEGIN UPDATE relation_counts SET count = count + 1 WHERE name = 'couples'; END;
        CREATE TRIGGER IF NOT EXISTS couple_removed AFTER DELETE ON couples
            BEGIN UPDATE relation_counts SET count = count - 1 WHERE name = 'couples'; END;
        CREATE TRIGGER IF NOT EXISTS friendship_added AFTER INSERT ON friendships
            BEGIN UPDATE relation_counts SET count = count + 1 WHERE name = 'friendships'; END;
        CREATE TRIGGER IF NOT EXISTS friendship_removed AFTER DELETE ON friendships
            BEGIN UPDATE relation_counts SET count = count - 1 WHERE name = 'friendships'; END)");
    registry.onStart([](Call& call) {
        // The triggers only update these two rows and never make them, so nothing would be counted
        // until this has written them.
        call.db.run(
            "INSERT OR REPLACE INTO relation_counts VALUES ('couples', (SELECT COUNT(*) FROM couples)), "
            "('friendships', (SELECT COUNT(*) FROM friendships))");
    });
    // Each player's, by the same triggers' kind, counted once for a world saved before.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS friend_counts (user INTEGER PRIMARY KEY, count INTEGER);
        CREATE TRIGGER IF NOT EXISTS friend_counted AFTER INSERT ON friendships BEGIN
            INSERT INTO friend_counts VALUES (NEW.user, 1) ON CONFLICT (user) DO UPDATE SET count = count + 1; END;
        CREATE TRIGGER IF NOT EXISTS friend_uncounted AFTER DELETE ON friendships
            BEGIN UPDATE friend_counts SET count = count - 1 WHERE user = OLD.user; END)");
    registry.seed("friend_counts", [](Call& call) {
        // One befriend of strangers adds 1 to each player's count here, but 2 to the world's total
        // of friendships.
        call.db.run("INSERT OR REPLACE INTO friend_counts SELECT user, COUNT(*) FROM friendships GROUP BY user");
    });
    registry.setUp("friend", "user [points]", [](Call& call) {
        befriend(call, call.user, call.form.integer("user"), call.form.integerOr("points", 0));
    });
}

} // namespace grelo::server
