#include "game/friends/list/friend_sort.h"

#include <fmt/format.h>

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/friends/friend_base.h"
#include "game/friends/list/friend_list.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr std::array filterPlaces{0.143f, 0.3725f, 0.6274f, 0.857f};
constexpr std::array<Vec2, 5> keyPlaces{{{0.19f, 0.56f}, {0.5f, 0.56f}, {0.81f, 0.56f}, {0.19f, 0.31f}, {0.5f, 0.31f}}};

} // namespace

FriendSort::FriendSort(FriendBase& base)
    : Popup({.size = {0.9f, 0.955f}, .depth = 4, .hidesMenu = true, .hidesMenuView = true}), parentBase(base) {}

void FriendSort::InitView(const View& view) {
    const AppGameData& game = AppFunc::getGameData();
    saveCategoryAFlags.assign(4, 0);
    for (std::size_t i = 0; i < saveCategoryAFlags.size() && i < game.m_friendSortCateAKind.size(); ++i) {
        saveCategoryAFlags[i] = game.m_friendSortCateAKind[i] ? 1 : 0;
    }
    saveCategoryBFlags = game.m_friendSortCateBKind;

    view.picture("title", "friend_sort_title").at(0.5f, 1, Anchor::UpperCenter).moved(0, -14);
    // The choices stand in a box of their own, as wide as the screen allows.
    const View choices = view.within(view.part({0.5f, 0.525f}, {0.874f, 0.72f}));
    choices.frame("cateFrame", "friend_sort_frame");
    choices.text("filterCaption", T::_("FriendSort#filters"), 40).at(0.5f, 0.975f, Anchor::UpperCenter).bold();
    for (int i = 0; i < 4; ++i) {
        categoryASortBtns[i] = choices
                                   .button(fmt::format("cateA{}", i), fmt::format("button_friend_filter_{}", i),
                                           bind([this, i] { OnCategoryASelect(i); }))
                                   .at(filterPlaces[i], 0.8f);
    }
    choices.text("keyCaption", T::_("FriendSort#keys"), 40).at(0.5f, 0.67f, Anchor::UpperCenter).bold();
    for (int key = 0; key < 5; ++key) {
        sortBtns[key] = choices
                            .button(fmt::format("sortKey{}", key), fmt::format("button_friend_key_{}", key),
                                    bind([this, key] { OnSortSelect(key); }))
                            .at(keyPlaces[key].x, keyPlaces[key].y - 0.06f);
    }
    choices.text("sortText", T::_("FriendSort#445"), 40).at(0.5f, 0.075f).wrapped(0.9f * choices.width());
    view.yesNo(0.105f, bind(&FriendSort::OnDecide), bind(&FriendSort::OnCansel));
    showChoice();
}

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
    if (saveCategoryBFlags != -1) {
        int& flag = saveCategoryAFlags.at(filter);
        flag = flag == 0 ? 1 : 0;
        // Men or women, single or married: one of each pair at most.
        if (flag == 1) saveCategoryAFlags.at(filter ^ 1) = 0;
    }
    showChoice();
}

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

void FriendSort::OnCansel() {
    Hide();
}

} // namespace grelo
