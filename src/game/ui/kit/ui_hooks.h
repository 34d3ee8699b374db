#pragma once

#include "engine/scene/world.h"

namespace grelo {

/// What pop-ups ask of things in the folders above this one. Each of those binds its own hook while it exists.
struct UiHooks final : Service {
    /// Shows or hides the global menu's buttons.
    Callback<bool> showMenuButtons;
    /// The same for the whole menu, its status panel included.
    Callback<bool> showMenuView;
    /// Shows or hides the open web view, which would otherwise cover a pop-up.
    Callback<bool> showWebView;
};

inline UiHooks& uiHooks() {
    return world().service<UiHooks>();
}

} // namespace grelo
