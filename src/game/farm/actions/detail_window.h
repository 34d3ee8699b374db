#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Shows the thing that was tapped in a pick list, and asks whether to use it. Yes is the opener's to answer, and
/// to close it by.
class DetailWindow final : public Popup {
public:
    DetailWindow();

    /// `itmExplain` is about the thing, `explain` about choosing it.
    void setInfo(ItemKind kind, int id, std::string itmExplain, std::string explain);
    /// Says why the thing cannot be chosen, and leaves only the close button.
    void setCaution(std::string caution);
    void ChangeYesBtnFunc(Action action);
    /// Also the close button's.
    void ChangeNoBtnFunc(Action action);

private:
    void InitView(const View& view) override;
    void onLeaving() override;

    Handle<Node> tutoCursor;
    Handle<GUI3DTextureBase> yesBtn, noBtn, endBtn, itemImg, rankHarvestIcon;
    Handle<GUI3DTextBase> itemName, itemExplain, wndExplain, wndCaution;
};

} // namespace grelo
