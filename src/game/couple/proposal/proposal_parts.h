#pragma once

#include <string>
#include <string_view>

#include "game/core/date_time.h"
#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

struct UserStatus;

/// The hours and whole minutes until a deadline "yyyy-MM-dd HH:mm:ss", by the last reply's time: both 0 for an empty
/// or past deadline. They change only when a reply arrives.
struct TimeLeft {
    int hours = 0;
    int minutes = 0;
};
TimeLeft timeLeftUntil(std::string_view deadline);

/// The user's face on a plate in the colour of their sex, and the name beside it, at a fraction of the window. A
/// built-in `face` stands for a user who has no picture on the server.
GUI3DTextBase& addFaceHeader(const View& view, const UserStatus& user, std::string name, Vec2 at,
                             std::string_view face = {});

/// The role that a new spouse takes: two of one sex make the proposer the husband.
PartEnum partOfPlayer(SexEnum player, SexEnum other, bool playerProposed);

} // namespace grelo
