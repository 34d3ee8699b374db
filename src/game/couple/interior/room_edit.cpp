/*
 * Works out where furnishings may stand in a room, how near each place is drawn, and what a save
 * has to send. Item widths, categories and usable rooms are looked up in the shared game data by
 * item id. A RoomEdit starts from copies of the stored room and the stock, its queries narrow the
 * slots of a category down to fitting starts, and the selection fields describe the item in hand.
 * When editing ends, the stored and edited lists are compared, and the resulting RoomChange writes
 * itself out as JSON text.
 */
#include "game/couple/interior/room_edit.h"

#include <algorithm>
#include <array>

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace InteriorRoom {
namespace {

using enum InteriorCategory;

/// The depth values of the places, from which `calcDepth` works.
constexpr std::array<int, ROW_SLOTS> ceilingDepths{17, 15, 13, 11, 12, 14, 16, 18};
// Indexed by slot from left to right; the smallest value is at slot 3, and the values grow towards
// both ends.
constexpr std::array<int, ROW_SLOTS> floorDepths{-37, -35, -33, -31, -32, -34, -36, -38};
constexpr std::array<int, ROW_SLOTS> wallDepths{-57, -55, -53, -51, -52, -54, -56, -58};
constexpr int frameDepth = 127;
constexpr int userDepth = 29;
constexpr int floorPatternDepth = -100;
constexpr int wallPatternDepth = -110;

// The shift by 127 keeps every depth in the tables above zero: -110 becomes 0.17 and 127 becomes
// 2.54.
float scaled(int value) {
    return static_cast<float>(value + 127) * 0.01f;
}

// A slot outside the row takes the depth of the nearest end, so -1 reads slot 0 and 9 reads slot
// 7.
int rowDepth(const std::array<int, ROW_SLOTS>& row, int slot) {
    return row[static_cast<std::size_t>(std::clamp(slot, 0, ROW_SLOTS - 1))];
}

} // namespace

int slotCount(InteriorCategory kind) {
    switch (kind) {
    case Ceiling:
    case Floor:
    case Wall: return ROW_SLOTS;
    case Frame:
    case FloorPattern:
    case WallPattern: return 1;
    default: return 0;
    }
}

// A row gives 0.125 and a single place 1; a category without slots gives 0 instead of dividing by
// zero.
float slotWidth(InteriorCategory kind) {
    const int count = slotCount(kind);
    return count == 0 ? 0.0f : 1.0f / static_cast<float>(count);
}

bool isRow(InteriorCategory kind) {
    return slotCount(kind) == ROW_SLOTS;
}

float calcDepth(InteriorCategory kind, int slot) {
    switch (kind) {
    case Frame: return scaled(frameDepth);
    case Avatar: return scaled(userDepth);
    case Ceiling: return scaled(rowDepth(ceilingDepths, slot));
    case Floor: return scaled(rowDepth(floorDepths, slot));
    case Wall: return scaled(rowDepth(wallDepths, slot));
    case FloorPattern: return scaled(floorPatternDepth);
    case WallPattern: return scaled(wallPatternDepth);
    default: return 0;
    }
}

// Slots 3, 4, 2, 5, 1, 6, 0, 7 get the priorities 0 to 7 in that order, so no two slots tie.
int calcInteriorPriority(int idx) {
    return idx < 4 ? (3 - idx) * 2 : idx * 2 - 7;
}

int getMostInteriorPriority(InteriorCategory kind) {
    return isRow(kind) ? INTERIOR_MOST_MULTI_PRIORITY_IDX : INTERIOR_MOST_ONE_PRIORITY_IDX;
}

// In a row of 8, an item 3 wide can start at 5 at the latest and then covers 5, 6 and 7. An item
// wider than its category gives a negative result.
int calcPutSpaceMaximum(InteriorCategory kind, int sizeX) {
    return slotCount(kind) - sizeX;
}

// With the starts 0, 5 and 6 the priorities are 6, 3 and 5, so slot 5 is chosen.
int getPutPriorityFieldId(const std::vector<int>& ids, InteriorCategory kind) {
    if (ids.empty()) return -1;
    if (slotCount(kind) == 1) return 0;
    return *std::ranges::min_element(ids, {}, calcInteriorPriority);
}

int widthOf(int interiorId) {
    return AppFunc::getGameData().getInteriorData(interiorId).sizeX;
}

InteriorCategory categoryOf(int interiorId) {
    return AppFunc::getGameData().getInteriorData(interiorId).category;
}

// The category is checked first, as it decides how many slots there are. In a row, an item 3 wide
// at slot 6 would end at 9 and is turned down; a width of 0 counts as one slot. For a single place
// the width plays no part.
bool hasPlace(const UserPutInterior& placed) {
    const InteriorCategory kind = categoryOf(placed.interiorId);
    const int count = slotCount(kind);
    if (count == 0 || placed.fieldId < 0 || placed.fieldId >= count) return false;
    return !isRow(kind) || placed.fieldId + std::max(1, widthOf(placed.interiorId)) <= count;
}

bool usableIn(int interiorId, InteriorScene room) {
    const int scenes = AppFunc::getGameData().getInteriorData(interiorId).usableScene;
    // No bits set means no restriction, so this has to be answered before the bits are tested. A
    // value of 3 allows both kinds of room, 2 just the couple's.
    if (scenes == 0) return true;
    return room == InteriorScene::LivingChat ? (scenes & 2) != 0 : (scenes & 1) != 0;
}

} // namespace InteriorRoom

namespace {

// The key is left out of the comparison because a placement made in the editor has none yet.
bool samePlacement(const UserPutInterior& a, const UserPutInterior& b) {
    return a.interiorId == b.interiorId && a.fieldId == b.fieldId &&
           InteriorRoom::categoryOf(a.interiorId) == InteriorRoom::categoryOf(b.interiorId);
}

bool holds(const PlacedInteriors& list, const UserPutInterior& placed) {
    return std::ranges::any_of(list, [&](const UserPutInterior& other) { return samePlacement(other, placed); });
}

/// A key as a JSON string.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // A plain char may be signed, and bytes from 0x80 up would then be negative and pass for
        // control characters. As unsigned they are copied unchanged, so UTF-8 text survives.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            constexpr const char* hex = "0123456789abcdef";
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string RoomChange::removeField() const {
    if (remove.empty()) return {};
    std::string text = "[";
    for (const UserPutInterior& placed : remove) {
        // The text is longer than its opening bracket once an entry is in it, so the comma goes
        // between entries and not before the first.
        if (text.size() > 1) text += ',';
        text += "[" + quoted(placed.key) + "]";
    }
    return text + "]";
}

std::string RoomChange::addField() const {
    if (add.empty()) return {};
    std::string text = "[";
    for (const UserPutInterior& placed : add) {
        if (text.size() > 1) text += ',';
        text += "[" + std::to_string(placed.fieldId) + "," + std::to_string(placed.interiorId) + "]";
    }
    return text + "]";
}

// An item moved from slot 2 to slot 5 appears twice: its stored placement under remove, and the
// edited one under add. Entries to remove are copied from the stored list, which keeps the key
// that removeField sends.
RoomChange calcPutInteriorChangeBaseEdit(const PlacedInteriors& stored, const PlacedInteriors& edited) {
    RoomChange change;
    for (const UserPutInterior& placed : stored) {
        if (!holds(edited, placed)) change.remove.push_back(placed);
    }
    for (const UserPutInterior& placed : edited) {
        if (!holds(stored, placed)) change.add.push_back(placed);
    }
    return change;
}

void RoomEdit::startEditing(const PlacedInteriors& stored, const HeldInteriors& held) {
    m_editPutInteriorList = stored;
    m_editHaveInteriorList = held;
    clearSelection();
}

std::vector<int> RoomEdit::getInteriorSpaceIdxs(InteriorCategory kind) const {
    return getPutInteriorFieldIds(InteriorRoom::slotCount(kind),
                                  getPutInteriorCategoryList(kind, m_editPutInteriorList));
}

// Changes the caller's `ids`: slots covered by placed items are erased first, so the search for
// starts sees free slots alone. With 0, 1, 2, 5 and 7 left, an item 2 wide can start at 0 or 1,
// since 3, 6 and 8 are not among them.
std::vector<int> RoomEdit::getInteriorInstallSpaceIds(std::vector<int>& ids, int itemId, InteriorCategory kind) const {
    const int width = InteriorRoom::widthOf(itemId);
    const std::vector<int> covered = getPutInstallSizeFieldId(kind, m_editPutInteriorList);
    std::erase_if(ids, [&](int slot) { return std::ranges::find(covered, slot) != covered.end(); });
    std::vector<int> starts;
    for (const int slot : ids) {
        bool fits = true;
        for (int step = 1; step < width; ++step) {
            if (std::ranges::find(ids, slot + step) == ids.end()) fits = false;
        }
        if (fits) starts.push_back(slot);
    }
    const int maximum = InteriorRoom::calcPutSpaceMaximum(kind, width);
    std::erase_if(starts, [&](int slot) { return slot > maximum; });
    return starts;
}

std::vector<int> RoomEdit::fittingStarts(int itemId, InteriorCategory kind) const {
    std::vector<int> ids = getInteriorSpaceIdxs(kind);
    return getInteriorInstallSpaceIds(ids, itemId, kind);
}

// When nothing fits, the item is put at the middle slot, or further left if it would run past the
// end: width 2 gives min(6, 3) = 3, and width 6 gives min(2, 3) = 2. A start from here can
// therefore overlap placed items.
int RoomEdit::firstStart(int itemId, InteriorCategory kind) const {
    const int start = InteriorRoom::getPutPriorityFieldId(fittingStarts(itemId, kind), kind);
    if (start != -1) return start;
    return std::min(InteriorRoom::calcPutSpaceMaximum(kind, InteriorRoom::widthOf(itemId)),
                    InteriorRoom::getMostInteriorPriority(kind));
}

std::vector<int> RoomEdit::fittingStartsWhileMoving(int itemId, InteriorCategory kind) const {
    if (!isMoving()) return fittingStarts(itemId, kind);
    // The placement is taken out of a copy, so asking for the starts leaves the edited room as it
    // was.
    RoomEdit without = *this;
    setPutRemoveInterior(m_baseSelectFieldId, kind, without.m_editPutInteriorList);
    return without.fittingStarts(itemId, kind);
}

// The base fields stay untouched, so that the selection can still be compared with the place the
// item came from.
void RoomEdit::setEditInteriorData(int itemId, int fieldId, InteriorCategory kind) {
    m_selectItemId = itemId;
    m_selectFieldId = fieldId;
    m_selectKind = kind;
    m_editPutInterior = UserPutInterior{.fieldId = fieldId, .interiorId = itemId, .ownerId = AppFunc::player().id};
}

// Also true straight after clearSelection, when all four values are -1.
bool RoomEdit::checkEditBaseInteriorInfoEqual() const {
    return m_selectItemId == m_baseSelectItemId && m_selectFieldId == m_baseSelectFieldId;
}

// The two working lists are kept; just the item in hand and its origin are forgotten.
void RoomEdit::clearSelection() {
    m_selectItemId = -1;
    m_selectFieldId = -1;
    m_selectKind = InteriorCategory::None;
    m_baseSelectItemId = -1;
    m_baseSelectFieldId = -1;
    m_editPutInterior = {};
}

} // namespace grelo
