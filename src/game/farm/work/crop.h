#pragma once

#include <string>

#include "game/farm/work/work_cell.h"

namespace grelo {

struct AppCrop;
struct UserPutCrop;

/// The cell of a planted crop.
class Crop final : public WorkCell {
public:
    enum ActionNo { NONE, WATERING, RID, HARVST, REMOVE, BIRD, ITEM, FERTILIZER, GUARD, FIXRANK, GROWWORM };

    static constexpr int ACTION_EXPLAIN_FONT = 60;

    /// What to do in a batch of this action. Empty for the item actions.
    static std::string ACTION_EXPLAIN(int action);
    /// Its short form.
    static std::string ACTION_EXPLAIN_EX(int action);

    explicit Crop(MainFarmBase& farm) : WorkCell(farm) {}

    /// The store's record.
    UserPutCrop& status() const;
    const AppCrop& mDataCrop() const;
    /// Seconds grown since the fetch.
    int elapsedTime() const;
    bool isRipe() const;

    void OnTapped() override;
    void OnSwiped() override;

    /// A panel button that changes the running action.
    void OnActionBtn(int action);
    /// The panel's item button.
    void OnItemBtn();
    /// Yes in an item's detail window.
    void OnItemYes();
    /// The item list's end button.
    void OnBackBtn();

private:
    void initCropAction(int action);
    /// In a crop batch, says with `key` when the player's records no longer hold this cell's crop, which the cell
    /// may still show until the farm is drawn anew.
    bool lost(const char* key) const;
};

} // namespace grelo
