#include "game/ui/kit/weather_board.h"

#include "game/core/text.h"

namespace grelo {
namespace {

/// By WeatherEnum, as `WeatherWords::weathers`.
constexpr std::array pictures{"icon_012_0", "icon_012_1", "icon_012_2", "icon_012_3",
                              "icon_012_4", "icon_012_0", "icon_012_0"};

// Seven entries give indices 0 to 6, so a value of 9 becomes 6. A negative value turns into a huge
// unsigned one and ends at 6 too.
std::size_t indexOf(WeatherEnum weather) {
    const auto index = static_cast<std::size_t>(weather);
    return index < pictures.size() ? index : pictures.size() - 1;
}

} // namespace

const char* weatherPicture(WeatherEnum weather) {
    return pictures.at(indexOf(weather));
}

// Only the address of the words is kept, so they must outlive the board.
WeatherBoard::WeatherBoard(const View& view, const WeatherWords& words) : words_(&words) {
    view.picture("serifBG", "parts_109").at(0.5f, 0.55f);
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        const std::string number = std::to_string(i);
        // Puts the columns at 0.25, 0.5 and 0.75 of the width.
        const float x = 0.25f + 0.25f * static_cast<float>(i);
        view.text("day" + number, T::_(words.days.at(i)), 56).at(x, 0.67f).bold();
        columns_[i] = {view.picture("image" + number, pictures.at(i)).at(x, 0.57f),
                       view.text("weather" + number, T::_(words.unknown.at(i)), 56).at(x, 0.47f).fitted(120)};
    }
}

void WeatherBoard::setInfo(const std::vector<WeatherEnum>& days) {
    // A default-made board has no words and no widgets to fill.
    if (!words_) return;
    // Days past the third are ignored.
    for (std::size_t i = 0; i < std::min(days.size(), columns_.size()); ++i) {
        const std::size_t look = indexOf(days[i]);
        columns_[i].image->changeFaces(pictures.at(look));
        columns_[i].weather->ChangeText(T::_(words_->weathers.at(look)));
    }
}

} // namespace grelo
