#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <ranges>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "localserver/core/database.h"
#include "localserver/core/registry.h"
#include "localserver/core/secrets.h"
#include "localserver/modules.h"
#include "localserver/server_fixture.h"
#include "support/folders.h"

namespace grelo::server {
namespace {

// GRELO_COSTS=1 prints each command's steps in the small world and the other; GRELO_COST_PLAYERS, GRELO_COST_HOT,
// GRELO_COST_TRIES and GRELO_COST_ONLY (a command's name) change the larger world, the crowd of the hot one, the tries
// and the rows. The steps are SQLite's (`Work::steps`), counted rather than timed, so that a busy machine changes no
// verdict; grelo-server-bench times commands.

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr int kFewPlayers = 40;
constexpr int kManyPlayers = 2000;
/// The players added to the small world who crowd around its caller.
constexpr int kHotPlayers = 2000;
/// Tries of each command; the fewest steps are kept, so that work done once, such as a period's scoring in the first
/// command after it turns, is not taken for the command's own.
const int kTries = std::getenv("GRELO_COST_TRIES") ? std::atoi(std::getenv("GRELO_COST_TRIES")) : 2;
/// The bounds of what some commands walk: the players seen last that the friend search looks at, the latest topics
/// that the common board's search looks at, a full gift box.
constexpr int kSearchedPlayers = 1000;
constexpr int kSearchedTopics = 1000;
constexpr int kGiftBox = 500;
/// How many times a command may cost more among many players than among few.
constexpr double kMostRatio = 3;
/// Below this, a difference is a few more rows of what a command shows, such as a longer name list, not a walk.
constexpr std::int64_t kSlack = 200;
/// What a row of a bounded walk costs at most, in steps.
constexpr std::int64_t kStepsPerRow = 30;

/// Sends from several threads at once, since most of a command's time in a test is its round trip.
template <typename Work>
void inParallel(int count, Work work, int threadCount = 4) {
    std::vector<std::jthread> threads;
    for (int t = 0; t < threadCount; ++t) {
        threads.emplace_back([&, t] {
            for (int i = t; i < count; i += threadCount) work(i);
        });
    }
}

/// What a newcomer on `device` sends to register as the `number`th player.
Fields registration(Device& device, int number) {
    const int sex = number % 2;
    return {{"name", fmt::format("p{}", number)},       {"sex", std::to_string(sex)},
            {"by", std::to_string(1950 + number % 50)}, {"bm", std::to_string(1 + number % 12)},
            {"bd", std::to_string(1 + number % 28)},    {"bp", std::to_string(number % 2)},
            {"avatar", initialOutfit(device, sex)}};
}

void expectOk(const Json& reply, const std::string& api) {
    EXPECT_EQ(reply.at("res_code"), 0) << api << " " << reply.dump();
}

/// A world of `players` registered players with friends, couples, topics, replies, presents, gacha prizes and good
/// marks, all made through the commands, and a prepared married player who sends the commands that are timed.
class World {
public:
    explicit World(int players) : server_(optionsFor()) {
        caller = Device(port());
        caller.uuid = server_.control().preparePlayer("married");
        caller.login();
        addPlayers(players);
        hear(caller);
    }

    int port() const { return server_.port(); }
    TestControl& control() { return server_.control(); }
    /// Runs a set-up, for the player last heard from.
    void set(const std::string& words) {
        const std::vector<std::string> all = split(words, ' ');
        server_.control().set(all.front(), {all.begin() + 1, all.end()});
    }
    /// Makes `device`'s player the one whom the set-ups are for.
    void hear(Device& device) { expectOk(device.send("user.return"), "user.return"); }
    std::string callerId() {
        return std::to_string(caller.send("user.return").at("user_param").at("user_id").get<int>());
    }

    /// A device that has logged in but has no player.
    Device& newcomer() {
        auto& device = spare_.emplace_back(std::make_unique<Device>(port()));
        device->login();
        return *device;
    }
    /// A device with a prepared player of its own, whom the set-ups are then for.
    Device& prepared(const std::string& preset) {
        auto& device = spare_.emplace_back(std::make_unique<Device>(port()));
        device->uuid = server_.control().preparePlayer(preset);
        device->login();
        return *device;
    }
    /// A device with a new player of its own.
    Device& newPlayer() {
        Device& device = newcomer();
        expectOk(device.send("register", registration(device, nextNumber++)), "register");
        return device;
    }

    /// Gathers `count` new players around the caller, each through the commands and as far as the server lets
    /// them: watchers of one of its topics and of a common one, writers on its board, friends up to its bound,
    /// requests beyond it, presents up to the box's bound, good marks.
    void heat(int count);

    /// In a hot world, lets a friend go when the caller's list is full, so that a command that needs room has it.
    void makeRoom();

    Device caller{0};
    std::vector<std::unique_ptr<Device>> players;
    std::vector<int> ids;
    /// A topic on the caller's board and one on the common board, which the crowd of a hot world watches.
    std::string ownWatched, commonWatched;
    /// Friends whom the caller may let go, and those whose requests wait, whom it may turn down.
    std::vector<std::string> crowdFriends, waiting;
    /// For the names of players added after the world is built.
    int nextNumber = 100000;

private:
    static ServerOptions optionsFor() {
        ServerOptions options = ServerTest::options();
        options.registrationsPerAddress = 1'000'000;
        return options;
    }

    void addPlayers(int count);
    std::vector<Device*> newPlayers(int count);

    LocalServer server_;
    std::vector<std::unique_ptr<Device>> spare_;
};

void World::addPlayers(int count) {
    for (int i = 0; i < count; ++i) players.push_back(std::make_unique<Device>(port()));
    ids.resize(count);
    inParallel(count, [&](int i) {
        Device& device = *players[i];
        device.login();
        const Json reply = device.send("register", registration(device, i));
        expectOk(reply, "register");
        ids[i] = reply.at("user_id");
    });
    const auto id = [&](int i) { return std::to_string(ids[(i + count) % count]); };
    // Each asks the next three, who take them on.
    inParallel(count, [&](int i) {
        expectOk(players[i]->send("friend.request_multiple",
                                  {{"applicationList", fmt::format("{},{},{}", id(i + 1), id(i + 2), id(i + 3))}}),
                 "friend.request_multiple");
    });
    std::atomic<int> refused = 0;
    inParallel(count, [&](int i) {
        refused +=
            players[i]
                ->send("friend.reply_request_multiple",
                       {{"approvalList", fmt::format("{},{},{}", id(i - 1), id(i - 2), id(i - 3))}, {"reply", "1"}})
                .at("res_code") != 0;
    });
    // A topic each, and one other deed.
    inParallel(count, [&](int i) {
        Device& device = *players[i];
        const auto tally = [&](const Json& reply) { refused += reply.at("res_code") != 0; };
        const Json topic = device.send("board.post_topic", i % 2 == 0 ? Fields{{"ouid", id(i)}, {"text", "今天收成"}}
                                                                      : Fields{{"genre", "1"}, {"text", "問題"}});
        tally(topic);
        switch (i % 4) {
        case 0: tally(device.send("present.send", {{"tuid", id(i + 1)}, {"id", "1"}, {"kind", "0"}})); break;
        case 1:
            tally(device.send("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}}));
            tally(device.send("gacha.commit"));
            break;
        case 2: tally(device.send("user.good", {{"tuid", id(i + 1)}})); break;
        default: tally(device.send("board.post_reply", {{"topic", topic.at("idx").dump()}, {"text", "好"}})); break;
        }
    });
    // One in three pairs marries; the set-ups act on the player last heard from, so this runs in one thread.
    for (int i = 0; i + 1 < count; i += 6) {
        hear(*players[i]);
        set("klevel 10");
        set("friend " + id(i + 1) + " 1000");
        const Json proposed = players[i]->send("friend.propose", {{"tuid", id(i + 1)}});
        refused += proposed.at("res_code") != 0;
        if (proposed.at("res_code") != 0 || proposed.value("auto", false)) continue;
        refused += players[i + 1]->send("friend.reply_proposal", {{"tuid", id(i)}, {"reply", "1"}}).at("res_code") != 0;
    }
    EXPECT_LT(refused, count / 20) << "deeds were refused";
}

std::vector<Device*> World::newPlayers(int count) {
    std::vector<Device*> made;
    for (int i = 0; i < count; ++i) made.push_back(spare_.emplace_back(std::make_unique<Device>(port())).get());
    const int first = nextNumber;
    nextNumber += count;
    // Logged in one by one as they register, since the server keeps only so many newcomers.
    inParallel(count, [&](int i) {
        made[i]->login();
        expectOk(made[i]->send("register", registration(*made[i], first + i)), "register");
    });
    return made;
}

int code(const Json& reply) {
    return reply.at("res_code").get<int>();
}

void World::makeRoom() {
    if (!waiting.empty()) {
        expectOk(caller.send("friend.reply_request", {{"tuid", waiting.back()}, {"reply", "0"}}),
                 "friend.reply_request");
        waiting.pop_back();
    }
    if (crowdFriends.empty()) return;
    const Json status = caller.send("friend.request_list", {{"type", "1"}, {"p", "0"}}).at("status");
    if (status.at("friend_num") < status.at("friend_cap").get<int>() + status.at("friend_pow").get<int>()) return;
    expectOk(caller.send("friend.leave", {{"tuid", crowdFriends.back()}}), "friend.leave");
    crowdFriends.pop_back();
}

void World::heat(int count) {
    const std::string me = callerId();
    // The most friends there may be: the top marriage level and every grade of friend space.
    hear(caller);
    set("klevel 999");
    for (int grade = 0; grade < 20; ++grade) {
        hear(caller);
        set("give gold 1000");
        if (code(caller.send("friend.upgrade_space")) != 0) break;
    }
    const std::string own =
        std::to_string(caller.send("board.post_topic", {{"ouid", me}, {"text", "大家來"}}).at("idx").get<int>());
    const std::string common =
        std::to_string(caller.send("board.post_topic", {{"genre", "1"}, {"text", "大家來"}}).at("idx").get<int>());
    ownWatched = own;
    commonWatched = common;
    const std::vector<Device*> crowd = newPlayers(count);
    std::vector<std::string> crowdIds(count);
    std::atomic<int> refused = 0;
    inParallel(count, [&](int i) {
        Device& device = *crowd[i];
        crowdIds[i] = std::to_string(device.send("user.return").at("user_param").at("user_id").get<int>());
        for (const Fields& deed : {Fields{{"topic", own}}, Fields{{"topic", common}}}) {
            refused += code(device.send("board.add_watch", deed)) != 0;
        }
        refused += code(device.send("board.post_reply", {{"topic", common}, {"text", "來了"}})) != 0;
        refused += code(device.send("board.topic_good", {{"topic", own}})) != 0;
    });
    EXPECT_EQ(refused, 0) << "the crowd was refused";
    // The crowd asks the caller in turn, as far as the caller's waiting requests may go, and the caller takes them
    // on until its list is full; the rest wait.
    int next = 0;
    std::vector<int> friendsAt;
    for (;;) {
        while (next < count && code(crowd[next]->send("friend.request", {{"tuid", me}})) == 0) {
            waiting.push_back(crowdIds[next++]);
        }
        const Json status = caller.send("friend.request_list", {{"type", "1"}, {"p", "0"}}).at("status");
        const int room = status.at("friend_cap").get<int>() + status.at("friend_pow").get<int>() -
                         status.at("friend_num").get<int>();
        if (room <= 0 || waiting.empty()) break;
        // The last one alone, so that the waiting requests stay near their bound once the list is full.
        const int taking = room > 1 ? std::min<int>(room - 1, std::ssize(waiting)) : 1;
        for (int i = 0; i < taking; i += 20) {
            std::string batch;
            for (int j = i; j < std::min(taking, i + 20); ++j) batch += (batch.empty() ? "" : ",") + waiting[j];
            expectOk(caller.send("friend.reply_request_multiple", {{"approvalList", batch}, {"reply", "1"}}),
                     "friend.reply_request_multiple");
        }
        crowdFriends.insert(crowdFriends.end(), waiting.begin(), waiting.begin() + taking);
        waiting.erase(waiting.begin(), waiting.begin() + taking);
    }
    for (const std::string& id : crowdFriends) {
        friendsAt.push_back(static_cast<int>(std::ranges::find(crowdIds, id) - crowdIds.begin()));
    }
    const Json status = caller.send("friend.request_list", {{"type", "0"}, {"p", "0"}}).at("status");
    EXPECT_EQ(status.at("friend_num"), status.at("friend_cap").get<int>() + status.at("friend_pow").get<int>());
    EXPECT_GT(status.at("recv_friend_request").get<int>(), 0);
    const int friends = static_cast<int>(friendsAt.size());
    // Each friend replies on the caller's topic, gives a good mark and sends presents until the box is full.
    std::atomic<bool> boxFull = false;
    inParallel(friends, [&](int i) {
        Device& device = *crowd[friendsAt[i]];
        device.send("user.good", {{"tuid", me}});
        device.send("board.post_reply", {{"topic", own}, {"text", "好友"}});
        device.send("present.send", {{"tuid", me}, {"id", "1"}, {"kind", "0"}});
    });
    for (int i = 0; i < friends && !boxFull; ++i) {
        Device& device = *crowd[friendsAt[i]];
        hear(device);
        set("give seed 50 1");
        set("ap 999");
        for (int sent = 0; sent < 4 && !boxFull; ++sent) {
            const int answer =
                code(device.send("present.send", {{"tuid", me}, {"id", "1"}, {"kind", "0"}, {"f", "1"}}));
            if (answer == 8)
                boxFull = true;
            else if (answer != 0)
                break;
        }
    }
    EXPECT_TRUE(boxFull) << "the gift box took every present";
    // Everyone writes on the caller's board until the server refuses, by the writer's bound or the board's.
    inParallel(
        count,
        [&](int i) {
            while (code(crowd[i]->send("board.post_topic", {{"ouid", me}, {"text", "留言"}})) == 0) {
            }
        },
        8);
    hear(caller);
}

/// A command as a player would send it, and what each timed try needs first.
struct Row {
    std::string api;
    Fields fields = {};
    /// Untimed, before each try: gives what the try uses up, or a fresh target; may change the fields or the sender.
    std::function<void(World&, Fields&, Device*&)> before = {};
    int code = 0;
    /// The reply's list that shows every friend, or as many things as its bound allows: where more are there to
    /// show, the command may cost as many times more.
    const char* listed = nullptr;
    /// The most rows that the command's bound lets it walk (the players seen last, the latest topics), which the
    /// larger world fills and the small one does not: it may cost that many rows more, and no more.
    int walks = 0;
};

struct Try {
    std::int64_t steps = 0;
    std::size_t listed = 0;
};

/// One try, with what it needs given first.
Try once(World& world, const Row& row) {
    Fields fields = row.fields;
    Device* sender = &world.caller;
    if (row.before) row.before(world, fields, sender);
    world.control().takeWork();
    const std::string session = sender->session();
    const Json reply = sender->send(row.api, fields);
    EXPECT_EQ(reply.at("res_code"), row.code) << row.api << " " << reply.dump().substr(0, 300);
    const std::vector<Work> work = world.control().takeWork();
    EXPECT_EQ(work.size(), 1u) << row.api << " came alone";
    std::int64_t steps = -1;
    for (const Work& done : work) {
        if (done.target == row.api && done.session == session) steps = done.steps;
    }
    EXPECT_GE(steps, 0) << row.api << " was not counted";
    return {steps, row.listed && reply.contains(row.listed) ? reply.at(row.listed).size() : 0};
}

void give(World& world, const std::string& what) {
    world.hear(world.caller);
    world.set(what);
}

/// The id of what a post made, or a failure that says why there is none.
std::string idOf(const Json& posted) {
    if (!posted.contains("idx")) ADD_FAILURE() << posted.dump().substr(0, 300);
    return posted.value("idx", Json(0)).dump();
}

/// A topic on the caller's own board.
std::string ownTopic(World& world) {
    return idOf(world.caller.send("board.post_topic", {{"ouid", world.callerId()}, {"text", "話題"}}));
}

/// A common topic by a new player each time, since a player may write only so many a day.
std::string commonTopic(World& world) {
    return idOf(world.newPlayer().send("board.post_topic", {{"genre", "1"}, {"text", "大家好"}}));
}

/// The caller's topic that the crowd watches, or in a world with no crowd one like it.
std::string ownWatched(World& world) {
    if (world.ownWatched.empty()) world.ownWatched = ownTopic(world);
    return world.ownWatched;
}

std::string commonWatched(World& world) {
    if (world.commonWatched.empty()) {
        world.commonWatched = idOf(world.caller.send("board.post_topic", {{"genre", "1"}, {"text", "大家來"}}));
    }
    return world.commonWatched;
}

/// Stands the player's fountain on the own farm and gives the owner's id.
std::string ownFountain(Device& owner) {
    const std::string id = std::to_string(owner.send("user.return").at("user_param").at("user_id").get<int>());
    owner.send("fountain.install", {{"farm", "Single"}, {"farm_owner_user_id", id}, {"object_id", "101"}});
    return id;
}

std::vector<Row> rows() {
    return {
        // Service and master data.
        {"data.get_split"},
        {"data.get_version"},
        {"data.get_data", {{"id", "33554431"}}},
        {"data.get_const"},
        {"data.get_dl_list", {{"all", "1"}, {"req_revision", "0"}, {"sum_revision", "0"}}},
        {"data.get_data_list", {{"item", R"({"1":{"1":{"k":1,"i":1,"t":0}}})"}}},
        // Accounts.
        {"issue_uuid"},
        {"login", {}, [](World& world, Fields& fields, Device*&) { fields["uuid"] = world.caller.uuid; }},
        {"get_initial_avatar"},
        {"check_name", {{"name", "新芽"}}},
        // Counts the address's registrations of the hour, which its bound holds to 20 where this world lifts it.
        {"register",
         {},
         [](World& world, Fields& fields, Device*& sender) {
             sender = &world.newcomer();
             fields = registration(*sender, world.nextNumber++);
         },
         0,
         nullptr,
         kManyPlayers},
        {"user.change_name",
         {},
         [](World& world, Fields& fields, Device*&) {
             give(world, "give gold 100");
             static int next = 0;
             fields["name"] = fmt::format("改{}", next++);
         }},
        {"user.issue_transfer_code"},
        {"user.get_transfer_code",
         {},
         [](World& world, Fields&, Device*&) { world.caller.send("user.issue_transfer_code"); }},
        {"transfer",
         {},
         [](World& world, Fields& fields, Device*& sender) {
             Device& mover = world.newPlayer();
             const Json issued = mover.send("user.issue_transfer_code");
             fields["id"] = std::to_string(issued.at("id").get<int>());
             fields["code"] = issued.at("code").get<std::string>();
             sender = &world.newcomer();
         }},
        {"billing.get_item"},
        {"billing.verify",
         {{"id", "1"}, {"signature", "sandbox"}},
         [](World&, Fields& fields, Device*&) {
             static int next = 0;
             fields["data"] = sandboxReceipt(fmt::format("cost{}", next++), "gold_30", *ServerTest::options().time);
         }},
        // Shop and sweepstakes.
        {"shop.get_product"},
        {"shop.buy", {{"id", "20"}, {"qty", "1"}}},
        {"sweep.list"},
        {"sweep.apply", {{"id", "1"}, {"num", "1"}}},
        // Users and inventory.
        // The present block counts the gift box, which a popular player's crowd fills.
        {"user.myroom", {{"invit", "126"}}, {}, 0, nullptr, kGiftBox},
        {"user.return"},
        {"user.up_status",
         {{"str", "1"}, {"int", "0"}},
         [](World& world, Fields&, Device*&) { give(world, "status_points 5"); }},
        {"user.get_item", {{"id", "31"}}},
        {"user.lock_item", {{"kind", "1"}, {"ids[]", "3"}}},
        {"item_dictionary.get_item_data", {{"item_kind", "2"}, {"item_id", "601,602,1"}}},
        {"user.sell_crop",
         {{"crop", "[[1,1,1]]"}},
         [](World& world, Fields&, Device*&) { give(world, "give crop_b 1 1"); }},
        {"user.recover_ap", {}, [](World& world, Fields&, Device*&) { give(world, "ap 1"); }},
        {"user.use_item",
         {{"item", "1"}, {"num", "1"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 1");
             world.set("give item 1 1");
         }},
        {"couple.photo"},
        {"avatar.get_status", {{"partner", "1"}}},
        {"avatar.change",
         {},
         [](World& world, Fields& fields, Device*&) {
             const Json status = world.caller.send("avatar.get_status");
             std::string items;
             for (const Json& id : status.at("avatar").at("items")) items += (items.empty() ? "" : ",") + id.dump();
             std::string patterns;
             for (const Json& id : status.at("pattern")) patterns += (patterns.empty() ? "" : ",") + id.dump();
             fields["items"] = items;
             fields["patterns"] = patterns;
         }},
        // Events and weather.
        {"data.get_event"},
        {"data.get_rotation_banner"},
        {"return_time.get_info"},
        {"farm.get_info"},
        {"weather.forecast"},
        // Farms.
        {"user.mypage2"},
        {"farm.get_status2", {{"farm", "0"}}},
        {"farm.get_status2", {{"farm", "1"}}},
        {"farm.get_status2", {{"farm", "0"}, {"random_farm", "1"}}},
        {"user.get_common_data"},
        {"machicom.achieve",
         {{"no", "1"}},
         [](World&, Fields& fields, Device*& sender) { sender->send("machicom.achieve", fields); },
         1},
        {"farm.levelup", {{"farm", "0"}}, [](World& world, Fields&, Device*&) { give(world, "farm_point"); }},
        {"farm.friend_list", {{"disp", "0"}}, {}, 0, "users"},
        {"farm.friend_list", {{"disp", "2"}}},
        {"farm.friend_list", {{"disp", "3"}}},
        {"farm.register",
         {{"ouid", "46"}, {"couple", "1"}},
         [](World& world, Fields&, Device*&) {
             world.caller.send("farm.unregister", {{"ouid", "46"}, {"couple", "1"}});
         }},
        {"farm.unregister",
         {{"ouid", "46"}, {"couple", "1"}},
         [](World& world, Fields&, Device*&) {
             world.caller.send("farm.register", {{"ouid", "46"}, {"couple", "1"}});
         }},
        {"farm.unregister_multiple",
         {{"singleFarmList", "42"}, {"coupleFarmList", ""}},
         [](World& world, Fields&, Device*&) {
             world.caller.send("farm.register", {{"ouid", "42"}, {"couple", "0"}});
         }},
        {"farm.plow_field",
         {{"farm", "0"}, {"field", "14"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 14 flat");
         }},
        {"farm.restore_field",
         {{"farm", "0"}, {"field", "14"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 14 plowed");
         }},
        {"farm.seed",
         {{"farm", "0"}, {"field", "14"}, {"crop", "1"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 14 plowed");
         }},
        {"farm.water",
         {{"farm", "0"}, {"field", "3"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 3 dry 1");
         }},
        {"farm.rid_worm",
         {{"farm", "0"}, {"field", "2"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 2 wormy 1");
         }},
        {"farm.harvest",
         {{"farm", "0"}, {"field", "5"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 5 ripe 1");
         }},
        {"farm.remove_crop",
         {{"farm", "0"}, {"field", "0"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 0 growing 1");
         }},
        {"farm.repel_bird",
         {{"farm", "0"}, {"field", "13"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 13 birds 1");
         }},
        {"farm.use_item",
         {{"farm", "0"}, {"field", "0"}, {"item", "6"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 0 growing 1");
             world.set("give item 1 6");
         }},
        {"farm.set_object",
         {{"farm", "0"}, {"add", "[[15,1,0]]"}},
         [](World& world, Fields&, Device*&) {
             give(world, "ap 100");
             world.set("cell 15 flat");
             world.set("give object 1 1");
         }},
        // Contests.
        {"contest.vote",
         {{"id", "1"}, {"tid", "42"}},
         [](World& world, Fields&, Device*&) { give(world, "vote_tickets 10"); }},
        {"contest.buy_ticket", {{"id", "1"}}, [](World& world, Fields&, Device*&) { give(world, "vote_tickets 0"); }},
        {"contest.get_entrant", {{"id", "201"}, {"disp", "0"}}},
        {"contest.get_entrant", {{"id", "201"}, {"disp", "2"}}},
        {"contest.get_entrant", {{"id", "201"}, {"disp", "3"}}},
        {"contest.get_entrant", {{"id", "202"}, {"name", "小"}}},
        {"contest.get_entrant", {{"id", "201"}, {"name", "小"}}},
        {"contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", "0"}}},
        {"contest.get_voter", {{"id", "201"}, {"p", "0"}, {"sort_kind", "1"}}},
        {"contest.entry",
         {{"id", "201"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        // Rankings.
        {"ranking.list"},
        {"ranking.rule", {{"sid", "111"}}},
        {"ranking.reward", {{"rid", "11"}}},
        {"ranking.ranking", {{"rid", "11"}, {"disp", "0"}}},
        {"ranking.result", {{"rid", "11"}, {"invit", "126"}}},
        {"ranking.result_list", {{"ouid", "41"}}},
        // Ticker and sale.
        {"telop.list"},
        {"billing.get_sale_info"},
        // House, fountain and co-op bonus.
        {"house.extend_item_capacity",
         {},
         [](World& world, Fields&, Device*& sender) {
             sender = &world.prepared("farmer");
             world.set("give gold 1000");
         }},
        {"house.extend_farm_field",
         {},
         [](World& world, Fields&, Device*& sender) {
             sender = &world.prepared("farmer");
             world.set("give gold 1000");
         }},
        {"fountain.install",
         {{"farm", "Single"}, {"object_id", "101"}},
         [](World& world, Fields& fields, Device*&) {
             world.caller.send("fountain.remove", {{"farm_owner_user_id", world.callerId()}});
             fields["farm_owner_user_id"] = world.callerId();
         }},
        {"fountain.remove",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["farm_owner_user_id"] = world.callerId();
             world.caller.send("fountain.install",
                               {{"farm", "Single"}, {"farm_owner_user_id", world.callerId()}, {"object_id", "101"}});
         }},
        {"fountain.toss_money",
         {},
         [](World& world, Fields& fields, Device*& sender) {
             sender = &world.prepared("farmer");
             fields["fountain_owner_user_id"] = ownFountain(*sender);
         }},
        {"fountain.generate",
         {},
         [](World& world, Fields& fields, Device*& sender) {
             sender = &world.prepared("farmer");
             fields["owner_user_id"] = ownFountain(*sender);
             for (int toss = 0; toss < 20; ++toss) {
                 const Json tossed =
                     sender->send("fountain.toss_money", {{"fountain_owner_user_id", fields["owner_user_id"]}});
                 if (tossed.value("is_coin_generated", false)) break;
             }
         }},
        {"coop.coop_bonus_confirm",
         {},
         [](World& world, Fields& fields, Device*&) { fields["uid"] = world.callerId(); }},
        // Quests and lessons.
        {"quest.list"},
        {"quest.start",
         {{"qid", "4"}, {"list", "1"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        {"quest.finish",
         {{"qid", "4"}, {"list", "1"}},
         [](World& world, Fields&, Device*& sender) {
             sender = &world.prepared("farmer");
             world.set("quest 4 cleared");
         }},
        {"quest.report", {{"id", "0"}}, [](World& world, Fields&, Device*&) { give(world, "tutorial_tasks 0"); }},
        // Notices.
        {"notice.list", {}, {}, 0, "user_history"},
        {"notice.text", {{"id", "2"}}},
        {"notice.check_all"},
        {"notice.check_already_read", {{"id", "2"}}},
        {"private_notice.check",
         {{"id", "4"}},
         [](World& world, Fields&, Device*&) { give(world, "private_notice 4"); }},
        {"winning_review.setting", {}, [](World& world, Fields&, Device*&) { give(world, "review_guide"); }},
        {"user.get_notification"},
        {"user.set_notification", {{"ids", "1,2"}}},
        // Divorce, each by a married player of its own.
        {"couple.apply_divorce",
         {},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("married"); }},
        {"couple.cancel_divorce",
         {},
         [](World& world, Fields&, Device*& sender) {
             sender = &world.prepared("married");
             world.set("divorce asked");
         }},
        {"couple.accept_divorce",
         {},
         [](World& world, Fields&, Device*& sender) {
             sender = &world.prepared("married");
             world.set("divorce received");
         }},
        {"couple.confirm_divorce",
         {},
         [](World& world, Fields& fields, Device*& sender) {
             sender = &world.prepared("married");
             world.set("divorce enacted");
             fields["couple"] = sender->send("user.mypage2").at("divorce").at("couple_idx").dump();
         }},
        {"user.dec_divorce",
         {},
         [](World& world, Fields&, Device*&) {
             give(world, "divorces 2");
             world.set("give gold 1000");
         }},
        // Friends.
        {"friend.list", {}, {}, 0, "friends"},
        {"friend.request",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["tuid"] = std::to_string(world.ids[world.ids.size() / 2]);
             world.caller.send("friend.cancel_request", {{"tuid", fields["tuid"]}});
             world.makeRoom();
         }},
        {"friend.request_multiple",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["applicationList"] = std::to_string(world.ids[world.ids.size() / 2]);
             world.caller.send("friend.cancel_request", {{"tuid", fields["applicationList"]}});
             world.makeRoom();
         }},
        {"friend.cancel_request",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["tuid"] = std::to_string(world.ids[world.ids.size() / 2]);
             world.makeRoom();
             world.caller.send("friend.request", {{"tuid", fields["tuid"]}});
         }},
        {"friend.reply_request",
         {{"reply", "0"}},
         [](World& world, Fields& fields, Device*&) {
             Device& asker = world.newPlayer();
             fields["tuid"] = std::to_string(asker.send("user.return").at("user_param").at("user_id").get<int>());
             world.makeRoom();
             asker.send("friend.request", {{"tuid", world.callerId()}});
         }},
        {"friend.reply_request_multiple",
         {{"reply", "1"}},
         [](World& world, Fields& fields, Device*&) {
             Device& asker = world.newPlayer();
             fields["approvalList"] =
                 std::to_string(asker.send("user.return").at("user_param").at("user_id").get<int>());
             world.makeRoom();
             asker.send("friend.request", {{"tuid", world.callerId()}});
         }},
        {"friend.request_list", {{"type", "0"}, {"p", "0"}}, {}, 0, "request_users"},
        {"friend.search", {{"name", "沒有這個人"}}, {}, 1, nullptr, kSearchedPlayers},
        {"friend.search", {{"code", "42"}}},
        {"friend.check_advice", {{"tuid", "41"}}},
        {"friend.proposal_list", {{"p", "0"}}},
        {"friend.propose", {{"tuid", "41"}}, {}, 5},
        {"friend.cancel_proposal", {{"tuid", "41"}}, {}, 1},
        {"friend.reply_proposal", {{"tuid", "47"}, {"reply", "1"}}, {}, 1},
        {"friend.close_proposal", {{"tuid", "77"}}, {}, 1},
        // The user card.
        {"user.get_contact", {{"tuid", "55"}}},
        {"user.good",
         {{"tuid", "41"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        {"user.set_warehouse_release", {{"tuid", "41"}, {"status", "1"}}},
        {"user.get_warehouse_release_status", {{"tuid", "42"}}},
        {"friend.leave",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["tuid"] = std::to_string(world.ids[0]);
             give(world, "friend " + fields["tuid"]);
         }},
        {"friend.upgrade_space",
         {},
         [](World& world, Fields&, Device*&) {
             give(world, "friend_space 0");
             world.set("give gold 1000");
         }},
        {"friend.attend_wedding", {{"couple", "1"}, {"bless", "1"}}, {}, 1},
        // Profiles and the black list.
        {"user.get_profile", {{"tuid", "42"}}},
        {"user.set_birth", {{"bp", "0"}}},
        {"user.set_kstate", {{"kstate", "11"}}},
        {"blacklist.get", {{"p", "0"}}},
        {"blacklist.register",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["ouid"] = std::to_string(world.ids[1]);
             world.caller.send("blacklist.unregister", {{"ouid", fields["ouid"]}});
         }},
        {"blacklist.unregister",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["ouid"] = std::to_string(world.ids[1]);
             world.caller.send("blacklist.register", {{"ouid", fields["ouid"]}});
         }},
        // Gacha.
        {"gacha.get_gacha"},
        {"gacha.prize_list", {{"id", "2"}}},
        {"gacha.exec",
         {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}},
         [](World& world, Fields&, Device*&) {
             world.caller.send("gacha.commit");
             give(world, "give money 10000");
         }},
        {"gacha.commit",
         {},
         [](World& world, Fields&, Device*&) {
             give(world, "give money 10000");
             world.caller.send("gacha.exec", {{"pid", "102"}, {"sub", "1"}, {"qty", "1"}});
         }},
        // Login bonuses.
        {"user.get_login_bonus", {{"type", "1"}}},
        {"user.get_consume_log"},
        // Gift box and sales.
        {"present.list", {{"gift", "1"}}, {}, 0, "list"},
        {"present.received_list", {}, {}, 0, "list"},
        {"present.sent_list"},
        // What is left in the box is counted, as in the present block.
        {"present.receive",
         {},
         [](World& world, Fields& fields, Device*&) {
             give(world, "present 42 money 10");
             fields["idx"] = world.caller.send("present.list").at("list").at(0).at("idx").dump();
         },
         0,
         nullptr,
         kGiftBox},
        {"present.send",
         {{"tuid", "41"}, {"id", "1"}, {"kind", "0"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        {"present.send_multiple_repair",
         {{"tuid", "41"}, {"kind", "0"}, {"present", "[[1,1,0]]"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        {"saved_item.list", {}, {}, 0, nullptr, kGiftBox},
        {"saved_item.receive",
         {},
         [](World& world, Fields& fields, Device*&) {
             give(world, "saved money 10");
             fields["idx"] = world.caller.send("saved_item.list").at("list").at(0).at("idx").dump();
         }},
        {"user.sell_object",
         {{"item", "[[1,1]]"}},
         [](World& world, Fields&, Device*&) { give(world, "give object 1 1"); }},
        {"user.sell_avatar_item",
         {{"item", "[[611,1]]"}},
         [](World& world, Fields&, Device*&) { give(world, "give avatar 1 611"); }},
        {"user.sell_interior_item",
         {{"item", "[[1,1]]"}},
         [](World& world, Fields&, Device*&) { give(world, "give interior 1 1"); }},
        {"user.sell_support_item",
         {{"item", "[[1,1]]"}},
         [](World& world, Fields&, Device*&) { give(world, "give item 1 1"); }},
        // Campaign codes.
        {"serial.list"},
        {"serial.input",
         {{"id", "2"}, {"code", "FRIENDS7"}},
         [](World& world, Fields&, Device*& sender) { sender = &world.prepared("farmer"); }},
        // Boards.
        {"board.topic_list", {{"p", "0"}}},
        {"board.topic_list", {{"ouid", "42"}, {"p", "0"}}},
        {"board.topic_list", {{"mode", "2"}}},
        {"board.topic_list", {{"mode", "1"}, {"p", "0"}, {"watch", "0"}}},
        {"board.topic_list", {{"related", "0"}, {"genre", "1"}, {"p", "0"}}, {}, 0, nullptr, kSearchedTopics},
        {"board.topic_list", {{"related", "0"}, {"text", "沒有這些字"}, {"p", "0"}}, {}, 0, nullptr, kSearchedTopics},
        {"board.topic", {}, [](World& world, Fields& fields, Device*&) { fields["topic"] = commonTopic(world); }},
        {"board.topic", {}, [](World& world, Fields& fields, Device*&) { fields["topic"] = commonWatched(world); }},
        {"board.topic", {}, [](World& world, Fields& fields, Device*&) { fields["topic"] = ownWatched(world); }},
        {"board.topic_list",
         {{"p", "0"}},
         [](World& world, Fields& fields, Device*&) { fields["ouid"] = world.callerId(); }},
        {"board.post_reply",
         {{"text", "回覆"}},
         [](World& world, Fields& fields, Device*&) { fields["topic"] = commonWatched(world); }},
        {"board.post_reply",
         {{"text", "回覆"}},
         [](World& world, Fields& fields, Device*&) { fields["topic"] = ownWatched(world); }},
        {"board.topic_good_list",
         {{"p", "0"}},
         [](World& world, Fields& fields, Device*&) { fields["topic"] = ownWatched(world); }},
        {"board.post_topic",
         {{"text", "話題"}},
         [](World& world, Fields& fields, Device*&) { fields["ouid"] = world.callerId(); }},
        {"board.post_topic", {{"genre", "1"}, {"text", "大家好"}}},
        {"board.post_reply",
         {{"text", "回覆"}},
         [](World& world, Fields& fields, Device*&) { fields["topic"] = commonTopic(world); }},
        {"board.topic_good",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["topic"] = idOf(world.newPlayer().send("board.post_topic", {{"genre", "1"}, {"text", "好"}}));
         }},
        {"board.reply_good",
         {},
         [](World& world, Fields& fields, Device*&) {
             Device& writer = world.newPlayer();
             const std::string topic = idOf(writer.send("board.post_topic", {{"genre", "1"}, {"text", "好"}}));
             fields["reply"] = idOf(writer.send("board.post_reply", {{"topic", topic}, {"text", "好"}}));
         }},
        {"board.add_watch",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["topic"] = idOf(world.newPlayer().send("board.post_topic", {{"genre", "1"}, {"text", "看"}}));
         }},
        {"board.remove_watch",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["topic"] = idOf(world.newPlayer().send("board.post_topic", {{"genre", "1"}, {"text", "看"}}));
             world.caller.send("board.add_watch", {{"topic", fields["topic"]}});
         }},
        {"board.delete_topic", {}, [](World& world, Fields& fields, Device*&) { fields["topic"] = ownTopic(world); }},
        {"board.delete_reply",
         {},
         [](World& world, Fields& fields, Device*&) {
             fields["reply"] =
                 idOf(world.caller.send("board.post_reply", {{"topic", commonTopic(world)}, {"text", "回"}}));
         }},
        {"board.topic_good_list",
         {{"p", "0"}},
         [](World& world, Fields& fields, Device*&) { fields["topic"] = commonTopic(world); }},
        {"board.reply_good_list",
         {{"p", "0"}},
         [](World& world, Fields& fields, Device*&) {
             fields["reply"] =
                 idOf(world.caller.send("board.post_reply", {{"topic", commonTopic(world)}, {"text", "回"}}));
         }},
        {"help.report",
         {{"scene", "5"}, {"reason_text", "spam"}},
         [](World& world, Fields& fields, Device*&) {
             fields["idx"] = idOf(world.newPlayer().send("board.post_topic", {{"genre", "1"}, {"text", "壞"}}));
         }},
        {"user.set_comment", {{"comment", "你好"}, {"color", "1"}}},
        // Rooms.
        {"interior.get_status", {{"scene", "0"}, {"ouid", "42"}}},
        {"interior.get_status",
         {{"scene", "1"}},
         [](World& world, Fields& fields, Device*&) { fields["ouid"] = world.callerId(); }},
        {"interior.change", {{"scene", "0"}}},
        // The couple room.
        {"couple.chat", {{"log", "1"}}},
        {"couple.chat",
         {{"log", "1"}},
         [](World&, Fields& fields, Device*&) {
             static int next = 0;
             fields["message"] = fmt::format("早安{}", next++);
         }},
        {"couple.anniversary_present", {}, {}, 1},
        {"couple.history", {{"p", "0"}}},
        // The developers' page.
        {"debug.get_status"},
    };
}

TEST(CommandCostTest, TheTableHasEveryCommand) {
    Registry registry;
    addModules(registry);
    const std::vector<Row> table = rows();
    for (const std::string& name : registry.commandNames()) {
        EXPECT_TRUE(std::ranges::any_of(table, [&](const Row& row) { return row.api == name; }))
            << name << " has no row";
    }
}

/// Counts every row in the small world and in `other`, and holds each within a few times its small cost; around a
/// popular player a list that shows more may cost more.
void expectNoGrowth(World& few, World& other, const char* where, bool popular) {
    const bool print = std::getenv("GRELO_COSTS") != nullptr;
    const char* only = std::getenv("GRELO_COST_ONLY");
    for (const Row& row : rows()) {
        if (only && row.api != only) continue;
        std::int64_t small = std::numeric_limits<std::int64_t>::max(), large = small;
        std::size_t fewListed = 1, otherListed = 1;
        for (int i = 0; i < kTries; ++i) {
            const Try inFew = once(few, row);
            const Try inOther = once(other, row);
            small = std::min(small, inFew.steps);
            large = std::min(large, inOther.steps);
            fewListed = std::max<std::size_t>(1, inFew.listed);
            otherListed = std::max<std::size_t>(1, inOther.listed);
        }
        const double longer = popular ? std::max(1.0, double(otherListed) / double(fewListed)) : 1.0;
        std::string shown = row.api;
        for (const auto& [key, value] : row.fields) shown += fmt::format(" {}={}", key, value.substr(0, 12));
        if (print) {
            fmt::print("{:<60} {:8} {:8} {:6.2f} {:6.1f}\n", shown, small, large,
                       double(large) / double(std::max<std::int64_t>(small, 1)), longer);
        }
        const double most = std::max(kMostRatio * longer * double(small) + double(kSlack),
                                     double(small + kSlack + row.walks * kStepsPerRow));
        EXPECT_LE(double(large), most) << shown << " " << where << ": " << large << " steps against " << small;
    }
}

TEST(CommandCostTest, NoCommandCostsMoreAmongThousandsOfPlayers) {
    const auto built = Clock::now();
    World few(kFewPlayers);
    const char* players = std::getenv("GRELO_COST_PLAYERS");
    World many(players ? std::atoi(players) : kManyPlayers);
    if (std::getenv("GRELO_COSTS")) fmt::print("built the worlds in {:.1f} s\n", Seconds(Clock::now() - built).count());
    expectNoGrowth(few, many, "among many", false);
}

TEST(CommandCostTest, NoCommandCostsMoreAroundOnePopularPlayer) {
    const auto built = Clock::now();
    World few(kFewPlayers);
    World hot(kFewPlayers);
    const char* crowd = std::getenv("GRELO_COST_HOT");
    hot.heat(crowd ? std::atoi(crowd) : kHotPlayers);
    if (std::getenv("GRELO_COSTS")) fmt::print("built the worlds in {:.1f} s\n", Seconds(Clock::now() - built).count());
    expectNoGrowth(few, hot, "around a popular player", true);
}

/// A known player's device in `world`, so that one login is timed alike in two worlds.
constexpr const char* kKnownDevice = "known-device";

/// Devices without a player, as many as a crowd of addresses may hold: each of `addresses` has its bound of them,
/// half of them left by an account's moves, the caller's own address nearly its bound, and as many more are past
/// their age and still to be forgotten.
void addDevices(const std::filesystem::path& world, std::int64_t now, int addresses) {
    const int bound = ServerOptions{}.devicesPerAddress;
    Database db(world);
    db.run("INSERT INTO devices (id, user) VALUES (?, 1001)", {digest(kKnownDevice)});
    if (addresses == 0) return;
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO devices (id, session, moved, address, made) SELECT 'living' || i, 'session' || i, i % 2, "
        "'10.1.' || (i % ?), ? - i % 3000 FROM n",
        {addresses * bound, addresses, now});
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO devices (id, moved, address, made) SELECT 'old' || i, i % 2, '10.1.' || (i % ?), ? - 3601 - i "
        "FROM n",
        {addresses * bound, addresses, now});
    db.run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO devices (id, moved, address, made) SELECT 'own' || i, i % 2, '127.0.0.1', ? FROM n",
        {bound - 20, now});
}

TEST(CommandCostTest, ADeviceCostsTheSameAmongTensOfThousandsOfDevicesWithoutAPlayerAsAmongNone) {
    SavedWorld few("devices-few", "married"), many("devices-many", "married");
    addDevices(few.file, *few.options.time, 0);
    addDevices(many.file, *many.options.time, 200);
    OpenWorld fewOpen(few), manyOpen(many);
    expectFewTimesTheWork(fewOpen, manyOpen,
                          {
                              {"issue_uuid", {}, 0, 10},
                              {"login", {{"uuid", kKnownDevice}}, 0, 10},
                          },
                          kMostRatio);
}

TEST(CommandCostTest, APlayersCommandsCostTheSameAfterALongHistoryAsAFreshPlayers) {
    SavedWorld fresh("history-fresh", "married"), long_("history-long", "married");
    addLongHistory(long_.file, 1001, *long_.options.time);
    {
        // The fresh player has as many spendings to list, and the gold to draw.
        Database db(fresh.file);
        db.run(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100) INSERT INTO consume_log "
            "(user, kind, item, type, amount, spent, info) SELECT 1001, 5, 0, 7, 50, ? - i, '' FROM n",
            {*fresh.options.time});
        db.run("UPDATE holdings SET num = 100000000 WHERE user = 1001 AND kind IN (4, 5)");
    }
    OpenWorld freshOpen(fresh), longOpen(long_);
    const std::string seen = sandboxReceipt("long1", "gold_1000", *fresh.options.time);
    freshOpen.device.send("billing.verify", {{"id", "4"}, {"data", seen}, {"signature", "sandbox"}});
    const Fields draw = {{"pid", "102"}, {"sub", "2"}, {"qty", "1"}};
    expectFewTimesTheWork(freshOpen, longOpen,
                          {
                              {"billing.get_item"},
                              {"billing.verify", {{"id", "4"}, {"data", seen}, {"signature", "sandbox"}}, 4},
                              {"user.get_consume_log"},
                              {"gacha.get_gacha"},
                              {"gacha.exec", draw},
                              {"shop.get_product"},
                              {"user.return"},
                              {"present.list"},
                          },
                          kMostRatio);
    EXPECT_EQ(longOpen.device.send("billing.get_item").at("monthly_amount"), 150'000 * 790)
        << "counted once from what was stored";
}

/// A table as a step of a query plan reads it: by an index with the columns that it finds by "=", or whole.
struct Access {
    /// The name in the plan: the table's, or its alias in the statement.
    std::string name;
    std::string index;
    std::set<std::string> found;
    /// By the rowid, which finds one row.
    bool byRowid = false;
    /// The step of the plan that the table's query hangs under.
    int parent = 0;
};

/// The columns that a partial index fixes by "=" in its condition, by the index's name.
using Partials = std::map<std::string, std::set<std::string>>;

Partials partialsOf(Database& db) {
    static const std::regex fixed(R"((\w+)\s*=)");
    Partials partials;
    for (const Json& index :
         db.rows("SELECT name, sql FROM sqlite_schema WHERE type = 'index' AND sql LIKE '% WHERE %'")) {
        const std::string sql = index.at("sql");
        const std::string where = sql.substr(sql.find(" WHERE "));
        for (auto it = std::sregex_iterator(where.begin(), where.end(), fixed); it != std::sregex_iterator(); ++it)
            partials[index.at("name")].insert((*it)[1]);
    }
    return partials;
}

std::vector<Access> accessesOf(Database& db, const std::string& sql, const Partials& partials = {}) {
    static const std::regex step(R"(^(SCAN|SEARCH) (\w+)(?: USING (.*?))?(?: \((.*)\))?(?: LEFT-JOIN)?$)");
    static const std::regex equality(R"((\w+)=\?)");
    std::vector<Access> accesses;
    for (const Json& row : db.queryPlan(sql)) {
        const std::string detail = row.at("detail");
        std::smatch found;
        if (!std::regex_match(detail, found, step)) continue;
        Access access{found[2]};
        access.parent = row.at("parent");
        // An automatic index is made by reading the whole table, for this statement alone.
        const bool automatic = found[3].str().find("AUTOMATIC") != std::string::npos;
        const std::string used = found[4];
        if (!automatic) {
            for (auto it = std::sregex_iterator(used.begin(), used.end(), equality); it != std::sregex_iterator();
                 ++it) {
                access.found.insert((*it)[1]);
            }
        }
        const std::string using_ = found[3];
        if (const auto index = using_.find("INDEX "); index != std::string::npos)
            access.index = using_.substr(index + 6);
        if (const auto partial = partials.find(access.index); partial != partials.end())
            access.found.insert(partial->second.begin(), partial->second.end());
        access.byRowid = access.found.contains("rowid");
        accesses.push_back(std::move(access));
    }
    return accesses;
}

/// The table that `name` stands for in `sql`: itself, or the table it is an alias of; empty for a common table
/// expression or a subquery.
std::string tableNamed(const std::string& sql, const std::string& name, const std::set<std::string>& tables) {
    if (tables.contains(name)) return name;
    const std::regex aliased(R"((\w+)\s+(?:AS\s+)?)" + name + R"(\b)", std::regex::icase);
    for (auto it = std::sregex_iterator(sql.begin(), sql.end(), aliased); it != std::sregex_iterator(); ++it) {
        if (tables.contains((*it)[1])) return (*it)[1];
    }
    return {};
}

std::size_t foundColumns(const std::vector<Access>& accesses, const std::string& name) {
    std::size_t count = 0;
    for (const Access& access : accesses) {
        if (access.name == name) count += access.byRowid ? 1000 : access.found.size();
    }
    return count;
}

/// The walks that the table of tables says are bounded: "`table` by `columns`" for a lookup that finds those
/// columns, "`table` whole" for a walk of every row; with ", once at a start", only for a start's own steps; with
/// ", sorted", for a sort or grouping of what such a walk reads.
std::set<std::string> boundedWalks(std::istream& doc) {
    static const std::regex row(
        R"(^\|\s*`(\w+)`\s+(?:by\s+`([\w, ]*)`|(whole))(, once at a start|, sorted)?\s*\|\s*[^|\s][^|]*\|\s*$)");
    std::set<std::string> walks;
    bool inSection = false;
    for (std::string line; std::getline(doc, line);) {
        if (line.starts_with("## ")) inSection = line == "## What each table keeps";
        std::smatch found;
        if (inSection && std::regex_match(line, found, row)) {
            std::string walk = found[3].matched ? found[1].str() + " whole" : found[1].str() + " by " + found[2].str();
            const std::string kind = found[4];
            walks.insert(walk + (kind.empty() ? "" : kind == ", sorted" ? " sorted" : " at a start"));
        }
    }
    return walks;
}

std::string walkOf(const std::string& table, const std::set<std::string>& found) {
    return found.empty() ? table + " whole" : fmt::format("{} by {}", table, fmt::join(found, ", "));
}

/// The walk as its row in the table of tables begins.
std::string cellOf(const std::string& walk) {
    const auto space = walk.find(' ');
    const std::string table = fmt::format("`{}`", walk.substr(0, space));
    return walk.ends_with(" whole") ? table + " whole" : table + " by `" + walk.substr(space + 4) + "`";
}

/// The walks in `sql` that an index could shorten: for each table that a step reads whole or by fewer columns than
/// the statement asks by "=", the walk and the column that it could find too. Told by trying that index on an empty
/// world of the same schema and reading the plan again.
std::vector<std::pair<std::string, std::string>> shortenable(
    Database& db, const std::string& sql, const std::map<std::string, std::vector<std::string>>& columns,
    const Partials& partials) {
    std::set<std::string> tables;
    for (const auto& [table, _] : columns) tables.insert(table);
    std::vector<std::pair<std::string, std::string>> walks;
    const std::vector<Access> accesses = accessesOf(db, sql, partials);
    for (const Access& access : accesses) {
        if (access.byRowid) continue;
        const std::string table = tableNamed(sql, access.name, tables);
        if (table.empty()) continue;
        for (const std::string& column : columns.at(table)) {
            if (access.found.contains(column)) continue;
            std::string indexed = fmt::format("{}", fmt::join(access.found, ", "));
            indexed += (indexed.empty() ? "" : ", ") + column;
            db.script(fmt::format("CREATE INDEX whatif ON {} ({})", table, indexed).c_str());
            const bool shorter =
                foundColumns(accessesOf(db, sql, partials), access.name) > foundColumns(accesses, access.name);
            db.script("DROP INDEX whatif");
            if (shorter) {
                walks.emplace_back(walkOf(table, access.found), column);
                break;
            }
        }
    }
    return walks;
}

/// The sets of columns that find at most one row of each table: its primary key and unique indexes.
using Keys = std::map<std::string, std::vector<std::set<std::string>>>;

Keys keysOf(Database& db, const std::map<std::string, std::vector<std::string>>& columns) {
    Keys keys;
    for (const auto& [table, _] : columns) {
        for (const Json& index : db.rows("SELECT name FROM pragma_index_list(?) WHERE \"unique\"", {table})) {
            std::set<std::string> key;
            for (const Json& column :
                 db.rows("SELECT name FROM pragma_index_info(?)", {index.at("name").get<std::string>()}))
                key.insert(column.at("name"));
            keys[table].push_back(std::move(key));
        }
    }
    return keys;
}

/// A sort or grouping through a temporary B-tree ("ORDER BY", "RIGHT PART OF ORDER BY", "GROUP BY", "DISTINCT"),
/// and the walks of its query that may find more than one row each, which are what it sorts.
struct Sort {
    std::string what;
    std::vector<std::string> walks;
};

/// How many rows `sql` sorts, roughly: a whole sort counts two and one of the right part of an order one.
int sortWeight(Database& db, const std::string& sql) {
    int weight = 0;
    for (const Json& row : db.queryPlan(sql)) {
        const std::string detail = row.at("detail");
        if (!detail.starts_with("USE TEMP B-TREE FOR ")) continue;
        weight += detail.find(" PART ") != std::string::npos || detail.find(" LAST ") != std::string::npos ? 1 : 2;
    }
    return weight;
}

std::vector<Sort> sortsOf(Database& db, const std::string& sql,
                          const std::map<std::string, std::vector<std::string>>& columns, const Partials& partials,
                          const Keys& keys) {
    static const std::regex temp(R"(^USE TEMP B-TREE FOR (.*(ORDER BY|GROUP BY|DISTINCT).*)$)");
    std::set<std::string> tables;
    for (const auto& [table, _] : columns) tables.insert(table);
    const std::vector<Access> accesses = accessesOf(db, sql, partials);
    std::vector<Sort> sorts;
    for (const Json& row : db.queryPlan(sql)) {
        const std::string detail = row.at("detail");
        std::smatch found;
        if (!std::regex_match(detail, found, temp)) continue;
        Sort sort{found[1]};
        for (const Access& access : accesses) {
            const std::string table = tableNamed(sql, access.name, tables);
            if (access.parent != row.at("parent") || table.empty() || access.byRowid) continue;
            const auto tableKeys = keys.find(table);
            if (tableKeys != keys.end() && std::ranges::any_of(tableKeys->second, [&](const auto& key) {
                    return std::ranges::includes(access.found, key);
                }))
                continue;
            sort.walks.push_back(walkOf(table, access.found));
        }
        if (!sort.walks.empty()) sorts.push_back(std::move(sort));
    }
    return sorts;
}

/// An index that would spare `sql` some of its sorting without walking more of any table, tried on an empty world
/// of the same schema as `shortenable` does; empty when there is none.
std::string sparingIndex(Database& db, const std::string& sql,
                         const std::map<std::string, std::vector<std::string>>& columns, const Partials& partials,
                         const std::string& walk) {
    const std::string table = walk.substr(0, walk.find(' '));
    std::vector<std::string> found;
    if (const auto by = walk.find(" by "); by != std::string::npos) found = split(walk.substr(by + 4), ',');
    std::string leading;
    for (std::string& column : found) {
        column.erase(0, column.find_first_not_of(' '));
        leading += column + ", ";
    }
    const std::vector<Access> before = accessesOf(db, sql, partials);
    const int weight = sortWeight(db, sql);
    std::vector<std::string> tries;
    const auto fresh = [&](const std::string& column) { return std::ranges::find(found, column) == found.end(); };
    for (const std::string& first : columns.at(table) | std::views::filter(fresh)) {
        for (const char* order : {"", " DESC"}) {
            tries.push_back(first + order);
            for (const std::string& second : columns.at(table) | std::views::filter(fresh)) {
                if (second != first) tries.push_back(first + order + ", " + second);
            }
        }
    }
    for (const std::string& rest : tries) {
        const std::string indexed = leading + rest;
        db.script(fmt::format("CREATE INDEX whatif ON {} ({})", table, indexed).c_str());
        const std::vector<Access> after = accessesOf(db, sql, partials);
        const bool spared = sortWeight(db, sql) < weight && std::ranges::all_of(before, [&](const Access& access) {
                                return foundColumns(after, access.name) >= foundColumns(before, access.name);
                            });
        db.script("DROP INDEX whatif");
        if (spared) return indexed;
    }
    return {};
}

/// Three small tables, for the check's own tests.
struct SmallSchema {
    SmallSchema() {
        db.script(R"(
            CREATE TABLE marks (giver INTEGER, target INTEGER, day INTEGER, given INTEGER);
            CREATE INDEX marks_by_target ON marks (target);
            CREATE INDEX marks_by_giver_given ON marks (giver, given) WHERE day = 0;
            CREATE TABLE pairs (one INTEGER, other INTEGER, PRIMARY KEY (one, other)) WITHOUT ROWID;
            CREATE TABLE people (id INTEGER PRIMARY KEY, name TEXT))");
    }
    Database db{""};
    const std::map<std::string, std::vector<std::string>> columns = {
        {"marks", {"giver", "target", "day", "given"}}, {"pairs", {"one", "other"}}, {"people", {"id", "name"}}};
};

TEST(QueryPlanTest, TheCheckNamesAWalkThatAnIndexWouldShortenAndNoOther) {
    SmallSchema schema;
    Database& db = schema.db;
    const auto& columns = schema.columns;
    const Partials partials = partialsOf(db);
    using Walks = std::vector<std::pair<std::string, std::string>>;
    const std::vector<std::pair<std::string, Walks>> cases = {
        {"SELECT COUNT(*) FROM marks WHERE giver = ? AND target = ?", {{"marks by target", "giver"}}},
        {"SELECT * FROM people WHERE name = ?", {{"people whole", "name"}}},
        // The marks are walked for the people they name, whom the rowid finds.
        {"SELECT m.given FROM people p JOIN marks m ON m.target = p.id WHERE p.name = ? AND m.day = ?",
         {{"marks whole", "day"}}},
        {"DELETE FROM pairs WHERE one = ? AND other = ?", {}},
        {"SELECT * FROM pairs WHERE one = ? AND other > ?", {}},
        {"SELECT * FROM marks WHERE given > ?", {}},
        {"SELECT MAX(given) FROM marks WHERE giver = ? AND day = 0", {}},
        {"SELECT name FROM people WHERE id IN (SELECT other FROM pairs WHERE one = ?)", {}},
    };
    for (const auto& [sql, walks] : cases) EXPECT_EQ(shortenable(db, sql, columns, partials), walks) << sql;

    std::stringstream doc(R"(## What each table keeps

| Walk | Why it is bounded |
|---|---|
| `pairs` by `one` | one row a friend, 300 a player |
| `people` whole, once at a start | a one-time step |
| `marks` by `target` |  |

## After
| `marks` whole | not this section |
)");
    EXPECT_EQ(boundedWalks(doc), (std::set<std::string>{"pairs by one", "people whole at a start"}));
}

std::string planText(Database& db, const std::string& sql) {
    std::string plan;
    for (const Json& step : db.queryPlan(sql)) plan += "\n  " + step.at("detail").get<std::string>();
    return plan;
}

TEST(QueryPlanTest, TheCheckNamesASortOfWhatATableGivesAndTheIndexThatWouldSpareIt) {
    SmallSchema schema;
    Database& db = schema.db;
    const auto& columns = schema.columns;
    const Partials partials = partialsOf(db);
    const Keys keys = keysOf(db, columns);
    struct Case {
        std::string sql;
        std::vector<std::string> walks;
        std::string spare;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM marks WHERE target = ? ORDER BY given DESC LIMIT 5", {"marks by target"}, "target, given"},
        {"SELECT p.name FROM pairs f JOIN people p ON p.id = f.other WHERE f.one = ? ORDER BY p.name",
         {"pairs by one"},
         ""},
        {"SELECT * FROM marks WHERE giver = ? AND day = 0 ORDER BY given", {}, ""},
        {"SELECT * FROM pairs WHERE one = ? ORDER BY other", {}, ""},
        {"SELECT DISTINCT name FROM people WHERE id = ?", {}, ""},
        // Each part reads in order and stops at the limit; what they gave is sorted, not a table.
        {"SELECT * FROM (SELECT * FROM (SELECT given FROM marks WHERE giver = ? AND day = 0 ORDER BY given LIMIT 3) "
         "UNION ALL SELECT other FROM pairs WHERE one = ?) ORDER BY 1 LIMIT 3",
         {},
         ""},
    };
    for (const Case& test : cases) {
        std::vector<std::string> walks;
        for (const Sort& sort : sortsOf(db, test.sql, columns, partials, keys))
            walks.insert(walks.end(), sort.walks.begin(), sort.walks.end());
        EXPECT_EQ(walks, test.walks) << test.sql << planText(db, test.sql);
        if (!walks.empty())
            EXPECT_EQ(sparingIndex(db, test.sql, columns, partials, walks.front()), test.spare) << test.sql;
    }

    std::stringstream doc(R"(## What each table keeps
| `pairs` by `one`, sorted | one row a friend |
)");
    EXPECT_EQ(boundedWalks(doc), (std::set<std::string>{"pairs by one sorted"}));
}

/// What the server prepares as it answers every command of the table in a small world, and what a start prepares
/// alone, whose steps run once a start, not once a command, and may be let read more.
struct Planned {
    std::set<std::string> ofTheStart;
    TestControl::Statements statements;
};

const Planned& planned() {
    static const Planned driven = [] {
        Planned made;
        {
            LocalServer fresh(ServerTest::options());
            for (std::string& sql : fresh.control().statements().prepared) made.ofTheStart.insert(std::move(sql));
        }
        World world(kFewPlayers);
        for (const Row& row : rows()) once(world, row);
        made.statements = world.control().statements();
        return made;
    }();
    return driven;
}

/// An empty world of the same schema, with the columns of each table.
struct Shadow {
    Database db{""};
    std::map<std::string, std::vector<std::string>> columns;
    Partials partials;

    explicit Shadow(const std::vector<std::string>& schema) {
        for (const std::string& sql : schema) db.script(sql.c_str());
        for (const Json& table : db.rows("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE "
                                         "'sqlite_%' UNION SELECT name FROM sqlite_temp_schema WHERE type = 'table'")) {
            const std::string name = table.at("name");
            for (const Json& column : db.rows("SELECT name FROM pragma_table_info(?)", {name}))
                columns[name].push_back(column.at("name"));
        }
        partials = partialsOf(db);
    }
};

std::set<std::string> boundedInDoc() {
    std::ifstream doc(projectFolder() / "docs/robustness.md");
    EXPECT_TRUE(doc) << "docs/robustness.md";
    return boundedWalks(doc);
}

bool isControl(const std::string& sql) {
    static const std::regex control(R"(^\s*(PRAGMA|BEGIN|COMMIT|ROLLBACK|SAVEPOINT|RELEASE)\b)", std::regex::icase);
    return std::regex_search(sql, control);
}

// So that no statement added later walks rows that grow with what players write where an index could find them.
TEST(QueryPlanTest, NoStatementWalksRowsThatItsEqualitiesCouldFindByAnIndex) {
    const Planned& driven = planned();
    Shadow shadow(driven.statements.schema);
    ASSERT_GT(shadow.columns.size(), 50U);
    const std::set<std::string> bounded = boundedInDoc();
    ASSERT_GT(driven.statements.prepared.size(), 400U);
    for (const std::string& sql : driven.statements.prepared) {
        if (isControl(sql)) continue;
        const bool ofTheStart = driven.ofTheStart.contains(sql);
        for (const auto& [walk, column] : shortenable(shadow.db, sql, shadow.columns, shadow.partials)) {
            if (bounded.contains(walk) || (ofTheStart && bounded.contains(walk + " at a start"))) continue;
            ADD_FAILURE() << "walks `" << walk << "` where an index could find `" << column << "` too: " << sql
                          << planText(shadow.db, sql)
                          << "\nMend it with an index, or say in docs/robustness.md, \"What each table keeps\", why "
                             "the walk is bounded: | "
                          << cellOf(walk) << (ofTheStart ? "[, once at a start]" : "") << " | why |";
        }
    }
}

// So that no statement sorts or groups every row that a crowd wrote to show a few of them.
TEST(QueryPlanTest, NoStatementSortsOrGroupsRowsThatPlayersWriteUnlessTheyAreBounded) {
    const Planned& driven = planned();
    Shadow shadow(driven.statements.schema);
    const Keys keys = keysOf(shadow.db, shadow.columns);
    const std::set<std::string> bounded = boundedInDoc();
    int sorting = 0;
    for (const std::string& sql : driven.statements.prepared) {
        if (isControl(sql)) continue;
        const bool ofTheStart = driven.ofTheStart.contains(sql);
        for (const Sort& sort : sortsOf(shadow.db, sql, shadow.columns, shadow.partials, keys)) {
            ++sorting;
            for (const std::string& walk : sort.walks) {
                if (bounded.contains(walk) || bounded.contains(walk + " sorted") ||
                    (ofTheStart && bounded.contains(walk + " at a start")))
                    continue;
                const std::string index = sparingIndex(shadow.db, sql, shadow.columns, shadow.partials, walk);
                ADD_FAILURE() << "sorts for " << sort.what << " what it reads of `" << walk << "`"
                              << (index.empty() ? "" : " where an index on (" + index + ") would spare it") << ": "
                              << sql << planText(shadow.db, sql)
                              << "\nMend it with an index or a tally, or say in docs/robustness.md, \"What each table "
                                 "keeps\", why what it sorts is bounded: | "
                              << cellOf(walk) << ", sorted | why |";
            }
        }
    }
    EXPECT_GT(sorting, 10) << "the plans' sorts are read";
}

} // namespace
} // namespace grelo::server
