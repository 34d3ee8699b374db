#pragma once

#include "game/ui/kit/view.h"

namespace grelo {

/// Holds a page's buttons back for a moment, so that a player who is tapping away does not close it unread.
class ButtonLock final : public Component {
public:
    explicit ButtonLock(const View& view);

    /// Hidden until the moment is over.
    const View btnParent;

private:
    Task release();
};

} // namespace grelo
