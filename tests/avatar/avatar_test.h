#pragma once

#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "drive/inspect.h"
#include "engine/gfx/sprite.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "platform/recording.h"
#include "support/game_test.h"

namespace grelo {

/// A married player on her farm, with the master data and the whole wardrobe downloaded.
class AvatarTest : public GameTest {
protected:
    void SetUp() override {
        launch();
        play("player married\ninclude common/farm.steps");
    }

    /// From pairs of item and pattern.
    static UserWearAvatar outfit(const std::vector<std::pair<int, int>>& items) {
        UserWearAvatar worn;
        for (const auto& [id, pattern] : items) {
            worn.itemIds.push_back(id);
            worn.patternIds.at(static_cast<int>(AppFunc::getGameData().getAvatarData(id).category)) = pattern;
        }
        return worn;
    }

    static Node& find(std::string_view path) { return *drive::findNodes(path).at(0); }
    static Sprite& sprite(std::string_view path) { return *find(path).get<Sprite>(); }
};

} // namespace grelo
