#pragma once

#include <array>
#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

class FriendBase;

/// Chooses the friend list's filters (sex and marital state) and its sort key. Nothing is stored until the decision,
/// which rebuilds the list without fetching it.
class FriendSort final : public Popup {
public:
    explicit FriendSort(FriendBase& base);

private:
    void InitView(const View& view) override;
    void OnSortSelect(int key);
    void OnCategoryASelect(int filter);
    void OnDecide();
    void OnCansel();
    void showChoice();

    FriendBase& parentBase;
    std::vector<int> saveCategoryAFlags;
    int saveCategoryBFlags = -1;
    std::array<Handle<GUI3DTextureBase>, 4> categoryASortBtns;
    std::array<Handle<GUI3DTextureBase>, 5> sortBtns;
};

} // namespace grelo
