/*
 * Lets players redeem serial codes for rewards. The campaigns are fixed in code, while the tables
 * hold what varies: the moment that periods are counted from, the receipts, and the wrong codes in
 * a row. Listing and entry share the same helpers for period, lock and remaining redemptions, so
 * what a player is shown agrees with what entry accepts. An entry passes its checks first, then
 * writes the receipt, clears the strikes and awards the items; a wrong code branches off into the
 * strike count instead.
 */
#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"

namespace grelo::server {
namespace {

// These go to the client as "res_code", whether through require, a Refusal or the reply that
// strike writes, so the numbers must stay as they are.
enum SerialCode {
    kNoSuchCampaign = 1,
    kOutOfPeriod = 2,
    kWrongCode = 3,
    kCodeUsed = 4,
    kNoneLeft = 5,
    kLockedOut = 8,
};

/// Wrong codes in a row before entry is locked, and for how long.
constexpr int kStrikes = 3;
constexpr int kLockOut = 30 * kMinute;

// The id is stored in receipts and strikes: giving a campaign another id, or reusing one, would
// attach players' past redemptions to the wrong campaign.
struct Campaign {
    int id;
    const char* name;
    const char* text;
    /// Days from the world's start; `ends` 0 for none.
    int starts;
    // Both bounds are included, so with 40 a code is still accepted at exactly 40 days after the
    // world's start.
    int ends;
    /// Redemptions a player may make; -1 for no limit.
    int receipts;
    // Written in capitals, because enterCode raises what was typed before comparing, and eight
    // characters long, because campaignRow announces that length for every campaign.
    std::vector<const char*> codes;
    std::vector<Item> rewards;
};

/// Two open to everyone from the first day, and one announced ahead.
const std::vector<Campaign>& campaigns() {
    static const std::vector<Campaign> list{
        {1,
         "春耕祭序號",
         "輸入活動序號，領取春耕好禮！\n每位玩家可兌換3次。",
         -7,
         40,
         3,
         {"SPRING01", "SPRING02", "SPRING03", "SPRING04", "SPRING05"},
         {{ItemKind::Gold, 0, 30}, {ItemKind::Support, 1, 3}, {ItemKind::Object, 10, 1}}},
        {2, "好友同樂序號", "和朋友一起玩，送你一份見面禮。", -3, 0, 1, {"FRIENDS7"}, {{ItemKind::CropS, 12, 5}}},
        {3, "夏日祭序號", "夏日祭即將登場，敬請期待！", 20, 60, 1, {"SUMMER01"}, {{ItemKind::Gold, 0, 50}}},
    };
    return list;
}

// The pointer leads into the static list and stays valid as long as the program runs; null for an
// unknown id.
const Campaign* campaignOf(int id) {
    for (const Campaign& campaign : campaigns()) {
        if (campaign.id == id) return &campaign;
    }
    return nullptr;
}

Time worldStart(Call& call) {
    return call.db.number("SELECT started FROM serial_world");
}

Time startOf(Call& call, const Campaign& campaign) {
    // A negative `starts` puts the opening before the world began: -7 is already open on the first
    // day, while 20 opens twenty days in.
    return worldStart(call) + Time{campaign.starts} * kDay;
}

/// 0 for none.
Time endOf(Call& call, const Campaign& campaign) {
    return campaign.ends == 0 ? 0 : worldStart(call) + Time{campaign.ends} * kDay;
}

int remaining(Call& call, const Campaign& campaign) {
    // The -1 is passed on as it is, so callers must test for 0, not for "greater than 0", to tell
    // that none are left.
    if (campaign.receipts < 0) return -1;
    const auto used = call.db.number("SELECT COUNT(*) FROM serial_receipts WHERE user = ? AND campaign = ?",
                                     {call.user, campaign.id});
    // With 3 allowed and 2 receipts, 1 remains. The floor keeps a count above the allowance from
    // reading as the -1 of "no limit".
    return std::max(0, campaign.receipts - static_cast<int>(used));
}

Time lockedUntil(Call& call, int campaign) {
    // MAX gives a row even when the player has no strikes, and IFNULL turns its null into 0. A
    // lock that has run out stays stored, so callers compare the result with the present time.
    return call.db.number("SELECT IFNULL(MAX(locked_until), 0) FROM serial_strikes WHERE user = ? AND campaign = ?",
                          {call.user, campaign});
}

Json campaignRow(Call& call, const Campaign& campaign) {
    Json items = Json::array();
    for (const Item& item : campaign.rewards) {
        items.push_back({{"item_id", item.id}, {"item_kind", item.kind}, {"item_num", item.count}});
    }
    const Time end = endOf(call, campaign);
    const Time locked = lockedUntil(call, campaign.id);
    return {
        {"id", campaign.id},
        {"name", campaign.name},
        {"code_length", 8},
        {"image_path", "banner/serial_" + std::to_string(campaign.id) + ".png"},
        {"text", campaign.text},
        {"accept_st_dttm", formatTime(startOf(call, campaign))},
        {"accept_ed_dttm", end == 0 ? "" : formatTime(end)},
        {"status", 0},
        {"lockout_dttm", locked > call.now ? formatTime(locked) : ""},
        {"receipt_rem", remaining(call, campaign)},
        {"items", items},
    };
}

/// Campaigns that have not ended, in id order.
bool isListed(Call& call, const Campaign& campaign) {
    // The start is not asked, so a campaign that opens on day 20 is listed from the first day,
    // though enterCode refuses its codes as out of period until then.
    const Time end = endOf(call, campaign);
    return end == 0 || call.now <= end;
}

void listCampaigns(Call& call) {
    Json list = Json::array();
    for (const Campaign& campaign : campaigns()) {
        if (isListed(call, campaign)) list.push_back(campaignRow(call, campaign));
    }
    call.reply["list"] = list;
}

/// A wrong code is remembered even though the command is refused, so it answers without throwing.
void strike(Call& call, const Campaign& campaign) {
    // Makes sure there is a row to count on; an existing one keeps its count, thanks to the
    // primary key on user and campaign.
    call.db.run("INSERT OR IGNORE INTO serial_strikes VALUES (?, ?, 0, 0)", {call.user, campaign.id});
    call.db.run("UPDATE serial_strikes SET count = count + 1 WHERE user = ? AND campaign = ?",
                {call.user, campaign.id});
    const auto count =
        call.db.number("SELECT count FROM serial_strikes WHERE user = ? AND campaign = ?", {call.user, campaign.id});
    if (count < kStrikes) {
        call.reply["res_code"] = kWrongCode;
        return;
    }
    const Time until = call.now + kLockOut;
    // The count starts over with the lock, so the player has three fresh tries afterwards. The
    // third wrong code in a row at T locks entry until T + 30 minutes.
    call.db.run("UPDATE serial_strikes SET count = 0, locked_until = ? WHERE user = ? AND campaign = ?",
                {until, call.user, campaign.id});
    call.reply["res_code"] = kLockedOut;
    call.reply["status"] = 0;
    call.reply["lockout_dttm"] = formatTime(until);
}

void enterCode(Call& call) {
    const Campaign* campaign = campaignOf(call.form.integer("id"));
    require(campaign != nullptr, kNoSuchCampaign);
    const std::string& code = call.form.text("code");
    const Time locked = lockedUntil(call, campaign->id);
    // Asked before the code is looked at, so that even a right code is refused during a lock, and
    // tries made meanwhile neither count nor lengthen it.
    if (locked > call.now) {
        throw Refusal{kLockedOut, {{"status", 0}, {"lockout_dttm", formatTime(locked)}}};
    }
    const Time end = endOf(call, *campaign);
    require(call.now >= startOf(call, *campaign) && (end == 0 || call.now <= end), kOutOfPeriod);
    require(remaining(call, *campaign) != 0, kNoneLeft);

    // Codes are printed in capitals; a player may type them in either case.
    std::string typed = code;
    // The cast to unsigned char is needed: toupper is undefined for negative values, which the
    // bytes of non-ASCII text can be where char is signed.
    for (char& c : typed) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (std::ranges::find(campaign->codes, typed) == campaign->codes.end()) return strike(call, *campaign);
    // Looked up by player and code, so other players may use the same code. A code used before is
    // refused without a strike, since it was not a wrong one.
    const auto used =
        call.db.number("SELECT COUNT(*) FROM serial_receipts WHERE user = ? AND code = ?", {call.user, typed});
    require(used == 0, kCodeUsed);

    // Written before the reply counts what remains: the first of three redemptions answers with 2.
    call.db.run("INSERT INTO serial_receipts VALUES (?, ?, ?, ?)", {call.user, campaign->id, typed, call.now});
    // Only a right code or a lock resets the count; wrong codes days apart still add up.
    call.db.run("DELETE FROM serial_strikes WHERE user = ? AND campaign = ?", {call.user, campaign->id});
    for (const Item& item : campaign->rewards) award(call, call.user, item, campaign->name);
    call.reply["receipt_rem"] = remaining(call, *campaign);
}

/// The room offers code entry while any campaign is listed.
void roomSerialFlag(Call& call) {
    bool any = false;
    for (const Campaign& campaign : campaigns()) any = any || isListed(call, campaign);
    call.reply["serial"] = any;
}

} // namespace

void addCampaignModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS serial_world (started INTEGER);
        CREATE TABLE IF NOT EXISTS serial_receipts (user INTEGER, campaign INTEGER, code TEXT, dttm INTEGER);
        CREATE TABLE IF NOT EXISTS serial_strikes (
            user INTEGER, campaign INTEGER, count INTEGER, locked_until INTEGER, PRIMARY KEY (user, campaign)))");
    registry.index("serial_receipts", "user");
    // Every campaign period is counted from this row, so changing it would move them all at once.
    registry.seed("serial", [](Call& call) { call.db.run("INSERT INTO serial_world VALUES (?)", {call.now}); });
    registry.command("serial.list", listCampaigns);
    registry.command("serial.input", enterCode);
    registry.extend("user.myroom", roomSerialFlag);
}

} // namespace grelo::server
