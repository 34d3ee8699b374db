#pragma once

#include <vector>

#include "game/data/records/interior.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// A user's room as others see it: the walls and floor, with the placed items where they stand. It is only looked at.
class RoomPicture final : public Component {
public:
    RoomPicture(const View& view, Rect area, Action onTap);

    void fill(const std::vector<UserPutInterior>& room);

private:
    View room_;
    View items_;
};

} // namespace grelo
