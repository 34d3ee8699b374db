#pragma once

#include "localserver/core/call.h"

namespace grelo::server {

enum class Weather { Sunny, Cloudy, Rain, Snow, Typhoon };

/// The weather lasts a calendar day and is the same on every farm.
Weather weatherOn(Call& call, int day);

inline bool watersCrops(Weather weather) {
    return weather == Weather::Rain || weather == Weather::Typhoon;
}

/// The "weather" list, from today on.
Json forecast(Call& call, int days = 2);

} // namespace grelo::server
