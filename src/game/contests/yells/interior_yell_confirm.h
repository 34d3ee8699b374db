#pragma once

#include "game/contests/yell_confirm.h"

namespace grelo {

/// Tells a beginner who yells for a room that yells need a higher level. Its one button closes it; the host gives
/// that button its action.
class InteriorYellConfirm final : public YellConfirm {
public:
    explicit InteriorYellConfirm(bool hidesMenu);

    /// Only the notice is shown, whatever the tickets.
    void setInfo(int ticket, int targetUserId);
    void menuHidden(bool hides) { style.hidesMenu = hides; }
};

} // namespace grelo
