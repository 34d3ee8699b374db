/*
 * Checks the rules behind selling and receiving items without any screen: which sales need a
 * second question, how sold lines are written for the server, and which entries leave the gift box
 * or the saved valuables after a receipt. Master rows are read from small JSON tables, and the
 * user's lists are filled by hand. The functions that touch a tab work through a WarehouseLink,
 * here a fake that filters the gifts and records the pages it is asked to fetch or draw. Removal
 * comes first and returns the page to stay on; the refresh then redraws or fetches a page.
 */
#include "data/store_test.h"
#include "game/data/master/master_categories.h"
#include "game/data/records/friends.h"
#include "game/home/gifts/receive_epilogue.h"
#include "game/home/items/sale_lines.h"

namespace grelo {
namespace {

using testing::ElementsAre;

class ItemActionsTest : public StoreTest {
protected:
    // Feeds rows through the same reader that the master category itself provides, chosen by its
    // bit, so a test names just the columns its rule depends on.
    static void read(int bit, const Json& rows) { findMasterCategory(bit)->readRows(game(), rows, true); }
};

TEST_F(ItemActionsTest, OnlyLinesThatAreHardToReplaceAreAskedAboutTwice) {
    read(MDATA_ADD_CROP, R"([{"id":1,"category":4},{"id":2,"category":1}])"_json);
    // The rows lie on both sides of each limit. Objects and interiors are asked about at rarity 3
    // but not at 4, while avatars are asked about at 3 and 4 but not at 2.
    read(MDATA_ADD_OBJ, R"([{"id":1,"rarity":3},{"id":2,"rarity":4}])"_json);
    read(MDATA_ADD_AVA, R"([{"id":1,"rarity":2},{"id":2,"rarity":3},{"id":3,"rarity":4}])"_json);
    read(MDATA_ADD_INTERIOR, R"([{"id":1,"rarity":3},{"id":2,"rarity":4}])"_json);
    using enum WarehouseKind;
    using enum CropRankEnum;
    struct Case {
        int id;
        WarehouseKind tab;
        CropRankEnum rank;
        bool asked;
    };
    // Crops of category 4 are asked about except at ranks A and B, so a rank outside the enum,
    // such as 7, falls on the asking side. An object id without a master row is not asked about,
    // items and gifts are asked about without any row, and an id of -1 is not asked about on
    // either tab tried.
    const Case cases[] = {
        {1, Crop, Seed, true},
        {1, Crop, S, true},
        {1, Crop, B, false},
        {1, Crop, A, false},
        {1, Crop, CropRankEnum(7), true},
        {2, Crop, S, false},
        {1, Object, Seed, true},
        {2, Object, Seed, false},
        {1, Avatar, Seed, false},
        {2, Avatar, Seed, true},
        {3, Avatar, Seed, true},
        {1, Interior, Seed, true},
        {2, Interior, Seed, false},
        {99, Object, Seed, false},
        {5, Item, Seed, true},
        {5, Gift, Seed, true},
        {-1, Item, Seed, false},
        {-1, Crop, S, false},
    };
    for (const auto& [id, tab, rank, asked] : cases) {
        EXPECT_EQ(needsFinalConfirm(id, tab, rank), asked)
            << "id " << id << " tab " << static_cast<int>(tab) << " rank " << static_cast<int>(rank);
    }
}

TEST_F(ItemActionsTest, ASaleIsWrittenAsCompactJsonLines) {
    using enum CropRankEnum;
    // A crop line is id, rank, count, with Seed as 0, B as 1 and S as 3. Other goods have no rank
    // and write two numbers, even though their line carries Seed.
    EXPECT_EQ(saleField(WarehouseKind::Crop, {{7, B, 2}}), "[[7,1,2]]");
    EXPECT_EQ(saleField(WarehouseKind::Crop, {{5, S, 2}, {7, B, 1}, {9, Seed, 4}}), "[[5,3,2],[7,1,1],[9,0,4]]");
    EXPECT_EQ(saleField(WarehouseKind::Object, {{40, Seed, 2}, {41, Seed, 1}}), "[[40,2],[41,1]]");
    EXPECT_EQ(saleItemKind(WarehouseKind::Crop, S), ItemKind::CropS);
    EXPECT_EQ(saleItemKind(WarehouseKind::Crop, Seed), ItemKind::Crop);
}

/// A Gift tab that shows only the decorations of the gift box.
class ObjectsOnly final : public WarehouseLink {
public:
    // Both reloads of a page go into the same list, so fetched tells which page was asked for but
    // not which of the two calls asked.
    void reloadItems(WarehouseKind) override {}
    void reloadPresents(int page) override { fetched.push_back(page); }
    void reloadSavedItems(int page) override { fetched.push_back(page); }
    void redraw(int page) override { drawn.push_back(page); }
    void leaveSelection() override {}
    // Filtered anew from the user data at each call, so a removal shows at once in the number of
    // pages.
    std::vector<UserGift> shownGifts() const override {
        std::vector<UserGift> shown;
        for (const UserGift& gift : AppFunc::getUserData().m_gift) {
            if (gift.kind == ItemKind::Object) shown.push_back(gift);
        }
        return shown;
    }
    const std::vector<FriendUser>& presentSenders() const override { return senders; }
    int pageNum() const override { return page; }
    bool moreListed() const override { return more; }
    void hide() override {}

    std::vector<FriendUser> senders;
    int page = 0;
    bool more = false;
    std::vector<int> fetched, drawn;
};

TEST_F(ItemActionsTest, AReceiptKeepsTheFilteredPageInsideTheList) {
    // 21 decorations make three pages of the tab; 30 gold beside them would make more pages unfiltered.
    for (int i = 0; i < 51; ++i) {
        user().m_gift.push_back({.idx = 100 + i, .kind = i < 21 ? ItemKind::Object : ItemKind::Gold, .num = 1});
    }
    ObjectsOnly tab;
    tab.page = 2;
    // Twenty decorations fill two pages of ten, so page 2 no longer exists and the result falls
    // back to 1. Counting all 50 presents would give five pages and wrongly keep 2.
    EXPECT_EQ(removePresents(tab, {120}), 1) << "the only present of the last page";
    EXPECT_EQ(user().m_gift.size(), 50);
    // The number of presents covers the whole box, gold included, and not just what the tab shows.
    EXPECT_EQ(user().m_user.presentNum, 50);

    tab.page = 1;
    EXPECT_EQ(removePresents(tab, {101, 999}), 1) << "an index that is not held is passed over";
    // With nothing more listed on the server a redraw of the page is enough; once more is set, the
    // page is fetched instead.
    refreshGiftTab(tab, 1);
    tab.more = true;
    refreshGiftTab(tab, 0);
    EXPECT_THAT(tab.drawn, ElementsAre(1));
    EXPECT_THAT(tab.fetched, ElementsAre(0));

    // The indexes are copied out first, since the removal changes the list they come from. An
    // empty box gives page 0 and not a negative one.
    std::vector<std::int64_t> all;
    for (const UserGift& gift : user().m_gift) all.push_back(gift.idx);
    EXPECT_EQ(removePresents(tab, all), 0);
    EXPECT_TRUE(user().m_gift.empty());
}

TEST_F(ItemActionsTest, OnlyNumbersThatTheServerNamesAreTakenAsReceived) {
    EXPECT_TRUE(receivedIndexes(R"({})"_json).empty());
    EXPECT_TRUE(receivedIndexes(R"({"received":null})"_json).empty());
    EXPECT_TRUE(receivedIndexes(R"({"received":"5"})"_json).empty());
    // Numbers and strings of digits both count and keep their order, while other entries are
    // skipped without spoiling the rest. 8589934592 is 2 to the power of 33 and proves that the
    // indexes keep 64 bits.
    EXPECT_THAT(receivedIndexes(R"({"received":["5",9,"x",{"a":1},"8589934592"]})"_json),
                ElementsAre(5, 9, 8589934592));
}

TEST_F(ItemActionsTest, ASingleValuableReceiptTakesOneEntryAndAPageTakesEveryMatch) {
    const auto entries = [] {
        std::vector<int> idx;
        for (const UserSavedItem& saved : user().m_savedItem) idx.push_back(saved.idx);
        return idx;
    };
    // Two entries share index 5 and differ in num, which shows afterwards which of them was
    // removed.
    user().m_savedItem = {{.idx = 5, .num = 1}, {.idx = 9, .num = 2}, {.idx = 5, .num = 3}};
    ObjectsOnly tab;
    removeSavedItems(tab, {5}, false);
    EXPECT_THAT(entries(), ElementsAre(5, 9));
    EXPECT_EQ(user().m_savedItem[0].num, 1) << "the later one went";

    user().m_savedItem.push_back({.idx = 5});
    // With true every entry of that index goes: the one left over and the one just added.
    removeSavedItems(tab, {5}, true);
    EXPECT_THAT(entries(), ElementsAre(9));
}

} // namespace
} // namespace grelo
