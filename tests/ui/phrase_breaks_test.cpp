// Every text of the game, broken at every width that a box may give it, against the rule for where lines break.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/io/strings.h"
#include "engine/text/line_breaks.h"
#include "engine/text/markup.h"
#include "game/ui/widgets/line_breaking.h"
#include "support/folders.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;

/// The texts of the message catalogue and the descriptions of the master data, as the screens show them.
std::vector<std::string> textsOfTheGame() {
    std::vector<std::string> texts;
    const auto add = [&](std::string_view text) {
        std::string shown;
        for (const TextSpan& span : splitColorTags(text)) shown += span.text;
        if (!looksBlank(shown)) texts.push_back(std::move(shown));
    };
    for (const auto& entry : fs::directory_iterator(projectFolder() / "assets/texts")) {
        if (entry.path().extension() != ".po") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            // The header is no text of the game.
            if (line.starts_with("msgstr \"") && !line.starts_with("msgstr \"Content-Type"))
                add(Json::parse(line.substr(7)).asText());
        }
    }
    for (const auto& entry : fs::directory_iterator(projectFolder() / "assets/master")) {
        if (entry.path().extension() != ".json") continue;
        const Json rows = Json::parse(readFile(entry.path()));
        if (!rows.isArray()) continue;
        for (const Json& row : rows) {
            // A help page is a web page, which lays out its own lines.
            const std::string text = row.isObject() ? row["text"].asText("") : "";
            if (!text.starts_with('<')) add(text);
        }
    }
    return texts;
}

/// Where a broken text's lines start, as indices of its characters; the line feeds of the text itself are left out.
std::vector<std::size_t> lineStarts(std::string_view text, std::string_view broken,
                                    const std::vector<BreakableCharacter>& places) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (broken.substr(at + places[i].begin).starts_with('\n') && !places[i].lineFeed) {
            starts.push_back(i);
            ++at;
        }
    }
    EXPECT_EQ(text.size() + at, broken.size()) << broken;
    return starts;
}

TEST(PhraseBreaks, NoLinePartsAPhraseWhereABreakBetweenPhrasesFits) {
    const std::vector<std::string> texts = textsOfTheGame();
    ASSERT_GT(texts.size(), 2000U);
    const TextStyle style{.fontSize = 40, .richText = false};
    const float em = style.em();
    std::vector<std::string> parted;
    int layouts = 0;
    for (const std::string& text : texts) {
        const std::vector<BreakableCharacter> places = lineBreakPlaces(text);
        const auto widthOf = [&](std::size_t begin, std::size_t end) {
            return measureText(text.substr(places[begin].begin, places[end - 1].end - places[begin].begin), style).x;
        };
        const float whole = measureText(text, style).x;
        // From the narrowest box of the game, four characters, to one that holds the text whole; half an em apart,
        // for the narrower Latin letters and digits.
        for (float width = 4 * em; width < whole + em; width += em / 2) {
            ++layouts;
            const std::string broken = breakLines(text, style, width);
            const std::vector<std::size_t> breaks = lineStarts(text, broken, places);
            std::vector<std::size_t> starts = breaks;
            starts.push_back(0);
            for (std::size_t i = 0; i + 1 < places.size(); ++i)
                if (places[i].lineFeed) starts.push_back(i + 1);
            std::ranges::sort(starts);
            for (const std::size_t stop : breaks) {
                const std::size_t start = *std::prev(std::ranges::lower_bound(starts, stop));
                if (stop > start + 1 && widthOf(start, stop) > width)
                    parted.push_back(fmt::format("{} at {}: too wide: {}", text, width / em, broken));
                if (places[stop].before == LineBreak::BetweenPhrases) continue;
                for (std::size_t place = start + 1;
                     place < places.size() && !places[place - 1].lineFeed && widthOf(start, place) <= width; ++place) {
                    if (places[place].before == LineBreak::BetweenPhrases) {
                        parted.push_back(fmt::format("{} at {}: {}", text, width / em, broken));
                        break;
                    }
                }
            }
        }
        if (parted.size() > 30) break;
    }
    EXPECT_GT(layouts, 20000);
    EXPECT_THAT(parted, testing::IsEmpty()) << fmt::format("{}", fmt::join(parted, "\n"));
}

} // namespace
} // namespace grelo
