/*
 * Reads a colour from the changeColor table; an index outside it, or an entry that is not # with
 * six hex digits, gives no colour.
 */
#include "game/ui/greeting_colors.h"

#include <charconv>
#include <string_view>

#include "game/core/define_player.h"

namespace grelo {

std::optional<Color> greetingColor(int index) {
    if (index < 0 || index >= std::ssize(AppDefine::changeColor)) return std::nullopt;
    const std::string_view text = AppDefine::changeColor[static_cast<std::size_t>(index)];
    std::uint32_t rgb = 0;
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    const auto [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
    // Parsing stops at the first character that is no hex digit: #12G456 ends after 12 and is
    // refused here.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return Color::fromHex(rgb);
}

} // namespace grelo
