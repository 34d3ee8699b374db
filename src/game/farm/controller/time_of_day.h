#pragma once

#include "engine/base/math.h"

namespace grelo {

/// The tint of the farm's ground and sky at an hour from 0 to 23.
constexpr Color returnSkyColor(int nowHour) {
    struct ChangeTime_Color {
        int startHour;
        int endHour;
        Color skyColor;
    };
    constexpr ChangeTime_Color daytimeTimeColor{6, 16, Color::fromHex(0xFFFFFF)};
    constexpr ChangeTime_Color eveningTimeColor{17, 18, Color::fromHex(0xFFD9B8)};
    constexpr Color nightTimeColor = Color::fromHex(0xAAB8F0);

    for (const ChangeTime_Color& time : {daytimeTimeColor, eveningTimeColor}) {
        if (nowHour >= time.startHour && nowHour <= time.endHour) return time.skyColor;
    }
    return nightTimeColor;
}

} // namespace grelo
