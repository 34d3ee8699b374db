#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "game/data/records/farm_cells.h"
#include "game/data/records/holdings.h"
#include "game/farm/cells/farm_object_action.h"

namespace grelo {

class MainFarmBase;

/// The class of cell that a batch works on.
enum class FarmObjClass { NONE, SOIL, FIELD, CROP, OBJECT, Fountain };
enum class FarmObjectActionKind { None, Setup, Reverse, Move, Remove, RemoveAll };

/// The action number that goes with a decoration mode.
int actionNumber(FarmObjectActionKind kind);

/// Everything that the player does between opening a cell's panel and OK or Cancel. Cells are marked and charged
/// locally; OK sends them as one command, and Cancel puts the snapshot back.
///
///     batch.open();                                  // the panel opens: snapshot
///     batch.begin(FarmObjClass::CROP, Crop::RID);    // an action is chosen, perhaps several times
///     batch.mark(fieldId); batch.finish(fieldId);    // for each cell
class ActionBatch final : public Component {
public:
    explicit ActionBatch(MainFarmBase& farm);

    FarmObjClass inActionClass = FarmObjClass::NONE;
    int actionNo = 0;
    FarmObjectActionKind objectActionKind = FarmObjectActionKind::None;
    /// Marked cells and decoration edits so far.
    int actionCount = 0;

    /// The seed, item or decoration chosen in a pick list.
    int selectObjectId = 0;
    /// The rank that the chosen item gives.
    CropRankEnum itemFixRankVal = CropRankEnum::Seed;

    /// The placed decoration that is being edited, and its base cell or -1.
    int selectActionObjectId = 0;
    int baseObjFieldId = -1;
    /// Where a moved decoration was last put down.
    int tempObjFieldId = -1;
    FarmObjectAction farmObjectAction;

    bool running() const { return inActionClass != FarmObjClass::NONE; }
    bool is(FarmObjClass actionClass, int action) const { return inActionClass == actionClass && actionNo == action; }
    /// No more cells may be marked.
    bool full() const;

    /// Takes the snapshot of the farm, the holdings and the AP, and restarts the count.
    void open();
    /// Sets the running action and stops the crops' growth.
    void begin(FarmObjClass actionClass, int action);
    /// Sets the running decoration mode. A misplaced decoration stays misplaced.
    void begin(FarmObjectActionKind kind);
    /// Ends a batch in which nothing was changed.
    void abandon();

    bool isAction(int fieldId) const;
    void mark(int fieldId);
    /// The marked cell's effect has ended. OK and Cancel are ignored until all have.
    void finish(int fieldId);

    /// The information bar's OK.
    void OnActionEnd();
    /// The information bar's Cancel.
    void OnActionCancel();
    /// Undoes a batch that the server has refused.
    void setServerErrorFarmCancel();

    /// The running event's share of every action's AP cost.
    static int calcFarmHpParcent();
    /// What an action of this base cost takes for one cell, in the farm's weather.
    int apCost(int baseCost) const;

private:
    enum class Mark : std::uint8_t { None, Playing, Finished };

    struct Snapshot {
        std::vector<UserField> fields;
        std::vector<UserPutCrop> putCrops;
        std::vector<UserPutObject> putObjects;
        std::vector<UserHaveCrop> haveCrops;
        std::vector<UserHaveObject> haveObjects;
        std::vector<UserItem> items;
        int ap = 0;
    };

    bool effectsPlaying() const;
    std::vector<int> getActionFieldId() const;
    void commitCells();
    void commitDecorations();
    void awaitReply();
    void undo();
    void returnFarmDataClones();
    void close();

    MainFarmBase& farm_;
    std::vector<Mark> marks_;
    std::optional<Snapshot> snapshot_;
};

} // namespace grelo
