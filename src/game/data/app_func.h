#pragma once

namespace grelo {

class AppGameData;
class AppUserData;

/// The two stores. Each is made on first use and lasts as long as the world.
namespace AppFunc {

AppGameData& getGameData();
AppUserData& getUserData();

} // namespace AppFunc
} // namespace grelo
