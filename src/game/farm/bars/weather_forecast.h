#pragma once

#include <array>
#include <vector>

#include "game/farm/controller/farm_report.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FarmScreen;

/// The picture of a weather. One that has none of its own looks sunny.
const char* weatherPicture(WeatherEnum weather);

/// The weather of today and the next two days.
class WeatherForecast final : public Popup {
public:
    explicit WeatherForecast(FarmScreen& farm);

    /// `questFlag` says that looking at the forecast has advanced a quest, so that closing reloads the farm.
    void setInfo(const std::vector<WeatherForecastInfo>& list, bool questFlag);

private:
    struct Column {
        Handle<GUI3DTextureBase> image;
        Handle<GUI3DTextBase> weather;
    };

    void InitView(const View& view) override;
    void OnNo();

    FarmScreen& parentBase;
    std::array<Column, 3> columns_;
    bool tutoFlag = false;
};

} // namespace grelo
