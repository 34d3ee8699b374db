#pragma once

#include "engine/scene/component.h"
#include "game/shop/gacha/gacha_screen.h"

namespace grelo {

/// The root of the scene "Gacha". It makes every screen of the scene once, hidden, and on its first frame opens the
/// list, which loads the gachas.
class GachaBase final : public Component, public GachaScreen {
public:
    static GachaBase* current();

    Node& gui() override { return *GUI; }

private:
    void onStart() override;
    void onStep() override;
    void showEnded();

    Handle<Node> GUI;
    bool opened_ = false;
};

} // namespace grelo
