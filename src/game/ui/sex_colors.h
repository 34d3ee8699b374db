#pragma once

#include "engine/base/math.h"
#include "game/data/kinds.h"

namespace grelo::CommonFunc {

/// The tint of a user's card.
constexpr Color getSexBGColor(SexEnum sex) {
    return sex == SexEnum::Man ? Color{0.4705f, 0.7803f, 1.0f, 1.0f} : Color{1.0f, 0.6156f, 0.6549f, 1.0f};
}

} // namespace grelo::CommonFunc
