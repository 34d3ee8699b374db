// What commands and pictures take in a small world and a large one, and beside a crowd, over the real local server: the
// times that the server's tests no longer judge, since they count each command's work instead. It reports; it judges
// nothing.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "localserver/core/database.h"
#include "localserver/core/json.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// A connection of one device, kept open, with the cookie the server set.
class Client {
public:
    explicit Client(int port, std::string cookie = {}) : client_("127.0.0.1", port), cookie_(std::move(cookie)) {
        client_.set_keep_alive(true);
        client_.set_read_timeout(std::chrono::seconds(60));
    }

    Json send(const std::string& api, httplib::Params fields = {}) {
        fields.emplace("api", api);
        const auto result = client_.Post("/vexo/", httplib::Headers{{"Cookie", cookie_}}, fields);
        if (!result) throw std::runtime_error(fmt::format("{} got no answer", api));
        if (result->has_header("Set-Cookie")) cookie_ = result->get_header_value("Set-Cookie");
        return Json::parse(result->body, nullptr, false);
    }
    /// The status of a GET.
    int get(const std::string& path) {
        const auto result = client_.Get(path, httplib::Headers{{"Cookie", cookie_}});
        return result ? result->status : 0;
    }
    const std::string& cookie() const { return cookie_; }
    /// A body sent as it stands.
    int post(const std::string& body) {
        const auto result =
            client_.Post("/vexo/", httplib::Headers{{"Cookie", cookie_}}, body, "application/x-www-form-urlencoded");
        return result ? result->status : 0;
    }

private:
    httplib::Client client_;
    std::string cookie_;
};

fs::path contentDir() {
    return fs::canonical("/proc/self/exe").parent_path().parent_path() / "content";
}

/// A server on a world saved in a folder of its own, with a prepared player logged in; `fill` writes into the world
/// before the server opens it.
class World {
public:
    template <typename Fill>
    World(const std::string& name, Fill fill)
        : folder_(fs::temp_directory_path() / fmt::format("grelo-cost-bench-{}-{}", name, getpid())) {
        fs::remove_all(folder_);
        std::tm morning{.tm_hour = 10, .tm_mday = 15, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
        options_ = {.contentDir = contentDir(),
                    .dataDir = folder_,
                    .time = std::mktime(&morning),
                    .releasedOn = std::mktime(&morning),
                    .seed = 1};
        {
            LocalServer made(options_);
            uuid_ = made.control().preparePlayer("farmer");
        }
        {
            Database db(folder_ / "world.sqlite");
            fill(db);
        }
        server_ = std::make_unique<LocalServer>(options_);
        player_ = std::make_unique<Client>(server_->port());
        player_->send("login", {{"uuid", uuid_}});
    }
    ~World() {
        player_.reset();
        server_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Client& player() { return *player_; }
    LocalServer& server() { return *server_; }
    /// Moves the server's clock on by `seconds`.
    void turn(std::int64_t seconds) { server_->control().setTime(*options_.time += seconds); }
    /// Another prepared player, logged in.
    std::unique_ptr<Client> newPlayer() {
        auto client = std::make_unique<Client>(server_->port());
        client->send("login", {{"uuid", server_->control().preparePlayer("farmer")}});
        return client;
    }

private:
    fs::path folder_;
    ServerOptions options_;
    std::string uuid_;
    std::unique_ptr<LocalServer> server_;
    std::unique_ptr<Client> player_;
};

bool check(benchmark::State& state, const Json& reply, int code = 0) {
    if (reply.is_object() && reply.value("res_code", -1) == code) return true;
    state.SkipWithError(reply.dump().substr(0, 200).c_str());
    return false;
}

/// Players up to 100,000 + `players`, each seen, a score in the harvest ranking and a contest's, married two by two.
void addPlayers(Database& db, int players) {
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 100001 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT OR IGNORE INTO users (id, name, folded_name, sex, birthday, shows_birth_year, ap, strength, "
        "intelligence, ap_time, registered, last_login) SELECT i, 'Ｆａｒｍ' || i, 'Farm' || i, i % 2, '2000-01-01', "
        "0, 50, 5, 5, 0, 0, i FROM n",
        {100000 + players});
    db.run("INSERT OR IGNORE INTO devices (id, user) SELECT 'device' || id, id FROM users WHERE id > 100000");
    db.run(
        "INSERT OR IGNORE INTO couples (husband, wife, level, married) SELECT id, id + 1, 1, 0 FROM users "
        "WHERE id > 100000 AND id % 2 = 1 AND id % 10 != 9");
    db.run("INSERT OR IGNORE INTO friend_requests SELECT id, id + 1, 0 FROM users WHERE id > 100000");
    db.run(
        "INSERT OR REPLACE INTO ranking_scores SELECT 11, (SELECT MAX(period) FROM ranking_scores WHERE ranking = 11), "
        "id, 1 + id % 97 FROM users WHERE id > 100000");
    db.run("INSERT OR REPLACE INTO contest_scores SELECT 201, id, 1 + id % 89 FROM users WHERE id > 100000");
}

World& playersWorld(int players) {
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[players];
    if (!world) {
        world = std::make_unique<World>(fmt::format("players-{}", players),
                                        [players](Database& db) { addPlayers(db, players); });
    }
    return *world;
}

void BM_FriendSearchByName(benchmark::State& state) {
    World& world = playersWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("friend.search", {{"name", "沒有這個人"}}), 1);
}

void BM_FriendSearchBySex(benchmark::State& state) {
    World& world = playersWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("friend.search", {{"sex", "1"}}));
}

void BM_Ranking(benchmark::State& state) {
    World& world = playersWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("ranking.ranking", {{"rid", "11"}, {"disp", "1"}}));
}

/// The player's board, with `topics` topics in all.
World& boardWorld(int topics) {
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[topics];
    if (!world) {
        world = std::make_unique<World>(fmt::format("board-{}", topics), [](Database&) {});
        world->player().send("user.return");
        // The prepared farmer has 23 of its own.
        world->server().control().set("board_flood", {std::to_string(topics - 23)});
    }
    return *world;
}

void BM_OwnBoard(benchmark::State& state) {
    World& world = boardWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("board.topic_list", {}));
}

void BM_OwnBoardsOldestPage(benchmark::State& state) {
    World& world = boardWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("board.topic_list", {{"ouid", "1001"}, {"p", "99999"}}));
}

void BM_FriendListBesideTheBoard(benchmark::State& state) {
    World& world = boardWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.player().send("friend.list"));
}

/// The farm contest's leaders among `farms` players' farms that have a score.
void BM_FarmContestLeaders(benchmark::State& state) {
    static std::map<int, std::unique_ptr<World>> worlds;
    const int farms = static_cast<int>(state.range(0));
    auto& world = worlds[farms];
    if (!world) {
        world = std::make_unique<World>(fmt::format("leaders-{}", farms), [farms](Database& db) {
            db.run(
                "WITH RECURSIVE n(i) AS (SELECT 100001 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO users "
                "(id, name, folded_name, sex, birthday, shows_birth_year, ap, strength, intelligence, ap_time, "
                "registered, last_login) SELECT i, 'Ｆａｒｍ' || i, 'Farm' || i, i % 2, '2000-01-01', 0, 50, 5, 5, 0, "
                "0, "
                "i FROM n",
                {100000 + farms});
            db.run("INSERT INTO contest_scores SELECT 1, id, 1 + id % 997 FROM users WHERE id > 100000");
        });
    }
    for (auto _ : state) check(state, world->player().send("farm.friend_list", {{"disp", "2"}}));
}

/// The player's entrant's voters, sorted by login (0) or friendship (1), yelled for `yells` times by a hundredth as
/// many players, as a world saved before the voters were tallied keeps them.
void BM_EntrantsVoters(benchmark::State& state) {
    static std::map<int, std::unique_ptr<World>> worlds;
    const int yells = static_cast<int>(state.range(1));
    auto& world = worlds[yells];
    if (!world) {
        world = std::make_unique<World>(fmt::format("voters-{}", yells), [yells](Database& db) {
            const int voters = std::max(yells / 100, 10);
            db.run(
                "WITH RECURSIVE n(i) AS (SELECT 100001 UNION ALL SELECT i + 1 FROM n WHERE i < ?) INSERT INTO users "
                "(id, name, folded_name, sex, birthday, shows_birth_year, ap, strength, intelligence, ap_time, "
                "registered, last_login) SELECT i, 'Ｆａｎ' || i, 'Fan' || i, i % 2, '2000-01-01', 0, 50, 5, 5, 0, 0, "
                "i FROM n",
                {100000 + voters});
            db.run("INSERT INTO contest_entries VALUES (201, 1001, 0)");
            db.run(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) INSERT INTO "
                "contest_yells SELECT 100001 + i % ?, 201, 1001, 0 FROM n",
                {yells, voters});
            db.script("DELETE FROM seeds WHERE name = 'contest_voters'");
        });
    }
    const std::string sort = std::to_string(state.range(0));
    for (auto _ : state) {
        check(state, world->player().send("contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", sort}}));
    }
}

/// Times the first command after a quiet spell of `seconds`, each time on a fresh copy of a world whose prepared player
/// last played at ten in the morning, and into which `fill` has written.
template <typename Fill>
void timeFirstCommandAfter(benchmark::State& state, std::int64_t seconds, const std::string& name, Fill fill) {
    const fs::path folder = fs::temp_directory_path() / fmt::format("grelo-cost-bench-{}-{}", name, getpid());
    fs::remove_all(folder);
    std::tm morning{.tm_hour = 10, .tm_mday = 15, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
    ServerOptions options{.contentDir = contentDir(),
                          .dataDir = folder / "made",
                          .time = std::mktime(&morning),
                          .releasedOn = std::mktime(&morning),
                          .seed = 1};
    std::string uuid;
    {
        LocalServer made(options);
        uuid = made.control().preparePlayer("farmer");
        Client(made.port()).send("login", {{"uuid", uuid}});
    }
    {
        Database db(folder / "made" / "world.sqlite");
        fill(db);
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder / "run");
        fs::create_directories(folder / "run");
        fs::copy_file(folder / "made" / "world.sqlite", folder / "run" / "world.sqlite");
        ServerOptions run = options;
        run.dataDir = folder / "run";
        LocalServer server(run);
        Client player(server.port());
        player.send("login", {{"uuid", uuid}});
        server.control().setTime(*run.time + seconds);
        state.ResumeTiming();
        check(state, player.send("user.return"));
    }
    fs::remove_all(folder);
}

/// A `user.return` that plays the 48 hours gone by since the last command, alone and beside 10,000 more players entered
/// in 201 and their 5,000 couples in 202.
void BM_FortyEightHours(benchmark::State& state) {
    const int players = static_cast<int>(state.range(0));
    timeFirstCommandAfter(state, 48 * 3600, fmt::format("hours-{}", players), [players](Database& db) {
        addPlayers(db, players);
        db.run("INSERT OR IGNORE INTO contest_entries SELECT 201, id, 0 FROM users WHERE id > 100000");
        db.run("INSERT OR IGNORE INTO contest_entries SELECT 202, id, 0 FROM couples WHERE husband > 100000");
        db.run("INSERT OR IGNORE INTO contest_entries VALUES (201, 1001, 0)");
    });
}

/// The first command after a quiet spell of that many days, beside 300 players in each single contest and their
/// couples in the couples' contest: the world walks every hour, answer, publishing and renewal that fell due, once.
void BM_QuietDays(benchmark::State& state) {
    timeFirstCommandAfter(state, state.range(0) * 86400, fmt::format("quiet-{}", state.range(0)), [](Database& db) {
        addPlayers(db, 300);
        for (const int contest : {201, 203, 204})
            db.run("INSERT OR IGNORE INTO contest_entries SELECT ?, id, 0 FROM users WHERE id > 100000", {contest});
        db.run("INSERT OR IGNORE INTO contest_entries SELECT 202, id, 0 FROM couples WHERE husband > 100000");
    });
}

/// The command that walks the world `years` on, after each look at the machine's clock that the clock's watch needs
/// to trust it, on a fresh copy of the world; the quickest of five quiet commands after it is counted as "quiet_ms",
/// and the walk in quiet commands as "quiet_commands". With players, 1,000 of them came in the year before, each in
/// every single contest and their couples in the couples' one.
void BM_WalkOfYears(benchmark::State& state) {
    const std::int64_t years = state.range(0);
    const int players = static_cast<int>(state.range(1));
    const fs::path folder = fs::temp_directory_path() / fmt::format("grelo-walk-bench-{}-{}", players, getpid());
    fs::remove_all(folder);
    std::tm morning{.tm_hour = 10, .tm_mday = 15, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
    ServerOptions options{.contentDir = contentDir(),
                          .dataDir = folder / "made",
                          .time = std::mktime(&morning),
                          .releasedOn = std::mktime(&morning),
                          .seed = 1};
    std::string uuid;
    {
        LocalServer made(options);
        uuid = made.control().preparePlayer("farmer");
        Client(made.port()).send("login", {{"uuid", uuid}});
    }
    if (players > 0) {
        Database db(folder / "made" / "world.sqlite");
        addPlayers(db, players);
        for (const int contest : {201, 203, 204})
            db.run("INSERT OR IGNORE INTO contest_entries SELECT ?, id, 0 FROM users WHERE id > 100000", {contest});
        db.run("INSERT OR IGNORE INTO contest_entries SELECT 202, id, 0 FROM couples WHERE husband > 100000");
    }
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        fs::remove_all(folder / "run");
        fs::create_directories(folder / "run");
        fs::copy_file(folder / "made" / "world.sqlite", folder / "run" / "world.sqlite");
        ServerOptions run = options;
        run.dataDir = folder / "run";
        LocalServer server(run);
        Client player(server.port());
        player.send("login", {{"uuid", uuid}});
        std::int64_t to = *run.time + years * 365 * 86400;
        double walk = 0;
        // Every look is timed, since which of them walks is the clock's watch to say.
        for (int look = 0; look < 8; ++look, to += 600) {
            server.control().setTime(to);
            const auto start = Clock::now();
            const Json reply = player.send("user.return");
            walk = std::max(walk, std::chrono::duration<double>(Clock::now() - start).count());
            if (!check(state, reply)) return;
            std::tm met{};
            std::istringstream(reply.value("request_dttm", "")) >> std::get_time(&met, "%Y-%m-%d %H:%M:%S");
            met.tm_isdst = -1;
            if (std::mktime(&met) >= to) break;
        }
        double quiet = walk;
        for (int again = 0; again < 5; ++again) {
            const auto start = Clock::now();
            check(state, player.send("user.return"));
            quiet = std::min(quiet, std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.SetIterationTime(walk);
        state.counters["quiet_ms"] = quiet * 1000;
        state.counters["quiet_commands"] = walk / quiet;
    }
    fs::remove_all(folder);
}

/// A megabyte field of each shape, against the same command with a megabyte that it does not read (0).
void BM_LargeForm(benchmark::State& state) {
    static World world("forms", [](Database&) {});
    constexpr std::size_t kSize = 1'000'000;
    std::string field;
    switch (state.range(0)) {
    case 0: field = "{}&pad=" + std::string(kSize, 'a'); break;
    case 1:
        field = "%EF%BB%BF{\"1\":[";
        while (field.size() < kSize) field += "{\"k\":1,\"i\":1},";
        field += "{}]}";
        break;
    case 2: field = std::string(kSize / 2, '[') + std::string(kSize / 2, ']'); break;
    default: field = "\"" + std::string(kSize, 'a') + "\""; break;
    }
    const std::string body = "api=data.get_data_list&item=" + field;
    for (auto _ : state) world.player().post(body);
}

/// An ordinary player's command, spaced as a player spaces them, beside `crowd` sessions that each keep a command
/// under way.
void BM_BesideBusySessions(benchmark::State& state) {
    static World world("crowd", [](Database&) {});
    std::vector<std::unique_ptr<Client>> sessions;
    for (int i = 0; i < state.range(0); ++i) {
        sessions.push_back(std::make_unique<Client>(world.server().port()));
        sessions.back()->send("issue_uuid");
    }
    std::atomic<bool> stopping = false;
    std::vector<std::jthread> busy;
    for (auto& session : sessions) {
        busy.emplace_back([&stopping, client = session.get()] {
            while (!stopping) client->send("data.get_dl_list", {{"req_revision", "0"}});
        });
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        check(state, world.player().send("data.get_dl_list", {{"req_revision", "0"}}));
    }
    stopping = true;
}

/// The same beside 64 players replying to a topic that 6,000 watch (0: quiet).
void BM_BesideRepliesToAWatchedTopic(benchmark::State& state) {
    static int topic = 0;
    static World world("watched", [](Database& db) {
        topic = static_cast<int>(db.number("SELECT MAX(id) FROM board_topics WHERE owner = 0"));
        db.run(
            "WITH RECURSIVE n(user) AS (SELECT 5000 UNION ALL SELECT user + 1 FROM n WHERE user < 10999) "
            "INSERT INTO board_watches (user, topic) SELECT user, ? FROM n",
            {topic});
    });
    std::vector<std::unique_ptr<Client>> repliers;
    for (int i = 0; i < state.range(0); ++i) repliers.push_back(world.newPlayer());
    std::atomic<bool> stopping = false;
    std::vector<std::jthread> replying;
    for (auto& replier : repliers) {
        replying.emplace_back([&stopping, client = replier.get()] {
            while (!stopping) client->send("board.post_reply", {{"topic", std::to_string(topic)}, {"text", "我也是"}});
        });
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        check(state, world.player().send("data.get_dl_list", {{"req_revision", "0"}}));
    }
    stopping = true;
}

/// Puts on one player a look not yet painted each time: every pattern of each item it wears, in turn, from the
/// `first`.
class NewLooks {
public:
    NewLooks(Client& player, int first) : looks_(first) {
        std::ifstream itemFile(contentDir() / "master/avatar_item.json");
        const Json items = Json::parse(itemFile);
        const Json outfit = player.send("avatar.get_status").at("avatar");
        categories_ = outfit.at("pattern").size();
        for (const Json& id : outfit.at("items")) {
            worn_ += (worn_.empty() ? "" : ",") + std::to_string(id.get<int>());
            for (const Json& item : items) {
                if (item.at("id") == id && item.value("pattern", 1) > 1) {
                    patterns_.emplace_back(item.at("category"), item.at("pattern"));
                }
            }
        }
    }

    void dress(Client& player) {
        int look = looks_++;
        std::vector<int> patterns(categories_, 0);
        for (const auto& [category, count] : patterns_) {
            patterns.at(category) = look % count;
            look /= count;
        }
        player.send("avatar.change", {{"items", worn_}, {"patterns", fmt::format("{}", fmt::join(patterns, ","))}});
    }

private:
    std::string worn_;
    std::size_t categories_ = 0;
    std::vector<std::pair<int, int>> patterns_;
    std::atomic<int> looks_ = 0;
};

int idOf(Client& player) {
    return player.send("user.return").at("user_param").at("user_id");
}

/// Others' portraits, each painted once and in a look of its own, asked for in turn as a player looking through a
/// list asks, one every 0.2 s; beside one account that changes its outfit to a new look and asks for its figure from
/// `threads` threads (0: quiet). Each portrait is asked for again after 16 s, while the account has many more new
/// pictures painted than are remembered. `crowd_figures` counts the account's figures sent.
void BM_PortraitsBesideNewLooks(benchmark::State& state) {
    static World world("looks", [](Database&) {});
    static std::vector<std::string> portraits;
    if (portraits.empty()) {
        for (int i = 0; i < 80; ++i) {
            const std::unique_ptr<Client> other = world.newPlayer();
            NewLooks(*other, 20'000 + i).dress(*other);
            portraits.push_back(fmt::format("/vexo/avatar/s/{}.png", idOf(*other)));
            world.player().get(portraits.back());
        }
    }
    const std::unique_ptr<Client> account = world.newPlayer();
    const std::string figure = fmt::format("/vexo/avatar/l/{}.png", idOf(*account));
    NewLooks looks(*account, 0);
    std::atomic<bool> stopping = false;
    std::atomic<int> sent = 0;
    std::vector<std::jthread> repainting;
    for (int i = 0; i < state.range(0); ++i) {
        repainting.emplace_back([&] {
            Client own(world.server().port(), account->cookie());
            while (!stopping) {
                looks.dress(own);
                if (own.get(figure) == 200) ++sent;
            }
        });
    }
    std::vector<double> took;
    for (auto _ : state) {
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (world.player().get(portraits[took.size() % portraits.size()]) != 200) state.SkipWithError("no portrait");
        took.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    stopping = true;
    std::ranges::sort(took);
    state.counters["median_ms"] = took[took.size() / 2];
    state.counters["worst_ms"] = took.back();
    state.counters["crowd_figures"] = sent.load();
}

/// The first start of a world that the last release saved, with no zone kept and `state.range(0)` published periods
/// of the three standing rankings known by their ends alone, weeks and four weeks back from a Monday: the start reads
/// the zone the world was lived in from its latest times, names every period's days and looks for the periods
/// published twice. Each run starts a copy of the file.
void BM_OlderWorldsFirstStart(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / fmt::format("grelo-cost-bench-older-{}", getpid());
    fs::remove_all(folder);
    std::tm morning{.tm_hour = 10, .tm_mday = 16, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
    std::tm monday{.tm_mday = 14, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
    ServerOptions options{.contentDir = contentDir(),
                          .dataDir = folder / "made",
                          .time = std::mktime(&morning),
                          .releasedOn = std::mktime(&morning),
                          .seed = 1};
    {
        LocalServer made(options);
        made.control().preparePlayer("farmer");
    }
    {
        Database db(folder / "made" / "world.sqlite");
        db.run("DELETE FROM settings WHERE name = 'time_zone'");
        db.run(
            "DELETE FROM seeds WHERE name IN ('ranking_published_spans', 'ranking_periods_paid_once', "
            "'ranking_scores_in_their_periods')");
        db.script(
            "DROP INDEX ranking_published_by_ranking_special_first_day;"
            "ALTER TABLE ranking_published DROP COLUMN first_day;"
            "ALTER TABLE ranking_published DROP COLUMN last_day");
        // As the last release counted them, in days of 24 hours from the latest end.
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT OR IGNORE INTO ranking_published SELECT 11 + i % 3, 0, "
            "?2 - 1 - (i / 3) * IIF(i % 3 = 2, 28, 7) * 86400, 100 + i % 50 FROM n",
            {state.range(0), std::mktime(&monday)});
    }
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folder / "run");
        fs::create_directories(folder / "run");
        fs::copy_file(folder / "made" / "world.sqlite", folder / "run" / "world.sqlite");
        options.dataDir = folder / "run";
        state.ResumeTiming();
        auto server = std::make_unique<LocalServer>(options);
        state.PauseTiming();
        server.reset();
        state.ResumeTiming();
    }
    fs::remove_all(folder);
}

BENCHMARK(BM_FriendSearchByName)->Arg(300)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendSearchBySex)->Arg(300)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ranking)->Arg(300)->Arg(10'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnBoard)->Arg(40)->Arg(40'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OwnBoardsOldestPage)->Arg(40)->Arg(40'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FriendListBesideTheBoard)->Arg(40)->Arg(40'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarmContestLeaders)->Arg(20)->Arg(100'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FortyEightHours)->Arg(0)->Arg(10'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkOfYears)
    ->ArgsProduct({{1, 3, 10, 30}, {0, 1000}})
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuietDays)->Arg(9)->Arg(30)->Arg(90)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EntrantsVoters)->ArgsProduct({{0, 1}, {30, 100'000}})->UseRealTime()->Unit(benchmark::kMillisecond);
// 0 a megabyte that nothing reads, 1 small objects behind a mark, 2 deep nesting, 3 quoted text.
BENCHMARK(BM_LargeForm)->DenseRange(0, 3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideBusySessions)->Arg(0)->Arg(100)->Iterations(30)->UseRealTime()->Unit(benchmark::kMillisecond);
// Two rounds of the others' portraits.
BENCHMARK(BM_PortraitsBesideNewLooks)->Arg(0)->Arg(8)->Iterations(160)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OlderWorldsFirstStart)->Arg(0)->Arg(100'000)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BesideRepliesToAWatchedTopic)
    ->Arg(0)
    ->Arg(64)
    ->Iterations(30)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
