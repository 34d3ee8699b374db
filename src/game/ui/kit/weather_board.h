#pragma once

#include <array>
#include <vector>

#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

/// The message keys of a forecast.
struct WeatherWords {
    std::array<const char*, 3> days;
    /// What a column says when the forecast does not reach it.
    std::array<const char*, 3> unknown;
    /// By WeatherEnum; the last stands for any value past it.
    std::array<const char*, 7> weathers;
};

/// The picture of a weather. One that has none of its own looks sunny.
const char* weatherPicture(WeatherEnum weather);

/// Today and the next two days side by side, each with its label, picture and word. The farm's forecast and the
/// room's television show them alike, each in its own words.
class WeatherBoard {
public:
    WeatherBoard() = default;
    /// Builds the columns in `view`'s box, which is the window.
    WeatherBoard(const View& view, const WeatherWords& words);

    /// The first three days; columns beyond the list keep their unknown look.
    void setInfo(const std::vector<WeatherEnum>& days);

private:
    struct Column {
        Handle<GUI3DTextureBase> image;
        Handle<GUI3DTextBase> weather;
    };

    const WeatherWords* words_ = nullptr;
    std::array<Column, 3> columns_;
};

} // namespace grelo
