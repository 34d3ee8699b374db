#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <shared_mutex>
#include <thread>

#include "localserver/core/database.h"
#include "localserver/older_builds.h"
#include "localserver/server_fixture.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

constexpr int kStorageFull = -507;
const Fields kCabbage{{"id", "3"}, {"qty", "1"}};
constexpr int kCabbagePrice = 45;

/// A file layer over the system's for the world, as a failing disk is: while the file `syncs` exists, every sync
/// fails though what was written is in the file; while `writes` exists, every write to the world's log fails; while
/// `held` exists, a sync waits, as on a disk that is slow to answer, and says on `told` when it begins to wait ('s')
/// and when a transaction ends meanwhile ('c').
namespace failing {

fs::path syncs;
fs::path writes;
fs::path held;
int told = -1;
/// While it exists, what a power cut would leave of the world's file and of its log is kept beside each (`keptOf`):
/// the file as it stood when the last sync that held began. Writes wait for such a copy, so that it holds every write
/// made before the sync began and none after.
fs::path cuts;
std::shared_mutex order;
std::uint64_t copies = 0;
std::mutex keptMutex;
/// Which copy each file's kept one is, so that a sync that began earlier and ended later does not put an older back.
std::map<std::string, std::uint64_t> keptAt;
/// The files this process has opened, each a start's the first time.
std::set<std::string> openedBefore;

fs::path keptOf(const fs::path& file) {
    return file.string() + "-kept";
}

void tell(char what) {
    if (told >= 0 && fs::exists(held) && ::write(told, &what, 1) != 1) std::abort();
}
sqlite3_vfs* system = nullptr;
sqlite3_vfs layer{};

struct File {
    sqlite3_file base;
    sqlite3_file* real;
    bool log;
    /// SQLite's, valid until the file is closed; set where a power cut's copies are kept.
    const char* kept;
};

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

int close(sqlite3_file* file) {
    return real(file)->pMethods->xClose(real(file));
}
int read(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return real(file)->pMethods->xRead(real(file), data, amount, offset);
}
int write(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (reinterpret_cast<File*>(file)->log && fs::exists(writes)) return SQLITE_IOERR_WRITE;
    const std::shared_lock lock(order);
    return real(file)->pMethods->xWrite(real(file), data, amount, offset);
}
int truncate(sqlite3_file* file, sqlite3_int64 size) {
    const std::shared_lock lock(order);
    return real(file)->pMethods->xTruncate(real(file), size);
}
int sync(sqlite3_file* file, int flags) {
    tell('s');
    while (fs::exists(held)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const char* kept = reinterpret_cast<File*>(file)->kept;
    fs::path copy;
    std::uint64_t number = 0;
    if (kept != nullptr) {
        const std::unique_lock lock(order);
        number = ++copies;
        copy = fmt::format("{}-copy{}", kept, number);
        fs::copy_file(kept, copy, fs::copy_options::overwrite_existing);
    }
    const int status = fs::exists(syncs) ? SQLITE_IOERR_FSYNC : real(file)->pMethods->xSync(real(file), flags);
    if (kept != nullptr) {
        const std::scoped_lock lock(keptMutex);
        if (status == SQLITE_OK && number > keptAt[kept]) {
            fs::rename(copy, keptOf(kept));
            keptAt[kept] = number;
        } else {
            fs::remove(copy);
        }
    }
    return status;
}
int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return real(file)->pMethods->xFileSize(real(file), size);
}
int lock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xLock(real(file), level);
}
int unlock(sqlite3_file* file, int level) {
    return real(file)->pMethods->xUnlock(real(file), level);
}
int checkReservedLock(sqlite3_file* file, int* held) {
    return real(file)->pMethods->xCheckReservedLock(real(file), held);
}
int fileControl(sqlite3_file* file, int op, void* argument) {
    return real(file)->pMethods->xFileControl(real(file), op, argument);
}
int sectorSize(sqlite3_file* file) {
    return real(file)->pMethods->xSectorSize(real(file));
}
int deviceCharacteristics(sqlite3_file* file) {
    return real(file)->pMethods->xDeviceCharacteristics(real(file));
}
int shmMap(sqlite3_file* file, int region, int size, int extend, void volatile** mapped) {
    return real(file)->pMethods->xShmMap(real(file), region, size, extend, mapped);
}
int shmLock(sqlite3_file* file, int offset, int count, int flags) {
    const int status = real(file)->pMethods->xShmLock(real(file), offset, count, flags);
    // The log's write lock, let go: a transaction has ended, and what it committed is there for any reader.
    if (offset == 0 && flags == (SQLITE_SHM_UNLOCK | SQLITE_SHM_EXCLUSIVE)) tell('c');
    return status;
}
void shmBarrier(sqlite3_file* file) {
    real(file)->pMethods->xShmBarrier(real(file));
}
int shmUnmap(sqlite3_file* file, int remove) {
    return real(file)->pMethods->xShmUnmap(real(file), remove);
}
int fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** page) {
    return real(file)->pMethods->xFetch(real(file), offset, amount, page);
}
int unfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return real(file)->pMethods->xUnfetch(real(file), offset, page);
}

const sqlite3_io_methods kMethods = {3,
                                     close,
                                     read,
                                     write,
                                     truncate,
                                     sync,
                                     fileSize,
                                     lock,
                                     unlock,
                                     checkReservedLock,
                                     fileControl,
                                     sectorSize,
                                     deviceCharacteristics,
                                     shmMap,
                                     shmLock,
                                     shmBarrier,
                                     shmUnmap,
                                     fetch,
                                     unfetch};

int open(sqlite3_vfs* /*vfs*/, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<File*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    wrapped->log = (flags & SQLITE_OPEN_WAL) != 0;
    wrapped->base.pMethods = nullptr;
    wrapped->real->pMethods = nullptr;
    const bool durable = name != nullptr && (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    wrapped->kept = durable && fs::exists(cuts) ? name : nullptr;
    const int status = system->xOpen(system, name, wrapped->real, flags, outFlags);
    if (wrapped->real->pMethods != nullptr) wrapped->base.pMethods = &kMethods;
    if (status == SQLITE_OK && wrapped->kept != nullptr) {
        // What a start finds is on the disk: a machine that went on after a kill wrote its cache out. The same
        // process opening it again finds no more there than its syncs put.
        const std::unique_lock lock(order);
        if (openedBefore.insert(name).second) fs::copy_file(name, keptOf(name), fs::copy_options::overwrite_existing);
    }
    return status;
}
int remove(sqlite3_vfs* /*vfs*/, const char* name, int syncFolder) {
    {
        const std::unique_lock lock(order);
        std::error_code ignored;
        fs::remove(keptOf(name), ignored);
    }
    return system->xDelete(system, name, syncFolder);
}

/// Becomes the process's default, so that the server's world opens through it; for a process of its own.
void install(const fs::path& folder) {
    syncs = folder / "syncs fail";
    writes = folder / "writes fail";
    held = folder / "syncs held";
    cuts = folder / "power cuts";
    system = sqlite3_vfs_find(nullptr);
    layer = *system;
    layer.iVersion = 2;
    layer.szOsFile = static_cast<int>(sizeof(File)) + system->szOsFile;
    layer.zName = "failing";
    layer.xOpen = open;
    layer.xDelete = remove;
    sqlite3_vfs_register(&layer, 1);
}

} // namespace failing

/// A server on a saved world in a process of its own, with a failing disk under it, which is ended by a kill or by
/// an orderly stop.
class ServerProcess {
public:
    explicit ServerProcess(const SavedWorld& saved) {
        int ports[2];
        if (::pipe(ports) != 0 || ::pipe(stop_) != 0) throw std::runtime_error("no pipe");
        child_ = fork();
        if (child_ == 0) {
            alarm(60);
            close(ports[0]);
            close(stop_[1]);
            try {
                failing::install(saved.folder);
                {
                    LocalServer server(saved.options);
                    const int port = server.port();
                    if (::write(ports[1], &port, sizeof port) != sizeof port) _exit(1);
                    char byte = 0;
                    while (::read(stop_[0], &byte, 1) < 0) {
                    }
                }
                _exit(0);
            } catch (...) {
                _exit(1);
            }
        }
        close(ports[1]);
        close(stop_[0]);
        if (::read(ports[0], &port_, sizeof port_) != sizeof port_) port_ = 0;
        close(ports[0]);
    }
    ~ServerProcess() {
        if (child_ > 0) end(true);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    /// True when the process ended as it was told to: a server that died of its own, of an abort or its alarm,
    /// does not pass for one killed.
    bool end(bool kill) {
        if (kill) ::kill(child_, SIGKILL);
        close(stop_[1]);
        int status = 0;
        const bool waited = waitpid(child_, &status, 0) == child_;
        child_ = 0;
        return waited && (kill ? WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL
                               : WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

private:
    pid_t child_ = -1;
    int stop_[2] = {-1, -1};
    int port_ = 0;
};

void touch(const fs::path& file) {
    std::ofstream{file};
}

enum class Failing { Syncs, Writes };
enum class Ending { KillOnceSyncsWork, StopWhileTheyFail };

struct Case {
    Failing failing;
    Ending ending;
};

std::string nameOf(const Case& given) {
    return fmt::format("{} {}", given.failing == Failing::Syncs ? "syncs fail," : "writes fail,",
                       given.ending == Ending::KillOnceSyncsWork ? "then a kill" : "then a stop");
}

/// What the reply told of a command: done, not done, or nothing.
enum class Told { Done, NotDone, Nothing };

Told toldBy(const Device::Response& response) {
    if (response.status != 200 || response.body.empty()) return Told::Nothing;
    const int code = Json::parse(response.body).at("res_code");
    EXPECT_TRUE(code == 0 || code == kStorageFull) << response.body;
    return code == 0 ? Told::Done : Told::NotDone;
}

constexpr Case kCases[] = {
    {Failing::Syncs, Ending::KillOnceSyncsWork},
    {Failing::Syncs, Ending::StopWhileTheyFail},
    {Failing::Writes, Ending::KillOnceSyncsWork},
    {Failing::Writes, Ending::StopWhileTheyFail},
};

/// Sends a keyed command on a failing disk, ends the server as `given` says, and gives what the reply told.
template <class Before, class Command>
Told sendOnAFailingDisk(const SavedWorld& saved, const Case& given, Before before, Command command) {
    ServerProcess process(saved);
    EXPECT_GT(process.port(), 0);
    Device device(process.port());
    before(device);
    touch(given.failing == Failing::Syncs ? failing::syncs : failing::writes);
    const Told told = toldBy(command(device));
    if (given.ending == Ending::KillOnceSyncsWork) {
        fs::remove(failing::syncs);
        fs::remove(failing::writes);
    }
    EXPECT_TRUE(process.end(given.ending == Ending::KillOnceSyncsWork));
    fs::remove(failing::syncs);
    fs::remove(failing::writes);
    return told;
}

TEST(FailingSyncs, AKeyedPurchaseIsThereAfterTheRestartExactlyWhenItWasAnsweredAsDone) {
    for (const Case& given : kCases) {
        SCOPED_TRACE(nameOf(given));
        const SavedWorld saved("failing-sync-purchase", "farmer");
        failing::syncs = saved.folder / "syncs fail";
        failing::writes = saved.folder / "writes fail";
        std::int64_t money = 0;
        std::string cookie;
        const Told told = sendOnAFailingDisk(
            saved, given,
            [&](Device& device) {
                device.uuid = saved.uuid;
                ASSERT_EQ(device.login().at("res_code"), 0);
                money = device.send("user.return").at("user_param").at("money");
                cookie = device.cookie();
            },
            [](Device& device) { return device.post("shop.buy", kCabbage, "cabbage"); });
        // What a start finds.
        std::int64_t bought = 0;
        {
            Database db(saved.file);
            bought = db.number("SELECT COUNT(*) FROM shop_purchases WHERE product = 3");
        }
        if (told == Told::Done) EXPECT_EQ(bought, 1);
        if (told == Told::NotDone) EXPECT_EQ(bought, 0) << "told that nothing was done";
        EXPECT_LE(bought, 1);

        const LocalServer restarted(saved.options);
        Device again(restarted.port(), cookie);
        const Json retried = again.send("shop.buy", kCabbage, "cabbage");
        ASSERT_EQ(retried.at("res_code"), 0);
        EXPECT_EQ(retried.at("user_param").at("money"), money - kCabbagePrice);
        EXPECT_EQ(again.send("user.return").at("user_param").at("money"), money - kCabbagePrice) << "paid once";
        // The file holds it, but the disk will not say so.
        if (given.failing == Failing::Syncs) EXPECT_EQ(told, Told::Nothing);
    }
}

TEST(FailingSyncs, AKeyedRegistrationIsThereAfterTheRestartExactlyWhenItWasAnsweredAsDone) {
    for (const Case& given : kCases) {
        SCOPED_TRACE(nameOf(given));
        const SavedWorld saved("failing-sync-registration");
        failing::syncs = saved.folder / "syncs fail";
        failing::writes = saved.folder / "writes fail";
        std::string cookie;
        Fields form;
        const Told told = sendOnAFailingDisk(
            saved, given,
            [&](Device& device) {
                ASSERT_EQ(device.login().at("res_code"), 0);
                cookie = device.cookie();
                form = registration(device, "阿禾", 0);
            },
            [&](Device& device) { return device.post("register", form, "register"); });
        const auto players = [&] {
            Database db(saved.file);
            return db.number("SELECT COUNT(*) FROM users WHERE name = '阿禾'");
        };
        const std::int64_t registered = players();
        if (told == Told::Done) EXPECT_EQ(registered, 1);
        if (told == Told::NotDone) EXPECT_EQ(registered, 0) << "told that nothing was done";

        {
            const LocalServer restarted(saved.options);
            Device again(restarted.port(), cookie);
            EXPECT_EQ(again.send("register", form, "register").at("res_code"), 0);
        }
        EXPECT_EQ(players(), 1) << "registered once";
        if (given.failing == Failing::Syncs) EXPECT_EQ(told, Told::Nothing);
    }
}

TEST(FailingSyncs, ACommandWithoutAKeyIsNotAnsweredAndTheServerGoesOnOnceSyncsWork) {
    const SavedWorld saved("failing-sync-unkeyed", "farmer");
    failing::syncs = saved.folder / "syncs fail";
    failing::writes = saved.folder / "writes fail";
    ServerProcess process(saved);
    ASSERT_GT(process.port(), 0);
    Device device(process.port());
    device.uuid = saved.uuid;
    ASSERT_EQ(device.login().at("res_code"), 0);
    const std::int64_t before = device.send("user.return").at("user_param").at("money");
    touch(failing::syncs);
    // Whether it was done, only the world's file can say, and nothing names it there.
    const Device::Response response = device.post("shop.buy", kCabbage);
    EXPECT_EQ(response.status, 0) << response.body;
    fs::remove(failing::syncs);
    const Json next = device.send("shop.buy", kCabbage, "next");
    EXPECT_EQ(next.at("res_code"), 0);
    const std::int64_t money = next.at("user_param").at("money");
    EXPECT_TRUE(process.end(false));
    // What the server went on from is what its file holds.
    Database db(saved.file);
    const std::int64_t bought = db.number("SELECT COUNT(*) FROM shop_purchases WHERE product = 3");
    EXPECT_GE(bought, 1);
    EXPECT_EQ(money, before - bought * kCabbagePrice);
}

/// A server in a process of its own whose file layer tells what it does on a pipe (`failing::told`). That process
/// alone holds the pipe's other end, so that a read of it ends should the server end.
class TellingServer {
public:
    explicit TellingServer(const SavedWorld& saved) : told_(tellOn()), process(saved) {
        close(failing::told);
        failing::told = -1;
    }
    ~TellingServer() { close(told_); }
    TellingServer(const TellingServer&) = delete;
    TellingServer& operator=(const TellingServer&) = delete;

    /// Reads what the layer tells, up to `what`; false where the server ended first.
    bool until(char what) const {
        for (char byte = 0; ::read(told_, &byte, 1) == 1;) {
            if (byte == what) return true;
        }
        return false;
    }
    /// All that the layer has told and not been read.
    std::string told() const {
        std::string said(64, '\0');
        fcntl(told_, F_SETFL, O_NONBLOCK);
        said.resize(static_cast<std::size_t>(std::max<ssize_t>(0, ::read(told_, said.data(), said.size()))));
        fcntl(told_, F_SETFL, 0);
        return said;
    }

private:
    static int tellOn() {
        int ends[2];
        if (::pipe(ends) != 0) throw std::runtime_error("no pipe");
        failing::told = ends[1];
        return ends[0];
    }
    int told_;

public:
    ServerProcess process;
};

/// Logs the prepared player in and buys once, so that the log has begun, whose header the world syncs under the world.
void beginTheLog(Device& player, const SavedWorld& saved) {
    player.uuid = saved.uuid;
    EXPECT_EQ(player.login().at("res_code"), 0);
    EXPECT_EQ(player.send("shop.buy", kCabbage, "first").at("res_code"), 0);
}

// The disk gets a commit once the world is let go: while a sync waits, the next command has the world and commits,
// and neither reply comes until the disk holds both.
TEST(FailingSyncs, AReplyWaitsForTheDiskWhileTheNextCommandHasTheWorld) {
    using namespace std::chrono_literals;
    const SavedWorld saved("held-sync", "farmer");
    TellingServer server(saved);
    ServerProcess& process = server.process;
    ASSERT_GT(process.port(), 0);
    Device player(process.port());
    beginTheLog(player, saved);
    const auto bought = [&] {
        Database db(saved.file);
        return db.number("SELECT COUNT(*) FROM shop_purchases WHERE product = 3");
    };
    const std::int64_t before = bought();
    const fs::path held = saved.folder / "syncs held";
    touch(held);
    auto first = std::async(std::launch::async, [&] { return player.post("shop.buy", kCabbage, "held"); });
    std::future<Json> login;
    // Let go before the replies are waited for, however the test ends.
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> release(
        &held, [](const fs::path* file) { fs::remove(*file); });
    ASSERT_TRUE(server.until('s'));
    EXPECT_EQ(bought(), before + 1) << "the first command's commit, while its sync waits";
    const auto devices = [&] {
        Database db(saved.file);
        return db.number("SELECT COUNT(*) FROM devices");
    };
    const std::int64_t devicesBefore = devices();
    Device newcomer(process.port());
    login = std::async(std::launch::async, [&] { return newcomer.login(); });
    // Only the newcomer's transaction may end now: the first command's is over, and its sync still waits.
    ASSERT_TRUE(server.until('c'));
    EXPECT_EQ(devices(), devicesBefore + 1) << "the next command had the world while the first one's sync waited";
    EXPECT_EQ(first.wait_for(0s), std::future_status::timeout) << "a reply before the disk held its commit";
    EXPECT_EQ(login.wait_for(0s), std::future_status::timeout) << "a reply before the disk held its commit";
    fs::remove(held);
    EXPECT_EQ(Json::parse(first.get().body).at("res_code"), 0);
    EXPECT_EQ(login.get().at("res_code"), 0);
    EXPECT_EQ(bought(), before + 1);
    EXPECT_TRUE(process.end(false));
}

// A reply waits for the commits it may tell of, and a command that changed nothing made none: beside a sync that
// waits, the player's page comes at once, and a purchase after it waits for the disk.
TEST(FailingSyncs, ACommandThatChangesNothingWaitsForNoSync) {
    using namespace std::chrono_literals;
    const SavedWorld saved("no-sync", "farmer");
    TellingServer server(saved);
    ASSERT_GT(server.process.port(), 0);
    Device player(server.process.port());
    beginTheLog(player, saved);
    // The world's clock stands, so that what the page's upkeep does once a second is done by the first.
    ASSERT_EQ(player.send("user.mypage2").at("res_code"), 0);
    const fs::path held = saved.folder / "syncs held";
    touch(held);
    const std::unique_ptr<const fs::path, void (*)(const fs::path*)> release(
        &held, [](const fs::path* file) { fs::remove(*file); });
    EXPECT_EQ(player.send("user.mypage2").at("res_code"), 0);
    // All that the layer told before that reply came is in the pipe: a transaction, and no sync.
    const std::string said = server.told();
    EXPECT_EQ(said.find('s'), std::string::npos) << "the page waited for a sync: " << said;
    auto bought = std::async(std::launch::async, [&] { return player.post("shop.buy", kCabbage, "held"); });
    ASSERT_TRUE(server.until('s')) << "the server ended";
    EXPECT_EQ(bought.wait_for(0s), std::future_status::timeout) << "a reply before the disk held its commit";
    fs::remove(held);
    EXPECT_EQ(Json::parse(bought.get().body).at("res_code"), 0);
    EXPECT_TRUE(server.process.end(false));
}

/// What a power cut leaves of the world: its file and its log each as the last sync that held found it, and no index
/// of the log, which lives in memory.
void cutPower(const SavedWorld& saved) {
    const fs::path world = saved.file, log = saved.file.string() + "-wal";
    ASSERT_TRUE(fs::exists(failing::keptOf(world)));
    for (const fs::path& file : {world, log}) {
        if (fs::exists(failing::keptOf(file))) {
            fs::copy_file(failing::keptOf(file), file, fs::copy_options::overwrite_existing);
        } else {
            fs::remove(file);
        }
    }
    fs::remove(saved.file.string() + "-shm");
}

// Generated histories of a player's purchases and pages beside newcomers, on a disk whose syncs fail for a while and
// whose power goes at any moment, or whose server is killed, and in which an older release's real build may run the
// world between a cut and the next start, its clock behind or ahead, as a player who goes back to it would: whatever
// a reply told stands after the cut, each purchase is made once under its key however its replies went, and what the
// older release bought is there too.
TEST(FailingSyncs, WhatARepliesToldStandsAfterAPowerCutInGeneratedHistories) {
    constexpr int kHistories = 12, kSteps = 30;
    std::vector<std::string> older;
    for (const std::string& release : olderReleases())
        if (!olderBuild(release).empty()) older.push_back(release);
    int olderSpells = 0;
    for (std::uint32_t seed = 1; seed <= kHistories; ++seed) {
        SCOPED_TRACE(fmt::format("history {}", seed));
        std::mt19937 dice(seed);
        const SavedWorld saved(fmt::format("power-cut-{}", seed), "farmer");
        failing::syncs = saved.folder / "syncs fail";
        failing::writes = saved.folder / "writes fail";
        touch(saved.folder / "power cuts");
        auto process = std::make_unique<ServerProcess>(saved);
        auto player = std::make_unique<Device>(process->port());
        // The game goes on in its session after a start, and sends a command again under its key.
        const auto start = [&] {
            const std::string cookie = player->cookie();
            process = std::make_unique<ServerProcess>(saved);
            ASSERT_GT(process->port(), 0);
            player = std::make_unique<Device>(process->port(), cookie);
            player->uuid = saved.uuid;
        };
        player->uuid = saved.uuid;
        ASSERT_EQ(player->login().at("res_code"), 0);
        const Json param = player->send("user.return").at("user_param");
        const std::int64_t before = param.at("money");
        const int user = param.at("user_id");
        std::ofstream(saved.folder / "players.txt") << user << ' ' << saved.uuid << '\n';
        // Cabbages that older releases bought, which no reply here told of.
        std::int64_t olderBought = 0;
        // An older release runs the world as its player, its machine's clock up to half an hour behind this one's or
        // an hour ahead (well within a day, for which a key's reply is kept), and buys a cabbage half the time; the
        // player logs in again after it, since it began a session of its own.
        const auto olderSpell = [&] {
            if (older.empty() || dice() % 3 != 0) return false;
            const std::string& release = older[dice() % older.size()];
            constexpr int kOffsets[] = {-1800, -60, 0, 60, 600, 3600};
            std::tm at{};
            const std::time_t moment = *saved.options.time + kOffsets[dice() % std::size(kOffsets)];
            localtime_r(&moment, &at);
            char when[32];
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &at);
            std::string history = fmt::format("at {}\nlook {}\n", when, user);
            const bool buys = dice() % 2 == 0;
            if (buys) history += fmt::format("send {} shop.buy id=3 qty=1\n", user);
            EXPECT_TRUE(playOlder(release, saved.folder, history, "", olderSpells++));
            olderBought += buys ? 1 : 0;
            return true;
        };
        // The player's money as replies told it, which falls with each purchase and never rises here.
        std::int64_t told = before;
        std::vector<std::string> keys;
        std::set<std::string> done;
        const auto noteMoney = [&](const Device::Response& reply) {
            if (reply.status != 200) return false;
            const Json body = Json::parse(reply.body);
            if (body.at("res_code") != 0) return false;
            told = std::min<std::int64_t>(told, body.at("user_param").at("money"));
            return true;
        };
        const auto buy = [&] {
            // A caller's replies are kept under its sixteen newest keys.
            if (keys.size() == 16) return;
            keys.push_back(fmt::format("cabbage-{}", keys.size()));
            if (noteMoney(player->post("shop.buy", kCabbage, keys.back()))) done.insert(keys.back());
        };
        // After a start: what was told stands, and a purchase told done is answered again from its kept reply.
        const auto expectStands = [&](const char* after) {
            const std::int64_t money = player->send("user.return").at("user_param").at("money");
            EXPECT_LE(money, told) << after << ": money told spent is back";
            for (const std::string& key : done) {
                const Json again = player->send("shop.buy", kCabbage, key);
                EXPECT_EQ(again.at("res_code"), 0) << after << ", " << key;
            }
            EXPECT_EQ(player->send("user.return").at("user_param").at("money"), money)
                << after << ": a purchase told done was made again";
        };
        for (int step = 0; step < kSteps; ++step) {
            const unsigned roll = dice() % 10;
            switch (roll) {
            case 0:
            case 1:
            case 2:
            case 3: buy(); break;
            case 4: {
                // Newcomers commit beside the purchase, so that syncs cover several commits.
                auto newcomers = std::async(std::launch::async, [port = process->port()] {
                    for (int i = 0; i < 3; ++i) Device(port).post("issue_uuid");
                });
                buy();
                newcomers.get();
                break;
            }
            case 5: noteMoney(player->post("user.return")); break;
            case 6:
            case 7:
                if (fs::exists(failing::syncs)) {
                    fs::remove(failing::syncs);
                } else {
                    touch(failing::syncs);
                }
                break;
            case 8:
            case 9: {
                const bool cut = roll == 8;
                EXPECT_TRUE(process->end(true));
                if (cut) cutPower(saved);
                fs::remove(failing::syncs);
                const bool wentBack = olderSpell();
                start();
                if (wentBack) EXPECT_EQ(player->login().at("res_code"), 0);
                expectStands(cut ? (wentBack ? "a power cut and an older release" : "a power cut")
                                 : (wentBack ? "a kill and an older release" : "a kill"));
                break;
            }
            }
        }
        fs::remove(failing::syncs);
        for (const std::string& key : keys) EXPECT_EQ(player->send("shop.buy", kCabbage, key).at("res_code"), 0);
        const std::int64_t money = player->send("user.return").at("user_param").at("money");
        EXPECT_TRUE(process->end(false));
        Database db(saved.file);
        const std::int64_t bought = db.number("SELECT COUNT(*) FROM shop_purchases WHERE product = 3");
        EXPECT_EQ(bought, std::ssize(keys) + olderBought) << "each key's purchase once, and the older releases'";
        EXPECT_EQ(money, before - bought * kCabbagePrice);
    }
    if (!older.empty()) EXPECT_GT(olderSpells, kHistories / 2) << "older releases that ran the world between starts";
}

} // namespace
} // namespace grelo::server
