#pragma once

/// The measures that all of the action panel's menus share.
namespace grelo::PanelStyle {

inline constexpr float depth = -3;
inline constexpr int fontSize = 40;
/// The height of a plate's line of text, as a fraction of the plate.
inline constexpr float lineY = 0.55f;

} // namespace grelo::PanelStyle
