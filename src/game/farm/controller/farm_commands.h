#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/farm.h"
#include "game/data/records/farm_cells.h"
#include "game/farm/controller/action_batch.h"

namespace grelo {

class Command;

/// The message for one result code, with the display names that fill it.
struct RefusalText {
    using Name = std::string (*)();

    /// 0 stands for every code that is not listed.
    int code;
    const char* key;
    Name first = nullptr;
    Name second = nullptr;

    std::string text() const;
};

void addRefusals(Command& request, const std::vector<RefusalText>& refusals);

/// The command that carries one action of a batch.
struct ActionCommand {
    /// Where the command names the farm's owner.
    enum class Owner { Never, OnResort, OnResortOrVisit };
    enum class Reply { Empty, Work, Care, Harvest, Birds };

    const char* api;
    FarmObjClass cell;
    std::vector<int> actions;
    Owner owner = Owner::Never;
    /// The field for the chosen seed or item.
    const char* choice = nullptr;
    Reply reply = Reply::Empty;
    std::vector<RefusalText> refusals;
};

/// Null for an action without a command.
const ActionCommand* findActionCommand(FarmObjClass cell, int action);
/// Whether the command carries "ouid", the selected user, on this kind of farm.
bool namesOwner(const ActionCommand& command, FarmType kind, int selected);
std::vector<RefusalText> decorationRefusals(FarmType kind);
/// For the "set_error" of a decoration that cannot stand where it was put; empty for an unknown reason.
std::string placementRefusal(int setError);
void addYellRefusals(Command& request);

/// The value of the field "farm".
constexpr int farmField(FarmType kind) {
    return static_cast<int>(kind == FarmType::Friend ? FarmType::Single : kind);
}

using Decorations = std::vector<UserPutObject>;

/// The decorations that have gone, as [[cell]]; empty for none. One that was moved or turned has gone and come.
std::string calcObjActionRemove(const Decorations& before, const Decorations& now);
/// Those that have come, as [[cell, object, reversed]]; empty for none.
std::string calcObjActionSetup(const Decorations& before, const Decorations& now);

/// One row for each crop and rank, in the order of their first mention.
std::vector<CropHarvstInfo> mergeHarvest(const std::vector<CropHarvstInfo>& rows);
/// One row for each crop.
std::vector<CropBirdInfo> mergeBirdDamage(const std::vector<CropBirdInfo>& rows);

} // namespace grelo
