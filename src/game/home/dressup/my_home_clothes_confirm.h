#pragma once

#include "game/home/dressup/my_home_clothes.h"
#include "game/ui/kit/confirm_popup.h"

namespace grelo {

/// Asks whether to save the outfit being edited, and saves it. Its opener says where a save leads and what No does.
class myHomeClothesConfirm final : public ConfirmPopup {
public:
    explicit myHomeClothesConfirm(myHomeClothes& clothes);

    void setInfo(myHomeClothes::SelectScene scene) { sceneId = scene; }

private:
    void InitView(const View& view) override;
    void OnYes() override;
    void OnNo() override;
    void getRequestWearAvatar();
    void leaveAfterFailure();

    myHomeClothes& parentBase;
    myHomeClothes::SelectScene sceneId = myHomeClothes::SelectScene::None;
    Handle<Node> tutoCursor;
};

} // namespace grelo
