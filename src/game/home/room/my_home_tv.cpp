#include "game/home/room/my_home_tv.h"

#include "game/core/text.h"
#include "game/home/home_screen.h"
#include "game/home/room/my_home_room.h"

namespace grelo {
namespace {

struct Look {
    const char* picture;
    const char* name;
};

/// By WeatherEnum; the last is for any value past it.
constexpr std::array looks{
    Look{"icon_012_0", "myHomeTV#422"}, Look{"icon_012_1", "myHomeTV#426"}, Look{"icon_012_2", "myHomeTV#430"},
    Look{"icon_012_3", "myHomeTV#434"}, Look{"icon_012_4", "myHomeTV#438"}, Look{"icon_012_0", "myHomeTV#442"},
    Look{"icon_012_0", "myHomeTV#446"},
};

constexpr std::array dayNames{"myHomeTV#249", "myHomeTV#293", "myHomeTV#334"};
constexpr std::array unknownTexts{"myHomeTV#277", "myHomeTV#318", "myHomeTV#359"};

const Look& lookOf(WeatherEnum weather) {
    const auto index = static_cast<std::size_t>(weather);
    return index < looks.size() ? looks[index] : looks.back();
}

} // namespace

myHomeTV::myHomeTV(HomeScreen& home) : Popup({.size = {0.47535f, 0.87291f}, .hidesMenu = true}), parentBase(home) {}

void myHomeTV::InitView(const View& view) {
    view.picture("title", "parts_108").at(0.5f, 0.88f);
    view.picture("serifBG", "parts_109").at(0.5f, 0.55f);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string number = std::to_string(i);
        const float x = 0.25f + 0.25f * static_cast<float>(i);
        view.text("day" + number, T::_(dayNames[i]), 56).at(x, 0.71f).bold();
        columns_[i] = {view.picture("image" + number, looks[i].picture).at(x, 0.565f).scaled(1.2f),
                       view.text("weather" + number, T::_(unknownTexts[i]), 52).at(x, 0.415f).fitted(120)};
    }
    view.picture("tutor", "parts_086").fitted({130, 150}).at(0.16f, 0.17f);
    view.button("endBtn", "button_193", bind(&myHomeTV::OnNo)).at(0.5f, 0.13f).sound("back");
}

void myHomeTV::show(const std::vector<WeatherEnum>& days) {
    open();
    for (std::size_t i = 0; i < std::min(days.size(), columns_.size()); ++i) {
        const Look& look = lookOf(days[i]);
        columns_[i].image->changeFaces(look.picture);
        columns_[i].weather->ChangeText(T::_(look.name));
    }
}

void myHomeTV::OnNo() {
    Hide();
    if (parentBase.windows.room) parentBase.windows.room->setTouch(true);
}

} // namespace grelo
