#pragma once

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "support/game_test.h"

namespace grelo {

/// The root with all its overlays and a player past the tutorial, over scenes that are empty.
class RootTest : public GameTest {
protected:
    void SetUp() override { launchRoot({1136, 640}); }

    void launchRoot(Vec2 size) {
        launch({.size = size, .start = wireRoot});
        world().buildScene = {};
        appManager().Init();
        user().restriction = 1;
        enter("myHome");
    }

    void enter(const char* scene) {
        world().loadScene(scene);
        step();
    }

    void step(int frames = 1) { session().step(frames); }
    static AppGameData& game() { return AppFunc::getGameData(); }
    static UserStatus& user() { return AppFunc::getUserData().m_user; }
};

} // namespace grelo
