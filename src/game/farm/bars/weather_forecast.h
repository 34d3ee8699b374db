#pragma once

#include <vector>

#include "game/farm/controller/farm_report.h"
#include "game/ui/kit/popup.h"
#include "game/ui/kit/weather_board.h"

namespace grelo {

class FarmScreen;

/// The weather of today and the next two days.
class WeatherForecast final : public Popup {
public:
    explicit WeatherForecast(FarmScreen& farm);

    /// `questFlag` says that looking at the forecast has advanced a quest, so that closing reloads the farm.
    void setInfo(const std::vector<WeatherForecastInfo>& list, bool questFlag);

private:
    void InitView(const View& view) override;
    void OnNo();

    FarmScreen& parentBase;
    WeatherBoard board_;
    bool tutoFlag = false;
};

} // namespace grelo
