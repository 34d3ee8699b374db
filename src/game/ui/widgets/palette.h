#pragma once

#include "engine/base/math.h"

/// The colours of texts and tints. The picture book has no pure black: ordinary text is `ink`.
namespace grelo::Palette {

inline constexpr Color ink = Color::fromHex(0x4F3118);
/// Hints and things that are switched off.
inline constexpr Color faint = Color::fromHex(0xA58E74);
/// A label over the value that it names, such as the writer of a post.
inline constexpr Color label = Color::fromHex(0xA8733F);
inline constexpr Color red = Color::fromHex(0xD63F26);
inline constexpr Color blue = Color::fromHex(0x2478B8);
inline constexpr Color green = Color::fromHex(0x418A26);
inline constexpr Color gold = Color::fromHex(0xFFC83D);
inline constexpr Color rose = Color::fromHex(0xE0548B);
inline constexpr Color cream = Color::fromHex(0xFFF9E8);
inline constexpr Color outline = Color::fromHex(0x6B4423);
inline constexpr Color white{1, 1, 1, 1};

} // namespace grelo::Palette
