/*
 * Tells the weather of a day by its day number: a row in the weather table decides it, and a day
 * without one gets a draw. Rows come from the seeding of a new world and from the set-up command,
 * both through fixWeather, which replaces what the day had. The forecast asks for each day in
 * turn, so fixed and drawn days mix freely.
 */
#include "localserver/modules/weather.h"

#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

using enum Weather;

/// Each day draws one of these.
constexpr std::array kClimate{Sunny, Sunny,  Sunny,  Sunny,  Sunny,  Sunny, Sunny, Sunny, Sunny, Sunny,
                              Sunny, Cloudy, Cloudy, Cloudy, Cloudy, Rain,  Rain,  Rain,  Snow,  Typhoon};
constexpr int kForecastDays = 3;

void fixWeather(Call& call, int day, Weather weather) {
    call.db.run("REPLACE INTO weather VALUES (?, ?)", {day, weather});
}

/// A new world begins with fair weather.
void seedWeather(Call& call) {
    int day = dayOf(call.now);
    for (const Weather weather : {Sunny, Cloudy, Rain}) fixWeather(call, day++, weather);
}

void getForecast(Call& call) {
    call.reply["today"] = formatDate(call.now);
    call.reply["weather"] = forecast(call, kForecastDays);
    announce(call, Deed::Kind::ViewForecast);
}

void setUpWeather(Call& call) {
    int day = dayOf(call.now);
    for (const char* key : {"today", "tomorrow", "after"}) {
        // Today's key is not tested, and the first later key left out ends the loop: today and
        // after without tomorrow fix today alone. The words below stand in the order of Weather,
        // since the choice is cast to it.
        if (day != dayOf(call.now) && !call.form.has(key)) break;
        fixWeather(call, day++, Weather(call.form.choice(key, {"sunny", "cloudy", "rain", "snow", "typhoon"})));
    }
}

} // namespace

Weather weatherOn(Call& call, int day) {
    const std::vector<int> fixed = call.db.numbers("SELECT weather FROM weather WHERE day = ?", {day});
    // The dice are seeded with the day alone, so a day's draw needs no row to stay the same. Of
    // the 20 entries 11 are Sunny, a chance of 55 in 100.
    return fixed.empty() ? kClimate[Dice(day).below(kClimate.size())] : Weather(fixed.front());
}

Json forecast(Call& call, int days) {
    Json list = Json::array();
    for (int day = 0; day < days; ++day) list.push_back(weatherOn(call, dayOf(call.now) + day));
    return list;
}

void addWeatherModule(Registry& registry) {
    registry.tables("CREATE TABLE IF NOT EXISTS weather (day INTEGER PRIMARY KEY, weather INTEGER)");
    registry.seed("weather", seedWeather);
    registry.command("weather.forecast", getForecast);
    registry.setUp("weather", "today [tomorrow] [after]", setUpWeather);
}

} // namespace grelo::server
