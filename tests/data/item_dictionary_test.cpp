/*
 * Stores fetched rows in an ItemDictionary and checks which of them may still be used. An entry is
 * filed under its kind and id together and serves for the calendar day of its get_date. The
 * lookups usable and missing compare that day with the one passed in, while find returns an entry
 * whatever its age.
 */
#include "game/data/item_dictionary.h"
#include "data/store_test.h"
#include "game/core/dates.h"

namespace grelo {
namespace {

class ItemDictionaryTest : public StoreTest {};

TEST_F(ItemDictionaryTest, EntriesAreKeptByKindAndIdAndServeTheDayTheyWereFetched) {
    ItemDictionary dictionary;
    dictionary.store(ItemKind::Avatar,
                     R"([{"item_id":5,"obtainable_id":0,"gacha_id":3,"get_date":"2024-03-05 09:00:00"},
                                           {"item_id":6,"obtainable_id":1,"get_date":"2024-03-04 23:59:59"}])"_json);
    dictionary.store(ItemKind::Object, R"([{"item_id":5,"obtainable_id":2,"get_date":"2024-03-05 10:00:00"}])"_json);
    const DateTime today = CommonFunc::getServerRequestTime();

    const auto* avatar = dictionary.usable(ItemKind::Avatar, 5, today);
    const auto* object = dictionary.usable(ItemKind::Object, 5, today);
    // Both pointers are followed below, so a miss must end the test.
    ASSERT_TRUE(avatar && object);
    EXPECT_EQ(avatar->obtainableId, 0) << "an avatar item and a decoration of one id are two entries";
    EXPECT_EQ(avatar->gacha_id, 3);
    EXPECT_EQ(object->obtainableId, 2);
    EXPECT_EQ(dictionary.usable(ItemKind::Interior, 5, today), nullptr);

    EXPECT_EQ(dictionary.usable(ItemKind::Avatar, 6, today), nullptr) << "fetched on the day before";
    EXPECT_NE(dictionary.find(ItemKind::Avatar, 6), nullptr);
    // Item 5 is from today, 6 from yesterday and 7 was not stored yet.
    EXPECT_EQ(dictionary.missing(ItemKind::Avatar, {5, 6, 7}, today), (std::vector<int>{6, 7}));

    // A row without a date never counts as fresh.
    dictionary.store(ItemKind::Avatar, R"([{"item_id":7}])"_json);
    EXPECT_EQ(dictionary.usable(ItemKind::Avatar, 7, today), nullptr);
    // A missing obtainable_id reads as -1, apart from the 0 that item 5 was sent.
    EXPECT_EQ(dictionary.find(ItemKind::Avatar, 7)->obtainableId, -1);
}

} // namespace
} // namespace grelo
