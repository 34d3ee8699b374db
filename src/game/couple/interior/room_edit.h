#pragma once

#include <string>
#include <vector>

#include "game/data/furnishing.h"
#include "game/data/kinds.h"

// The rules of a room: its slots, the order in which it is drawn, where an item fits and what a save sends. They work
// on the edit copies alone and draw nothing.
namespace grelo {

/// Who shows a room view, and which room it loads: a single owner's (0) or a couple's (1).
enum class InteriorScene { None = -1, BBSReply = 0, LivingChat = 1 };

namespace InteriorRoom {

inline constexpr int USER_MAX_NUM = 3;
inline constexpr int ROW_SLOTS = 8;
inline constexpr int INTERIOR_MOST_MULTI_PRIORITY_IDX = 3;
inline constexpr int INTERIOR_MOST_ONE_PRIORITY_IDX = 0;
/// The wall takes the upper part of the room, the floor the rest.
inline constexpr float WALL_SHARE = 0.775f;
inline constexpr float FLOOR_SHARE = 0.225f;

/// 8 for a row, 1 for the frame and the patterns, 0 for anything else.
int slotCount(InteriorCategory kind);
/// A slot's width as a share of the room's.
float slotWidth(InteriorCategory kind);
bool isRow(InteriorCategory kind);
/// How far a place stands in front of the room's back; larger is nearer. Middle slots lie behind the outer ones.
float calcDepth(InteriorCategory kind, int slot);
/// Smaller is preferred: the middle first, then outwards, left before right.
int calcInteriorPriority(int idx);
int getMostInteriorPriority(InteriorCategory kind);
/// The highest start at which an item of that width still ends inside its category.
int calcPutSpaceMaximum(InteriorCategory kind, int sizeX);
/// The preferred start among `ids`, or -1 when there is none.
int getPutPriorityFieldId(const std::vector<int>& ids, InteriorCategory kind);
/// The master width, or 0 for an unknown item.
int widthOf(int interiorId);
InteriorCategory categoryOf(int interiorId);
/// Whether a placement from the server has a place: a known start, and an end inside its row.
bool hasPlace(const UserPutInterior& placed);
/// 0 everywhere, else bit 0 for a single owner's room and bit 1 for a couple's.
bool usableIn(int interiorId, InteriorScene room);

} // namespace InteriorRoom

/// What a save sends: the stored placements that the edit lost, and the edited ones that the store lacks.
struct RoomChange {
    PlacedInteriors add;
    PlacedInteriors remove;

    bool empty() const { return add.empty() && remove.empty(); }
    /// [["key"],...] without spaces; empty when there is nothing to remove.
    std::string removeField() const;
    /// [[slot,item],...]; empty when there is nothing to add.
    std::string addField() const;
};

/// The items of one category, slot and item alike, are the same placement whoever placed them and whatever the key.
RoomChange calcPutInteriorChangeBaseEdit(const PlacedInteriors& stored, const PlacedInteriors& edited);

/// The editor's working state: copies of the room and of the player's stock, and the item in hand.
struct RoomEdit {
    int m_selectItemId = -1;
    int m_selectFieldId = -1;
    InteriorCategory m_selectKind = InteriorCategory::None;
    /// The placement the selection would make.
    UserPutInterior m_editPutInterior;
    /// Where a placed item that is being moved came from; -1 for one from the stock.
    int m_baseSelectItemId = -1;
    int m_baseSelectFieldId = -1;
    PlacedInteriors m_editPutInteriorList;
    HeldInteriors m_editHaveInteriorList;

    void startEditing(const PlacedInteriors& stored, const HeldInteriors& held);
    /// The start slots of the category on which nothing starts; slots covered by a wide item are still among them.
    std::vector<int> getInteriorSpaceIdxs(InteriorCategory kind) const;
    /// Narrows `ids` to the free slots, and gives the starts among them at which the item fits.
    std::vector<int> getInteriorInstallSpaceIds(std::vector<int>& ids, int itemId, InteriorCategory kind) const;
    std::vector<int> fittingStarts(int itemId, InteriorCategory kind) const;
    /// Where an item from the stock first stands: the preferred free start, or else over what is there.
    int firstStart(int itemId, InteriorCategory kind) const;
    /// The fitting starts with the moving item's own placement left out, so that its old slots count as free.
    std::vector<int> fittingStartsWhileMoving(int itemId, InteriorCategory kind) const;

    void setEditInteriorData(int itemId, int fieldId, InteriorCategory kind);
    bool checkEditBaseInteriorInfoEqual() const;
    bool isMoving() const { return m_baseSelectItemId >= 0 && m_baseSelectFieldId >= 0; }
    void clearSelection();
};

} // namespace grelo
