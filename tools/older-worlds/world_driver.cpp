// Plays a written history against the server of the release this is built into, on a world saved in a folder, and
// notes beside the world every prize that a player was paid. Copied into an older release's tests by
// tools/older-worlds/build-releases.sh; it does nothing unless GRELO_HISTORY names a history.
#include <sqlite3.h>
#include <zip.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "localserver/server_fixture.h"

namespace grelo::server {

/// What a player sees of their own: what they hold, their marriage, their gift box, the requests they sent to other
/// players, their friends and the replies on their board that they have not read. A world that another release ran
/// shows each player the same at the same moment. The judge of such worlds reads it by this same definition.
Json viewOf(Device& device) {
    const Json param = device.send("user.return").at("user_param");
    Json view = {{"money", param.at("money")},       {"gold", param.at("gold")},
                 {"level", param.at("level")},       {"exp", param.at("exp_now")},
                 {"couple", param.at("couple_idx")}, {"divorced", param.at("divorce_dttm")},
                 {"gifts", Json::array()},           {"asked", Json::array()}};
    const Json box = device.send("present.list");
    for (const Json& gift : box.at("list"))
        view["gifts"].push_back(
            fmt::format("{}@{}", gift.at("idx").get<std::int64_t>(), gift.at("expiry_dttm").get<std::string>()));
    const Json asked = device.send("friend.request_list", {{"type", "1"}, {"p", "0"}});
    for (const Json& row : asked.at("request_users"))
        if (row.at("user_id").get<int>() >= 1001) view["asked"].push_back(row.at("user_id"));
    view["friends"] = asked.at("status").at("friend_num");
    view["board"] = device.send("friend.list").at("self_board_new_reply");
    return view;
}

namespace {

namespace fs = std::filesystem;

// Only the later releases name a new world's zone.
template <typename Options>
void nameZone(Options& options, const std::string& zone) {
    if constexpr (requires { options.timeZone; }) options.timeZone = zone;
}

/// Where the release knows a date of its own before which no right clock reads, the history's first moment.
template <typename Options, typename Moment>
void nameReleaseDate(Options& options, const Moment& at) {
    if constexpr (requires { options.releasedOn; }) options.releasedOn = at;
}

/// "2026-12-14 10:00[:ss]" in the process's zone.
std::int64_t localMoment(const std::string& date, const std::string& clock) {
    std::tm parts{};
    std::istringstream in(date + " " + (clock.size() == 5 ? clock + ":00" : clock));
    in >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
    if (in.fail()) throw std::runtime_error("bad moment " + date + " " + clock);
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

/// The zone a world keeps, or empty where its release kept none.
std::string keptZone(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string zone;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE name = 'time_zone'", -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            if (const unsigned char* text = sqlite3_column_text(statement, 0))
                zone = reinterpret_cast<const char*>(text);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return zone;
}

struct Paid {
    int user;
    int ranking;
    std::string start, end;
    int rank;
    std::string items;
};

TEST(OlderWorldDriver, PlaysAHistory) {
    const std::string history = env("GRELO_HISTORY");
    if (history.empty()) GTEST_SKIP() << "no history named";
    const fs::path folder = env("GRELO_WORLD");
    const std::string release = env("GRELO_RELEASE"), machine = env("TZ");
    ASSERT_FALSE(folder.empty());
    fs::create_directories(folder);

    std::vector<std::vector<std::string>> lines;
    {
        std::ifstream in(history);
        ASSERT_TRUE(in) << history;
        for (std::string line; std::getline(in, line);) {
            if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
            std::vector<std::string> words;
            std::istringstream split(line);
            for (std::string word; split >> word;) words.push_back(word);
            if (!words.empty()) lines.push_back(std::move(words));
        }
    }
    ASSERT_FALSE(lines.empty());
    ASSERT_EQ(lines.front().at(0), "at") << "a history starts at a moment";

    ServerOptions options = ServerTest::options();
    options.dataDir = folder;
    options.time = localMoment(lines.front().at(1), lines.front().at(2));
    // A history may begin at any date: the release is taken as made when it begins.
    nameReleaseDate(options, options.time);
    if (const std::string named = env("GRELO_TIME_ZONE"); !named.empty()) nameZone(options, named);

    std::map<int, std::string> uuids, left;
    {
        std::ifstream in(folder / "players.txt");
        int user = 0;
        for (std::string uuid; in >> user >> uuid;) uuids[user] = uuid;
        std::ifstream phones(folder / "left.txt");
        for (std::string uuid; phones >> user >> uuid;) left.emplace(user, uuid);
    }
    std::int64_t moment = *options.time;
    std::vector<Paid> paid;
    {
        LocalServer server(options);
        TestControl& control = server.control();
        std::map<int, std::unique_ptr<Device>> devices;
        const auto device = [&](int user) -> Device& {
            auto& held = devices[user];
            if (!held) {
                held = std::make_unique<Device>(server.port());
                held->uuid = uuids.at(user);
                const Json reply = held->login();
                EXPECT_EQ(reply.at("res_code"), 0) << "login " << user;
            }
            return *held;
        };
        const auto send = [&](int user, const std::string& api, Fields fields) {
            Json reply = device(user).send(api, std::move(fields));
            EXPECT_EQ(reply.at("res_code"), 0) << user << " " << api << " " << reply.dump();
            return reply;
        };
        for (const auto& words : lines) {
            const std::string& verb = words.at(0);
            SCOPED_TRACE(verb);
            if (verb == "at") {
                moment = localMoment(words.at(1), words.at(2));
                control.setTime(moment);
            } else if (verb == "players") {
                const int count = std::stoi(words.at(1));
                int next = uuids.empty() ? 1001 : uuids.rbegin()->first + 1;
                for (int i = 0; i < count; ++i) uuids[next++] = control.preparePlayer("farmer");
                std::ofstream out(folder / "players.txt");
                for (const auto& [user, uuid] : uuids) out << user << ' ' << uuid << '\n';
            } else if (verb == "set") {
                send(std::stoi(words.at(1)), "user.return", {});
                control.set(words.at(2), {words.begin() + 3, words.end()});
            } else if (verb == "harvest") {
                const int user = std::stoi(words.at(1));
                const int times = words.size() > 2 ? std::stoi(words.at(2)) : 1;
                for (int i = 0; i < times; ++i) {
                    send(user, "user.return", {});
                    control.set("cell", {"5", "ripe", "1"});
                    send(user, "farm.harvest", {{"farm", "0"}, {"field", "5"}});
                }
            } else if (verb == "look") {
                for (auto user = words.begin() + 1; user != words.end(); ++user)
                    send(std::stoi(*user), "user.return", {});
            } else if (verb == "open") {
                // open USER RANKING [TIMES]: the result, as many times as asked or until nothing more is paid.
                const int user = std::stoi(words.at(1)), ranking = std::stoi(words.at(2));
                const int times = words.size() > 3 ? std::stoi(words.at(3)) : 12;
                for (int i = 0; i < times; ++i) {
                    const Json reply =
                        device(user).send("ranking.result", {{"rid", std::to_string(ranking)}, {"invit", "126"}});
                    if (reply.at("res_code") != 0 || reply.at("receive") != 1) break;
                    paid.push_back({user, ranking, reply.at("ranking").at("st_dttm"), reply.at("ranking").at("ed_dttm"),
                                    reply.at("result").at("rank"), reply.at("reward").dump()});
                }
            } else if (verb == "move") {
                // move USER: the player takes the account to a new phone with a transfer code; left.txt keeps the
                // old phone's id.
                const int user = std::stoi(words.at(1));
                const std::string code = send(user, "user.issue_transfer_code", {}).at("code");
                auto phone = std::make_unique<Device>(server.port());
                phone->login();
                const Json moved = phone->send("transfer", {{"id", std::to_string(user)}, {"code", code}});
                EXPECT_EQ(moved.at("res_code"), 0) << user << " transfer " << moved.dump();
                std::ofstream(folder / "left.txt", std::ios::app) << user << ' ' << uuids.at(user) << '\n';
                left.emplace(user, uuids.at(user));
                uuids[user] = phone->uuid;
                devices[user] = std::move(phone);
                std::ofstream out(folder / "players.txt");
                for (const auto& [each, uuid] : uuids) out << each << ' ' << uuid << '\n';
            } else if (verb == "back" || verb == "newcomer") {
                // back USER: the phone that USER's account moved off comes back and sends the receipt it kept, which
                // names no account; receipts.tsv notes what this release answered. newcomer USER: someone registers
                // on that phone.
                const int user = std::stoi(words.at(1));
                Device phone(server.port());
                phone.uuid = left.at(user);
                const Json login = phone.login();
                if (verb == "newcomer") {
                    const std::vector<int> outfit = phone.send("get_initial_avatar").at("equip").at(1);
                    std::string avatar;
                    for (const int item : outfit) avatar += (avatar.empty() ? "" : ",") + std::to_string(item);
                    const Json made = phone.send("register", {{"name", "新主人"},
                                                              {"sex", "1"},
                                                              {"by", "1998"},
                                                              {"bm", "3"},
                                                              {"bd", "21"},
                                                              {"bp", "0"},
                                                              {"avatar", avatar}});
                    EXPECT_EQ(made.at("res_code"), 0) << made.dump();
                    continue;
                }
                const Json reply = phone.send(
                    "billing.verify",
                    {{"id", "2"},
                     {"data", fmt::format(R"({{"orderId":"left-{}","productId":"gold_100","purchaseTime":{}}})", user,
                                          moment * 1000)},
                     {"signature", "sandbox"}});
                std::ofstream(folder / "receipts.tsv", std::ios::app)
                    << release << '\t' << user << '\t' << login.at("res_code") << '\t' << reply.at("res_code") << '\t'
                    << reply.value("paid_to", 0) << '\n';
            } else if (verb == "buy") {
                // buy USER ORDER: a purchase of 100 gold dated now; orders.tsv notes what this release answered.
                const int user = std::stoi(words.at(1));
                const Json reply =
                    send(user, "billing.verify",
                         {{"id", "2"},
                          {"data", fmt::format(R"({{"orderId":"{}","productId":"gold_100","purchaseTime":{}}})",
                                               words.at(2), moment * 1000)},
                          {"signature", "sandbox"}});
                std::ofstream(folder / "orders.tsv", std::ios::app)
                    << release << '\t' << user << '\t' << words.at(2) << '\t' << moment * 1000 << '\t'
                    << reply.at("res_code") << '\n';
            } else if (verb == "bought") {
                // bought USER ORDER DATE TIME: a purchase of 100 gold that the store dated then, whose verify comes
                // only now; orders.tsv notes what this release answered.
                const int user = std::stoi(words.at(1));
                const std::int64_t bought = localMoment(words.at(3), words.at(4));
                const Json reply = device(user).send(
                    "billing.verify",
                    {{"id", "2"},
                     {"data", fmt::format(R"({{"orderId":"{}","productId":"gold_100","purchaseTime":{}}})", words.at(2),
                                          bought * 1000)},
                     {"signature", "sandbox"}});
                std::ofstream(folder / "orders.tsv", std::ios::app)
                    << release << '\t' << user << '\t' << words.at(2) << '\t' << bought * 1000 << '\t'
                    << reply.at("res_code") << '\n';
            } else if (verb == "accept") {
                // accept USER: USER takes every player who asked to be friends.
                const int user = std::stoi(words.at(1));
                const Json asked = send(user, "friend.request_list", {{"type", "0"}, {"p", "0"}});
                for (const Json& row : asked.at("request_users"))
                    if (const int other = row.at("user_id"); other >= 1001)
                        send(user, "friend.reply_request", {{"tuid", std::to_string(other)}, {"reply", "1"}});
            } else if (verb == "board") {
                // board WRITER OWNER REPLIER: a topic on OWNER's board, and a reply to it.
                const int writer = std::stoi(words.at(1)), replier = std::stoi(words.at(3));
                const Json topic = send(writer, "board.post_topic", {{"ouid", words.at(2)}, {"text", "來串門子了"}});
                send(replier, "board.post_reply", {{"topic", topic.at("idx").dump()}, {"text", "我也來了"}});
            } else if (verb == "note") {
                // note: what each player sees now, in views.tsv, for the next release to show alike.
                std::ofstream out(folder / "views.tsv", std::ios::app);
                for (const auto& [user, uuid] : uuids)
                    out << release << '\t' << user << '\t' << viewOf(device(user)).dump() << '\n';
            } else if (verb == "send") {
                // send USER COMMAND [NAME=VALUE...]: any command, as the game sends it.
                Fields fields;
                for (auto field = words.begin() + 3; field != words.end(); ++field) {
                    const auto equals = field->find('=');
                    ASSERT_NE(equals, std::string::npos) << *field;
                    fields[field->substr(0, equals)] = field->substr(equals + 1);
                }
                send(std::stoi(words.at(1)), words.at(2), std::move(fields));
            } else {
                FAIL() << "unknown verb " << verb;
            }
        }
    }
    // The replies' times are in the world's zone, which the server no longer reads once it is gone.
    std::string zone = keptZone(folder / "world.sqlite");
    if (zone.empty()) zone = machine;
    setenv("TZ", zone.c_str(), 1);
    tzset();
    std::ofstream out(folder / "paid.tsv", std::ios::app);
    for (const Paid& prize : paid) {
        const auto moment = [](const std::string& text) { return localMoment(text.substr(0, 10), text.substr(11)); };
        out << release << '\t' << machine << '\t' << zone << '\t' << prize.user << '\t' << prize.ranking << '\t'
            << prize.start << '\t' << prize.end << '\t' << moment(prize.start) << '\t' << moment(prize.end) << '\t'
            << prize.rank << '\t' << prize.items << '\n';
    }
}

/// GRELO_PACK names a zip file to write of the files in GRELO_WORLD that GRELO_PACK_FILES names, packed with bzip2,
/// which the project's libzip reads, and dated alike, so that a file changes only with the world it holds.
TEST(OlderWorldDriver, PacksAFixture) {
    const std::string pack = env("GRELO_PACK");
    if (pack.empty()) GTEST_SKIP() << "nothing to pack";
    const fs::path folder = env("GRELO_WORLD");
    fs::remove(pack);
    int error = 0;
    zip_t* archive = zip_open(pack.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(archive) << pack;
    std::istringstream names(env("GRELO_PACK_FILES"));
    for (std::string name; names >> name;) {
        zip_source_t* source = zip_source_file(archive, (folder / name).c_str(), 0, -1);
        ASSERT_TRUE(source) << name;
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        ASSERT_GE(index, 0) << name;
        ASSERT_EQ(zip_set_file_compression(archive, index, ZIP_CM_BZIP2, 9), 0);
        ASSERT_EQ(zip_file_set_mtime(archive, index, 1'798'761'600, 0), 0);
    }
    ASSERT_EQ(zip_close(archive), 0) << zip_strerror(archive);
}

} // namespace
} // namespace grelo::server
