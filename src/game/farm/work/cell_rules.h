#pragma once

#include <string>
#include <vector>

#include "game/core/tunables.h"
#include "game/farm/controller/action_batch.h"
#include "game/ui/sound.h"

namespace grelo {

class MainFarmBase;
struct CellRule;

/// One cell, offered to one action.
struct Attempt {
    MainFarmBase& farm;
    const CellRule& rule;
    int fieldId;
};

/// Something that must hold before a cell is marked, or a payment that must succeed.
struct Condition {
    enum class Lack {
        Other,
        Ap,    ///< told on the information bar
        Seeds, ///< likewise
        Room,  ///< the batch is full; a bulk run always says so
    };

    bool (*holds)(const Attempt&);
    Lack lack = Lack::Other;
};

struct Requirement {
    Condition condition;
    /// The refusal. Without one the cell is passed over in silence; with one, a bulk run stops.
    const char* key = nullptr;
    /// The display name that fills it.
    std::string (*name)() = nullptr;
};

/// What an action asks of a cell, what it costs, and how it looks.
struct CellRule {
    struct Form {
        /// Tried in order; payments come last, so that a refusal costs nothing.
        std::vector<Requirement> requirements;
        /// The status line after a mark.
        const char* doneKey = nullptr;
    };

    FarmObjClass cell;
    int action;
    bool ownFarmOnly = false;
    /// The base cost in AP.
    int AppDefine::Tunables::*cost = nullptr;
    Sound sound;
    /// Empty for an action that is done at once.
    const char* effect = "";
    Form tap;
    /// Empty where the action has none.
    Form bulk{};
    /// The information bar's text, around a status line.
    std::string (*explain)(const Attempt&, const char* key);
    /// The local change when the cell is marked, and when its effect has ended.
    void (*onMark)(const Attempt&) = nullptr;
    void (*onFinish)(const Attempt&);
};

/// Null for an action that marks no cells.
const CellRule* findCellRule(FarmObjClass cell, int action);

// The information bar's texts at the start of a batch
std::string explainPlowing(MainFarmBase& farm);
std::string explainPlanting(MainFarmBase& farm);
std::string explainTreading();
/// `key` takes the chosen item's name and how many are held.
std::string explainItem(MainFarmBase& farm, const char* key);

} // namespace grelo
