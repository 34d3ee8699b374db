#pragma once

#include <optional>
#include <string>

#include "game/data/screen_kinds.h"
#include "game/shop/store/store_session.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ShopScreen;

/// The last choice of the age group without a limit, kept for a day.
struct AgeLimitData {
    static constexpr const char* xmlName = "AgeLimitData";
    std::optional<std::string> showConfirmDttm;

    void describe(Fields& f);
};

/// The monthly limit of an age group, or none.
std::optional<std::int64_t> monthlyLimit(GoldShopAgeKind kind);

/// Asks the player's age group before a store purchase and says when its monthly limit is reached. The group without a
/// limit is not asked again for a day.
class ShopAgeConfirm final : public Popup {
public:
    static constexpr const char* localDataFileName = "ageLimitData";

    explicit ShopAgeConfirm(ShopScreen& shop);

    /// Opens it for that page, on the age groups or, without `isActive`, on the limit at once.
    void setInfo(bool isActive, ShopKind kind, BillingEnum page);
    /// Whether a choice of the unlimited group less than a day old lets the purchase through unasked.
    bool InAddShowDttm();

private:
    void onStart() override;
    void InitView(const View& view) override;
    StoreSession* session() const;
    void OnBtn(GoldShopAgeKind kind);
    void OnEnd();
    void setShowDttm();

    ShopScreen& shop_;
    std::optional<AgeLimitData> ageLimitData;
    ShopKind shopKind = ShopKind::None;
    BillingEnum billingEnum = BillingEnum::Gold;
    bool limitFirst_ = false;
    View first_;
    View second_;
};

/// Asks a minor to have a parent's consent; No leaves the store page for the shop's top.
class ShopMinorConfirm final : public Popup {
public:
    explicit ShopMinorConfirm(ShopScreen& shop);

    void setInfo(BillingEnum page);

private:
    void InitView(const View& view) override;
    void OnYes();
    void OnNo();

    ShopScreen& shop_;
    BillingEnum billingEnum = BillingEnum::Gold;
};

} // namespace grelo
