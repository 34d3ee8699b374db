#include "localserver/modules/accounts.h"

#include <chrono>

#include "engine/io/strings.h"
#include "localserver/core/secrets.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/quest_book.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum RegisterCode { kAlreadyRegistered = 1, kBadName = 2, kNameTaken = 3, kBadOutfit = 4, kTooManyPlayers = 5 };
enum NameError { kNameLength = 1, kNameCharacters = 2, kNameReserved = 3 };

constexpr int kLongestName = 8;
/// More than the game's fonts stack on one character; past it they spill onto the neighbours.
constexpr int kMostMarks = 3;
constexpr std::string_view kReservedWords[] = {"官方", "管理員", "客服"};
constexpr std::string_view kBlanks[] = {" ", "\u3000"};
constexpr int kFirstBirthYear = 1900;
constexpr int kLastBirthYear = 2100;
/// How long a device without a player is kept at least: time to type a name, or to move an account.
constexpr Time kDeviceLife = kHour;
/// Old devices forgotten by each new one, more than one so that a backlog shrinks.
constexpr int kForgottenAtOnce = 8;

[[noreturn]] void refuseName(NameError error) {
    throw Refusal{kBadName, {{"name_error", error}}};
}

std::string_view trimBlanks(std::string_view text) {
    for (std::size_t before = text.npos; before != text.size();) {
        before = text.size();
        for (const std::string_view blank : kBlanks) {
            if (text.starts_with(blank)) text.remove_prefix(blank.size());
            if (text.ends_with(blank)) text.remove_suffix(blank.size());
        }
    }
    return text;
}

bool isUtf8(const std::string& text) {
    const Json value = text;
    return value.dump(-1, ' ', false, Json::error_handler_t::ignore) ==
           value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Control characters, and the brackets of the client's text markup.
bool isForbidden(unsigned char byte) {
    return byte < ' ' || byte == '\x7f' || byte == '<' || byte == '>';
}

std::string addDevice(Call& call) {
    const std::string deviceId = newSecret();
    call.db.run("INSERT INTO devices (id, address, made) VALUES (?, ?, ?)", {digest(deviceId), call.address, call.now});
    return deviceId;
}

void registerCaller(Call& call, const Profile& profile) {
    call.user = createUser(call, profile);
    call.db.run("UPDATE devices SET user = ? WHERE id = ?", {call.user, call.device});
    wear(call, call.user, initialOutfit(call, profile.sex));
    announce(call, Deed::Kind::Register);
}

/// So that a client with no account cannot grow the world without bound, an address holds only so many devices
/// without a player, each kept for as long as a person takes to register or to move an account. Every game on one
/// machine shares its address; a device left by a move counts against the address that moved it, and one made again
/// against the address it comes back from.
void requireRoomForDevice(Call& call) {
    enum { kTooManyDevices = 1 };
    if (const int most = call.bounds.devicesPerAddress; most > 0 && !call.address.empty()) {
        const auto held = call.db.number("SELECT COUNT(*) FROM devices WHERE user = 0 AND address = ? AND made > ?",
                                         {call.address, call.now - kDeviceLife});
        require(held < most, kTooManyDevices);
    }
}

void issueUuid(Call& call) {
    const Time lifeBegan = call.now - kDeviceLife;
    requireRoomForDevice(call);
    // By age, a few at a time, so that the cost is the same however many devices the world has. The forgotten
    // device's next login is told to start afresh, unless a move left it.
    call.db.run(
        "DELETE FROM devices WHERE rowid IN (SELECT rowid FROM devices WHERE user = 0 AND made <= ? ORDER BY made "
        "LIMIT ?)",
        {lifeBegan, kForgottenAtOnce});
    call.reply["uuid"] = addDevice(call);
}

/// A device that a move left, forgotten since, is made again as it was left, from now like a newcomer's and under the
/// same bound, so that it hears of the move and keeps its id: a receipt that it holds may name no account, and the
/// world knows its buyer by that id alone. Told -33, the game would take a new id and send the receipt under that.
Json remadeLeftDevice(Call& call) {
    const UserId left = call.db.number("SELECT user FROM devices_left WHERE device = ?", {call.device});
    require(left != 0, kUnknownDevice);
    requireRoomForDevice(call);
    call.db.run("INSERT INTO devices (id, address, made, left_by) VALUES (?, ?, ?, ?)",
                {call.device, call.address, call.now, left});
    return {{"user", 0}, {"moved", 1}};
}

void login(Call& call) {
    call.device = digest(call.form.text("uuid"));
    Json device = call.db.row("SELECT user, moved FROM devices WHERE id = ?", {call.device});
    if (device.is_null()) device = remadeLeftDevice(call);
    call.user = device.at("user");
    call.issuedSession = newSecret();
    call.db.run("UPDATE devices SET session = ?, moved = 0 WHERE id = ?", {digest(call.issuedSession), call.device});
    // Not a refusal, which would be undone: the device hears this once and can then start afresh.
    if (device.at("moved") == 1) call.reply["res_code"] = kAccountMoved;

    call.reply["registered"] = call.user != 0;
    // A device without a player is a newcomer, who starts in the tutorial.
    call.reply["tutorial"] = call.user == 0 || inFirstLessons(call, call.user);
    if (call.user == 0) return;
    call.db.run("UPDATE users SET last_login = ? WHERE id = ?", {call.now, call.user});
    call.reply["level"] = loadUser(call, call.user).level;
}

void getInitialAvatar(Call& call) {
    call.reply["equip"] = Json::array({initialOutfit(call, Sex::Man).items, initialOutfit(call, Sex::Woman).items});
}

void checkName(Call& call) {
    call.reply["name"] = checkedName(call, call.form.text("name"));
}

std::string birthdayOf(const Form& form) {
    const int year = form.integer("by", kFirstBirthYear, kLastBirthYear);
    const unsigned month = form.integer("bm", 1, 12);
    const unsigned day = form.integer("bd", 1, 31);
    if (!(std::chrono::year(year) / month / day).ok()) refuseMalformed("bd");
    return fmt::format("{}-{:02}-{:02}", year, month, day);
}

/// So that one client cannot fill the world with players: an address may register so many in a while. Set-ups and
/// prepared players have no address and are not counted.
void countRegistration(Call& call) {
    const int most = call.bounds.registrationsPerAddress;
    const Time window = call.bounds.registrationWindow;
    if (most <= 0 || call.address.empty()) return;
    call.db.run("DELETE FROM registrations WHERE address = ? AND at <= ?", {call.address, call.now - window});
    const auto recent = call.db.number("SELECT COUNT(*) FROM registrations WHERE address = ?", {call.address});
    require(recent < most, kTooManyPlayers);
    call.db.run("INSERT INTO registrations VALUES (?, ?)", {call.address, call.now});
}

void registerPlayer(Call& call) {
    require(call.user == 0, kAlreadyRegistered);
    const Profile profile{.name = checkedName(call, call.form.text("name")),
                          .sex = Sex(call.form.integer("sex", 0, 1)),
                          .birthday = birthdayOf(call.form),
                          .showsBirthYear = call.form.integer("bp", 0, 1) == 1};
    require(std::ranges::is_permutation(call.form.ids("avatar"), initialOutfit(call, profile.sex).items), kBadOutfit);
    countRegistration(call);
    registerCaller(call, profile);
    call.reply["user_id"] = call.user;
    call.reply["name"] = profile.name;
}

void setUpLogout(Call& call) {
    call.db.run("UPDATE devices SET session = NULL");
}

} // namespace

void identifyCaller(Call& call, const std::string& session) {
    const Json device = call.db.row("SELECT id, user FROM devices WHERE session = ?", {digest(session)});
    if (device.is_null()) return;
    call.device = device.at("id");
    call.user = device.at("user");
}

void requireAccess(const Call& call, Access access) {
    require(access == Access::Anyone || !call.device.empty(), kNoSession);
    require(access != Access::Player || call.user != 0, kNotRegistered);
}

std::string checkedName(Call& call, const std::string& wanted) {
    const std::string name(trimBlanks(wanted));
    if (!isUtf8(name) || std::ranges::any_of(name, isForbidden)) refuseName(kNameCharacters);
    // As the game's name fields cut; measured first, so that the checks below only ever look at a short text.
    const int length = utf16Length(name);
    if (length == 0 || length > kLongestName) refuseName(kNameLength);
    // A hidden or undrawable character would let a name pass for another, and marks alone show nothing; one that the
    // game's fonts lack shows as a box, so that two such names look alike, and so do marks piled past what is drawn.
    if (hasHiddenCharacter(name) || hasUndrawableCharacter(name) ||
        hasUncoveredCharacter(name, [&](char32_t c) { return inRanges(call.content.drawnCharacters(), c); }) ||
        looksBlank(name) || mostStackedMarks(name) > kMostMarks) {
        refuseName(kNameCharacters);
    }
    // Names are compared as they look, so that a character cannot stand in for another that it resembles.
    const std::string key = lookAlikeKey(name);
    for (const std::string_view word : kReservedWords) {
        if (key.find(lookAlikeKey(word)) != key.npos) refuseName(kNameReserved);
    }
    require(call.db.number("SELECT 1 FROM users WHERE folded_name = ? AND id != ? LIMIT 1", {key, call.user}) == 0,
            kNameTaken);
    return name;
}

void moveAccountToCaller(Call& call, UserId user) {
    // The device left behind lives as a newcomer's does, from now, so that moving an account back and forth grows
    // nothing: it hears of the move if it comes back within that time. Whose it was, the world's triggers keep
    // (`devices_left_kept`).
    call.db.run(
        "UPDATE devices SET user = 0, moved = 1, session = NULL, address = ?1, made = ?2 WHERE user = ?3 AND id != ?4",
        {call.address, call.now, user, call.device});
    call.db.run("UPDATE devices SET user = ? WHERE id = ?", {user, call.device});
    call.user = user;
}

std::string registerPreparedPlayer(Call& call) {
    const std::string deviceId = addDevice(call);
    call.device = digest(deviceId);
    registerCaller(call, {.name = "小禾", .sex = Sex::Woman, .birthday = "1996-04-18", .showsBirthYear = true});
    return deviceId;
}

void addAccountModule(Registry& registry) {
    registry.tables(R"(CREATE TABLE IF NOT EXISTS devices (
        id TEXT PRIMARY KEY, session TEXT UNIQUE, user INTEGER DEFAULT 0, moved INTEGER DEFAULT 0,
        address TEXT DEFAULT '', made INTEGER DEFAULT 0, left_by INTEGER DEFAULT 0))");
    registry.tables("CREATE TABLE IF NOT EXISTS registrations (address TEXT, at INTEGER)");
    // A receipt of a release before names no account, and may come from a device that a move left at any later
    // time: the world remembers whose it was apart from the device, until such a receipt comes. The first account to
    // leave is the one kept: a receipt waiting there is that account's. Kept by triggers, so that a move made by an
    // older release that runs the world between two starts of this one is kept as this release's own is (each
    // release moves an account by taking it off its devices); and told on the device's row too, where 8771f929 reads
    // it, until the receipt has come.
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS devices_left (device TEXT PRIMARY KEY, user INTEGER);
        CREATE TRIGGER IF NOT EXISTS devices_left_kept AFTER UPDATE OF user ON devices
            WHEN old.user != 0 AND new.user = 0 BEGIN
            INSERT OR IGNORE INTO devices_left VALUES (old.id, old.user);
        END;
        CREATE TRIGGER IF NOT EXISTS devices_left_told AFTER INSERT ON devices_left BEGIN
            UPDATE devices SET left_by = new.user WHERE id = new.device;
        END;
        CREATE TRIGGER IF NOT EXISTS devices_left_paid AFTER DELETE ON devices_left BEGIN
            UPDATE devices SET left_by = 0 WHERE id = old.device;
        END)");
    // The address that made a device, or moved an account off it; empty for set-ups.
    registry.column("devices", "address", "TEXT DEFAULT ''");
    registry.column("devices", "made", "INTEGER DEFAULT 0");
    // The account that a move took off a device without a player, as 8771f929 kept it: with the device, and so
    // forgotten with it. Read into `devices_left` at the first start, and again after 8771f929 ran the world.
    registry.column("devices", "left_by", "INTEGER DEFAULT 0");
    // Whole rather than partial, so that the planner takes them for a player's devices and for the newcomers' by age.
    registry.index("devices", "user, made");
    registry.index("devices", "user, address, made");
    // A world saved before devices had an age gives those without a player a full life from its next start.
    registry.seed("device_ages",
                  [](Call& call) { call.db.run("UPDATE devices SET made = ? WHERE user = 0", {call.now}); });
    // What this release recorded it tells on the device's row, and clears there once the receipt came: a row that
    // tells another is what 8771f929 wrote since.
    registry.carry("devices_left", [](Call& call) {
        call.db.run("INSERT OR IGNORE INTO devices_left SELECT id, left_by FROM devices WHERE left_by != 0");
    });
    registry.index("registrations", "address, at");
    // Content baked without the fonts' coverage fails the start, not the first name.
    registry.onStart([](Call& call) { call.content.drawnCharacters(); });
    registry.command("issue_uuid", issueUuid, Access::Anyone);
    registry.command("login", login, Access::Anyone);
    registry.command("get_initial_avatar", getInitialAvatar, Access::Session);
    registry.command("check_name", checkName, Access::Session);
    registry.command("register", registerPlayer, Access::Session);
    registry.setUp("logout", "", setUpLogout);
}

} // namespace grelo::server
