/*
 * Checks the rules of dressing up without a window: comparing outfits, completing body parts,
 * putting on and taking off, the sense an outfit adds up to, and the list of clothes with its
 * stored sort. The fixture fills the shared game data with a few items whose places overlap in
 * known ways and keeps its files in a temporary folder. An outfit is a list of item ids, the
 * latest worn at the end, with one pattern slot for each category beside it. Many expectations
 * therefore check the order as well as the content.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/resources.h"
#include "engine/scene/clock.h"
#include "engine/scene/world.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/home/dressup/clothes_list.h"
#include "game/home/dressup/outfit_editing.h"

namespace grelo {
namespace {

using testing::ElementsAre;
namespace Edit = OutfitEditing;

// The numbers matter to the list tests: among equal times the larger id comes first, so the cap
// stands before the skirt, the stripes and the shirt.
constexpr int kFace = 10, kFace2 = 11, kEyes = 20, kWomansEyes = 21, kMansEyes = 22, kHair = 40, kHair2 = 41;
constexpr int kShirt = 50, kStripes = 51, kDress = 52, kSkirt = 60, kCap = 90, kMansCap = 91;

// occupy is a set of bits for the places an item takes up, and items that share a bit cannot be
// worn together. The dress has 32 | 64, so it clashes with the tops at 32 and with the skirt at
// 64.
AppAvatar item(int id, AvatarCategoryEnum category, int occupy, int atr = 0, int patterns = 1,
               AvatarSexEnum sex = AvatarSexEnum::None) {
    AppAvatar record;
    record.id = id;
    record.name = fmt::format("item {}", id);
    record.category = category;
    const int c = static_cast<int>(category);
    // Categories up to Hair are the body parts, and their type has the same number as the
    // category. Everything above gets no type and can be taken off.
    record.type = c <= static_cast<int>(AvatarCategoryEnum::Hair) ? AvatarTypeEnum(c) : AvatarTypeEnum::None;
    record.occupy = occupy;
    record.atr = atr;
    record.pattern = patterns;
    record.sex = sex;
    return record;
}

/// A few items of the master data, and a world without a window.
class DressUpRules : public testing::Test {
protected:
    DressUpRules() {
        world_.provide<Folders>(temporary_.path());
        // The content lies beside the folder of the test program, found through Linux's link to
        // the running program, so the tests do not depend on the working directory.
        world_.provide<Resources>(std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "content");
        world_.provide<Clock, SteppedClock>(Clock::Time{});
        using enum AvatarCategoryEnum;
        auto& game = AppFunc::getGameData();
        // The order counts: the keyword test renames the shirt and the stripes by their positions
        // 7 and 8.
        game.m_appAvatar = {
            item(kFace, Face, 1),
            item(kFace2, Face, 1),
            item(kEyes, Eye, 2),
            item(kWomansEyes, Eye, 2, 0, 1, AvatarSexEnum::Woman),
            item(kMansEyes, Eye, 2, 0, 1, AvatarSexEnum::Man),
            item(kHair, Hair, 16),
            item(kHair2, Hair, 16),
            item(kShirt, Top, 32, 5),
            item(kStripes, Top, 32, 7, 3),
            item(kDress, Top, 32 | 64, 0, 2),
            item(kSkirt, Bottom, 64, 7),
            item(kCap, Hair_orn, 512, 0, 4),
            item(kMansCap, Hair_orn, 512, 0, 1, AvatarSexEnum::Man),
        };
        game.m_appAvatarSeries = {AppAvatarSeries{.id = 3, .atr = 10, .name = "series"}};
    }

    // Patterns are stored by category and not by item, so of two items in one category the later
    // one sets the slot.
    static UserWearAvatar outfit(const std::vector<std::pair<int, int>>& items) {
        UserWearAvatar worn;
        for (const auto& [id, pattern] : items) {
            worn.itemIds.push_back(id);
            worn.patternIds.at(static_cast<int>(AppFunc::getGameData().getAvatarData(id).category)) = pattern;
        }
        return worn;
    }
    static const AppAvatar& master(int id) { return AppFunc::getGameData().getAvatarData(id); }
    static std::vector<UserHaveAvatar> held(const std::vector<int>& ids) {
        std::vector<UserHaveAvatar> rows;
        for (const int id : ids) rows.push_back({.avatarId = id, .num = 1});
        return rows;
    }

    TemporaryFolder temporary_;

private:
    // Declared after the temporary folder and therefore destroyed before it, so the folder still
    // exists while the world is taken down.
    World world_;
};

TEST_F(DressUpRules, AnOutfitIsUnchangedWhenItHoldsTheSameItemsInTheSamePatternsInAnyOrder) {
    const UserWearAvatar entry = outfit({{kFace, 0}, {kStripes, 2}, {kSkirt, 0}});
    struct Case {
        UserWearAvatar now;
        bool withPatterns, withoutPatterns;
    };
    // Wears nothing in the hair ornament slot but leaves a 3 in it. Such a leftover must not count
    // as a change.
    UserWearAvatar unwornSlot = outfit({{kSkirt, 0}, {kFace, 0}, {kStripes, 2}});
    unwornSlot.patternIds.at(static_cast<int>(AvatarCategoryEnum::Hair_orn)) = 3;
    const Case cases[] = {
        {outfit({{kSkirt, 0}, {kFace, 0}, {kStripes, 2}}), true, true},
        {unwornSlot, true, true},
        {outfit({{kFace, 0}, {kStripes, 1}, {kSkirt, 0}}), false, true}, // a pattern alone
        {outfit({{kFace, 0}, {kShirt, 0}, {kSkirt, 0}}), false, false},
        {outfit({{kFace, 0}, {kStripes, 2}}), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edit::isUnchanged(c.now, entry), c.withPatterns);
        // With the last argument false the items alone are compared, so the stripes in pattern 1
        // equal those in pattern 2.
        EXPECT_EQ(Edit::isUnchanged(c.now, entry, false), c.withoutPatterns);
    }
}

TEST_F(DressUpRules, EachBodyPartIsWornOnceTheFirstWornStayingAndAMissingOneIsFilledFromWhatSuits) {
    // The first hair and the first face stay and the later ones go. No eyes are worn, so they come
    // from the held rows: the man's eyes do not suit, and the woman's eyes are the first that do,
    // ahead of the neutral ones.
    UserWearAvatar worn = outfit({{kHair, 0}, {kFace, 0}, {kShirt, 0}, {kHair2, 0}, {kFace2, 0}});
    Edit::keepOneOfEachBodyPart(worn, held({kMansEyes, kHair2, kWomansEyes, kEyes}), SexEnum::Woman);
    EXPECT_THAT(worn.itemIds, ElementsAre(kHair, kFace, kShirt, kWomansEyes));

    UserWearAvatar man = outfit({{kFace, 0}, {kHair, 0}});
    Edit::keepOneOfType(man, AvatarTypeEnum::Eye, held({kWomansEyes, kMansEyes}), SexEnum::Man);
    EXPECT_THAT(man.itemIds, ElementsAre(kFace, kHair, kMansEyes));

    // No hair is held, so the part stays missing and the outfit is left as it was.
    UserWearAvatar none = outfit({{kFace, 0}});
    Edit::keepOneOfType(none, AvatarTypeEnum::Hair, held({kShirt}), SexEnum::Woman);
    EXPECT_THAT(none.itemIds, ElementsAre(kFace));
}

TEST_F(DressUpRules, ATapTakesOffWhatIsWornInThatPatternAndOtherwiseWearsItInPlaceOfWhatItOverlaps) {
    UserWearAvatar worn = outfit({{kFace, 0}, {kShirt, 0}, {kSkirt, 0}, {kCap, 2}});
    const auto tapped = [&](int id, int pattern) { return Edit::wearOrTakeOff(worn, master(id), pattern); };
    const auto slot = [&](AvatarCategoryEnum category) { return worn.patternIds.at(static_cast<int>(category)); };

    EXPECT_TRUE(tapped(kShirt, 0).tookOff);
    EXPECT_THAT(worn.itemIds, ElementsAre(kFace, kSkirt, kCap));

    // The shirt is already off, so the skirt is the only item the dress pushes out.
    const Edit::Change dress = tapped(kDress, 1);
    EXPECT_FALSE(dress.tookOff);
    EXPECT_THAT(dress.displaced, ElementsAre(kSkirt));
    EXPECT_THAT(worn.itemIds, ElementsAre(kFace, kCap, kDress));
    EXPECT_EQ(slot(AvatarCategoryEnum::Top), 1);
    EXPECT_EQ(slot(AvatarCategoryEnum::Bottom), 0) << "a displaced item keeps its slot";

    // The cap was worn in pattern 2, so a tap in 3 changes the pattern and does not take it off.
    // The item moves to the end of the list.
    EXPECT_FALSE(tapped(kCap, 3).tookOff) << "another pattern of a worn item";
    EXPECT_THAT(worn.itemIds, ElementsAre(kFace, kDress, kCap));
    EXPECT_EQ(slot(AvatarCategoryEnum::Hair_orn), 3);

    // Tapped in the very pattern it is worn in, which would take off any piece of clothing. The
    // face stays and only moves to the end.
    EXPECT_FALSE(tapped(kFace, 0).tookOff) << "a body part stays on";
    EXPECT_THAT(worn.itemIds, ElementsAre(kDress, kCap, kFace));
}

TEST_F(DressUpRules, TakingOffAllLeavesTheBodyPartsAndEmptiesTheSlots) {
    UserWearAvatar worn = outfit({{kFace, 0}, {kStripes, 2}, {kHair, 0}, {kCap, 3}});
    // The removed items come back with the last worn first.
    EXPECT_THAT(Edit::takeOffAll(worn), ElementsAre(kCap, kStripes));
    EXPECT_THAT(worn.itemIds, ElementsAre(kFace, kHair));
    EXPECT_EQ(worn.patternIds, UserWearAvatar{}.patternIds);
    // Only body parts are left, so a second call has nothing to remove.
    EXPECT_TRUE(Edit::takeOffAll(worn).empty());
}

TEST_F(DressUpRules, SenseCountsTheWornItemsAndTheCompletedSeries) {
    UserWearAvatar worn = outfit({{kShirt, 0}, {kSkirt, 0}});
    worn.seriesIds = {3};
    // 5 for the shirt, 7 for the skirt and 10 for the series.
    EXPECT_EQ(Edit::senseOf(worn), 22);
    Edit::wearOrTakeOff(worn, master(kShirt), 0);
    // Taking off the shirt does not touch the list of series, so its 10 still counts beside the
    // skirt's 7.
    EXPECT_EQ(Edit::senseOf(worn), 17);
}

// Adds a list of clothes and access to its settings file, which lies in the fixture's temporary
// folder and so starts out missing for each test.
class DressUpList : public DressUpRules {
protected:
    std::vector<int> shownIds() {
        std::vector<int> ids;
        // The active indexes give the number and order of the rows shown; shown() turns a place
        // into its row.
        for (std::size_t i = 0; i < list.actIdxList.size(); ++i) ids.push_back(list.shown(i).avatarId);
        return ids;
    }
    std::string settings() const {
        std::ifstream file(folders().data() / ClothesList::listLocalDataFileName);
        return {std::istreambuf_iterator<char>(file), {}};
    }
    void writeSettings(const std::string& xml) const {
        std::ofstream(folders().data() / ClothesList::listLocalDataFileName) << xml;
    }

    ClothesList list;
};

TEST_F(DressUpList, TheListOffersWhatSuitsSortsByTheStoredSortAndKeepsAnUnknownSortInStoredOrder) {
    // There is no settings file yet, so this call writes one with the default sort.
    list.setListSetting();
    EXPECT_THAT(settings(), testing::HasSubstr("UpdateTimeDesc"));
    std::vector<UserHaveAvatar> rows = held({kShirt, kMansCap, kStripes, kCap, kSkirt});
    rows[2].lock_flg = 1;
    // The man's cap is dropped for a woman, which leaves four rows in the order held: shirt,
    // stripes, cap and skirt. The locked stripes stay in.
    list.initCategoryList(rows, SexEnum::Woman, false);
    // Row 0 is the shirt. It has to be changed after the list is built, and it is what brings the
    // shirt to the front when sorting by rarity.
    list.itemList.at(0).rarity = Raritykind::URare;

    list.setKindList(AvatarCategoryEnum::None);
    EXPECT_THAT(shownIds(), ElementsAre(kCap, kSkirt, kStripes, kShirt)) << "the larger id first among equal times";
    list.setKindList(AvatarCategoryEnum::Top);
    EXPECT_THAT(shownIds(), ElementsAre(kStripes, kShirt));

    list.nextSort();
    EXPECT_EQ(list.sort(), IdxList::Sort::RareDesc);
    // The new sort shows in the rows once the kind is set again.
    list.setKindList(AvatarCategoryEnum::None);
    EXPECT_THAT(shownIds(), ElementsAre(kShirt, kCap, kSkirt, kStripes));
    for (const auto next :
         {IdxList::Sort::RareAsc, IdxList::Sort::LockItem, IdxList::Sort::ItemNum, IdxList::Sort::UpdateTimeDesc}) {
        list.nextSort();
        EXPECT_EQ(list.sort(), next);
    }

    // Stores a sort that is not part of the round of the clothes list. It has to be kept as it is,
    // and nextSort() has no step to take from it.
    writeSettings(
        "<ListConfigContainer><dataSchemeVar>0</dataSchemeVar><configs><ListConfig><kind>2</kind>"
        "<optFilter>0</optFilter><sort>HarvestUpDesc</sort></ListConfig></configs></ListConfigContainer>");
    // A second list, so that the sort comes from the file just written and not from the steps
    // above.
    ClothesList stored;
    stored.setListSetting();
    EXPECT_EQ(stored.sort(), IdxList::Sort::HarvestUpDesc);
    stored.nextSort();
    EXPECT_EQ(stored.sort(), IdxList::Sort::HarvestUpDesc);
    stored.initCategoryList(rows, SexEnum::Woman, false);
    stored.setKindList(AvatarCategoryEnum::None);
    // The four rows that suit, in the order in which they were stored.
    EXPECT_EQ(stored.actIdxList, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(DressUpList, AKeywordNarrowsTheListIgnoringCaseAndWidth) {
    auto& avatars = AppFunc::getGameData().m_appAvatar;
    // Wide letters in mixed case, to be found by the plain capitals of the keyword.
    avatars.at(7).name = "Ｓｈｉｒｔ 白";
    avatars.at(8).name = "stripes";
    list.setListSetting();
    list.initCategoryList(held({kShirt, kStripes, kSkirt}), SexEnum::None, false);
    list.keyword = "SHIRT";
    // The keyword takes effect when the kind is set, so this call follows each change of it.
    list.setKindList(AvatarCategoryEnum::None);
    EXPECT_THAT(shownIds(), ElementsAre(kShirt));
    list.keyword = "nothing";
    list.setKindList(AvatarCategoryEnum::None);
    EXPECT_TRUE(shownIds().empty());
}

} // namespace
} // namespace grelo
