// A couple's chat at a thousand lines and at a million, over the real local server on a world saved in a file: what
// a look, an older page, a line, the guard of a player married to a neighbour and a divorce cost. None of them should
// grow with the chat.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <memory>

#include "localserver/core/database.h"
#include "localserver/core/json.h"
#include "localserver/local_server.h"
#include "localserver/test_control.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

/// A player's connection, kept open.
class Player {
public:
    Player(int port, std::string uuid) : client_("127.0.0.1", port), uuid_(std::move(uuid)) {
        client_.set_keep_alive(true);
        send("login", {{"uuid", uuid_}});
    }

    Json send(const std::string& api, httplib::Params fields = {}) {
        fields.emplace("api", api);
        const auto result = client_.Post("/vexo/", httplib::Headers{{"Cookie", cookie_}}, fields);
        if (!result) throw std::runtime_error(fmt::format("{} got no answer", api));
        if (result->has_header("Set-Cookie")) cookie_ = result->get_header_value("Set-Cookie");
        return Json::parse(result->body);
    }

    /// The reply of a command that must succeed.
    Json ok(const std::string& api, httplib::Params fields = {}) {
        Json reply = send(api, std::move(fields));
        if (reply.value("res_code", -1) != 0) throw std::runtime_error(fmt::format("{}: {}", api, reply.dump()));
        return reply;
    }

    int id() { return ok("user.return").at("user_param").at("user_id"); }

private:
    httplib::Client client_;
    std::string uuid_;
    std::string cookie_;
};

/// Adds `lines` lines to a couple's chat, the two writing in turn, an hour ago and before.
void addLines(Database& db, int couple, int lines, std::int64_t now, bool read) {
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
        "INSERT INTO couple_chat (couple, user, text, created, read) SELECT c.id, IIF(i % 2, c.husband, c.wife), "
        "'今天收成了好多番茄！', ?3 - 3600 - ?1 + i, ?4 FROM n, couples c WHERE c.id = ?2",
        {lines, couple, now, read ? 1 : 0});
}

/// A world saved in a folder of its own: the prepared married player, whose husband is a neighbour, with a chat of
/// `neighbourLines`; two couples of two players with chats of `lines`, one to talk and one to divorce again and again;
/// and a single player.
class ChatWorld {
public:
    ChatWorld(int lines, int neighbourLines)
        : folder_(fs::temp_directory_path() / fmt::format("grelo-chat-bench-{}-{}", lines, getpid())), lines_(lines) {
        fs::remove_all(folder_);
        std::tm morning{.tm_hour = 10, .tm_mday = 15, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
        now_ = std::mktime(&morning);
        options_ = {.contentDir = fs::canonical("/proc/self/exe").parent_path().parent_path() / "content",
                    .dataDir = folder_,
                    .time = now_,
                    .releasedOn = now_,
                    .seed = 1};
        std::vector<std::string> uuids;
        {
            LocalServer made(options_);
            uuids.push_back(made.control().preparePlayer("married"));
            for (int i = 0; i < 5; ++i) uuids.push_back(made.control().preparePlayer("farmer"));
            std::vector<int> ids;
            for (const std::string& uuid : uuids) ids.push_back(Player(made.port(), uuid).id());
            made.control().set("wedding", {std::to_string(ids[1]), std::to_string(ids[2])});
            made.control().set("wedding", {std::to_string(ids[3]), std::to_string(ids[4])});
            Database db(folder_ / "world.sqlite");
            const auto coupleOf = [&db](int user) {
                return static_cast<int>(db.number("SELECT id FROM couples WHERE husband = ?1 OR wife = ?1", {user}));
            };
            addLines(db, coupleOf(ids[0]), neighbourLines, now_, true);
            talking_ = coupleOf(ids[1]);
            addLines(db, talking_, lines, now_, false);
            middle_ = static_cast<int>(db.number(
                "SELECT idx FROM couple_chat WHERE couple = ? ORDER BY idx LIMIT 1 OFFSET ?", {talking_, lines / 2}));
            parting_ = coupleOf(ids[3]);
            addLines(db, parting_, lines, now_, false);
            partingIds_ = {ids[3], ids[4]};
        }
        server_ = std::make_unique<LocalServer>(options_);
        for (const std::string& uuid : uuids) players_.push_back(std::make_unique<Player>(server_->port(), uuid));
        db_ = std::make_unique<Database>(folder_ / "world.sqlite");
    }

    ~ChatWorld() {
        db_.reset();
        server_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    Player& married() { return *players_[0]; }
    Player& talker() { return *players_[1]; }
    Player& single() { return *players_[5]; }
    /// A line halfway through the talking couple's chat.
    int middle() const { return middle_; }

    void pass(int seconds) { server_->control().setTime(now_ += seconds); }

    /// The parting couple married again, with its chat back whole, and a divorce asked of the husband.
    void weddingToPartAgain() {
        if (db_->number("SELECT COUNT(*) FROM couples WHERE id = ?", {parting_}) == 0) {
            server_->control().set("wedding", {std::to_string(partingIds_[0]), std::to_string(partingIds_[1])});
            // The new couple takes the number of the old one, whose lines are still going, so that it has a long
            // chat without writing one again.
            db_->run("UPDATE couples SET id = ? WHERE id = (SELECT MAX(id) FROM couples)", {parting_});
            db_->run("DELETE FROM divorces WHERE couple = ?", {parting_});
            db_->run("DELETE FROM couple_chat_ending WHERE couple = ?", {parting_});
        }
        const auto left = db_->number("SELECT COUNT(*) FROM couple_chat WHERE couple = ?", {parting_});
        if (left < lines_) addLines(*db_, parting_, static_cast<int>(lines_ - left), now_, false);
        db_->run("REPLACE INTO couple_chat_counts SELECT ?1, COUNT(*) FROM couple_chat WHERE couple = ?1", {parting_});
        players_[4]->ok("couple.apply_divorce");
    }
    Json acceptDivorce() { return players_[3]->send("couple.accept_divorce"); }
    /// Divorces the parting couple again once the lines of its last divorce have all gone.
    void endingChat() {
        if (db_->number("SELECT COUNT(*) FROM couple_chat_ending") > 0) return;
        weddingToPartAgain();
        acceptDivorce();
    }

private:
    fs::path folder_;
    std::int64_t lines_;
    std::int64_t now_ = 0;
    ServerOptions options_;
    int talking_ = 0, middle_ = 0, parting_ = 0;
    std::vector<int> partingIds_;
    std::unique_ptr<LocalServer> server_;
    std::vector<std::unique_ptr<Player>> players_;
    std::unique_ptr<Database> db_;
};

/// One world for each length, made when first asked for.
ChatWorld& worldOf(int lines) {
    static std::map<int, std::unique_ptr<ChatWorld>> worlds;
    auto& world = worlds[lines];
    if (!world) world = std::make_unique<ChatWorld>(lines, lines >= 1'000'000 ? 300'000 : lines);
    return *world;
}

/// False, and the benchmark ends with the reply, when it is a refusal.
bool check(benchmark::State& state, const Json& reply) {
    if (reply.value("res_code", -1) == 0) return true;
    state.SkipWithError(reply.dump().substr(0, 200).c_str());
    return false;
}

void BM_ChatLook(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.talker().send("couple.chat", {{"log", "1"}}));
}

void BM_ChatOlderPage(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    const std::string middle = std::to_string(world.middle());
    for (auto _ : state) check(state, world.talker().send("couple.chat", {{"log", "1"}, {"first", middle}}));
}

void BM_ChatLine(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    // Across the runs that the library makes of one benchmark, as a text again within a minute is refused.
    static int written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // At a person's pace, which the chat holds its writers to.
        world.pass(15);
        const std::string text = fmt::format("晚安{}", written++);
        state.ResumeTiming();
        if (!check(state, world.talker().send("couple.chat", {{"log", "1"}, {"message", text}}))) break;
    }
}

void BM_NeighbourSpouseCommand(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.married().send("data.get_version"));
}

void BM_Divorce(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.weddingToPartAgain();
        state.ResumeTiming();
        if (!check(state, world.acceptDivorce())) break;
    }
}

/// An ordinary player's look at the home page beside the chats.
void BM_SinglePlayersHomePage(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) check(state, world.single().send("user.mypage2"));
}

/// The same look while the lines of an ended chat go, which at a thousand lines went with the divorce.
void BM_SinglePlayersHomePageWhileAChatEnds(benchmark::State& state) {
    ChatWorld& world = worldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        world.endingChat();
        state.ResumeTiming();
        if (!check(state, world.single().send("user.mypage2"))) break;
    }
}

BENCHMARK(BM_SinglePlayersHomePage)->Arg(1'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatLook)->Arg(1'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatOlderPage)->Arg(1'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatLine)->Arg(1'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NeighbourSpouseCommand)->Arg(1'000)->Arg(1'000'000)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Divorce)->Arg(1'000)->Arg(1'000'000)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SinglePlayersHomePageWhileAChatEnds)
    ->Arg(1'000)
    ->Arg(1'000'000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace grelo::server
