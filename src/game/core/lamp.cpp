/*
 * Sorts a player's last login into three ages by the server's clock and names the icon for each.
 */
#include "game/core/lamp.h"

#include "game/core/dates.h"

namespace grelo::Lamp {

State getState(std::string_view last_login_dttm) {
    // An empty time is replaced by an old date, so that it ends as `Over1Day`.
    const DateTime login = CommonFunc::setDateTime(last_login_dttm.empty() ? "2016-05-01 00:00:00" : last_login_dttm);
    const TimeSpan away = CommonFunc::getServerRequestTime() - login;
    if (away.days() > 0) return State::Over1Day;
    // Five hours give 0 days and 300 minutes, hence `Less1Day`. A login slightly ahead of the
    // clock gives a negative span and counts as `In3Minute`.
    return away.totalMinutes() > 3 ? State::Less1Day : State::In3Minute;
}

const char* getTextureName(State state) {
    switch (state) {
    case State::In3Minute: return "icon_038_2";
    case State::Less1Day: return "icon_038_1";
    default: return "icon_038_0";
    }
}

const char* getTextureName(std::string_view last_login_dttm) {
    return getTextureName(getState(last_login_dttm));
}

} // namespace grelo::Lamp
