#pragma once

#include <vector>

#include "engine/scene/task.h"
#include "game/data/records/shop.h"
#include "game/shop/shop_screen.h"

namespace grelo {

class Blink;
class RotationBanner;
class ShopSale;

/// The shop's top page: the gacha, the two goods shops, the premium currency and, while one is open, the
/// sweepstakes. Each opening fetches the goods (for the new-goods badges and the sweepstakes), the sale period and the
/// banner, one after the other.
class ShopMain final : public ShopPage {
public:
    explicit ShopMain(ShopScreen& shop);

    void fetch() override;

private:
    void onStep() override;
    void InitView(const View& view) override;
    void onClosed() override;
    Task fetchAll();
    void getRequestShopList(const Json& reply);
    void getRequestRotationBannerInfo(const Json& reply);
    void setShopNewProduct();
    void setShowShopSale();
    void setSweepstakesIcon(bool isActive, int canApplyNum);
    void holdSaleBadge(bool held);

    ShopScreen& shop_;
    Handle<ShopSale> shopSale;
    std::vector<ShopProduct> shopItemAll;
    int sweepCanApplyNum = 0;
    TaskHandle fetching_;

    Handle<GUI3DTextureBase> sweepstakesBtn;
    Handle<GUI3DTextureBase> sweepSpeechObj;
    Handle<GUI3DTextBase> sweepCanApplyNumObj;
    Handle<GUI3DTextureBase> newChargeShop;
    Handle<GUI3DTextureBase> newNoChargeShop;
    Handle<GUI3DTextureBase> increasedDShop;
    Handle<GUI3DTextBase> increasedPeriodText;
    Handle<Node> tutoCursor;
    Handle<RotationBanner> rotationBanner;
    float time = 0;
    float initBtnY = 0;
};

} // namespace grelo
