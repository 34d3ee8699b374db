#pragma once

#include "engine/scene/component.h"

namespace grelo {

/// What the game does on going to the background and on coming back: the notification that AP is full, the end of a
/// stale session, and the word to the server that the player is back.
class AppLifecycle final : public Component {
public:
    /// Takes back a notification that the last run left waiting.
    AppLifecycle();

private:
    void onPause(bool paused) override;
};

} // namespace grelo
