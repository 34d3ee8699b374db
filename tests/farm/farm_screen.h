#pragma once

#include <fmt/format.h>

#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/farm_cells.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "support/game_test.h"

namespace grelo {

/// The whole game, on the farm of a prepared player.
class FarmScreenTest : public GameTest {
protected:
    /// `setUps` are script lines that run before the title.
    void enterFarm(const std::string& preset = "farmer", const std::string& setUps = "") {
        launch();
        play(fmt::format("player {}\n{}\ninclude common/farm.steps\nforget sent", preset, setUps));
    }

    void visit(FarmType kind, int userId) {
        game().m_selectFarmType = kind;
        game().m_selectUserId = userId;
        play("scene MainFarm\nwait frames 5\nwait scene MainFarm\nwait idle");
    }

    void reload() {
        farm().reload();
        play("wait idle");
    }

    /// As a finger would, wherever the camera is.
    void tap(int fieldId) {
        farm().cells[fieldId].collider->OnTapped();
        session().step();
    }

    /// Waits for the effects, and presses OK.
    void confirm() {
        play("wait seconds 3");
        batch().OnActionEnd();
    }

    static MainFarmBase& farm() { return *Handle<MainFarmBase>(MainFarmBase::current()); }
    static ActionBatch& batch() { return farm().batch; }
    static AppGameData& game() { return AppFunc::getGameData(); }
    static AppUserData& user() { return AppFunc::getUserData(); }
    static int ap() { return user().m_user.ap; }
};

} // namespace grelo
