#pragma once

#include "engine/gfx/picture.h"
#include "engine/scene/node.h"

// What the device draws above the game, and how that looks.
namespace grelo::platform {

/// No camera of the game may see this layer.
inline constexpr int overlayLayer = 30;

namespace depth {
inline constexpr float webView = 0;
inline constexpr float inputBar = -10;
inline constexpr float toast = -20;
} // namespace depth

namespace palette {
inline constexpr Color cream = Color::fromHex(0xFFF9E8);
inline constexpr Color paper = Color::fromHex(0xFFFDF6);
inline constexpr Color wood = Color::fromHex(0xB9824A);
inline constexpr Color outline = Color::fromHex(0x6B4423);
inline constexpr Color leaf = Color::fromHex(0x7CC24B);
inline constexpr Color coral = Color::fromHex(0xF2785C);
inline constexpr Color gold = Color::fromHex(0xFFC83D);
inline constexpr Color sky = Color::fromHex(0x8FD3F4);
} // namespace palette

/// The persistent node whose children are drawn and touched before everything of the game.
Node& overlay();

/// A rounded, outlined panel.
Picture drawPanel(Vec2 size, float radius, Color fill, Color rim = palette::outline);
/// A button's pill, with a light top edge and a darker base.
Picture drawPill(Vec2 size, Color fill);

} // namespace grelo::platform
