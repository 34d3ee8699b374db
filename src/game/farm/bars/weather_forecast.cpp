#include "game/farm/bars/weather_forecast.h"

#include "game/core/text.h"
#include "game/farm/farm_screen.h"

namespace grelo {
namespace {

struct Look {
    const char* picture;
    const char* name;
};

/// By WeatherEnum.
constexpr std::array looks{
    Look{"icon_012_0", "WeatherForecast#410"}, Look{"icon_012_1", "WeatherForecast#414"},
    Look{"icon_012_2", "WeatherForecast#418"}, Look{"icon_012_3", "WeatherForecast#422"},
    Look{"icon_012_4", "WeatherForecast#426"}, Look{"icon_012_0", "WeatherForecast#430"},
    Look{"icon_012_0", "WeatherForecast#434"},
};

constexpr std::array dayNames{"WeatherForecast#246", "WeatherForecast#289", "WeatherForecast#330"};
/// What a column says when the forecast does not reach it.
constexpr std::array unknownTexts{"WeatherForecast#273", "WeatherForecast#314", "WeatherForecast#355"};

const Look& lookOf(WeatherEnum weather) {
    const auto index = static_cast<std::size_t>(weather);
    return index < looks.size() ? looks[index] : looks.back();
}

} // namespace

const char* weatherPicture(WeatherEnum weather) {
    return lookOf(weather).picture;
}

WeatherForecast::WeatherForecast(FarmScreen& farm)
    : Popup({.size = {0.47535f, 0.86f}, .layer = LayerName::GUI, .curtain = Curtain::Clear, .centre = {0.5f, 0.545f}}),
      parentBase(farm) {}

void WeatherForecast::InitView(const View& view) {
    tutoFlag = false;
    view.picture("title", "parts_108").at(0.5f, 0.88f);
    view.picture("serifBG", "parts_109").at(0.5f, 0.535f);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string number = std::to_string(i);
        const float x = 0.225f + 0.275f * static_cast<float>(i);
        view.text("day" + number, T::_(dayNames[i]), 56).at(x, 0.72f).bold();
        columns_[i] = {view.picture("image" + number, looks[i].picture).at(x, 0.56f).scaled(1.25f),
                       view.text("weather" + number, T::_(unknownTexts[i]), 56).at(x, 0.395f).fitted(120)};
    }
    view.picture("tutor", "parts_086").fitted({130, 150}).at(0.18f, 0.175f);
    view.button("endBtn", "button_193", bind(&WeatherForecast::OnNo)).at(0.5f, 0.13f).sound("back");
}

void WeatherForecast::setInfo(const std::vector<WeatherForecastInfo>& list, bool questFlag) {
    tutoFlag = questFlag;
    for (std::size_t i = 0; i < std::min(list.size(), columns_.size()); ++i) {
        const Look& look = lookOf(list[i].forecast);
        columns_[i].image->changeFaces(look.picture);
        columns_[i].weather->ChangeText(T::_(look.name));
    }
}

void WeatherForecast::OnNo() {
    Hide();
    parentBase.uncover();
    if (tutoFlag) parentBase.reload();
}

} // namespace grelo
