#pragma once

namespace grelo {

class AppGameData;
class AppUserData;
struct UserStatus;

/// The two stores. Each is made on first use and lasts as long as the world.
namespace AppFunc {

AppGameData& getGameData();
AppUserData& getUserData();
/// The player's own status in the user store.
UserStatus& player();

} // namespace AppFunc
} // namespace grelo
