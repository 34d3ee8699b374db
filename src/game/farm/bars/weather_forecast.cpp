/*
 * Shows the forecast in a popup whose closing hands control back to the farm screen: `InitView`
 * builds the board, `setInfo` fills it and `OnNo` closes it.
 */
#include "game/farm/bars/weather_forecast.h"

#include "game/farm/farm_screen.h"

namespace grelo {
namespace {

constexpr WeatherWords words{
    .days = {"WeatherForecast#246", "WeatherForecast#289", "WeatherForecast#330"},
    .unknown = {"WeatherForecast#273", "WeatherForecast#314", "WeatherForecast#355"},
    .weathers = {"WeatherForecast#410", "WeatherForecast#414", "WeatherForecast#418", "WeatherForecast#422",
                 "WeatherForecast#426", "WeatherForecast#430", "WeatherForecast#434"},
};

} // namespace

WeatherForecast::WeatherForecast(FarmScreen& farm)
    : Popup({.size = {0.47535f, 0.87291f}, .layer = LayerName::GUI}), parentBase(farm) {}

void WeatherForecast::InitView(const View& view) {
    // `setInfo` must come after this, as the flag and the board start afresh here.
    tutoFlag = false;
    board_ = WeatherBoard(view, words);
    view.picture("title", "parts_108").at(0.5f, 0.8f);
    // Our bird is drawn larger than the one the window's design scales to 0.7.
    view.picture("tutor", "parts_086").fitted({130, 150}).at(0.2f, 0.3f);
    view.button("endBtn", "button_193", bind(&WeatherForecast::OnNo)).at(0.5f, 0.15f).sound("back");
}

void WeatherForecast::setInfo(const std::vector<WeatherForecastInfo>& list, bool questFlag) {
    tutoFlag = questFlag;
    // Only the weathers go to the board, in the list's order.
    std::vector<WeatherEnum> days;
    for (const WeatherForecastInfo& day : list) days.push_back(day.forecast);
    board_.setInfo(days);
}

void WeatherForecast::OnNo() {
    Hide();
    parentBase.uncover();
    // Comes last, after the popup is hidden and the farm uncovered; without the flag the farm is
    // only uncovered.
    if (tutoFlag) parentBase.reload();
}

} // namespace grelo
