/*
 * Compares the tables of a freshly made world with the rows of one section in docs/robustness.md,
 * and fails for each mismatch. The table names come from the world's own SQLite file once its
 * server has closed, so a table added to the schema is checked without being listed here. The
 * comparison takes a plain set and a stream, which lets the second test feed it a small made-up
 * document.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "localserver/core/database.h"
#include "localserver/server_fixture.h"
#include "support/folders.h"

namespace grelo::server {
namespace {

// Compared with the whole line, so the heading in the doc must match to the letter; the failure
// message drops its first three characters, the "## ".
constexpr std::string_view kSection = "## What each table keeps";

/// What the section of docs/robustness.md that tells each table's bound and ending lacks, against the `tables` of a
/// world: a table with no row, a row that names no table, and a row with an empty cell.
std::vector<std::string> problemsOf(const std::set<std::string>& tables, std::istream& doc) {
    std::vector<std::string> problems;
    std::set<std::string> rows;
    bool inSection = false;
    // The header and the dashed line carry no name in backticks, so they don't match. The greedy
    // middle group runs to the last bar and keeps the bars between the cells.
    static const std::regex row(R"(^\|\s*`(\w+)`\s*\|(.*)\|\s*$)");
    for (std::string line; std::getline(doc, line);) {
        // A "### " heading doesn't start with "## ", so it leaves the section open.
        if (line.starts_with("## ")) inSection = line == kSection;
        std::smatch found;
        if (!inSection || !std::regex_match(line, found, row)) continue;
        const std::string name = found[1];
        if (!rows.insert(name).second) problems.push_back(fmt::format("`{}` has two rows", name));
        if (!tables.contains(name)) {
            problems.push_back(
                fmt::format("the row of `{}` names no table of the world: mend its name or remove it", name));
        }
        // Who writes it, its bound, what ends it, what in it is owed: each says something, if only "none".
        std::stringstream cells(found[2].str());
        int filled = 0;
        // Blank cells are split off but not counted: " every purchase | one row an item |  | all
        // of it " gives four cells, three of them filled. A fifth filled cell is reported too.
        for (std::string cell; std::getline(cells, cell, '|');) {
            if (cell.find_first_not_of(' ') != std::string::npos) ++filled;
        }
        if (filled != 4) {
            problems.push_back(
                fmt::format("the row of `{}` has {} filled cells of the four after its name", name, filled));
        }
    }
    if (rows.empty()) problems.push_back(fmt::format("no \"{}\" section with rows", kSection));
    for (const std::string& table : tables) {
        if (rows.contains(table)) continue;
        problems.push_back(fmt::format(
            "the world's table `{}` has no row: add \"| `{}` | who writes it | its bound per player, couple or "
            "address | what ends or trims it, or none | what in it is owed, or nothing |\"",
            table, table));
    }
    return problems;
}

std::set<std::string> tablesOf(const std::filesystem::path& world) {
    Database db(world);
    std::set<std::string> tables;
    for (const Json& row : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))
        tables.insert(row.at("name").get<std::string>());
    return tables;
}

// So that a new table comes with its bound and its ending.
TEST(WorldTablesTest, EveryTableOfAFreshWorldHasItsRowInTheRobustnessDoc) {
    SavedWorld world("tables");
    { LocalServer server(world.options); }
    const std::set<std::string> tables = tablesOf(world.file);
    // Stops a nearly empty reading of the world before it reports every row as a stray.
    ASSERT_GT(tables.size(), 50U);
    std::ifstream doc(projectFolder() / "docs/robustness.md");
    ASSERT_TRUE(doc) << "docs/robustness.md";
    for (const std::string& problem : problemsOf(tables, doc))
        ADD_FAILURE() << "docs/robustness.md, \"" << kSection.substr(3) << "\": " << problem;
}

TEST(WorldTablesTest, TheCheckNamesAMissingTableAStrayRowAndAnEmptyCell) {
    std::stringstream doc(R"(## Another section
| `gifts` | not this section | a | b | c |

## What each table keeps

| Table | Who writes it | Bound | Ended by | Owed |
|---|---|---|---|---|
| `gifts` | presents, rewards | 500 a player | receiving | all of it |
| `old_gifts` | nobody | none | never | nothing |
| `holdings` | every purchase | one row an item |  | all of it |

## After
| `users` | a | b | c | d |
)");
    // The match is exact: counting the `gifts` row above the section would add a fourth problem,
    // and counting the `users` row below it would hide the third.
    EXPECT_THAT(problemsOf({"gifts", "holdings", "users"}, doc),
                testing::UnorderedElementsAre(testing::HasSubstr("`old_gifts` names no table"),
                                              testing::HasSubstr("`holdings` has 3 filled cells"),
                                              testing::HasSubstr("table `users` has no row: add")));
}

} // namespace
} // namespace grelo::server
