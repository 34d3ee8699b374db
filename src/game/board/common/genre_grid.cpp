/*
 * Lists the board's genres as touching buttons in a scrolling window and reports the tapped one
 * through a callback. `setList` rebuilds the buttons from the game data and lets `choose` mark the
 * current genre; `choose` can also be called alone to move the mark.
 */
#include "game/board/common/genre_grid.h"

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "game/data/app_game_data.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr const char* cellPicture = "btn_cmn_001_0";

} // namespace

GenreGrid::GenreGrid(const View& view, Rect area, Callback<int> onTap) : onTap_(std::move(onTap)) {
    list_ = view.add<Scroller>(
        "List", ScrollerStyle{.area = area, .background = "parts_052", .tapReach = 64, .barOnCorners = true});
}

void GenreGrid::setList(int chosen) {
    list_->clear();
    listBtn.clear();
    const View& content = list_->content();
    const Rect& area = content.box();
    // Each button is its picture scaled to half the window's width; the buttons touch.
    const float width = area.width / columnCnt;
    const Vec2 picture = pictures().get(cellPicture).size();
    const float cellHeight = width * picture.y / picture.x;
    const auto& genres = AppFunc::getGameData().m_appBBSGenre;
    for (int i = 0; i < static_cast<int>(genres.size()); ++i) {
        const int line = i / columnCnt;
        const Rect box{area.x + width * static_cast<float>(i % columnCnt),
                       area.yMax() - cellHeight * static_cast<float>(line + 1), width, cellHeight};
        list_->setLength(cellHeight * static_cast<float>(line + 1));
        const View cell = content.group(fmt::format("genre{}", i), box);
        // The button carries the genre's number, not its place in the list, and `choose` compares
        // with that.
        const int genre = genres[static_cast<std::size_t>(i)].genre;
        auto& button = cell.faces(fmt::format("listBtn{}", i), {cellPicture, "btn_cmn_001_3"})
                           .at(0.5f, 0.5f)
                           .sized(width, cellHeight)
                           .onTap(bind([this, genre] { OnListTap(genre); }))
                           .tagged(genre);
        cell.text("listTitle", genres[static_cast<std::size_t>(i)].name, 48).on(button).fitted(0.9f * button.width());
        listBtn.emplace_back(button);
    }
    choose(chosen);
}

void GenreGrid::choose(int chosen) {
    for (auto& button : listBtn) {
        if (!button) continue;
        // The size is put back after the change of face, so that the button still fills its cell.
        const Vec2 size = button->size();
        button->ChangeTexture(button->id == chosen ? 1 : 0);
        button->sized(size);
    }
}

void GenreGrid::OnListTap(int genre) {
    // A drag that ends on a button is no choice; the sound is played here, after that check, so
    // scrolling stays silent.
    if (list_->isDraged()) return;
    playSE("tap");
    onTap_(genre);
}

} // namespace grelo
