#pragma once

#include <gmock/gmock.h>

#include "engine/base/fault.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "engine/scene/clock.h"
#include "game/core/server_clock.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"

namespace grelo {

inline Json operator""_json(const char* text, std::size_t size) {
    return Json::parse({text, size});
}

/// One member of every record, for comparing a list at a glance.
template <class List, class Member>
auto column(const List& list, Member member) {
    std::vector<std::remove_cvref_t<decltype(list.front().*member)>> values;
    for (const auto& record : list) values.push_back(record.*member);
    return values;
}

/// A world without a window, whose last reply came at noon on 2024-03-05.
class StoreTest : public testing::Test {
protected:
    StoreTest() {
        world_.provide<Resources>(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content");
        world_.provide<Clock, SteppedClock>(Clock::Time{});
        serverClock().setServerRequestDttm("2024-03-05 12:00:00");
    }

    static AppGameData& game() { return AppFunc::getGameData(); }
    static AppUserData& user() { return AppFunc::getUserData(); }

private:
    World world_;
};

} // namespace grelo
