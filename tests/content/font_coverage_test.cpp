// The characters that the bake tells the server the fonts draw, against the fonts that the game draws with.

#include <gtest/gtest.h>

#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/io/strings.h"
#include "engine/text/fonts.h"
#include "support/folders.h"

namespace grelo {
namespace {

TEST(FontCoverage, IsEveryCharacterThatEveryLabelDrawsReadFromTheGamesOwnFonts) {
    const Json ranges = Json::parse(readFile(bakedContentFolder() / "fonts/coverage.json"));
    std::vector<bool> listed(0x110000);
    for (const Json& range : ranges) {
        for (int code = range.at(0).asInt(); code <= range.at(1).asInt(); ++code) listed.at(code) = true;
    }
    const Fonts& fonts = Fonts::installed();
    ASSERT_TRUE(fonts.usable());
    std::vector<std::string> wrong;
    for (char32_t character = 0; character < listed.size(); ++character) {
        const bool drawn = fonts.draws(character);
        if (drawn != listed.at(character) && wrong.size() < 20) {
            wrong.push_back(
                fmt::format("U+{:04X} {}", static_cast<std::uint32_t>(character), drawn ? "left out" : "listed"));
        }
    }
    EXPECT_TRUE(wrong.empty()) << fmt::format("{}", fmt::join(wrong, ", "));
    const auto isListed = [&](std::string_view text) {
        std::size_t offset = 0;
        return listed.at(nextCharacter(text, offset));
    };
    // Arabic is drawn by the symbols' face, though not joined: names refuse it for its direction.
    for (const std::string_view lacking : {"𒀀", "བ", "ሰ", "Ꮳ", "𐀀"}) EXPECT_FALSE(isListed(lacking)) << lacking;
    for (const std::string_view drawn : {"稻", "さ", "ë", "2", "🌾", "\u200D"}) EXPECT_TRUE(isListed(drawn)) << drawn;
}

} // namespace
} // namespace grelo
