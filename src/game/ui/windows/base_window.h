#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

/// A pop-up that appears in place and hides the global menu's buttons. By itself it has a title and a close button.
class BaseWindow : public Popup {
public:
    explicit BaseWindow(Vec2 size = {0.62f, 0.65875f});

protected:
    void InitView(const View& view) override;
};

} // namespace grelo
