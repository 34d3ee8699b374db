#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

struct UserField;

/// The panel that shows a cell's land level and its hours towards the next, centred on its node.
/// Make it with `view.add<TroutLevelGauge>("TroutLevelGauge", field)`.
class TroutLevelGauge final : public Component {
public:
    TroutLevelGauge(const View& view, const UserField& field);

    Vec2 getScale() const { return size_; }
    /// A duration in days and hours beyond a day ("01d01h"), else in hours and minutes ("24h00m").
    static std::string calcTimeView(int secTime);
    /// Hangs it under a button of the same parent, flush with its left edge.
    void placeBelow(const Widget& button);

private:
    Vec2 size_;
};

} // namespace grelo
