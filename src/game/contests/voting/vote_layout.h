#pragma once

#include "engine/base/math.h"

namespace grelo::vote_layout {

// The screen, in design units: the panel, and inside it the strip.
inline constexpr Rect kPanel{142, 80, 852, 480};
inline constexpr Rect kStrip{158, 86, 820, 468};
inline constexpr float kSingleHeight = 0.645f * kPanel.height;
inline constexpr float kSingleWidth = kSingleHeight * 156 / 175;
inline constexpr float kSingleGap = 0.2f;
inline constexpr float kCoupleHeight = 0.690198f * kPanel.height;
inline constexpr float kCoupleWidth = kCoupleHeight * 600 / 320;
inline constexpr float kCoupleGap = 0.05f;
/// How far the couple frame's line reaches in from the frame's edge.
inline constexpr float kCoupleFrameRim = 14;
/// Couple cards sit this share of their height below the panel's centre.
inline constexpr float kCoupleDrop = 0.05f;
/// A page mark tells of cards hidden by more than this share of a card's width.
inline constexpr float kMarkShare = 0.3f;

} // namespace grelo::vote_layout
