/*
 * Reads shop goods, store products, confirmed purchases and daily packs from reply rows. Each
 * describe pairs reply keys with fields, and the set functions hand the rows to the shared
 * readers. Goods get a second step, afterRead, which works on the filled fields and takes missing
 * texts from the master data. Packs go into maps by id, the rest into lists.
 */
#include "game/data/records/shop.h"

#include "game/core/dates.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/reading.h"

namespace grelo {

namespace {

// Works for both pack types, as it needs only an `id` field.
template <class Pack>
void addById(std::map<int, Pack>& packs, const Json& rows) {
    for (const Json& row : rows) {
        const auto pack = fromJson<Pack>(row);
        // The map is not emptied first, so reading the same list into it twice fails too. Rows
        // without an id all get -1 and clash from the second one on.
        require(packs.emplace(pack.id, pack).second, "a daily pack is listed twice");
    }
}

void fillTextsFromMaster(ShopProduct& product) {
    const auto fill = [&](const auto& master) {
        // A text from the reply wins; the master only fills a gap.
        if (product.name.empty()) product.name = master.name;
        if (product.text.empty()) product.text = master.explanation;
    };
    const AppGameData& masters = AppFunc::getGameData();
    switch (product.itemKind) {
    case ItemKind::Crop: return fill(masters.getCropData(product.itemId));
    case ItemKind::Object: return fill(masters.getObjectData(product.itemId));
    case ItemKind::Avatar: return fill(masters.getAvatarData(product.itemId));
    case ItemKind::Item: return fill(masters.getItemData(product.itemId));
    case ItemKind::Interior: return fill(masters.getInteriorData(product.itemId));
    // Goods of other kinds keep the reply's texts, even empty ones.
    default: return;
    }
}

} // namespace

void ShopProduct::describe(Fields& f) {
    f("id", id)("name", name)("payment_type", paymentType)("price", price)("limit_type", limitType);
    f("limit_num", limitNum)("weather", weather)("st_dttm", stDttm)("ed_dttm", edDttm)("new_dttm", newDttm);
    f("image_path", imagePath)("text", text)("item_kind", itemKind)("item_id", itemId)("owned", owned);
    f("buyable", buyable);
}

void ShopProduct::afterRead(const Json&) {
    // The mark ends at the very moment named: with newDttm at 12:00, a request at 12:00 already
    // clears it, and one at 11:59 keeps it.
    if (CommonFunc::setDateTime(newDttm) <= CommonFunc::getServerRequestTime()) newDttm.clear();
    fillTextsFromMaster(*this);
}

void setShopProduct(std::vector<ShopProduct>& list, const Json& rows) {
    appendJson(rows, list);
}

// Replaces the whole record, so fields that the block lacks fall back to their defaults.
void setShopProduct(ShopProduct& info, const Json& block) {
    info = fromJson<ShopProduct>(block);
}

void BillingItem::describe(Fields& f) {
    f("product_id", In_App_PurchaseId)("name", name)("gold", gold)("price", price)("text", text);
    f("image_path", imagePath)("img_ver", imageVersion)("algt", algt)("buyable", buyable)("id", id);
    f("ed_dttm", edDttm)("limit_type", limitType);
}

void setBillingData(std::vector<BillingItem>& list, const Json& rows) {
    appendJson(rows, list);
}

void GoldVerifyPrizeInfo::describe(Fields& f) {
    f("price", price)("product_id", productId);
}

void setGoldVerifyPrizeInfo(std::vector<GoldVerifyPrizeInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void DailyPack::describe(Fields& f) {
    f("id", id)("gold", gold)("num", num);
}

void UserDailyPack::describe(Fields& f) {
    f("id", id)("gold", gold)("num", num)("cnt", cnt)("name", name)("image_path", imagePath);
    f("img_ver", imageVersion);
}

void setDailyPack(std::map<int, DailyPack>& packs, const Json& rows) {
    addById(packs, rows);
}

void setUserDailyPack(std::map<int, UserDailyPack>& packs, const Json& rows) {
    addById(packs, rows);
}

} // namespace grelo
