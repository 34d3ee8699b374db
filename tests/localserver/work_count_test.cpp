/*
 * Checks that work counted in database steps is repeatable and grows with the rows a statement
 * walks, first on bare databases and then for requests to a running server. The step counter only
 * gives a running total, so a statement's cost is the difference between a reading before it and
 * one after.
 */
#include "localserver/core/database.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

/// The steps of one statement, counted as the server counts a command's.
std::int64_t stepsOf(Database& db, const char* sql, Database::Values values = {}) {
    const std::int64_t before = db.steps();
    db.number(sql, values);
    return db.steps() - before;
}

/// A table of `count` rows, `b` indexed and `c` not.
void fill(Database& db, int count) {
    db.script("CREATE TABLE t (a INTEGER PRIMARY KEY, b INTEGER, c INTEGER); CREATE INDEX t_by_b ON t (b)");
    // Row i holds i in all three columns, so b = 5 and c = 5 each match one row and the two
    // queries differ only in the index.
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO t SELECT i, i, i FROM "
        "n",
        {count});
}

TEST(WorkCountTest, AStatementsStepsGrowWithTheRowsItWalksAndNotWithThoseAnIndexSkips) {
    Database small({}, false), large({}, false);
    fill(small, 10);
    fill(large, 10'000);
    const char* byIndex = "SELECT COUNT(*) FROM t WHERE b = ?";
    const char* byScan = "SELECT COUNT(*) FROM t WHERE c = ?";
    EXPECT_EQ(stepsOf(small, byIndex, {5}), stepsOf(large, byIndex, {5}));
    EXPECT_EQ(stepsOf(large, byIndex, {5}), stepsOf(large, byIndex, {5})) << "the same each time";
    EXPECT_GT(stepsOf(large, byScan, {5}), 10'000);
    EXPECT_LT(stepsOf(small, byScan, {5}), 200);
    // A statement stopped after its first row counts what it did until then.
    const std::int64_t firstRow = stepsOf(large, "SELECT a FROM t ORDER BY c");
    EXPECT_GT(firstRow, 10'000) << "the sort read every row";
}

TEST_F(ServerTest, EachRequestsWorkIsCountedForItsSessionAndTheSameEachTime) {
    play("married");
    Device other(server.port());
    other.uuid = server.control().preparePlayer("farmer");
    other.login();
    // Logging in makes work of its own; taking it here leaves just the three requests below in the
    // next list.
    server.control().takeWork();

    device.send("user.return");
    other.send("user.return");
    device.get("/vexo/resource/ITEM/items.zip?ver=1");
    const std::vector<Work> work = server.control().takeWork();
    ASSERT_EQ(work.size(), 3u);
    EXPECT_EQ(work[0].target, "user.return");
    EXPECT_TRUE(work[0].isCommand);
    EXPECT_EQ(work[0].session, device.session());
    EXPECT_EQ(work[1].session, other.session());
    EXPECT_NE(work[0].session, work[1].session);
    EXPECT_GT(work[0].steps, 0);
    EXPECT_FALSE(work[2].isCommand);

    const std::int64_t once = stepsOf(server.control(), device, "user.return");
    EXPECT_EQ(stepsOf(server.control(), device, "user.return"), once);
    EXPECT_GT(stepsOf(server.control(), device, "friend.list"), 0);
    // The stepsOf calls above made requests too, so an empty list shows that they take the work
    // they count.
    EXPECT_TRUE(server.control().takeWork().empty()) << "taken";
}

} // namespace
} // namespace grelo::server
