#pragma once

#include <optional>

#include "game/data/kinds.h"
#include "game/ui/kit/level_show.h"

namespace grelo {

/// Celebrates a new level of the couple's farm, or of their resort farm: the two shows are one with the farm's kind.
class CoupleLevelUpShow final : public LevelShow {
public:
    explicit CoupleLevelUpShow(FarmType kind = FarmType::Couple);

    /// For the next show, which without it says less and reads the levels from the store. `nextAddFarmLevel` is the
    /// level at which the land grows next, or -1 when it is complete.
    void setInfo(int level, int nextAddFarmLevel);
    /// Ends when the window has closed. It leaves the global menu hidden.
    Task StartShow();

private:
    struct Lines {
        std::string level;
        std::string field;
    };

    std::string levelName() const;
    Lines storedLines() const;
    void InitView(const View& view) override;

    FarmType kind_;
    std::optional<Lines> lines_;
};

} // namespace grelo
