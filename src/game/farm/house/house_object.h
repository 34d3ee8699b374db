#pragma once

#include <string>

#include "game/farm/house/structure_cell.h"

namespace grelo {

class Json;

/// A cell of a house. The player's own opens the menu of paid extensions.
class HouseObject final : public StructureCell {
public:
    explicit HouseObject(MainFarmBase& farm) : StructureCell(farm) {}

    void OnTapped() override;

private:
    bool isPlayersHouse() const;
    void MenuDown() const;

    void OnWarehouseBtn();
    void OnFieldBtn();
    void OnFieldLevelBtn();

    void buyField();
    void buyFieldLevel();
    void getRequestAddField(const Json& reply);
    void getRequestAddFieldLevel(const Json& reply);
    void finishPurchase(const std::string& message);
};

} // namespace grelo
