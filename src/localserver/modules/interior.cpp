#include "localserver/modules/interior.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>

#include "engine/base/log.h"
#include "localserver/core/registry.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/relations.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

enum ChangeCode { kNoSuchPlacement = 1, kNotYours, kTooFewHeld = 4, kNoFit, kNotForThisRoom, kStockFull };

enum Category { kFrame = 1, kCeiling = 3, kFloor = 4, kWall = 5, kFloorPattern = 6, kWallPattern = 7 };

struct Placement {
    int px;
    int item;
    UserId placer;
};

/// Prepared players and their rooms: what stands where, and what they keep in stock.
constexpr Placement kOwnRoom[] = {{0, 1, 0}, {0, 28, 0}, {0, 25, 0}, {3, 4, 0}, {0, 10, 0}, {6, 12, 0}, {4, 21, 0}};
constexpr std::pair<int, int> kStock[] = {{9, 2}, {13, 1}, {14, 1}, {15, 1}, {5, 1}, {22, 1}, {26, 1}, {29, 1}, {2, 1}};
/// A couple's room; a placer of 1 is the husband, 0 the wife.
constexpr Placement kCoupleRoom[] = {{0, 2, 1}, {0, 30, 0}, {0, 26, 1}, {2, 11, 1}, {6, 20, 0}, {3, 7, 0}, {1, 24, 1}};
/// A room's frame, wallpaper and floor, before anyone has furnished it.
constexpr Placement kBareRoom[] = {{0, 1, 0}, {0, 28, 0}, {0, 25, 0}};
constexpr Placement kBareCoupleRoom[] = {{0, 2, 1}, {0, 30, 0}, {0, 26, 1}};

/// The slots of a row of the ceiling, the floor or the wall, the widest that a room has.
constexpr int kRowSlots = 8;

int slotsOf(int category) {
    switch (category) {
    case kCeiling:
    case kFloor:
    case kWall: return kRowSlots;
    case kFrame:
    case kFloorPattern:
    case kWallPattern: return 1;
    default: return 0;
    }
}

/// A couple's room is kept under the couple's id.
int roomOwner(Call& call, RoomScene scene, UserId user) {
    if (scene == RoomScene::Single) return user;
    const auto couple = coupleOf(call, user);
    return couple ? couple->id : 0;
}

void place(Call& call, RoomScene scene, int owner, int px, int item, UserId placer) {
    const int id = call.db.insert("INSERT INTO placements (scene, owner, px, item, placer) VALUES (?, ?, ?, ?, ?)",
                                  {scene, owner, px, item, placer});
    call.db.run("UPDATE placements SET key = ? WHERE id = ?", {"p" + std::to_string(id), id});
}

void touch(Call& call, RoomScene scene, int owner) {
    call.db.run(
        "INSERT INTO room_versions VALUES (?1, ?2, 1, ?3) ON CONFLICT DO UPDATE SET version = version + 1, "
        "updated = ?3",
        {scene, owner, call.now});
}

/// Neighbours furnish their rooms by their ids, once.
void furnishNeighbour(Call& call, UserId id) {
    if (id >= kFirstPlayerId || id <= 0 || !userExists(call, id)) return;
    if (call.db.number("SELECT COUNT(*) FROM room_versions WHERE scene = 0 AND owner = ?", {id}) > 0) return;
    constexpr int floorItems[] = {9, 12, 13, 14, 16, 17};
    constexpr int ceilingItems[] = {4, 5, 6};
    constexpr int wallItems[] = {21, 23};
    place(call, RoomScene::Single, id, 0, 1 + id % 3, id);
    place(call, RoomScene::Single, id, 0, 28 + id % 3, id);
    place(call, RoomScene::Single, id, 0, 25 + (id / 3) % 3, id);
    place(call, RoomScene::Single, id, 3 + id % 2, ceilingItems[id % 3], id);
    place(call, RoomScene::Single, id, 1, floorItems[id % 6], id);
    place(call, RoomScene::Single, id, 5, floorItems[(id + 3) % 6], id);
    place(call, RoomScene::Single, id, 2 + id % 4, wallItems[id % 2], id);
    touch(call, RoomScene::Single, id);
}

void furnish(Call& call, RoomScene scene, int owner, std::span<const Placement> room, UserId first, UserId second);

/// A new player's room and a new couple's room start with their walls and floor, not as an empty box.
void furnishBare(Call& call, RoomScene scene, UserId user) {
    const auto couple = scene == RoomScene::Couple ? coupleOf(call, user) : std::nullopt;
    const int owner = scene == RoomScene::Single ? user : couple ? couple->id : 0;
    if (owner <= 0 || (scene == RoomScene::Single && (user < kFirstPlayerId || !userExists(call, user)))) return;
    if (call.db.number("SELECT COUNT(*) FROM room_versions WHERE scene = ? AND owner = ?", {scene, owner}) > 0) return;
    if (scene == RoomScene::Single) return furnish(call, scene, owner, kBareRoom, user, user);
    furnish(call, scene, owner, kBareCoupleRoom, couple->husband, couple->wife);
}

Json roomBlock(Call& call, RoomScene scene, int owner) {
    Json items = Json::object();
    for (const Json& row : call.db.rows("SELECT key, px, item, placer FROM placements WHERE scene = ? AND owner = ? "
                                        "ORDER BY id",
                                        {scene, owner})) {
        items[row.at("key").get<std::string>()] = {
            {"px", row.at("px")}, {"item_id", row.at("item")}, {"owner", row.at("placer")}};
    }
    const std::int64_t version = call.db.number(
        "SELECT IFNULL(MAX(version), 0) FROM room_versions WHERE scene = ? AND owner = ?", {scene, owner});
    return {{"version", version}, {"items", items}};
}

void getStatus(Call& call) {
    const auto scene = static_cast<RoomScene>(call.form.choice("scene", {"0", "1"}));
    const UserId ouid = call.form.integer("ouid");
    // A look at nobody shows an empty room and makes none.
    if (scene == RoomScene::Single && !userExists(call, ouid)) {
        call.reply["interior"] = {{"version", 0}, {"items", Json::object()}};
        return;
    }
    if (scene == RoomScene::Single) {
        call.reply["interior"] = userRoom(call, ouid);
        return;
    }
    furnishNeighbour(call, ouid);
    furnishBare(call, scene, call.user);
    const int owner = roomOwner(call, scene, call.user);
    call.reply["interior"] = owner == 0 ? Json(nullptr) : roomBlock(call, scene, owner);
}

const Json& masterOf(Call& call, int item) {
    return call.content.find("interior_item", item);
}

/// How many slots a piece covers in its category's row; none for what no room holds.
int widthOf(const Json& master) {
    const int slots = slotsOf(master.at("category"));
    return slots <= 1 ? slots : std::max(1, master.at("size_x").get<int>());
}

/// Whether a piece at `px` lies inside its category's row; compared so that no sum can overflow.
bool insideRoom(const Json& master, std::int64_t px) {
    const int width = widthOf(master);
    return width > 0 && px >= 0 && px <= slotsOf(master.at("category")) - width;
}

/// Every slot of the room covered once, and inside its category.
bool fits(Call& call, RoomScene scene, int owner) {
    std::map<int, std::vector<bool>> covered;
    for (const Json& row :
         call.db.rows("SELECT px, item FROM placements WHERE scene = ? AND owner = ?", {scene, owner})) {
        const Json& master = masterOf(call, row.at("item"));
        if (master.is_null() || !insideRoom(master, row.at("px").get<std::int64_t>())) return false;
        const int category = master.at("category");
        const int px = row.at("px");
        std::vector<bool>& row_ = covered.try_emplace(category, slotsOf(category), false).first->second;
        for (int slot = px; slot < px + widthOf(master); ++slot) {
            if (row_[slot]) return false;
            row_[slot] = true;
        }
    }
    return true;
}

/// Gives a piece back to whoever placed it. A placer whom the world does not know (a world edited by hand) gets
/// nothing, and the piece is logged as dropped.
void giveBack(Call& call, const Json& placement, const std::string& message) {
    const UserId placer = placement.at("placer");
    if (!userExists(call, placer)) {
        log::warn("The piece {} placed by user {}, who does not exist, is dropped.", placement.at("item").dump(),
                  placer);
        return;
    }
    award(call, placer, {ItemKind::Interior, placement.at("item"), 1}, message);
}

/// Pieces that an earlier server let lie outside their rooms go back to whoever placed them, so that the room shows
/// them missing rather than bare walls and nobody loses the piece.
void returnStrayPieces(Call& call) {
    std::set<std::pair<int, int>> rooms;
    // Only a slot outside every row could have been let through; the rest were checked against their width.
    for (const Json& row : call.db.rows(
             "SELECT id, scene, owner, px, item, placer FROM placements WHERE px < 0 OR px >= ?", {kRowSlots})) {
        const Json& master = masterOf(call, row.at("item"));
        if (master.is_null() || insideRoom(master, row.at("px").get<std::int64_t>())) continue;
        call.db.run("DELETE FROM placements WHERE id = ?", {row.at("id").get<int>()});
        giveBack(call, row, "房間的家具");
        rooms.emplace(row.at("scene"), row.at("owner"));
    }
    for (const auto& [scene, owner] : rooms) touch(call, static_cast<RoomScene>(scene), owner);
}

/// The couple's room ends with the marriage: each piece goes back to whoever placed it, the frame, wallpaper and floor
/// included, into the gift box where the warehouse has no room for it.
void returnCoupleRoom(Call& call, const Deed& deed) {
    if (deed.kind != Deed::Kind::EndMarriage) return;
    for (const Json& row : call.db.rows("SELECT item, placer FROM placements WHERE scene = ? AND owner = ? ORDER BY id",
                                        {RoomScene::Couple, deed.subject})) {
        giveBack(call, row, "夫妻房間的家具");
    }
    call.db.run("DELETE FROM placements WHERE scene = ? AND owner = ?", {RoomScene::Couple, deed.subject});
    call.db.run("DELETE FROM room_versions WHERE scene = ? AND owner = ?", {RoomScene::Couple, deed.subject});
}

bool usableIn(const Json& master, RoomScene scene) {
    const int scenes = master.value("usable_scene", 0);
    return scenes == 0 || (scenes & (scene == RoomScene::Couple ? 2 : 1)) != 0;
}

void change(Call& call) {
    const auto scene = static_cast<RoomScene>(call.form.choice("scene", {"0", "1"}));
    furnishBare(call, scene, call.user);
    const int owner = roomOwner(call, scene, call.user);
    require(owner != 0, kNoSuchPlacement);
    const Json removes = call.form.has("remove") ? call.form.json("remove") : Json::array();
    const Json adds = call.form.has("add") ? call.form.json("add") : Json::array();
    if (!removes.is_array() || !adds.is_array()) refuseMalformed("change");
    // Net counts per item and holder, so that a move costs nothing and takes no warehouse slot.
    std::map<std::pair<UserId, int>, std::int64_t> back;
    for (const Json& entry : removes) {
        if (!entry.is_array() || entry.size() != 1 || !entry[0].is_string()) refuseMalformed("remove");
        const Json row =
            call.db.row("SELECT id, item, placer FROM placements WHERE scene = ? AND owner = ? AND key = ?",
                        {scene, owner, entry[0].get<std::string>()});
        require(!row.is_null(), kNoSuchPlacement);
        const int item = row.at("item");
        const UserId placer = row.at("placer");
        const int category = masterOf(call, item).value("category", 0);
        // A frame or pattern may replace the spouse's; a row item only the player's own.
        require(placer == call.user || slotsOf(category) == 1, kNotYours);
        call.db.run("DELETE FROM placements WHERE id = ?", {row.at("id").get<int>()});
        ++back[{placer, item}];
    }
    for (const Json& entry : adds) {
        if (!entry.is_array() || entry.size() != 2) refuseMalformed("add");
        const int px = Form::number(entry[0], "add");
        const int item = Form::number(entry[1], "add");
        const Json& master = masterOf(call, item);
        require(!master.is_null(), kNoFit);
        require(usableIn(master, scene), kNotForThisRoom);
        place(call, scene, owner, px, item, call.user);
        --back[{call.user, item}];
    }
    require(fits(call, scene, owner), kNoFit);
    for (const auto& [who, count] : back) {
        const Item pile{ItemKind::Interior, who.second, count < 0 ? -count : count};
        if (count < 0) require(take(call, who.first, pile), kTooFewHeld);
    }
    for (const auto& [who, count] : back) {
        const Item pile{ItemKind::Interior, who.second, count};
        if (count <= 0) continue;
        require(hasRoom(call, who.first, pile), kStockFull);
        give(call, who.first, pile);
    }
    touch(call, scene, owner);
}

void furnish(Call& call, RoomScene scene, int owner, std::span<const Placement> room, UserId first, UserId second) {
    call.db.run("DELETE FROM placements WHERE scene = ? AND owner = ?", {scene, owner});
    for (const Placement& placed : room)
        place(call, scene, owner, placed.px, placed.item, placed.placer ? first : second);
    touch(call, scene, owner);
}

void prepareRooms(Call& call, Preset preset) {
    if (preset == Preset::New) return;
    furnish(call, RoomScene::Single, call.user, kOwnRoom, call.user, call.user);
    for (const auto& [item, count] : kStock) {
        take(call, call.user, {ItemKind::Interior, item, held(call, call.user, ItemKind::Interior, item)});
        give(call, call.user, {ItemKind::Interior, item, count});
    }
    if (const auto couple = coupleOf(call, call.user)) {
        furnish(call, RoomScene::Couple, couple->id, kCoupleRoom, couple->spouseOf(call.user), call.user);
    }
}

} // namespace

Json userRoom(Call& call, UserId user) {
    furnishNeighbour(call, user);
    furnishBare(call, RoomScene::Single, user);
    return roomBlock(call, RoomScene::Single, user);
}

namespace {

std::string updatedAt(Call& call, RoomScene scene, int owner) {
    const Json row = call.db.row("SELECT updated FROM room_versions WHERE scene = ? AND owner = ?", {scene, owner});
    return row.is_null() ? "" : formatTime(row.at("updated").get<Time>());
}

} // namespace

std::string coupleRoomUpdated(Call& call, int coupleId) {
    return updatedAt(call, RoomScene::Couple, coupleId);
}

std::string roomUpdated(Call& call, UserId user) {
    return updatedAt(call, RoomScene::Single, user);
}

void addInteriorModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS placements (
            id INTEGER PRIMARY KEY AUTOINCREMENT, scene INTEGER, owner INTEGER, key TEXT, px INTEGER, item INTEGER,
            placer INTEGER);
        CREATE TABLE IF NOT EXISTS room_versions (
            scene INTEGER, owner INTEGER, version INTEGER, updated INTEGER, PRIMARY KEY (scene, owner)))");
    registry.index("placements", "owner, scene");
    registry.command("interior.get_status", getStatus);
    registry.command("interior.change", change);
    registry.prepare(prepareRooms);
    registry.onStart(returnStrayPieces);
    registry.listen(returnCoupleRoom);
}

} // namespace grelo::server
