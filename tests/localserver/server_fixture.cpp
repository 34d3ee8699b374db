/*
 * Plays the game's side against a real server over loopback HTTP and prepares the worlds that
 * tests serve. A command goes out as a form post with the device's cookie, and a cookie set by the
 * reply is what the next request carries, so a login has to come before commands that need a
 * session. Set-ups and clock changes skip HTTP and go through the server's test control. Saved
 * worlds are made by a short-lived server, may be filled by SQL straight into their file, and are
 * then opened again, so that the steps of a command can be compared between two of them.
 */
#include "localserver/server_fixture.h"

#include <httplib.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <optional>

#include "localserver/core/database.h"
#include "localserver/core/world_time.h"

namespace grelo::server {
namespace {

constexpr const char* kHost = "127.0.0.1";

// A result without a response becomes the default Response, whose status 0 cannot be mistaken for
// an HTTP status.
Device::Response responseOf(const httplib::Result& result) {
    return result ? Device::Response{result->status, result->body} : Device::Response{};
}

} // namespace

Device::Response Device::post(const std::string& api, Fields fields, const std::string& key) {
    fields["api"] = api;
    // Filled only when the device keeps no connection: it then owns a client for this one call,
    // and `client` below refers into it.
    std::optional<httplib::Client> own;
    if (keeps && !kept_) {
        // Made at the first post and used again until letGo() drops it. A copied Device shares
        // this connection with the one it was copied from.
        kept_ = std::make_shared<httplib::Client>(kHost, port_);
        kept_->set_keep_alive(true);
        kept_->set_tcp_nodelay(true);
    }
    httplib::Client& client = keeps ? *kept_ : own.emplace(kHost, port_);
    // Set at each call, since a test may change `patience` between two posts on the same kept
    // client.
    client.set_read_timeout(patience);
    httplib::Headers headers{{"Cookie", cookie_}};
    if (keeps) headers.emplace("Connection", "keep-alive");
    if (!key.empty()) headers.emplace("Idempotency-Key", key);
    // Stays -1 when no socket is made, as when a kept connection is used again; then there is
    // nothing to tell of.
    int socket = -1;
    if (tells) {
        client.set_socket_options([&](socket_t made) {
            socket = made;
            tells->opened(made);
        });
    }
    const auto result = client.Post("/vexo/", headers, httplib::Params(fields.begin(), fields.end()));
    // The client closes its socket as it goes, unless it keeps it; no command of this device's is under way on it now.
    if (tells && socket >= 0 && !keeps) tells->closed(socket);
    // The header is kept whole, attributes included, and a reply without one leaves the old cookie
    // in place.
    if (result && result->has_header("Set-Cookie")) cookie_ = result->get_header_value("Set-Cookie");
    return responseOf(result);
}

Device::Response Device::get(const std::string& path) const {
    return responseOf(httplib::Client(kHost, port_).Get(path, httplib::Headers{{"Cookie", cookie_}}));
}

std::string Device::session() const {
    constexpr std::string_view kName = "session=";
    const auto from = cookie_.find(kName);
    if (from == std::string::npos) return {};
    const auto begin = from + kName.size();
    // Without a ';' the find gives npos, and npos less `begin` still reaches past the end, so the
    // rest is taken. "session=abc; Path=/" has begin 8 and its ';' at 11, which gives the three
    // characters "abc".
    return cookie_.substr(begin, cookie_.find(';', begin) - begin);
}

Json Device::login() {
    // The id the server issues is kept, so a second login comes from the same device.
    if (uuid.empty()) uuid = send("issue_uuid").at("uuid");
    return send("login", {{"uuid", uuid}});
}

ServerOptions ServerTest::options() {
    // Months count from 0, so 3 is April: 15 April 2025, 10:00. With -1 mktime itself finds out
    // whether summer time holds.
    std::tm morning{.tm_hour = 10, .tm_mday = 15, .tm_mon = 3, .tm_year = 2025 - 1900, .tm_isdst = -1};
    // The content folder is found from the running program, whatever the working directory:
    // /b/tests/x looks in /b/content.
    const auto programs = std::filesystem::canonical("/proc/self/exe").parent_path();
    // The tests play on dates from 2024 on, before the build's own date.
    return {.contentDir = programs.parent_path() / "content",
            .time = std::mktime(&morning),
            .releasedOn = kEarliestTrusted,
            .seed = 1};
}

void ServerTest::play(const std::string& preset) {
    device.uuid = server.control().preparePlayer(preset);
    device.login();
}

void ServerTest::set(const std::string& words) {
    // The first word names the set-up and the others are its arguments: "give gold 10" becomes
    // "give" with "gold" and "10". A value can therefore hold no space.
    const std::vector<std::string> all = split(words, ' ');
    server.control().set(all.front(), {all.begin() + 1, all.end()});
}

void ServerTest::wait(int seconds) {
    // The control takes an absolute time, so the sum is kept here too and now() agrees with the
    // server's clock.
    server.control().setTime(now_ += seconds);
}

Json ServerTest::ok(const std::string& api, Fields fields) {
    Json reply = device.send(api, std::move(fields));
    // A failure is recorded but does not stop the test; the reply is returned either way.
    EXPECT_EQ(reply["res_code"], 0) << api << " " << reply.value("error", "");
    return reply;
}

std::string initialOutfit(Device& device, int sex) {
    const Json offered = device.send("get_initial_avatar");
    std::string ids;
    for (const Json& id : offered.at("equip").at(sex)) ids += (ids.empty() ? "" : ",") + std::to_string(id.get<int>());
    return ids;
}

Fields registration(Device& device, const std::string& name, int sex) {
    return {{"name", name}, {"sex", std::to_string(sex)},          {"by", "1998"}, {"bm", "3"}, {"bd", "21"},
            {"bp", "0"},    {"avatar", initialOutfit(device, sex)}};
}

Json registerNewcomer(Device& device, const std::string& name, int sex) {
    return device.send("register", registration(device, name, sex));
}

Json rowWith(const Json& rows, const std::string& key, const Json& value) {
    for (const Json& row : rows) {
        if (row.at(key) == value) return row;
    }
    // The null lets a caller compare or index without a crash at the search itself; a row that
    // lacks `key` throws in at() instead.
    return nullptr;
}

} // namespace grelo::server

namespace grelo::server {

std::int64_t stepsOf(TestControl& control, Device& device, const std::string& api, const Fields& fields, int code) {
    control.takeWork();
    // Read before the command is sent, because its reply may set another cookie.
    const std::string session = device.session();
    EXPECT_EQ(device.send(api, fields).at("res_code"), code) << api;
    std::int64_t steps = -1;
    for (const Work& work : control.takeWork()) {
        // Work of other commands or sessions is passed over; if several entries match, the last
        // one counts. The -1 that remains when none does fails the check below.
        if (work.isCommand && work.target == api && work.session == session) steps = work.steps;
    }
    EXPECT_GE(steps, 0) << api << " was not counted";
    return steps;
}

std::string sandboxReceipt(const std::string& order, const std::string& product, std::int64_t bought) {
    // The receipt counts in milliseconds: 1700000000 seconds become 1700000000000.
    return Json{{"orderId", order}, {"productId", product}, {"purchaseTime", bought * 1000}}.dump();
}

std::string sandboxReceipt(const std::string& order, const std::string& product, std::int64_t bought,
                           const std::string& account) {
    return Json{{"orderId", order}, {"productId", product}, {"purchaseTime", bought * 1000}, {"buyerAccount", account}}
        .dump();
}

void addLongHistory(const std::filesystem::path& world, int user, std::int64_t now) {
    Database db(world);
    // Runs `insert` over a table n of the numbers 1 to `count`, so one statement writes all the
    // rows. ?1 is the user, ?2 the count and ?3 the time.
    const auto times = [&](int count, const std::string& insert) {
        const std::string sql =
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) " + insert;
        // The time is bound only where the insert names ?3, as SQLite refuses to bind a parameter
        // beyond the statement's highest.
        if (insert.find("?3") == std::string::npos) return db.run(sql.c_str(), {user, count});
        return db.run(sql.c_str(), {user, count, now});
    };
    // One receipt every 4 seconds: 150,000 of them reach back 600,000 seconds, just inside the
    // 604,800 of a week.
    times(150'000,
          "INSERT INTO receipts (id, user, price, at, bought) SELECT 'long' || i, ?1, 790, ?3 - i * 4, "
          "?3 - i * 4 FROM n");
    times(5'000,
          "INSERT INTO gacha_draws (user, gacha, product, sub, count, kind, price) SELECT ?1, 2, 102, 2, 1, 5, "
          "50 FROM n");
    times(50'000,
          "INSERT INTO gacha_logs (user, gacha, rarity, kind, item, num, drawn) SELECT ?1, 2, 1 + i % 4, 2, "
          "600 + i % 50, 1, ?3 - i FROM n");
    times(5'000,
          "INSERT INTO consume_log (user, kind, item, type, amount, spent, info) SELECT ?1, 5, 0, 7, 50, "
          "?3 - i, '' FROM n");
    times(5'000, "INSERT INTO shop_purchases SELECT ?1, 3 + i % 20, 1, ?3 - i FROM n");
    // The newest of these lies 100,001 seconds back, more than 27 hours, so none falls within the
    // last day.
    times(20'000, "INSERT INTO present_log SELECT ?1, 41 + i % 5, ?3 - 100000 - i FROM n");
    db.run(
        "INSERT OR REPLACE INTO holdings (user, kind, item, num, updated) VALUES (?1, 4, 0, 100000000, ?2), "
        "(?1, 5, 0, 100000000, ?2)",
        {user, now});
    // Without these marks the next start takes the figures as not yet counted, and so sees the
    // rows written here.
    db.run("DELETE FROM seeds WHERE name IN ('monthly_spend', 'gacha draw counts', 'present_last')");
}

// The server is declared before the device and so is built first, which the device needs for its
// port.
OpenWorld::OpenWorld(const SavedWorld& world) : server(world.options), device(server.port()) {
    device.uuid = world.uuid;
    device.login();
}

void expectFewTimesTheWork(OpenWorld& a, OpenWorld& b, const std::vector<CountedRequest>& requests, double most) {
    const bool print = std::getenv("GRELO_COSTS") != nullptr;
    for (const CountedRequest& request : requests) {
        // Both start at the highest value so that the first try always replaces it; a request
        // needs at least one try to be measured.
        std::int64_t fewestA = std::numeric_limits<std::int64_t>::max(), fewestB = fewestA;
        for (int i = 0; i < request.tries; ++i) {
            fewestA =
                std::min(fewestA, stepsOf(a.server.control(), a.device, request.api, request.fields, request.code));
            fewestB =
                std::min(fewestB, stepsOf(b.server.control(), b.device, request.api, request.fields, request.code));
        }
        std::string what = request.api;
        for (const auto& [key, value] : request.fields) what += fmt::format(" {}={}", key, value.substr(0, 12));
        if (print)
            fmt::print("{:<50} {:10} {:10} {:6.2f}\n", what, fewestA, fewestB, double(fewestB) / double(fewestA));
        // With `most` 3, 200 steps in `a` allow up to 600 in `b`. A product needs no division, so
        // a count of 0 in `a` is no special case.
        EXPECT_LE(double(fewestB), most * double(fewestA)) << what << ": " << fewestB << " steps against " << fewestA;
    }
}

SavedWorld::SavedWorld(const std::string& name, const std::string& preset)
    : folder(std::filesystem::temp_directory_path() / fmt::format("grelo-{}-{}", name, getpid())),
      file(folder / "world.sqlite"),
      options(ServerTest::options()) {
    // Clears what a process with the same id may have left behind, which would otherwise be opened
    // as this world.
    std::filesystem::remove_all(folder);
    options.dataDir = folder;
    if (preset.empty()) return;
    // This server ends with the constructor, so the file is free for whoever opens the world next.
    LocalServer server(options);
    uuid = server.control().preparePlayer(preset);
}

SavedWorld::~SavedWorld() {
    std::error_code ignored;
    // The form with an error code does not throw, as an exception that leaves a destructor would
    // end the program.
    std::filesystem::remove_all(folder, ignored);
}

} // namespace grelo::server
