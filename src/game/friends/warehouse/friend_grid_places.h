#pragma once

#include <array>

#include "game/ui/kit/view.h"

namespace grelo::FriendGridPlaces {

// The friend warehouse and the present chooser lay their grids out alike, in fractions of the screen. The list's right
// edge stands still; the support items' five columns widen it to the left over the category column they lack.
inline constexpr float listRight = 0.6995f, listMiddle = 0.4359f, listHeight = 0.68425f;
inline constexpr float itemListWidth = 0.52465f, fullListWidth = 0.65675f;
inline constexpr float categoryLeft = 0.0446f, categoryWidth = 0.1321f;
/// The lower left corner of the kind tabs.
inline constexpr Vec2 tabsStart{0.0316f, 0.8875f};
/// Sort, filter, the filter's neighbour and the keyword, a step of the wider list apart.
inline constexpr float toolsY = 0.828f, toolStep = 0.15f * fullListWidth;
inline constexpr std::array<float, 4> toolSlots{0.08f, 0.08f + toolStep, 0.08f + 2 * toolStep, 0.08f + 3 * toolStep};
/// The page text, and how far its arrows stand from it.
inline constexpr Vec2 pagePlace{0.5705f, 0.825f};
inline constexpr float pageSpread = 0.15f * fullListWidth;

inline Rect listArea(const View& screen, bool full) {
    const float width = full ? fullListWidth : itemListWidth;
    return screen.part({listRight - 0.5f * width, listMiddle}, {width, listHeight});
}

inline Rect categoryArea(const View& screen) {
    return screen.part({categoryLeft + 0.5f * categoryWidth, listMiddle}, {categoryWidth, listHeight});
}

/// The well that holds the category column and the list, a little wider than both.
inline Rect listWell(const View& screen) {
    const Rect list = listArea(screen, true);
    return {list.x - 12, list.y - 10, list.width + 24, list.height + 16};
}

} // namespace grelo::FriendGridPlaces
