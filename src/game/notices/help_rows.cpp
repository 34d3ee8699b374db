/*
 * Fills a scroller with the help's contents from the game data. Chapters come in their stored
 * order, each as a plain plate followed by its entries as buttons, and a tapped button passes its
 * entry's id to the caller's callback.
 */
#include "game/notices/help_rows.h"

#include "engine/gfx/pictures.h"
#include "game/data/app_game_data.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

// Rows are their pictures' size and touch one another; a caption too long for its row shrinks rather than spill.
void addChapter(Scroller& list, const AppHelpChapter& chapter) {
    const View row = list.append("chapter", pictures().get("parts_071").size().y);
    auto& plate = row.picture("plate", "parts_071");
    row.text("name", chapter.title, 56).fitted(plate.width());
}

void addEntry(Scroller& list, const AppHelp& entry, const Callback<int>& onEntry) {
    const View row = list.append("entry", pictures().get("parts_072_0").size().y);
    // The callback and the id are captured by value, because the tap comes long after this call's
    // references have ended.
    auto& plate = row.button(fmt::format("help{}", entry.id), "parts_072", [onEntry, id = entry.id] { onEntry(id); });
    plate.sound("tap");
    row.text("name", entry.title, 48).fitted(plate.width());
}

} // namespace

void addHelpRows(Scroller& list, const Callback<int>& onEntry) {
    const AppGameData& game = AppFunc::getGameData();
    for (const AppHelpChapter& chapter : game.m_appHelpChapter) {
        addChapter(list, chapter);
        for (const AppHelp& entry : game.m_appHelp) {
            // Entries need not be sorted by chapter. One whose chapter is not in the list gets no
            // row, while a chapter without entries still shows its plate.
            if (entry.chapterId == chapter.id) addEntry(list, entry, onEntry);
        }
    }
}

} // namespace grelo
