#pragma once

#include "engine/scene/node.h"
#include "game/data/master/farm_records.h"

namespace grelo {

/// Keeps the root's sky, behind the farm, and its weather effect, in front of it, in step with the weather.
class BackSky final : public Component {
public:
    explicit BackSky(FarmType kind);

    /// New models under the root.
    static Node& createSkyBG(WeatherEnum weather);
    static Node& createSkyEffect(WeatherEnum weather);

    /// `WeatherEnum::Event` hides both, to leave room for the event's own.
    void changeWeather(WeatherEnum weather);

private:
    void stretch(Node& model, Vec2 factor) const;
    void arrange() const;

    FarmType kind_;
};

} // namespace grelo
