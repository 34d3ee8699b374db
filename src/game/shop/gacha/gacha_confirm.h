#pragma once

#include <vector>

#include "game/data/records/gacha.h"
#include "game/net/command.h"
#include "game/shop/gacha/gacha_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Stands between a draw button and the server: what is drawn, what it is paid with and what the player holds of it,
/// one or two yes buttons with their counts. A draw that cannot be paid for is refused here, before anything is sent.
class GachaConfirm final : public Popup {
public:
    enum class SceneGachaKind { Main, Result };

    explicit GachaConfirm(GachaScreen& base);

    /// Empty lists count as one blank option.
    void setInfo(const GachaInfo& gacha, std::vector<GachaProductInfo> products, std::vector<GachaStepData> steps,
                 bool ticket, bool algt, SceneGachaKind from);

    /// The fields of "gacha.exec" for that yes button, which the result screen's draw-again also sends.
    std::vector<CommandField> execFields(int guiId) const;
    int prizeCount(int guiId) const { return guiId == 1 ? m_prizeCount1 : m_prizeCount0; }

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return sceneGachaKind == SceneGachaKind::Main; }
    void onClosed() override;

    void fill();
    const GachaDrawOption& first() const;
    const GachaDrawOption* second() const;
    void guarantee(const GachaDrawOption& option, bool secondOption);
    void OnYes(int guiId);
    void OnNo();
    void OnGoldShop();
    void getServerGachaExec();
    void getRequestGachaExec(const Json& reply);
    void afterExecRefusal();

    GachaScreen& parentBase;
    GachaInfo m_gachaInfo;
    std::vector<GachaProductInfo> m_productInfos;
    std::vector<GachaStepData> m_stepDatas;
    bool m_ticketFlag = false;
    bool m_algtFlag = false;
    int m_guiId = 0;
    int m_prizeCount0 = 1;
    int m_prizeCount1 = -1;
    SceneGachaKind sceneGachaKind = SceneGachaKind::Main;

    Handle<GUI3DTextBase> gachaName, useCategory, possCategory, productName, explainObj;
    Handle<GUI3DTextureBase> yesBtn_0, yesBtn_1, noBtn, endBtn, shopBtn;
    Handle<Node> tutoCursor;
};

} // namespace grelo
