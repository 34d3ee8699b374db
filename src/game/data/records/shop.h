#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// Goods for money or gold. The master data supplies the name and text that a reply leaves out.
struct ShopProduct {
    int id = 0;
    std::string name;
    int paymentType = 0; ///< 0 money, 1 gold.
    int price = 0;
    int limitType = 0;
    int limitNum = 0;
    int weather = 0;
    std::string stDttm;
    std::string edDttm;
    std::string newDttm; ///< Empty unless the goods are new.
    std::string imagePath;
    int imageVersion = 0;
    std::string text;
    ItemKind itemKind = ItemKind::Crop;
    int itemId = 0;
    int owned = 0;   ///< Negative when there is no count to show.
    int buyable = 0; ///< How many may be bought now, or -1 when the server does not say.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setShopProduct(std::vector<ShopProduct>& list, const Json& rows);
void setShopProduct(ShopProduct& info, const Json& block);

/// A product of the device's store.
struct BillingItem {
    std::string In_App_PurchaseId;
    std::string name;
    int gold = 0;
    int price = 0;
    std::string text;
    std::string imagePath;
    int imageVersion = -1;
    int algt = 0; ///< Tickets granted.
    int buyable = -1;
    int id = -1;
    std::string edDttm;
    int limitType = 0;

    void describe(Fields& f);
};

void setBillingData(std::vector<BillingItem>& list, const Json& rows);

/// A purchase that the server has confirmed.
struct GoldVerifyPrizeInfo {
    int price = 0;
    std::string productId;

    void describe(Fields& f);
};

void setGoldVerifyPrizeInfo(std::vector<GoldVerifyPrizeInfo>& list, const Json& rows);

/// A daily pack on offer.
struct DailyPack {
    int id = -1;
    int gold = 0;
    int num = 0;

    void describe(Fields& f);
};

/// A bought daily pack, with `cnt` of its `num` deliveries made.
struct UserDailyPack {
    int id = -1;
    int gold = 0;
    int num = 0;
    int cnt = 0;
    std::string name;
    std::string imagePath;
    int imageVersion = 0;

    void describe(Fields& f);
};

/// These two add by id, and an id that is there already is a Fault.
void setDailyPack(std::map<int, DailyPack>& packs, const Json& rows);
void setUserDailyPack(std::map<int, UserDailyPack>& packs, const Json& rows);

} // namespace grelo
