#include "localserver/core/calendar.h"
#include "localserver/core/registry.h"
#include "localserver/modules/gift_box.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// The codes that the sender's confirmation explains.
enum PresentCode {
    kNoFriend = 1,
    kNotHeld = 2,
    kIntervalRuns = 3,
    kNotGivable = 4,
    kLevelTooLow = 5,
    kApShort = 6,
    kNoTicket = 7,
    kBoxFull = 8,
};

constexpr std::int64_t kPresentMarriageExp = 5;
constexpr int kBoxLimit = 500;

struct KindRule {
    ItemKind kind;
    const char* master;
    const char* levelConstant;
    /// Given for present tickets while those are on, instead of against the interval.
    bool ticketKind;
};

constexpr KindRule kRules[] = {
    {ItemKind::Crop, "crop", "PRESENT_SEND_LIMIT_FARM_LEVEL_CROP", false},
    {ItemKind::CropB, "crop", "PRESENT_SEND_LIMIT_FARM_LEVEL_CROP", false},
    {ItemKind::CropA, "crop", "PRESENT_SEND_LIMIT_FARM_LEVEL_CROP", false},
    {ItemKind::CropS, "crop", "PRESENT_SEND_LIMIT_FARM_LEVEL_CROP", false},
    {ItemKind::Object, "object", "PRESENT_SEND_LEVEL_OBJECT", true},
    {ItemKind::Avatar, "avatar_item", "PRESENT_SEND_LEVEL_AVATAR_ITEM", true},
    {ItemKind::Support, "support_item", "PRESENT_SEND_LEVEL_SUPPORT_ITEM", false},
    {ItemKind::Interior, "interior_item", "PRESENT_SEND_LEVEL_INTERIOR_ITEM", true},
};

const KindRule& ruleOf(int kind) {
    const auto found = std::ranges::find(kRules, static_cast<ItemKind>(kind), &KindRule::kind);
    if (found == std::end(kRules)) refuseMalformed("kind");
    return *found;
}

bool intervalRuns(Call& call, UserId to) {
    const Time last =
        call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {call.user, to});
    return last > 0 && call.now - last < call.content.constant("PRESENT_INTERVAL");
}

float cropRate(Call& call, ItemKind kind) {
    switch (kind) {
    case ItemKind::CropB: return call.content.rate("CROP_RATE_B_RANK");
    case ItemKind::CropA: return call.content.rate("CROP_RATE_A_RANK");
    case ItemKind::CropS: return call.content.rate("CROP_RATE_S_RANK");
    default: return call.content.rate("CROP_RATE_SEED");
    }
}

/// Friendship that the pieces bring: a crop's by its rank, never less than one point.
std::int64_t friendshipOf(Call& call, const KindRule& rule, const Json& master, std::int64_t count) {
    const std::int64_t each = master.value("friendship", 0);
    const bool crop = std::string_view(rule.master) == "crop";
    const std::int64_t raw =
        crop ? count * static_cast<std::int64_t>(cropRate(call, rule.kind) * static_cast<float>(each)) : count * each;
    return std::max<std::int64_t>(1, raw);
}

bool isLocked(Call& call, ItemKind kind, int id) {
    return call.db.number("SELECT COUNT(*) FROM locks WHERE user = ? AND kind = ? AND item = ?",
                          {call.user, kind, id}) > 0;
}

bool isLastWornPiece(Call& call, int avatarId, std::int64_t count) {
    const std::int64_t pieces = held(call, call.user, ItemKind::Avatar, avatarId);
    const std::vector<int> worn = outfitOf(call, call.user).items;
    return pieces - count < 1 && std::ranges::find(worn, avatarId) != worn.end();
}

struct Piece {
    const KindRule* rule;
    int id;
    std::int64_t count;
};

/// Refuses, before anything changes, a piece that may not go from the caller to `to`.
const Json& checkPiece(Call& call, const Piece& piece) {
    if (piece.count < 1) refuseMalformed("num");
    const Json& master = call.content.find(piece.rule->master, piece.id);
    require(!master.is_null() && master.value("ungivable", 0) != 1, kNotGivable);
    require(!isLocked(call, piece.rule->kind, piece.id), kNotGivable);
    if (piece.rule->kind == ItemKind::Avatar) require(!isLastWornPiece(call, piece.id, piece.count), kNotGivable);
    require(held(call, call.user, piece.rule->kind, piece.id) >= piece.count, kNotHeld);
    require(loadUser(call, call.user).level >= call.content.constant(piece.rule->levelConstant), kLevelTooLow);
    return master;
}

/// The pieces leave the caller's warehouse for the receiver's gift box. Inside the interval only a forced present
/// goes, for AP a piece; outside it the first piece is free.
void give(Call& call, UserId to, const std::vector<Piece>& pieces) {
    const bool forced = call.form.integerOr("f", 0) == 1;
    require(to != call.user && userExists(call, to) && areFriends(call, call.user, to), kNoFriend);
    std::int64_t points = 0, total = 0, ticketPieces = 0;
    for (const Piece& piece : pieces) {
        const Json& master = checkPiece(call, piece);
        points += friendshipOf(call, *piece.rule, master, piece.count);
        total += piece.count;
        const bool tickets = call.content.constant("PRESENT_TICKET_SPEC_ENABLE") == 1 && piece.rule->ticketKind;
        if (tickets) ticketPieces += piece.count;
    }
    require(
        call.db.number("SELECT COUNT(*) FROM gifts WHERE user = ?", {to}) + static_cast<std::int64_t>(pieces.size()) <=
            kBoxLimit,
        kBoxFull);
    const std::int64_t intervalPieces = total - ticketPieces;
    if (ticketPieces > 0)
        require(held(call, call.user, ItemKind::Support, kPresentTicketId) >= ticketPieces, kNoTicket);
    // Inside the interval nothing goes unless the sender knows that it costs; outside it the first piece is free
    // and the rest of several are paid for as the confirmation said.
    const bool runs = intervalPieces > 0 && intervalRuns(call, to);
    if (runs) require(forced, kIntervalRuns);
    const std::int64_t paid = intervalPieces - (intervalPieces > 0 && !runs ? 1 : 0);
    if (paid > 0) {
        require(changeAp(call, call.user, -call.content.constant("PRESENT_FORCE_SEND_AP") * static_cast<int>(paid)),
                kApShort);
    }
    if (ticketPieces > 0) (void)take(call, call.user, {ItemKind::Support, kPresentTicketId, ticketPieces});
    for (const Piece& piece : pieces) {
        (void)take(call, call.user, {piece.rule->kind, piece.id, piece.count});
        sendPresent(call, to, call.user, {piece.rule->kind, piece.id, piece.count}, "");
    }
    if (intervalPieces > 0) notePresentSent(call, call.user, to);

    points = std::max<std::int64_t>(1, points);
    befriend(call, call.user, to, points);
    call.reply["friendship"] = points;
    call.reply["kexp"] = kPresentMarriageExp;
    if (Json levelUp = gainMarriageExp(call, call.user, kPresentMarriageExp); !levelUp.is_null()) {
        call.reply["klevelup"] = std::move(levelUp);
    }
    call.reply["user"] = statusBlock(loadUser(call, call.user));
}

void sendOne(Call& call) {
    const KindRule& rule = ruleOf(call.form.integer("kind"));
    give(call, call.form.integer("tuid"), {{&rule, call.form.integer("id"), call.form.integerOr("num", 1)}});
}

/// Several items of one kind; a crop names its rank's kind in a third number.
void sendSeveral(Call& call) {
    const int kind = call.form.integer("kind");
    const bool crops = kind == static_cast<int>(ItemKind::Crop);
    std::vector<Piece> pieces;
    for (const auto& row : call.form.table("present", crops ? 3 : 2)) {
        const Piece piece{&ruleOf(crops ? row[2] : kind), row[0], row[1]};
        if (crops && std::string_view(piece.rule->master) != "crop") refuseMalformed("present");
        if (piece.count < 1) refuseMalformed("present");
        // One item named twice is checked against the holdings as one, so that no more goes than is held.
        const auto same = std::ranges::find_if(
            pieces, [&](const Piece& other) { return other.rule == piece.rule && other.id == piece.id; });
        if (same != pieces.end()) {
            same->count += piece.count;
        } else {
            pieces.push_back(piece);
        }
    }
    if (pieces.empty()) refuseMalformed("present");
    give(call, call.form.integer("tuid"), pieces);
}

constexpr Time kNeighbourThought = 30 * kMinute;

/// What a neighbour gives back, by its id: its own crops, a little better than seeds.
Item thanksOf(UserId neighbour) {
    static constexpr Item kinds[] = {
        {ItemKind::CropB, 1, 3}, {ItemKind::CropA, 3, 2},   {ItemKind::CropB, 5, 4},
        {ItemKind::CropA, 4, 2}, {ItemKind::Support, 1, 1},
    };
    return kinds[static_cast<std::size_t>(neighbour) % std::size(kinds)];
}

/// A neighbour who has had a present from the player sends one back a while later, on the server's clock, once for
/// each interval. One who is no longer a friend answers once a friend again.
void answerPresents(Call& call) {
    if (call.user == 0) return;
    const Json owed =
        call.db.rows("SELECT neighbour, sent FROM present_unanswered WHERE sender = ? AND sent <= ? ORDER BY neighbour",
                     {call.user, call.now - kNeighbourThought});
    for (const Json& row : owed) {
        const UserId neighbour = row.at("neighbour");
        if (!areFriends(call, neighbour, call.user)) continue;
        call.db.run("DELETE FROM present_unanswered WHERE sender = ? AND neighbour = ?", {call.user, neighbour});
        // Its own interval towards the player holds as the player's does.
        const Time last =
            call.db.number("SELECT sent FROM present_last WHERE sender = ? AND receiver = ?", {neighbour, call.user});
        if (last > 0 && call.now - last < call.content.constant("PRESENT_INTERVAL")) continue;
        sendPresent(call, call.user, neighbour, thanksOf(neighbour), "謝謝你的禮物，這是我的一點心意！");
        notePresentSent(call, neighbour, call.user);
        befriend(call, neighbour, call.user, 1);
    }
}

/// A world saved before finds, once, what its neighbours have still to answer.
void findUnansweredPresents(Call& call) {
    call.db.run(R"(
        INSERT OR REPLACE INTO present_unanswered
        SELECT l.sender, l.receiver, l.sent FROM present_last l
        WHERE NOT EXISTS (SELECT 1 FROM devices d WHERE d.user = l.receiver)
          AND l.sent > IFNULL((SELECT answered FROM present_answers a
                               WHERE a.neighbour = l.receiver AND a.user = l.sender), 0))");
}

} // namespace

void addPresentModule(Registry& registry) {
    registry.tables(R"(
        -- What the neighbours had answered in a world saved before the unanswered presents were kept.
        CREATE TABLE IF NOT EXISTS present_answers (
            neighbour INTEGER, user INTEGER, answered INTEGER, PRIMARY KEY (neighbour, user));
        -- The presents that neighbours, the users without a device, have still to answer, which the guard before
        -- every command of the sender reads: what a player sends to other players, who answer none, never comes here.
        CREATE TABLE IF NOT EXISTS present_unanswered (
            sender INTEGER, neighbour INTEGER, sent INTEGER, PRIMARY KEY (sender, neighbour)) WITHOUT ROWID;
        CREATE TRIGGER IF NOT EXISTS present_log_unanswered AFTER INSERT ON present_log
            WHEN NOT EXISTS (SELECT 1 FROM devices WHERE user = new.receiver) BEGIN
            INSERT INTO present_unanswered VALUES (new.sender, new.receiver, new.sent)
                ON CONFLICT DO UPDATE SET sent = max(sent, excluded.sent);
        END)");
    registry.seed("present_unanswered", findUnansweredPresents);
    registry.guard(answerPresents);
    registry.command("present.send", sendOne);
    registry.command("present.send_multiple_repair", sendSeveral);
}

} // namespace grelo::server
