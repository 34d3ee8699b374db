#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

struct FarmPopUpData {
    static constexpr int presentLink = 10;

    std::string text;
    int linkId = 0;
};

/// A notice of one text, with a button that closes it and one that leads to the gift box.
class FarmPopUp final : public Popup {
public:
    FarmPopUp();

    /// Fills the view that is built.
    void setinfo(const FarmPopUpData& data);

private:
    void InitView(const View& view) override;

    Handle<GUI3DTextBase> explainObj;
    Handle<GUI3DTextureBase> yesBtn, linkBtn;
};

} // namespace grelo
