#pragma once

#include <string>

#include "game/farm/controller/action_batch.h"
#include "game/farm/house/structure_cell.h"

namespace grelo {

struct UserPutObject;

/// A cell under a placed decoration. A tap opens its edit menu; in a decoration batch, taps move, flip or remove it.
/// An edit replaces the cells that it touches, this one included, which lasts until the end of the frame.
class InstallObject final : public StructureCell {
public:
    explicit InstallObject(MainFarmBase& farm) : StructureCell(farm) {}

    void OnTapped() override;
    void OnSwiped() override;

private:
    /// Null once it has been taken away.
    const UserPutObject* placed() const;
    bool isPlayers() const;
    bool isAnotherMisplaced() const;
    /// On the resort each may edit only their own; the keys tell whose it is.
    bool checkUserFarmActionObject(const char* ownerKey, const char* spouseKey) const;

    void actionNormal();
    bool fitsWhereItStands() const;
    void OnBack(bool mayEdit);
    void backFromWindow();
    void OnMode(FarmObjectActionKind mode);
    /// Empty when the mode may start.
    std::string refusalOf(FarmObjectActionKind mode) const;
    void btnCommonAction(FarmObjectActionKind mode);
    void offerWarehouse();

    void addActionObjectMoveStart();
    void addActionObjectMoveEnd();
    void addActionObjectReverse();
    void addActionObjectRemove();
    void objectMoveStart();
    void countEdit();
    /// The mode's instruction, over a line with the edited decoration's name and stock.
    void explain(const std::string& instruction, const char* stockKey) const;
};

} // namespace grelo
