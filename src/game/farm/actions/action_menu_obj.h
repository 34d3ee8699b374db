#pragma once

#include <string>
#include <vector>

#include "game/farm/actions/action_menu.h"
#include "game/farm/actions/decoration_rows.h"

namespace grelo {

class Soil;

/// The list of held decorations, or of held fountains.
class ActionMenuObj final : public ActionMenu {
public:
    explicit ActionMenuObj(MainFarmBase& farm);

    /// The soil answers Yes, the close button and the plough button.
    void openFor(Soil& soil);
    void openForFountain(Action onYes, Action onEnd, Action onExplain);

private:
    void InitView(const View& view) override;
    std::size_t collect() override;
    void fillCell(GUI3DTextureBase& cell, std::size_t index) override;
    std::string emptyText() const override;
    void onPageShown() override;
    void OnListTap(int objectId);
    void OnSort();
    void OnKeyword();
    void setKeyword(std::string text);
    Task fetchPictures();

    bool Fountain = false;
    DecorationRows rows_;
    std::vector<UserHaveObjectEx> itemList;
    std::string keyword;
    Handle<GUI3DTextureBase> sortBtn, keywordBtn;
};

} // namespace grelo
