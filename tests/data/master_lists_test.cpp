/*
 * Loads master lists from server rows or from cached XML and checks the records, lookups, prices,
 * names and paths that come out. A category is found by its bit and reads JSON rows into the game,
 * while its MasterList objects read and write the XML form of the same lists. Replacing a list
 * also has to keep lookups by id right. The free functions for names and sale prices take no store
 * as an argument, so a test must load its rows before it calls them.
 */
#include <map>
#include <regex>

#include "data/store_test.h"
#include "engine/io/strings.h"
#include "game/core/text.h"
#include "game/data/master/item_paths.h"
#include "game/data/master/item_texts.h"
#include "game/data/master/item_values.h"
#include "game/data/master/master_categories.h"

namespace grelo {
namespace {

using namespace CommonFunc;
using testing::ElementsAre;
using testing::HasSubstr;

class MasterListsTest : public StoreTest {
protected:
    // Takes the same way as a server reply: the bit chooses the category and the category reads
    // its own rows. The bit must belong to a known category, since the result is followed at once.
    static void read(int bit, const Json& rows) { findMasterCategory(bit)->readRows(game(), rows, true); }
};

TEST_F(MasterListsTest, RowsGetTheDefaultsOfTheirCategoryAndMissesTheirBlank) {
    read(MDATA_ADD_OBJ, R"([{"id":1,"size_x":2},{"id":"2","size_x":2,"size_y":3,"couple_only":1,"unsalable":0}])"_json);
    read(MDATA_ADD_ITEM, R"([{"id":1}])"_json);
    // Object 1 sends only size_x 2 and lands in Size1_2, so the missing side counts as 1. The id
    // "2", sent as text, is read as a number.
    EXPECT_THAT(column(game().m_appObject, &AppObject::category),
                ElementsAre(ObjectCategoryEnum::Size1_2, ObjectCategoryEnum::Size2_3));
    EXPECT_TRUE(game().getObjectData(2).coupleFarmOnlyFlag);
    // Neither row says whether it may be sold: the default is no for an object and yes for an
    // item.
    EXPECT_FALSE(checkSaleItem(ItemKind::Object, 1));
    EXPECT_TRUE(checkSaleItem(ItemKind::Item, 1));

    // The blank for an unknown id differs by list: an object has id -1, a crop 0. A caller cannot
    // use one test for a miss everywhere.
    EXPECT_EQ(game().getObjectData(3).id, -1);
    EXPECT_EQ(game().getCropData(3).id, 0);
    EXPECT_EQ(game().getAvatarData(3).pattern, 1);
    EXPECT_EQ(game().getAppBBSGenre(3).genre, 3);
    // A single record that is not wrapped in an array is refused.
    EXPECT_THROW(read(MDATA_ADD_CROP, R"({"id":1})"_json), Fault);
}

TEST_F(MasterListsTest, LayoutRowsGoToTheirOwnFarm) {
    const Json rows = R"([{"farm_id":1,"id":5,"level":2},{"farm_id":0,"id":6},{"farm_id":100,"id":7},{"id":8}])"_json;
    read(MDATA_ADD_FIELD, rows);
    read(MDATA_ADD_FARMFIXED, rows);
    // farm_id 0 is the Friend farm and 1 the Couple farm. The row without a farm_id does not fall
    // back to 0, and the row with 100 appears in none of the lists checked here.
    EXPECT_THAT(column(game().farmCells(FarmType::Friend), &AppField::id), ElementsAre(6));
    EXPECT_THAT(column(game().farmCells(FarmType::Couple), &AppField::level), ElementsAre(2));
    // The same row has level 2, but a fixed anchor does not take it.
    EXPECT_THAT(column(game().fixedAnchors(FarmType::Couple), &AppField::level), ElementsAre(0));
    EXPECT_TRUE(game().farmCells(FarmType::Resort).empty());
}

TEST_F(MasterListsTest, AnAvatarLookUpFollowsAReplacedList) {
    read(MDATA_ADD_AVA, R"([{"id":3},{"id":5},{"id":9},{"id":12}])"_json);
    EXPECT_EQ(game().getAvatarData(12).id, 12);
    // Item 5 moves from the second place to the first and 12 disappears. A place remembered from
    // the lookup above would now point beyond the two new entries.
    read(MDATA_ADD_AVA, R"([{"id":5,"name":"new"},{"id":6}])"_json);
    EXPECT_EQ(game().getAvatarData(5).name, "new");
    EXPECT_EQ(game().getAvatarData(12).id, -1);
}

TEST_F(MasterListsTest, ACarriedFileReplacesItsListOrLeavesItAsItWas) {
    const MasterList& avatars = *findMasterCategory(MDATA_ADD_AVA)->lists.front();
    const auto file = [](const char* records) {
        return fmt::format("<ArrayOfAppAvatar>{}</ArrayOfAppAvatar>", records);
    };
    const std::vector<int> before{1, 2, 3};
    // ids is what the list must hold afterwards, and before marks a document that must be refused.
    // An empty root is a valid empty list. Refused are a root of another type, a bad id after a
    // good record, a document cut at 30 characters, which ends just inside the opening id tag, and
    // an empty text.
    const struct {
        std::string document;
        std::vector<int> ids;
    } cases[] = {
        {file("<AppAvatar><id>3</id></AppAvatar><AppAvatar><id>8</id></AppAvatar>"), {3, 8}},
        {file(""), {}},
        {"<ArrayOfAppItem><AppItem><id>4</id></AppItem></ArrayOfAppItem>", before},
        {file("<AppAvatar><id>4</id></AppAvatar><AppAvatar><id>x</id></AppAvatar>"), before},
        {file("<AppAvatar><id>4</id></AppAvatar>").substr(0, 30), before},
        {"", before},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.document);
        // Each round starts from the same three records, so no case depends on the one before it.
        read(MDATA_ADD_AVA, R"([{"id":1},{"id":2},{"id":3}])"_json);
        // Looking 3 up now, at the third place, prepares the last check: in the first case it
        // moves to the front.
        EXPECT_EQ(game().getAvatarData(3).id, 3);
        // This works because no accepted document yields the ids 1, 2, 3.
        const bool reads = each.ids != before;
        try {
            // A refusal has to come as a Fault. Returning normally for a bad document fails in the
            // next line, and a Fault for a good one fails in the handler.
            avatars.replaceXml(game(), each.document);
            EXPECT_TRUE(reads);
        } catch (const Fault&) {
            EXPECT_FALSE(reads);
        }
        EXPECT_EQ(column(game().m_appAvatar, &AppAvatar::id), each.ids);
        // Found at its new place, though it stood elsewhere when last looked up.
        EXPECT_EQ(game().getAvatarData(3).id, std::ranges::find(each.ids, 3) != each.ids.end() ? 3 : -1);
    }
}

// Both matchers compare place by place, so a new list must be entered at the position it takes in
// the sequence, not simply at the end.
TEST(TutorialLists, TheHelpComesFirstAndTheOthersInTheOrderOfTheVersionFile) {
    const auto files = [](bool helpOnly) {
        std::vector<std::string> names;
        for (const MasterList* list : tutorialLists(helpOnly)) names.push_back(list->file);
        return names;
    };
    EXPECT_THAT(files(true), ElementsAre("help", "help_chapter"));
    EXPECT_THAT(files(false), testing::ElementsAreArray({"help",
                                                         "help_chapter",
                                                         "myfield",
                                                         "coufield",
                                                         "resfield",
                                                         "crop",
                                                         "object",
                                                         "avatar_item",
                                                         "item",
                                                         "farm_house",
                                                         "house",
                                                         "gacha_ticket",
                                                         "fixed_phrase_category",
                                                         "fixed_phrase_subcategory",
                                                         "fixed_phrase",
                                                         "avatar_series",
                                                         "farm_bg",
                                                         "board_genre",
                                                         "tips",
                                                         "interior_item",
                                                         "transition_image",
                                                         "myfixed",
                                                         "coufixed",
                                                         "resfixed",
                                                         "rankingCost",
                                                         "avatar_item_play_group",
                                                         "fountain_object_data"}));
}

TEST_F(MasterListsTest, AListSurvivesItsFile) {
    // The name holds characters that XML must escape, and the friendship of 5000000000 does not
    // fit into 32 bits.
    read(MDATA_ADD_AVA, R"([{"id":1,"name":"<帽> & 1","layer":120,"category":99,"friendship":5000000000}])"_json);
    const MasterList& list = *findMasterCategory(MDATA_ADD_AVA)->lists.front();
    const std::string file = list.toXml(game());
    // The row sends no rarity, so the default is written, by its name and not as a number.
    EXPECT_THAT(file, HasSubstr("<rarity>Normal</rarity>"));

    MasterLists loaded;
    list.appendXml(loaded, file);
    // Reading the file and writing it again must give the same text to the letter. So layer 120
    // and category 99 also have to be readable in the form in which they were written.
    EXPECT_EQ(list.toXml(loaded), file);
    EXPECT_EQ(loaded.getAvatarData(1).friendly, 5'000'000'000);
}

TEST_F(MasterListsTest, EveryCacheFileHoldsEveryFieldOfItsRecordsInTheirOrder) {
    // Each element gets a value other than its default: "=t" a text, "=b" a flag, "=l" a list, "=w" a 64-bit number,
    // any other "=Name" a member of its enumeration, and a bare name a number.
    struct Case {
        // The name of the list, the element name of one record, and its fields in the order in
        // which they are written.
        const char* file;
        const char* record;
        const char* elements;
    };
    // The three farm layouts and the three fixed layouts share one record form.
    const char* field = "id x y level";
    const Case cases[] = {
        {"myfield", "AppField", field},
        {"coufield", "AppField", field},
        {"resfield", "AppField", field},
        {"crop", "AppCrop",
         "id name=t value unsalable ungivable growthMax season category=Fruit needStr explanation=t growthSpeed rank=B "
         "exp cultivation outbreakConditionIds=l outbreakTime outbreakLevel friendly=w farmCoupleOnly=Couple"},
        {"object", "AppObject",
         "id name=t rarity=Rare value unsalable ungivable coupleFarmOnlyFlag=b sizeX sizeY needInte explanation=t "
         "fieldInfluenceFlag=b objectInfluenceFlag=b avatarInfluenceFlag=b vegetableInfluenceFlag=b "
         "fruitInfluenceFlag=b flowerInfluenceFlag=b fieldNo mushroomInfluenceFlag=b combiInfluenceFlag=b "
         "buyPriceCharges growthSpeed apMax str inte atr sense category=Size2_2 friendly=w addAtr harvestUp"},
        {"avatar_item", "AppAvatar", // in parts, "avatar_item_0" and on

         "id name=t rarity=SRare value unsalable ungivable category=Hair type=Eye occupy layer=Tops exLayer sex=Woman "
         "isMarried=Married apMax str inte atr explanation=t color buyPriceCharges sense friendly=w presentFlag=b "
         "pattern displayableDttm=t"},
        {"item", "AppItem",
         "id name=t value unsalable ungivable category=Amulet explanation=t buyPriceCharges effect parcentage "
         "addFriendly=w stDttm=t edDttm=t"},
        {"interior_item", "AppInterior",
         "id name=t rarity=URare value unsalable ungivable sizeX explanation=t category=Wall friendly=w sizeY "
         "usableScene"},
        {"farm_house", "AppFarmHouse", "id type=Wife x y"},
        {"house", "AppHouse", "grade atr price needLevel"},
        {"gacha_ticket", "AppGacha", "id name=t"},
        {"help", "AppHelp", "id chapterId title=t text=t"},
        {"help_chapter", "AppHelpChapter", "id title=t"},
        {"fixed_phrase_category", "AppFixedPhraseCategory", "id name=t"},
        {"fixed_phrase_subcategory", "AppFixedPhraseSubCategory", "id cid name=t"},
        {"fixed_phrase", "AppFixedPhrase", "id scid scene text=t"},
        {"avatar_series", "AppAvatarSeries", "id atr name=t"},
        {"farm_bg", "AppFarmBG", "id kind name=t stDttm=t edDttm=t"},
        {"board_genre", "AppBBSGenre", "genre name=t"},
        {"tips", "AppTips", "id text=t level"},
        {"transition_image", "TransitionImageInfo", "id"},
        {"myfixed", "AppField", field},
        {"coufixed", "AppField", field},
        {"resfixed", "AppField", field},
        {"rankingCost", "RankingCost", "id score cost"},
        {"avatar_item_play_group", "AvatarItemPlayGroup", "avatar_item_id group_id"},
        {"fountain_object_data", "AppFountainObject",
         "object_id toss_money_num money_rqd_coin_generation coin_id owner_earn_coin_num friend_earn_coin_num"},
    };
    std::map<std::string, const MasterList*> lists;
    for (const MasterCategory& category : masterCategories()) {
        for (const auto& list : category.lists) lists[list->file] = list.get();
    }
    // Together with the check for each name below, this makes a list without a case fail the test,
    // so a new list needs a new line in the table.
    EXPECT_EQ(lists.size(), std::size(cases));

    // The text is given already escaped, because it is compared with the written XML and not with
    // the value in memory.
    const std::map<std::string, std::string> values{
        {"t", "文 &amp; 字"}, {"b", "true"}, {"w", "5000000000"}, {"l", "<int>4</int><int>-5</int>"}};
    for (const Case& each : cases) {
        ASSERT_TRUE(lists.contains(each.file)) << each.file;
        std::string record;
        for (const std::string& element : split(each.elements, ' ')) {
            // Without an = the mark is the end of the word. For "friendly=w" it is 8, which gives
            // the name friendly and the kind w; for "exp" it is 3 and the kind is empty. The
            // second min keeps the start of the kind within the word, since substr throws beyond
            // its end.
            const std::size_t mark = std::min(element.find('='), element.size());
            const std::string name = element.substr(0, mark), kind = element.substr(std::min(mark + 1, element.size()));
            // An empty kind gives 7, a known letter its sample, and anything else stands for
            // itself. Case matters: "rank=B" writes the enumeration member B, while "=b" writes
            // true.
            const std::string value = kind.empty() ? "7" : values.contains(kind) ? values.at(kind) : kind;
            record += fmt::format("<{0}>{1}</{0}>", name, value);
        }
        record = fmt::format("<{0}>{1}</{0}>", each.record, record);
        MasterLists loaded;
        const MasterList& list = *lists.at(each.file);
        list.appendXml(loaded, fmt::format("<ArrayOf{0}>{1}</ArrayOf{0}>", each.record, record));
        // Removes only white space that lies between two tags, so the layout of the file does not
        // matter while the spaces inside the sample text stay.
        const std::string written = std::regex_replace(list.toXml(loaded), std::regex(R"(>\s+<)"), "><");
        // The root tag is left open in the search, so attributes may follow its name.
        EXPECT_THAT(written, HasSubstr(fmt::format("<ArrayOf{}", each.record))) << each.file;
        // The record is sought whole, from its opening to its closing tag. A field that is
        // missing, renamed, out of order, left at its default or written in addition breaks the
        // match.
        EXPECT_THAT(written, HasSubstr(record)) << each.file;
    }
}

TEST_F(MasterListsTest, AnItemsPeriodIncludesBothEnds) {
    read(MDATA_ADD_ITEM, R"([{"id":1,"st_dttm":"2024-03-05 12:00:00","ed_dttm":"2024-03-05 12:00:00"},
                             {"id":2,"ed_dttm":"2024-03-05 11:59:59"},{"id":3,"st_dttm":"2024-03-05 12:00:01"}])"_json);
    // Item 1 starts and ends at the current second and still counts; the other two miss it by one
    // second on either side.
    EXPECT_TRUE(game().checkAppItemInterval(1));
    EXPECT_FALSE(game().checkAppItemInterval(2));
    EXPECT_FALSE(game().checkAppItemInterval(3));
    // No item 4 was loaded, and it counts as within its period. A true answer does not show that
    // the item exists.
    EXPECT_TRUE(game().checkAppItemInterval(4));
}

TEST_F(MasterListsTest, ACropSellsByItsRankAndAnySaleEvent) {
    read(MDATA_ADD_CROP, R"([{"id":1,"value":3},{"id":2,"value":1},{"id":3,"value":10}])"_json);
    // Rank S raises the value of 3 to 4, and rank B leaves 1 as it is. Money has no sale price,
    // which the -1 below reports.
    EXPECT_EQ(getItemSaleVale(ItemKind::CropS, 1), 4);
    EXPECT_EQ(getItemSaleVale(ItemKind::CropB, 2), 1);
    EXPECT_EQ(getItemSaleVale(ItemKind::Money, 1), -1);

    game().m_eventInfo = {{.id = 8, .kind = EventKind::CropSale, .edDttm = "2025-01-01 00:00:00"}};
    game().m_eventCropInfo = {{.eventId = 8, .cropId = 1, .param0 = 150}};
    // The 150 acts as a percentage: 4 * 150 / 100 is 6. Crop 3 has no row for this event, so the
    // running sale alone does not raise its price.
    EXPECT_EQ(getItemSaleVale(ItemKind::CropS, 1), 6);
    EXPECT_EQ(getItemSaleVale(ItemKind::CropA, 3), 10);
}

TEST(ItemValues, RecoveryItemsFillTheMissingAp) {
    const AppItem tonic{.effect = 30, .parcentage = 1};
    // 30 percent of 85 is 25.5; the whole number form drops the half, the other keeps it.
    EXPECT_EQ(getItemRecoverNum(tonic, 1, 85), 25);
    EXPECT_EQ(getItemRecoverFloatNum(tonic, 1, 85), 25.5f);
    // 60 are missing, which takes three items of 20. With 25 each, 2.4 items are rounded up to 3,
    // so the last one may recover more than is needed.
    EXPECT_EQ(getItemRecoverUseMaxNum(100, 40, 20), 3);
    EXPECT_EQ(getItemRecoverUseMaxNum(100, 40, 25), 3);
    EXPECT_EQ(getItemRecoverUseMaxNum(100, 100, 25), 0);
    // An item that recovers nothing gives a count of 0 instead of a division by zero.
    EXPECT_EQ(getItemRecoverUseMaxNum(100, 40, 0), 0);
}

TEST_F(MasterListsTest, ItemsAreNamedAndCountedByTheirKind) {
    read(MDATA_ADD_CROP, R"([{"id":1,"name":"蘋果","category":1}])"_json);
    read(MDATA_ADD_ITEM, R"([{"id":1,"name":"禮物券","type":7}])"_json);
    EXPECT_EQ(getItemName(ItemKind::CropA, 1, true), "蘋果 A級");
    EXPECT_EQ(getItemKindName(ItemKind::CropS, 1), T::_("AppDefine#1733"));
    // Crop 2 was not loaded, so its kind has no name.
    EXPECT_EQ(getItemKindName(ItemKind::Crop, 2), "");
    // For a field the text comes from the id argument and not from the count of 0.
    EXPECT_EQ(getItemNum(ItemKind::Field, 12, 0), "12");
    // A plain Crop is named as a seed, the ticket gets a counting word of its own, and money has
    // neither a name nor a space before its unit.
    EXPECT_EQ(setLoginBonusItemText({ItemKind::Crop, 1, 3}), "蘋果種子 3個");
    EXPECT_EQ(setLoginBonusItemText({ItemKind::Item, 1, 2}), "禮物券 2張");
    EXPECT_EQ(setLoginBonusItemText({ItemKind::Money, 0, 500}), "500金幣");
}

TEST(ItemPaths, CarryTheIdPaddedByKind) {
    // The id is padded to seven digits for a crop, six for an item and eight for an avatar item.
    // Only the small crop picture has a folder for the rank; at size M the rank passed in has no
    // effect.
    EXPECT_EQ(getCropTexturePath(12, TextureSizeKind::S, CropRankEnum::B), "CROP/S/B/crop_0000012.png");
    EXPECT_EQ(getCropTexturePath(12, TextureSizeKind::M, CropRankEnum::B), "CROP/M/crop_0000012.png");
    EXPECT_EQ(getItemTexturePath(5, TextureSizeKind::M, false), "ITEM/M/item_000005_0");
    EXPECT_EQ(getServerItemResourceName(ItemKind::Avatar, 1234, 2, 7), "item/avatar_item/avatar_00001234_2.png?v=7");
}

} // namespace
} // namespace grelo
