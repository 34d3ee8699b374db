#include "localserver/dispatcher.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/base/log.h"
#include "localserver/modules.h"
#include "localserver/modules/accounts.h"

namespace grelo::server {
namespace {

namespace fs = std::filesystem;

thread_local Dispatcher::Counted counted;

/// Adds what the world's statements did while it lives to this thread's count, and what they did for others since
/// `waitedFrom` while it waited; made once the world is held.
class CountedSteps {
public:
    CountedSteps(const Database& db, std::atomic<std::int64_t>& published, std::int64_t waitedFrom)
        : db_(db), published_(published), from_(db.steps()) {
        counted.waited += from_ - waitedFrom;
    }
    CountedSteps(const CountedSteps&) = delete;
    CountedSteps& operator=(const CountedSteps&) = delete;
    ~CountedSteps() {
        counted.steps += db_.steps() - from_;
        published_ = db_.steps();
    }

private:
    const Database& db_;
    std::atomic<std::int64_t>& published_;
    const std::int64_t from_;
};

/// In pages of 4 KB.
constexpr int kSpareFreePages = 256;
constexpr int kFreePagesGivenBackAtOnce = 256;

fs::path databaseFile(const fs::path& dataDir) {
    if (dataDir.empty()) return {};
    std::error_code error;
    if (fs::create_directories(dataDir, error)) fs::permissions(dataDir, fs::perms::owner_all, error);
    if (error) throw std::runtime_error(fmt::format("Cannot create {}: {}.", dataDir.string(), error.message()));
    return dataDir / "world.sqlite";
}

Preset presetNamed(const std::string& name) {
    if (name == "new") return Preset::New;
    if (name == "farmer") return Preset::Farmer;
    if (name == "married") return Preset::Married;
    if (name == "veteran") return Preset::Veteran;
    throw std::runtime_error(
        fmt::format("No prepared player is called {}: try new, farmer, married or veteran.", name));
}

Form nameArguments(const std::string& usage, const std::vector<std::string>& args) {
    Fields fields;
    auto arg = args.begin();
    for (std::string name : split(usage, ' ')) {
        if (arg == args.end()) break;
        const auto last = name.find("...") != name.npos ? args.end() : arg + 1;
        std::erase_if(name, [](char c) { return c == '[' || c == ']' || c == '.'; });
        fields[name] = fmt::format("{}", fmt::join(arg, last, " "));
        arg = last;
    }
    if (arg != args.end()) refuseMalformed("number of arguments");
    return Form(std::move(fields));
}

/// Who called, as the command found it.
struct Caller {
    UserId user;
    std::string device;
};

/// Once what the refused command did is undone.
void answerRefusal(Call& call, const Refusal& refusal, const Caller& caller) {
    call.user = caller.user;
    call.device = caller.device;
    call.issuedSession.clear();
    call.reply = refusal.details;
    call.reply["res_code"] = refusal.code;
    // Nothing that it wrote is left, so a refusal keeps no reply for its key.
    call.rowsBefore = call.db.rowsWritten();
}

/// The id of the machine's boot, for its boot clock, which starts again at each: the first 15 hex digits of the
/// kernel's id. Where it cannot be read, each start is taken for a boot of its own, whose clock tells nothing of the
/// time before it.
std::int64_t machineBoot() {
    std::ifstream file("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(file, id);
    std::int64_t boot = 0;
    int digits = 0;
    for (const char c : id) {
        if (digits == 15) break;
        if (!std::isxdigit(static_cast<unsigned char>(c))) continue;
        boot = boot * 16 + (std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10);
        ++digits;
    }
    return digits == 15 ? boot : static_cast<std::int64_t>(std::random_device()() | 1ULL << 40);
}

Registry::Handler refusing(const Refusal& refusal) {
    return [&refusal](Call& call) {
        call.reply = refusal.details;
        call.reply["res_code"] = refusal.code;
    };
}

} // namespace

Dispatcher::Dispatcher(const ServerOptions& options)
    : fixedTime_(options.time.value_or(0)),
      fixedSteady_(options.steadySeconds.value_or(0)),
      steadyBoot_(options.steadySeconds ? options.steadyBoot : machineBoot()),
      steadySet_(options.steadySeconds.has_value()),
      content_(options.contentDir),
      db_(databaseFile(options.dataDir), options.syncEveryCommit, options.worldPatience),
      dice_(options.seed ? *options.seed : std::random_device()()),
      bounds_{options.registrationsPerAddress, options.registrationWindow.count(), options.devicesPerAddress},
      namedZone_(options.timeZone.empty() ? std::nullopt : Zone::named(options.timeZone)) {
    db_.nameReleaseDate(options.releasedOn);
    if (!options.timeZone.empty() && !namedZone_)
        throw std::runtime_error(
            fmt::format("No time zone is called {}: try one such as Asia/Taipei.", options.timeZone));
    addModules(registry_);
    // A world that cannot be written to now still opens: each command tries the start again, and tells the game of
    // the full disk until there is room. One that another server is busy with is waited for.
    for (bool told = false;; told = true) {
        try {
            started();
            break;
        } catch (const WorldBusy&) {
            if (!told) log::warn("Another server is busy with this world; the start waits for it.");
        }
    }
}

bool Dispatcher::started() {
    if (started_) return true;
    try {
        startWorld();
    } catch (const StorageFailure& error) {
        log::warn("The world could not start, and stays as it was: {}", error.what());
    }
    return started_;
}

void Dispatcher::requireStarted() {
    if (!started()) throw std::runtime_error("The world could not start, for want of room on its disk.");
}

void Dispatcher::startWorld() {
    Transaction transaction(db_);
    db_.script("CREATE TABLE IF NOT EXISTS seeds (name TEXT PRIMARY KEY)");
    keepStartsTable(db_);
    for (const char* sql : registry_.schema_) db_.script(sql);
    for (const auto& [table, name, definition] : registry_.columns_) {
        if (db_.number("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ?", {table, name}) > 0) continue;
        // The names are the modules' own constants, never input.
        db_.script(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", table, name, definition).c_str());
    }
    for (const auto& [table, columns, where] : registry_.indexes_) {
        // "owner, posted DESC" is named owner_posted_DESC; a partial index has "_where" after it.
        std::string name = fmt::format("{}_by_{}{}", table, columns, where ? "_where" : "");
        std::ranges::replace(name, ' ', '_');
        std::erase(name, ',');
        const std::string condition = where ? fmt::format(" WHERE {}", where) : "";
        db_.script(fmt::format("CREATE INDEX IF NOT EXISTS {} ON {} ({}){}", name, table, columns, condition).c_str());
    }
    keepWorldsMoment();
    Call call = begin({}, false);
    chooseZone(call);
    const ZoneScope zone(zone_);
    // Before any step dates anything by the reading.
    anchor(call);
    // Read before any step records its own.
    std::vector<std::string> afterPaidOnce;
    for (const auto& [name, seed, unless, again] : registry_.seeds_) {
        if (name == "ranking_periods_paid_once")
            afterPaidOnce.clear();
        else
            afterPaidOnce.push_back(name);
    }
    call.past = readWorldPast(db_, afterPaidOnce);
    const bool anotherRanBetween = anotherReleaseRanSince(db_);
    const std::int64_t seedsBefore = db_.number("SELECT IFNULL(MAX(rowid), 0) FROM seeds");
    // A step that fails on what a world holds is left out, and a seed then runs again at the next start: no row that
    // a world got wrong keeps it from opening.
    std::set<std::string> recorded;
    for (const Json& row : db_.rows("SELECT name FROM seeds")) recorded.insert(row.at("name").get<std::string>());
    for (const auto& [name, seed, unless, again] : registry_.seeds_) {
        runApart(call, fmt::format("The start's one-time step {:?}", name), [&] {
            const bool due = db_.run("INSERT OR IGNORE INTO seeds VALUES (?)", {name}) > 0 ||
                             call.past.recordedUnrun.contains(name) || (again && anotherRanBetween);
            if (due && !recorded.contains(unless)) seed(call);
        });
    }
    call.past = {};
    for (std::size_t step = 0; step < registry_.starters_.size(); ++step) {
        runApart(call, fmt::format("The start's step {}", step), [&] { registry_.starters_[step](call); });
    }
    // The start's moment is walked, as a command's is: what the steps dated by it is never before the world's time,
    // whatever the machine's clock reads at the next command. A new world's clock begins here, and what is due at
    // its first moment happens at the first walk.
    if (db_.row("SELECT 1 FROM settings WHERE name = ?", {kWorldClock}).is_null())
        db_.run("INSERT INTO settings VALUES (?, ?)", {kWorldClock, call.now});
    else
        runApart(call, "The start's walk", [&] { registry_.catchUp(call); });
    recordStart(db_, call.machine, call.now, zone_.name(), seedsBefore);
    sessions_.load(db_);
    transaction.commit();
    started_ = true;
    // What a world saved before, or its seeds, left free.
    db_.compact();
}

void Dispatcher::keepWorldsMoment() {
    if (!db_.row("SELECT 1 FROM settings WHERE name = ?", {kWorldClock}).is_null()) return;
    // A world saved before it kept its clock was walked up to the last moment its release wrote, which may be ahead of
    // the machine: the zone's check and every step of the start date by it, as every later command does.
    Time last = 0;
    for (const Registry::MomentReader& read : registry_.momentReaders_) last = std::max(last, read(db_));
    if (last > 0) db_.run("INSERT INTO settings VALUES (?, ?)", {kWorldClock, last});
}

void Dispatcher::chooseZone(Call& call) {
    constexpr const char* kZoneSetting = "time_zone";
    const Json kept = db_.row("SELECT value FROM settings WHERE name = ?", {kZoneSetting});
    const std::string keptName = kept.is_null() || !kept.at("value").is_string() ? "" : kept.at("value");
    if (!keptName.empty()) {
        // The running periods' scores are kept under their starts, which another zone's midnights would move.
        if (namedZone_ && namedZone_->name() != keptName)
            throw std::runtime_error(fmt::format(
                "This world counts its days in {0} and keeps that zone: start it without --time-zone, or with {0}.",
                keptName));
        if (const std::optional<Zone> zone = Zone::named(keptName)) {
            zone_ = *zone;
            return;
        }
        log::warn("The world counts its days in {}, which this machine does not know: it counts in {} until it does.",
                  keptName, Zone::machines().name());
        zone_ = Zone::machines();
        return;
    }
    // A new world; or one made before it kept a zone, which keeps this one only if its times were counted in it.
    zone_ = namedZone_ ? *namedZone_ : Zone::machines();
    refuseAnotherZone(call);
    db_.run("REPLACE INTO settings VALUES (?, ?)", {kZoneSetting, zone_.name()});
}

void Dispatcher::refuseAnotherZone(Call& call) const {
    std::vector<KeptMidnight> kept;
    for (const Registry::MidnightReader& read : registry_.midnightReaders_)
        std::ranges::move(read(call), std::back_inserter(kept));
    // A zone agrees where each moment is one of its midnights and begins the day that the world named.
    const auto namesAsKept = [](const Zone& zone, const KeptMidnight& midnight) {
        return std::ranges::any_of(zone.daysBegunAt(midnight.time, midnight.from, midnight.to), [&](int day) {
            if (midnight.every <= 0) return day == midnight.day;
            return ((day - midnight.day) % midnight.every + midnight.every) % midnight.every == 0;
        });
    };
    const auto agrees = [&](const Zone& zone) {
        return std::ranges::all_of(kept, [&](const KeptMidnight& midnight) { return namesAsKept(zone, midnight); });
    };
    if (agrees(zone_)) return;
    // An offset names no zone, and a laptop's zone travels with its owner: the player names the zone, since a zone is
    // kept for good, and one that counts other midnights would turn the world's days at them from then on.
    const Time latest = std::ranges::max(kept, {}, &KeptMidnight::time).time;
    const std::string which = namedZone_ ? "the zone that --time-zone names" : "this machine's zone";
    const std::string counts =
        fmt::format("{}, {}, counts them at {}", zone_.name(), which, offsetText(zone_.offsetAt(latest)));
    std::vector<std::string> places = Zone::placesWhere(agrees);
    if (places.empty()) {
        // Counted in more than one zone, as an earlier release did under each machine's. A ranking's periods tile its
        // time whatever zone names them, so any zone the world was lived in, one that names some of its days as it
        // did, keeps it without paying a period again; which of them was lived in last no row tells, since a release
        // wrote one zone's copy of a period and the other's in either order. Only --time-zone gives it: a TZ cannot
        // be told from the machine's own zone, which travels with a laptop.
        const bool livedIn =
            std::ranges::any_of(kept, [&](const KeptMidnight& midnight) { return namesAsKept(zone_, midnight); });
        if (namedZone_ && livedIn) {
            log::warn("No zone keeps every midnight of this world; it keeps {}, as --time-zone names it.",
                      zone_.name());
            return;
        }
        throw std::runtime_error(fmt::format(
            "This world's days were counted in more than one zone, and {}{}. Start it with --time-zone naming a zone "
            "it was lived in, any of them: that zone counts its days from then on. Nothing was changed.",
            counts, livedIn ? "" : "; the world was never lived in it"));
    }
    constexpr std::size_t kNamed = 12;
    const std::string offset = offsetText(Zone::named(places.front())->offsetAt(latest));
    if (places.size() > kNamed) {
        places.resize(kNamed);
        places.emplace_back("another zone of that offset");
    }
    throw std::runtime_error(fmt::format(
        "This world's days were counted at {}, and {}: a world keeps its zone for good, and its days would turn at "
        "other midnights from then on. Start it in the zone it was lived in, with --time-zone (or TZ) naming it: {}. "
        "Nothing was changed.",
        offset, counts, fmt::join(places, ", ")));
}

SteadyReading Dispatcher::steady() const {
    if (steadySet_) return {steadyBoot_, fixedSteady_};
    // A test that sets the calendar alone has its steps forward taken for time passed, and a step back for a boot.
    if (const Time fixed = fixedTime_; fixed != 0) return {0, fixed};
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    return {steadyBoot_, boot.tv_sec};
}

void Dispatcher::anchor(Call& call) const {
    if (runApart(call, "The new world's moving onto its first trusted reading", [&] { registry_.anchor(call); }))
        return;
    // A row that the moving cannot take leaves all of the moving undone. Walking to the reading instead would lapse
    // what the spell gave, so the world stands at what it told, and the next command tries the move again.
    const Json pending = call.db.row("SELECT value FROM settings WHERE name = ?", {kWorldAnchoring});
    const Json clock = call.db.row("SELECT value FROM settings WHERE name = ?", {kWorldClock});
    if (!pending.is_null() && !clock.is_null() && clock.at("value") == pending.at("value")) {
        call.now = clock.at("value");
        log::warn("The world stands at {} until the move onto the reading succeeds.", call.now);
    }
}

Call Dispatcher::begin(const Form& form, bool anchoring) {
    const Time fixed = fixedTime_;
    // The only reading of the machine's calendar for the world.
    const Time machine = fixed != 0 ? fixed : std::time(nullptr);
    const SteadyReading read = steady();
    Call call{db_, content_, registry_, dice_, worldNow(db_, machine, read), machine, form};
    call.steady = read;
    if (anchoring) anchor(call);
    return call;
}

Dispatcher::Answer Dispatcher::answer(const Fields& fields, const std::string& session, const std::string& address,
                                      const std::string& client, const std::string& key) {
    // Parsed here, so that a large form keeps no other command waiting.
    const std::optional<CommandKey> keyed =
        key.empty() ? std::nullopt : std::optional<CommandKey>({key, formDigest(fields)});
    const Form form(fields);
    return respond(
        form, session, [this](Call& call) { runCommand(call); }, address, client, keyed ? &*keyed : nullptr);
}

Dispatcher::Answer Dispatcher::refuse(const Refusal& refusal, const std::string& session, const std::string& client) {
    return respond({}, session, refusing(refusal), {}, client);
}

Dispatcher::Answer Dispatcher::respond(const Form& form, const std::string& session, const Registry::Handler& work,
                                       const std::string& address, const std::string& client, const CommandKey* key) {
    Answer answer;
    LogSync::Promise told;
    {
        // A repeat that comes while its command is under way waits here, and then finds its reply kept.
        const std::int64_t waitedFrom = worldSteps_;
        const WorldLock::Turn turn(world_, client);
        const CountedSteps steps(db_, worldSteps_, waitedFrom);
        const ZoneScope zone(zone_);
        answer = respondInTurn(form, session, work, address, key);
        told = db_.promise();
    }
    // The disk gets the commit with the world let go, so that the next command does not wait for it too.
    if (answer.unanswered || keepUncharged(told)) return answer;
    log::warn("The local server could not make sure of a write: a sync of the world's log failed.");
    const WorldLock::Turn turn(world_, client);
    const ZoneScope zone(zone_);
    return answerFromFile(session, key);
}

Dispatcher::Answer Dispatcher::respondInTurn(const Form& form, const std::string& session,
                                             const Registry::Handler& work, const std::string& address,
                                             const CommandKey* key) {
    try {
        if (!worldRead()) return {.unanswered = true};
        if (!started()) return {{{"res_code", kStorageFull}}, {}};
        return transact(form, session, work, address, key);
    } catch (const UnsureCommit& error) {
        log::warn("The local server could not make sure of a write: {}", error.what());
        return answerFromFile(session, key);
    } catch (const StorageFailure& error) {
        // Nothing of the transaction reached the file.
        log::warn("The local server could not write: {}", error.what());
        return {{{"res_code", kStorageFull}}, {}};
    } catch (const WorldBusy& error) {
        // Nothing was done: the game is told to come back, and offers to send the command again under its key.
        log::warn("The world stayed busy in another process: {}", error.what());
        return {.busy = true};
    } catch (const Refusal& refusal) {
        // From what every reply is given after its command; the whole transaction is undone.
        log::warn("The local server refused a reply: code {}", refusal.code);
        return {{{"res_code", refusal.code}}, {}};
    } catch (const std::exception& error) {
        log::error("The local server failed: {}", error.what());
        return {{{"res_code", kBadRequest}}, {}};
    }
}

Dispatcher::Answer Dispatcher::answerFromFile(const std::string& session, const CommandKey* key) {
    // The connection shows the world without the commit; the next start, after a kill or a stop, reads the file,
    // which may hold it. So the answer is what the file holds, read as a start reads it, and none while the disk
    // will not say that it holds that: a power cut could still take it.
    if (!reopenWorld() || db_.unsure()) return {.unanswered = true};
    // A command that wrote anything of its own kept its reply in the same commit; without one, the command did
    // nothing, whether or not its upkeep reached the file.
    if (key == nullptr) return {.unanswered = true};
    try {
        Transaction reading(db_);
        Call call = begin();
        identifyCaller(call, session);
        std::optional<Json> kept = keptReply(call, *key);
        reading.commit();
        if (kept) return {std::move(*kept), {}};
    } catch (const std::exception& error) {
        log::warn("The local server could not read a kept reply: {}", error.what());
        return {.unanswered = true};
    }
    return {{{"res_code", kStorageFull}}, {}};
}

bool Dispatcher::worldRead() {
    if (unread_ || db_.unsure()) reopenWorld();
    // What the file holds is told only once the disk has it: while syncs fail, nothing is.
    return !unread_ && !db_.unsure();
}

bool Dispatcher::reopenWorld() {
    try {
        db_.reopen();
        // The sessions that the file holds, and the notes of their changes, which a connection keeps of its own.
        sessions_.load(db_);
        unread_ = false;
    } catch (const std::exception& error) {
        log::warn("The world could not be read again: {}", error.what());
        unread_ = true;
    }
    return !unread_;
}

Dispatcher::Answer Dispatcher::transact(const Form& form, const std::string& session, const Registry::Handler& work,
                                        const std::string& address, const CommandKey* key) {
    Transaction transaction(db_);
    Call call = begin(form);
    call.address = address;
    call.bounds = bounds_;
    identifyCaller(call, session);
    if (key != nullptr) {
        if (std::optional<Json> kept = keptReply(call, *key)) return {std::move(*kept), {}};
    }
    call.rowsBefore = db_.rowsWritten();
    call.reply["res_code"] = 0;
    {
        // A refusal before the command's own part (maintenance, the upkeep) undoes the whole of it.
        Savepoint judged(db_);
        const Caller caller{call.user, call.device};
        try {
            work(call);
            judged.release();
        } catch (const Refusal& refusal) {
            judged.rollBack();
            answerRefusal(call, refusal, caller);
        }
    }
    for (const auto& finisher : registry_.finishers_) finisher(call);
    // In the same transaction as what the command did, so that a reply is kept exactly when its work is.
    if (key != nullptr) keepReply(call, *key);
    commit(transaction);
    if (call.user != 0) latestPlayer_ = call.user;
    return {std::move(call.reply), std::move(call.issuedSession)};
}

void Dispatcher::runCommand(Call& call) const {
    const std::string& name = call.form.text("api");
    const auto command = registry_.commands_.find(name);
    if (command == registry_.commands_.end()) {
        // Counted, never written here: the world is held, and a client can ask for any number of names.
        unknown_.note(name);
        refuseMalformed("api");
    }
    registry_.catchUp(call);
    for (const auto& guard : registry_.guards_) guard(call);
    // What the upkeep wrote is done once whichever command comes, so that a repeat does it no more than another; a
    // refusal keeps it too, and is answered in this transaction, at the moment it was judged.
    call.rowsBefore = call.db.rowsWritten();
    Savepoint judged(call.db);
    const Caller caller{call.user, call.device};
    try {
        requireAccess(call, command->second.access);
        command->second.handler(call);
        for (auto [extension, end] = registry_.extensions_.equal_range(name); extension != end; ++extension) {
            extension->second(call);
        }
        judged.release();
    } catch (const Refusal& refusal) {
        judged.rollBack();
        answerRefusal(call, refusal, caller);
    }
}

void Dispatcher::commit(Transaction& transaction) {
    const auto changes = sessions_.changes(db_);
    transaction.commit();
    sessions_.apply(changes);
    // A few pages at a time, so that no one command pays for a large deletion, with some spare for the next rows.
    db_.giveBackFreePages(kSpareFreePages, kFreePagesGivenBackAtOnce);
}

bool Dispatcher::keepUncharged(const LogSync::Promise& told) {
    const auto start = Turns::Clock::now();
    const bool kept = db_.keep(told);
    WorldLock::waitedElsewhere(Turns::Clock::now() - start);
    return kept;
}

void Dispatcher::syncNow() {
    if (!db_.keep(db_.promise())) {
        throw std::runtime_error("The world's log could not be synced: the disk may not hold what was done.");
    }
}

std::optional<Resource> Dispatcher::fetch(const std::string& path, const Fields& query, const std::string& session,
                                          const std::string& client) {
    for (const auto& [prefix, route] : registry_.routes_) {
        if (!path.starts_with(prefix)) continue;
        // The content's folder never changes, so a file needs neither the world nor its lock.
        if (route.files) return route.files(content_.folder(), path.substr(prefix.size()));
        return fetchFromWorld(route.world, path.substr(prefix.size()), query, session, client);
    }
    return std::nullopt;
}

std::optional<Resource> Dispatcher::fetchFromWorld(const Registry::Route& route, const std::string& path,
                                                   const Fields& query, const std::string& session,
                                                   const std::string& client) {
    const Form form(query);
    std::optional<Resource> resource;
    LogSync::Promise told;
    {
        const std::int64_t waitedFrom = worldSteps_;
        const WorldLock::Turn turn(world_, client);
        const CountedSteps steps(db_, worldSteps_, waitedFrom);
        const ZoneScope zone(zone_);
        resource = fetchInTurn(route, path, form, session);
        told = db_.promise();
    }
    // A sync that failed leaves the world to be read again by the next who holds it.
    if (!keepUncharged(told)) return std::nullopt;
    return resource;
}

std::optional<Resource> Dispatcher::fetchInTurn(const Registry::Route& route, const std::string& path, const Form& form,
                                                const std::string& session) {
    if (!worldRead() || !started()) return std::nullopt;
    try {
        Transaction transaction(db_);
        Call call = begin(form);
        identifyCaller(call, session);
        const std::int64_t written = db_.rowsWritten();
        auto resource = route(call, path);
        // No GET writes today; one that does is walked after, as a start is, so what it dated is never ahead of the
        // world's time.
        if (db_.rowsWritten() != written) registry_.catchUp(call);
        commit(transaction);
        return resource;
    } catch (const Refusal&) {
        return std::nullopt;
    } catch (const UnsureCommit& error) {
        log::warn("The local server could not make sure of a write: {}", error.what());
        reopenWorld();
        return std::nullopt;
    }
}

TestControl::Statements Dispatcher::statements() {
    const WorldLock::Turn turn(world_, {});
    TestControl::Statements statements{.prepared = db_.preparedTexts()};
    for (const Json& row : db_.rows("SELECT sql FROM sqlite_schema WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite_%' "
                                    "UNION ALL SELECT sql FROM sqlite_temp_schema WHERE sql IS NOT NULL")) {
        statements.schema.push_back(row.at("sql"));
    }
    return statements;
}

Dispatcher::Counted Dispatcher::takeCounted() {
    return std::exchange(counted, {});
}

std::string Dispatcher::preparePlayer(const std::string& preset) {
    const Preset chosen = presetNamed(preset);
    const WorldLock::Turn turn(world_, {});
    const ZoneScope zone(zone_);
    requireStarted();
    Transaction transaction(db_);
    Call call = begin();
    const std::string deviceId = registerPreparedPlayer(call);
    for (const auto& preparer : registry_.preparers_) preparer(call, chosen);
    // Walked after, so that what the player is prepared with in a period that has ended is published with it.
    registry_.catchUp(call);
    commit(transaction);
    syncNow();
    latestPlayer_ = call.user;
    return deviceId;
}

void Dispatcher::setUp(const std::string& key, const std::vector<std::string>& args) {
    const auto found = registry_.setUps_.find(key);
    if (found == registry_.setUps_.end()) throw std::runtime_error(fmt::format("The server has no set-up {}.", key));
    const auto& [handler, usage] = found->second;
    const WorldLock::Turn turn(world_, {});
    const ZoneScope zone(zone_);
    requireStarted();
    try {
        Transaction transaction(db_);
        Call call = begin();
        call.form = nameArguments(usage, args);
        call.user = latestPlayer_;
        registry_.catchUp(call);
        handler(call);
        commit(transaction);
        syncNow();
    } catch (const Refusal& refusal) {
        const std::string reason = refusal.details.value("error", fmt::format("code {}", refusal.code));
        throw std::runtime_error(fmt::format("The set-up '{} {}' was refused: {}.", key, usage, reason));
    }
}

} // namespace grelo::server
