#pragma once

#include <string>
#include <vector>

#include "game/farm/actions/action_menu.h"
#include "game/farm/actions/decoration_rows.h"

namespace grelo {

class KeyboardInput;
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
    void onTabSelected() override;
    void OnListTap(int objectId);
    void OnSort();
    void OnKeyword();
    void setKeyword(const std::string& text);
    void addMarks(GUI3DTextureBase& cell, const UserHaveObjectEx& row) const;
    static Task fetchPictures(std::vector<Handle<GUI3DTextureBase>> pictures);

    bool Fountain = false;
    DecorationRows rows_;
    std::vector<UserHaveObjectEx> itemList;
    std::string keyword;
    Handle<GUI3DTextureBase> sortBtn, keywordBtn;
    Handle<KeyboardInput> keyBoard;
    /// The pictures in the page's cells, each tagged with its decoration.
    std::vector<Handle<GUI3DTextureBase>> thumbnails_;
};

} // namespace grelo
