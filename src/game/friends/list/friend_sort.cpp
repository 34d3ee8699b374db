/*
 * A popup for choosing the filters and the sort key of the friend list. It works on its own copy
 * of the stored choice: opening fills the copy, each tap changes it and repaints the buttons, and
 * only the yes button writes it back and has the list rebuilt from the last reply.
 */
#include "game/friends/list/friend_sort.h"

#include <fmt/format.h>

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/friends/friend_base.h"
#include "game/friends/list/friend_list.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Horizontal places by filter index; the keys below fill an upper row of three and a lower row of
// two, in key order.
constexpr std::array filterPlaces{0.143f, 0.3725f, 0.6274f, 0.857f};
constexpr std::array<Vec2, 5> keyPlaces{{{0.19f, 0.56f}, {0.5f, 0.56f}, {0.81f, 0.56f}, {0.19f, 0.31f}, {0.5f, 0.31f}}};

} // namespace

FriendSort::FriendSort(FriendBase& base)
    : Popup({.size = {0.9f, 0.955f}, .depth = 4, .hidesMenu = true, .hidesMenuView = true}), parentBase(base) {}

void FriendSort::InitView(const View& view) {
    const AppGameData& game = AppFunc::getGameData();
    // All four flags start at 0, so a stored vector with fewer entries leaves the rest off.
    saveCategoryAFlags.assign(4, 0);
    for (std::size_t i = 0; i < saveCategoryAFlags.size() && i < game.m_friendSortCateAKind.size(); ++i) {
        saveCategoryAFlags[i] = game.m_friendSortCateAKind[i] ? 1 : 0;
    }
    saveCategoryBFlags = game.m_friendSortCateBKind;

    auto& title = view.picture("title", "friend_sort_title").at(0.5f, 1);
    title.moved(0, -0.9f * title.height());
    // The choices are placed in a box of their own size: the filters' row centred on the frame, which stands a little
    // above the window's centre, the keys and the note centred on the screen.
    const Vec2 box{0.78697f / 0.9f, 0.69062f / 0.955f};
    const View filters = view.within(view.part({0.5f, 0.525f}, box));
    filters.frame("cateFrame", "friend_sort_frame");
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the handler runs long after the loop has ended.
        categoryASortBtns[i] = filters
                                   .button(fmt::format("cateA{}", i), fmt::format("button_friend_filter_{}", i),
                                           bind([this, i] { OnCategoryASelect(i); }))
                                   .at(filterPlaces[i], 0.88f);
    }
    const View keys = view.within(view.part({0.5f, 0.5f}, box));
    for (int key = 0; key < 5; ++key) {
        sortBtns[key] = keys.button(fmt::format("sortKey{}", key), fmt::format("button_friend_key_{}", key),
                                    bind([this, key] { OnSortSelect(key); }))
                            .at(keyPlaces[key].x, keyPlaces[key].y);
    }
    keys.text("sortText", T::_("FriendSort#445"), 46).at(0.5f, 0.075f).wrapped(0.9f * keys.width());
    auto buttons = view.yesNo(0.105f, bind(&FriendSort::OnDecide), bind(&FriendSort::OnCansel));
    buttons.yesBtn->at(0.7f, 0.105f);
    buttons.noBtn->at(0.3f, 0.105f);
    // Needs both sets of buttons in place, since it goes through every handle.
    showChoice();
}

// A flag's value is itself the texture index, so flags must stay 0 or 1. With the key at -1 no key
// button is lit.
void FriendSort::showChoice() {
    for (int key = 0; key < 5; ++key) sortBtns[key]->ChangeTexture(key == saveCategoryBFlags ? 1 : 0);
    for (int i = 0; i < 4; ++i) categoryASortBtns[i]->ChangeTexture(saveCategoryAFlags[i]);
}

void FriendSort::OnSortSelect(int key) {
    playSE("tap");
    // A key is replaced, never cleared.
    if (key != saveCategoryBFlags) saveCategoryBFlags = key;
    showChoice();
}

void FriendSort::OnCategoryASelect(int filter) {
    playSE("tap");
    // Filters can't be switched, on or off, until a sort key is chosen; the tap then only plays
    // its sound.
    if (saveCategoryBFlags != -1) {
        int& flag = saveCategoryAFlags.at(filter);
        // The partner's index differs in the lowest bit, so `filter ^ 1` pairs 0 with 1 and 2 with
        // 3: switching 3 on clears 2. Reordering the filters would break this.
        flag = flag == 0 ? 1 : 0;
        // Men or women, single or married: one of each pair at most.
        if (flag == 1) saveCategoryAFlags.at(filter ^ 1) = 0;
    }
    showChoice();
}

// The choice must be stored before `FilterSort`, which works from the stored one. The page goes
// back to the first because the new list may have fewer pages.
void FriendSort::OnDecide() {
    AppGameData& game = AppFunc::getGameData();
    game.m_friendSortCateAKind.assign(4, false);
    for (int i = 0; i < 4; ++i) game.m_friendSortCateAKind[i] = saveCategoryAFlags[i] == 1;
    game.m_friendSortCateBKind = saveCategoryBFlags;
    Hide();
    FriendList& list = parentBase.friendList();
    list.InitPageNum();
    list.FilterSort();
}

// The stored choice was never touched, so closing is enough to drop the changes.
void FriendSort::OnCansel() {
    Hide();
}

} // namespace grelo
