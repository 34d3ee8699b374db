#pragma once

#include <string>
#include <vector>

#include "game/data/records/farm_cells.h"

namespace grelo {

/// The farm that was fetched last, whoever owns it, and the local changes made to it until the next fetch.
///
/// Records are named by cell id. The pointers and references handed out last until their list next changes.
class ShownFarm {
public:
    std::vector<UserField> m_field;
    std::vector<UserPutCrop> m_putCrop;
    std::vector<UserPutObject> m_putObject;
    std::vector<UserPutFixedObject> m_putFixedObject;
    /// Kept from the last farm that had a fountain.
    FountainObject m_fountainObject;

    float m_scarecrowTime = 0; ///< Seconds.
    int m_farmFieldLevel = 0;
    int m_harvestUpRate = 0;
    int m_eventHarvestUpRate = 0;
    std::string m_eventHarvestUpExpiry;
    int m_eventCostDownRate = 0; ///< Thousandths of an action's cost.
    std::string m_eventCostDownExpiry;
    int m_eventFriendshipUpRate = 0;
    std::string m_eventFriendshipUpExpiry;
    std::string m_divorceBonusExpiry;

    // The same effects on the player's own farm, which outlast visits to others.
    int m_MYharvestUpRate = 0;
    int m_MYeventHarvestUpRate = 0;
    std::string m_MYeventHarvestUpExpiry;
    int m_MYeventCostDownRate = 0;
    std::string m_MYeventCostDownExpiry;
    int m_MYeventFriendshipUpRate = 0;
    std::string m_MYeventFriendshipUpExpiry;
    std::string m_MYdivorceBonusExpiry;

    // The decorations last seen on each kind of farm.
    std::vector<UserPutObject> m_putOWNObject;
    std::vector<UserPutObject> m_putCOUObject;
    std::vector<UserPutObject> m_putFRIObject;
    std::vector<UserPutObject> m_putRESObject;

    /// Applies the "farm" block of a whole reply. Land, crops and decorations that it leaves out stay as they are.
    void setFarmData(const Json& reply);
    void setFarmFieldLevel(const Json& block);
    /// Takes the shown farm's effects as those of the player's own farm.
    void setOwnEventCostDown();

    // Each replaces its list from a list of rows or an object of rows.
    void setField(const Json& rows);
    void setPutCrop(const Json& rows);
    void setPutObject(const Json& rows);
    void setPutFixedObject(const Json& rows);

    // Land

    /// A miss gives a record with `fieldId` -1.
    const UserField& getUserField(int fieldId) const;
    /// How many cells are plowed.
    int getFarmFieldNum() const;
    bool checkFieldState(int fieldId, FieldEnum state) const;
    /// Changes the cell only from `baseState`, and says whether it did.
    bool setFarmFieldState(int fieldId, FieldEnum baseState, FieldEnum afterState);

    // Crops. On a cell without one, the questions answer false and the changes do nothing.

    UserPutCrop* findPutCrop(int fieldId);
    const UserPutCrop* findPutCrop(int fieldId) const;
    UserPutCrop getPutCropFieldId(int fieldId) const;
    bool checkFieldCrop(int fieldId) const { return findPutCrop(fieldId) != nullptr; }
    /// Whether the crop has grown to the share `growthPar`, `elapsedTime` seconds after the fetch.
    bool checkCropGrowth(int fieldId, float growthPar, int elapsedTime) const;
    bool checkCropWarm(int fieldId) const;
    bool checkCropBird(int fieldId) const;
    void setPutCropWormFlagFieldId(int fieldId, bool warmFlag);
    /// Adds one watering, up to what a field holds.
    bool setCropWater(int fieldId);
    void deletePutCrop() { m_putCrop.clear(); }

    // Decorations, by their base cell

    UserPutObject* findPutObject(int fieldId);
    /// A miss gives a record of zeros.
    const UserPutObject& getPutObjectFieldId(int fieldId) const;
    bool checkFieldObject(int fieldId) const;
    void deletePutObject() { m_putObject.clear(); }
    void setPutOWNObject() { m_putOWNObject = m_putObject; }
    void setPutCOUObject() { m_putCOUObject = m_putObject; }
    void setPutFRIObject() { m_putFRIObject = m_putObject; }
    void setPutRESObject() { m_putRESObject = m_putObject; }
};

} // namespace grelo
