#pragma once

#include <vector>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"
#include "game/ui/kit/weather_board.h"

namespace grelo {

class HomeScreen;

/// The television of the room: the weather of today and the next two days.
class myHomeTV final : public Popup {
public:
    explicit myHomeTV(HomeScreen& home);

    /// Opens with the forecast's first three days; columns beyond the forecast keep their unknown look.
    void show(const std::vector<WeatherEnum>& days);

private:
    void InitView(const View& view) override;
    void OnNo();

    HomeScreen& parentBase;
    WeatherBoard board_;
};

} // namespace grelo
