#include "game/notices/help_rows.h"

#include "game/data/app_game_data.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float chapterHeight = 68;
constexpr float entryHeight = 62;
constexpr float margin = 18;

void addChapter(Scroller& list, const AppHelpChapter& chapter) {
    const View row = list.append("chapter", chapterHeight);
    auto& plate = row.picture("plate", "parts_071");
    plate.sized(row.width() - margin, plate.height());
    row.text("name", chapter.title, 56).outlined().fitted(0.8f * row.width());
}

void addEntry(Scroller& list, const AppHelp& entry, const Callback<int>& onEntry) {
    const View row = list.append("entry", entryHeight);
    auto& plate = row.button(fmt::format("help{}", entry.id), "parts_072", [onEntry, id = entry.id] { onEntry(id); });
    plate.sized(row.width() - 3 * margin, plate.height()).sound("tap");
    row.text("name", entry.title, 48).fitted(0.8f * row.width());
}

} // namespace

void addHelpRows(Scroller& list, const Callback<int>& onEntry) {
    const AppGameData& game = AppFunc::getGameData();
    for (const AppHelpChapter& chapter : game.m_appHelpChapter) {
        addChapter(list, chapter);
        for (const AppHelp& entry : game.m_appHelp) {
            if (entry.chapterId == chapter.id) addEntry(list, entry, onEntry);
        }
    }
}

} // namespace grelo
