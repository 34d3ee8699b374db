/*
 * Chooses the weather now in force from the forecasts in the farm's report.
 */
#include "game/farm/controller/farm_report.h"

namespace grelo {

WeatherEnum FarmReport::getWeatherEnum() const {
    if (weatherInfoList.empty()) return WeatherEnum::Sunny;
    // With two days listed, index 0 holds until midnight and index 1 after it; a lone entry stays
    // in force.
    return weatherInfoList[weatherChangeFlag && weatherInfoList.size() > 1 ? 1 : 0].forecast;
}

} // namespace grelo
