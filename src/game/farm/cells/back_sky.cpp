/*
 * Swaps, stretches and shows the two models that the root holds for sky and weather effect.
 * `changeWeather` rebuilds only a model that doesn't match the new weather, then `arrange` fits
 * both to the farm's kind. As the root holds the models, a new `BackSky` takes over those already
 * there and starts with a sunny sky only when one is missing.
 */
#include "game/farm/cells/back_sky.h"

#include <string_view>

#include "game/core/define_farm.h"
#include "game/farm/cells/backdrop.h"
#include "game/ui/app_manager.h"

namespace grelo {
namespace {

constexpr float wideStretch = 1.9f;
constexpr float coupleSkyStretch = 1.55f;
constexpr float coupleEffectStretch = 1.7f;
// In units of the model
constexpr float singleShift = 0.6f;
constexpr float coupleShift = -0.25f;

struct Models {
    std::string_view sky, effect;
};

Models modelsOf(WeatherEnum weather) {
    switch (weather) {
    case WeatherEnum::Sunny: return {"FBX/Sky/FineSkyBG/bg_sky_a00_000", "FBX/Sky/CloudyEffect/bgef_00_00_00"};
    case WeatherEnum::Cloudy: return {"FBX/Sky/CloudySkyBG/bg_sky_b00_000", "FBX/Sky/CloudyEffect/bgef_00_00_00"};
    case WeatherEnum::Rain: return {"FBX/Sky/RainSkyBG/bg_sky_c00_000", "FBX/Sky/RainSkyBG/bg_sky_c00_001"};
    case WeatherEnum::Snow: return {"FBX/Sky/SnowSkyBG/bg_sky_e00_000", "FBX/Sky/SnowSkyBG/bg_sky_e00_001"};
    case WeatherEnum::Typhoon: return {"FBX/Sky/StormSkyBG/bg_sky_d00_000", "FBX/Sky/StormSkyBG/bg_sky_d00_001"};
    default: return {"FBX/Sky/FineSkyBG/bg_sky_a00_000", ""};
    }
}

bool isCopyOf(const Handle<Node>& model, std::string_view path) {
    // Compares the last part of the path, such as `bg_sky_a00_000`, with the start of the node's
    // name. An empty path must be ruled out, as any name starts with an empty string and the old
    // effect would stay.
    return model && !path.empty() && model->name.starts_with(path.substr(path.rfind('/') + 1));
}

} // namespace

BackSky::BackSky(FarmType kind) : kind_(kind) {
    const AppManager& root = appManager();
    if (root.FarmSkyBg && root.FarmSkyEffect) {
        arrange();
    } else {
        changeWeather(WeatherEnum::Sunny);
    }
}

Node& BackSky::createSkyBG(WeatherEnum weather) {
    return backdrop::createModel(modelsOf(weather).sky);
}

Node& BackSky::createSkyEffect(WeatherEnum weather) {
    const std::string_view path = modelsOf(weather).effect;
    // A bare node, so that `arrange` has something to place even without an effect.
    return path.empty() ? appManager().node().addChild("noneWeather") : backdrop::createModel(path);
}

void BackSky::changeWeather(WeatherEnum weather) {
    AppManager& root = appManager();
    const bool shown = weather != WeatherEnum::Event;
    if (shown) {
        const Models models = modelsOf(weather);
        if (!isCopyOf(root.FarmSkyBg, models.sky)) {
            destroy(root.FarmSkyBg);
            root.FarmSkyBg = createSkyBG(weather);
        }
        // From sunny to cloudy the effect stays, as both use the same model, and only the sky is
        // replaced.
        if (!isCopyOf(root.FarmSkyEffect, models.effect)) {
            destroy(root.FarmSkyEffect);
            root.FarmSkyEffect = createSkyEffect(weather);
        }
        arrange();
    }
    for (const Handle<Node>& model : {root.FarmSkyBg, root.FarmSkyEffect}) {
        if (model) model->setActive(shown);
    }
}

void BackSky::arrange() const {
    const AppManager& root = appManager();
    const bool couple = kind_ == FarmType::Couple;
    backdrop::place(*root.FarmSkyBg, AppDefine::FARM_DEPTH_BACK_SKY);
    stretch(*root.FarmSkyBg, {couple ? coupleSkyStretch : wideStretch, 1});
    backdrop::place(*root.FarmSkyEffect, AppDefine::FARM_DEPTH_WEATHER_EFFECT);
    // The effect is stretched in both directions, the sky only in width.
    stretch(*root.FarmSkyEffect, Vec2(couple ? coupleEffectStretch : wideStretch));
}

void BackSky::stretch(Node& model, Vec2 factor) const {
    model.scale *= factor;
    // Uses the scale after stretching: a couple effect of scale 2 stretched by 1.7 moves by 3.4 *
    // -0.25 = -0.85.
    if (kind_ != FarmType::Resort)
        model.position.x += model.scale.x * (kind_ == FarmType::Couple ? coupleShift : singleShift);
}

} // namespace grelo
