#pragma once

#include "game/farm/house/structure_cell.h"

namespace grelo {

class Command;

/// A cell of the fountain or of its empty slot. The server keeps the fountain's state; every command ends in a reload.
class FixedObject_Fountain final : public StructureCell {
public:
    explicit FixedObject_Fountain(MainFarmBase& farm) : StructureCell(farm) {}

    void OnTapped() override;

private:
    void initObjectInfo();
    void OnObjectYes();
    void createFountainButton();
    void OnCoinBtn();
    void OnRemoveBtn();
    void ecplanationFountainBtn();
    void setFountainConfirm();

    void installationFountainObject();
    void removeFountainObject();
    void tossMoney();
    void generateCoin();
    /// A command about the shown farm's fountain, whose refusal reloads the farm.
    Command fountainCommand(const char* api, const char* ownerField) const;
    /// Shows the change at once, ahead of the reload.
    void changeFountainObject(int newObjectId);
};

} // namespace grelo
