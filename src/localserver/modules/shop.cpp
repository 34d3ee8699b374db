/*
 * Lists the products of a JSON catalogue and sells them for money or gold. What a player may still
 * buy is not stored as a number: it is worked out from the rows of shop_purchases, which buy adds
 * to, so a purchase that left no row would not count towards a limit. buy makes its checks on
 * limit, status and space first, and only then pays, hands over the goods and records the sale.
 */
#include <algorithm>

#include "localserver/core/calendar.h"
#include "localserver/core/registry.h"
#include "localserver/modules/consumption.h"
#include "localserver/modules/events.h"
#include "localserver/modules/inventory.h"
#include "localserver/modules/users.h"

namespace grelo::server {
namespace {

/// The "limit_type" of a product: how many one player may buy.
enum class Limit { None = 0, Ever = 1, Daily = 2 };

enum BuyCode {
    kNoSuchProduct = 1,
    kMoneyShort = 2,
    kGoldShort = 3,
    kLimitReached = 4,
    kWarehouseFull = 5,
    kTooWeak = 6,
    kTooLittleIntelligence = 7,
};

/// How long a product stays marked as new after the catalogue was opened to the player.
constexpr Time kNewFor = 7 * Time{kDay};

const Json& catalogue(Call& call) {
    return call.content.file("server/shop_products.json");
}

const Json* findProduct(Call& call, int id) {
    for (const Json& row : catalogue(call)) {
        if (row.at("id") == id) return &row;
    }
    return nullptr;
}

Limit limitOf(const Json& product) {
    return static_cast<Limit>(product.value("limit_type", 0));
}

std::int64_t bought(Call& call, int product, Limit limit) {
    // A daily limit counts from the last midnight, so it renews itself without any reset; a limit
    // for ever counts from 0, which takes in every purchase.
    const Time since = limit == Limit::Daily ? midnightOf(call.now) : 0;
    return call.db.number("SELECT COALESCE(SUM(num), 0) FROM shop_purchases WHERE user = ? AND product = ? AND at >= ?",
                          {call.user, product, since});
}

/// How many more the player may buy; -1 without a limit.
std::int64_t buyable(Call& call, const Json& product) {
    const Limit limit = limitOf(product);
    if (limit == Limit::None) return -1;
    // Held at 0 because buy reads any negative number as no limit: a limit of 3 with 5 already
    // bought would give -2 and open the product again.
    return std::max<std::int64_t>(0, product.value("limit_num", 0) - bought(call, product.at("id"), limit));
}

Item goodsOf(const Json& product) {
    return {static_cast<ItemKind>(product.at("item_kind").get<int>()), product.at("item_id"), 1};
}

Json productRow(Call& call, const Json& product) {
    const Item goods = goodsOf(product);
    const Time opened = call.db.number("SELECT registered FROM users WHERE id = ?", {call.user});
    const bool isNew = product.value("new", false) && call.now < opened + kNewFor;
    // The sale dates do not come from the catalogue: the end is always 30 days after the request,
    // so it moves along with the clock.
    return {
        {"id", product.at("id")},
        {"payment_type", product.at("payment_type")},
        {"price", product.at("price")},
        {"limit_type", product.value("limit_type", 0)},
        {"limit_num", product.value("limit_num", 0)},
        {"weather", 0},
        {"st_dttm", formatTime(0)},
        {"ed_dttm", formatTime(call.now + 30 * Time{kDay})},
        {"new_dttm", isNew ? formatTime(opened + kNewFor) : ""},
        {"image_path", ""},
        {"item_kind", goods.kind},
        {"item_id", goods.id},
        {"owned", held(call, call.user, goods.kind, goods.id)},
        {"buyable", buyable(call, product)},
    };
}

void listProducts(Call& call) {
    call.reply["products"] = Json::array();
    for (const Json& product : catalogue(call)) call.reply["products"].push_back(productRow(call, product));
}

void requireStatus(Call& call, const Item& goods) {
    const User user = loadUser(call, call.user);
    // Only crops ask for strength and only objects for intelligence; goods of other kinds pass
    // with no test.
    if (goods.kind == ItemKind::Crop) {
        require(user.strength >= call.content.find("crop", goods.id).at("need_str").get<int>(), kTooWeak);
    }
    if (goods.kind == ItemKind::Object) {
        require(user.intelligence >= call.content.find("object", goods.id).at("need_int").get<int>(),
                kTooLittleIntelligence);
    }
}

void buy(Call& call) {
    const Json* product = findProduct(call, call.form.integer("id"));
    require(product != nullptr, kNoSuchProduct);
    const int count = call.form.integer("qty", 1, 9999);
    const std::int64_t left = buyable(call, *product);
    // The whole quantity must fit: with 2 left, an order of 3 is refused, not cut down to 2.
    require(left < 0 || count <= left, kLimitReached);

    Item goods = goodsOf(*product);
    goods.count = count;
    requireStatus(call, goods);
    const std::int64_t pile = held(call, call.user, goods.kind, goods.id);
    // The pile is what the player holds of this very item, so this cap holds even for a product
    // without a limit, and shares its code.
    require(pile + count <= call.content.constant("PLAYER_MAX_ITEM_NUM"), kLimitReached);
    require(hasRoom(call, call.user, goods), kWarehouseFull);

    const bool inGold = product->at("payment_type") == 1;
    // The price is read as 64 bits before it is multiplied: 1000000 for each of 9999 pieces is
    // 9999000000, more than an int can hold.
    const Item price{inGold ? ItemKind::Gold : ItemKind::Money, 0, product->at("price").get<std::int64_t>() * count};
    // The product row is built before the goods are given and the purchase is recorded, so its
    // "owned" and "buyable" show the state before this sale.
    require(pay(call, call.user, price, ConsumeType::ShopProduct, productRow(call, *product)),
            inGold ? kGoldShort : kMoneyShort);
    give(call, call.user, goods);
    call.db.run("INSERT INTO shop_purchases VALUES (?, ?, ?, ?)",
                {call.user, product->at("id").get<int>(), count, call.now});
    if (inGold) {
        // The price is capped before the cast, since a larger number would not survive the
        // narrowing to int.
        drawComebackRefund(call, static_cast<int>(std::min<std::int64_t>(price.count, INT32_MAX)));
    }
}

bool isSold(Call& call, const Item& item) {
    // Kind and id are compared together, since an id alone does not tell a crop from an object.
    return std::ranges::any_of(catalogue(call), [&](const Json& product) {
        const Item goods = goodsOf(product);
        return goods.kind == item.kind && goods.id == item.id;
    });
}

/// Fills the player's shelf of that kind with things from the master that the shop does not sell, until no slot is
/// left.
void setUpFullWarehouse(Call& call) {
    static constexpr std::pair<ItemKind, const char*> kShelves[] = {{ItemKind::Crop, "crop"},
                                                                    {ItemKind::Object, "object"},
                                                                    {ItemKind::Avatar, "avatar_item"},
                                                                    {ItemKind::Support, "support_item"},
                                                                    {ItemKind::Interior, "interior_item"}};
    // The choice is used as an index into kShelves, so the words must stay in the order of the
    // shelves; "item" is the fourth and means the support items.
    const auto& [kind, category] = kShelves[call.form.choice("kind", {"crop", "object", "avatar", "item", "interior"})];
    for (const Json& row : call.content.rows(category)) {
        const Item one{kind, row.at("id"), 1};
        // Only things the player has none of are given, one of each, so each gift starts a new
        // pile. Room is asked for anew each time, as the gift before may have taken the last slot.
        if (held(call, call.user, kind, one.id) == 0 && !isSold(call, one) && hasRoom(call, call.user, one)) {
            give(call, call.user, one);
        }
    }
}

} // namespace

void addShopModule(Registry& registry) {
    registry.tables(R"(
        CREATE TABLE IF NOT EXISTS shop_purchases (user INTEGER, product INTEGER, num INTEGER, at INTEGER))");
    registry.index("shop_purchases", "user");
    // A limit sums the few purchases of one product, not everything the player ever bought.
    registry.index("shop_purchases", "user, product, at");
    registry.command("shop.get_product", listProducts);
    registry.command("shop.buy", buy);
    registry.setUp("full_warehouse", "kind", setUpFullWarehouse);
}

} // namespace grelo::server
