/*
 * Builds the table that ties each category's bit to its names and to the lists its rows fill. Each
 * list object holds no records, only a pointer to a member of MasterLists, so the same object
 * serves whichever MasterLists is passed in. Rows of a reply go through the category to all its
 * lists, while XML goes to one list at a time.
 */
#include "game/data/master/master_categories.h"

#include <algorithm>
#include <iterator>

#include "engine/base/fault.h"
#include "engine/io/fields.h"
#include "game/data/master/master_lists.h"

namespace grelo {
namespace {

using Lists = std::vector<std::shared_ptr<const MasterList>>;

// Implements every list operation once for all record types. The pointer to member picks the
// vector, so a new plain list needs only a line in the table and a member in MasterLists.
template <class Record>
class ListOf : public MasterList {
public:
    using Member = std::vector<Record> MasterLists::*;

    ListOf(std::string fileName, Member member) : MasterList(std::move(fileName)), member_(member) {}

    std::size_t size(const MasterLists& lists) const override { return (lists.*member_).size(); }
    void clear(MasterLists& lists) const override { (lists.*member_).clear(); }
    void appendRows(MasterLists& lists, const Json& rows) const override { appendJson(rows, lists.*member_); }
    // The exchange puts a fresh empty vector into `from`; after a bare move its content would be
    // unspecified.
    void move(MasterLists& from, MasterLists& to) const override { to.*member_ = std::exchange(from.*member_, {}); }

    void appendXml(MasterLists& lists, std::string_view document) const override {
        // The document is parsed in full before the first record is appended, so one that throws
        // adds nothing.
        std::ranges::move(fromXml<std::vector<Record>>(document), std::back_inserter(lists.*member_));
    }
    void replaceXml(MasterLists& lists, std::string_view document) const override {
        lists.*member_ = fromXml<std::vector<Record>>(document);
    }

    std::string toXml(const MasterLists& lists, std::size_t first, std::size_t count) const override {
        const std::vector<Record>& records = lists.*member_;
        // `first` is clamped before it is subtracted, or the unsigned difference would wrap. Of 10
        // records, first 8 and count 5 give the last 2; first 20 gives none. Comparing `count`
        // with the remainder, instead of adding it to `first`, also lets the huge value `all`
        // through without overflow.
        first = std::min(first, records.size());
        count = std::min(count, records.size() - first);
        // The namespace must be spelled out, since the member of the same name hides the free
        // function.
        return grelo::toXml(std::vector<Record>(records.data() + first, records.data() + first + count));
    }

protected:
    Member member_;
};

/// The layouts of the three kinds of farm arrive mixed in one block.
class LayoutList final : public ListOf<AppField> {
public:
    // Both sorts use the same record type; the choice only decides whether the level of a row is
    // kept.
    enum class Holds { Cells, Anchors };

    LayoutList(std::string fileName, Member member, FarmType farm, Holds holds)
        : ListOf(std::move(fileName), member), farm_(farm), holds_(holds) {}

    // Each layout list is handed the whole block and takes the rows of its own farm. A row without
    // a farm id, or with one that matches none of the lists, ends up nowhere.
    void appendRows(MasterLists& lists, const Json& rows) const override {
        for (const Json& row : rows) {
            if (!row["farm_id"] || row["farm_id"].asEnum<FarmType>() != farm_) continue;
            AppField& field = (lists.*member_).emplace_back(fromJson<AppField>(row));
            // Anchors get level 0 whatever the row says.
            if (holds_ == Holds::Anchors) field.level = 0;
        }
    }

private:
    FarmType farm_;
    Holds holds_;
};

// The record type is deduced from the member, so a file name cannot be paired with the wrong type.
template <class Record>
Lists one(const char* file, std::vector<Record> MasterLists::*member) {
    return {std::make_shared<ListOf<Record>>(file, member)};
}

// One category with three lists: a single block of rows fills all three, so they are cleared and
// reloaded together.
Lists cells() {
    constexpr auto holds = LayoutList::Holds::Cells;
    return {std::make_shared<LayoutList>("myfield", &MasterLists::m_appMyFarm, FarmType::Single, holds),
            std::make_shared<LayoutList>("coufield", &MasterLists::m_appCoupleFarm, FarmType::Couple, holds),
            std::make_shared<LayoutList>("resfield", &MasterLists::m_appResortFarm, FarmType::Resort, holds)};
}

Lists anchors() {
    constexpr auto holds = LayoutList::Holds::Anchors;
    return {std::make_shared<LayoutList>("myfixed", &MasterLists::m_appMyFixed, FarmType::Single, holds),
            std::make_shared<LayoutList>("coufixed", &MasterLists::m_appCoupleFixed, FarmType::Couple, holds),
            std::make_shared<LayoutList>("resfixed", &MasterLists::m_appResortFixed, FarmType::Resort, holds)};
}

} // namespace

std::size_t MasterCategory::size(const MasterLists& data) const {
    std::size_t records = 0;
    for (const auto& list : lists) records += list->size(data);
    return records;
}

void MasterCategory::readRows(MasterLists& data, const Json& rows, bool clear) const {
    // The check stands before any clearing, so a block of the wrong shape is turned away with the
    // old records still in place.
    require(!rows || rows.isArray(), "master data must be a list of rows");
    // Every list sees all the rows: a plain list takes each of them, a layout list filters.
    for (const auto& list : lists) {
        if (clear) list->clear(data);
        list->appendRows(data, rows);
    }
}

const std::vector<MasterCategory>& masterCategories() {
    using M = MasterLists;
    // Built on the first call and kept until the program ends, so pointers to categories and lists
    // stay valid. The names are independent: support items have the version element "item", the
    // reply key "support_item" and the file "item". Renaming a file here makes copies already
    // stored under the old name go unfound.
    static const std::vector<MasterCategory> categories{
        {MDATA_ADD_FIELD, "field", "farm_field", cells()},
        {MDATA_ADD_CROP, "crop", "crop", one("crop", &M::m_appCrop)},
        {MDATA_ADD_OBJ, "obj", "object", one("object", &M::m_appObject)},
        {MDATA_ADD_AVA, "avatar", "avatar_item", one("avatar_item", &M::m_appAvatar)},
        {MDATA_ADD_ITEM, "item", "support_item", one("item", &M::m_appItem)},
        {MDATA_ADD_FARMHOUSE, "farmhouse", "farm_house", one("farm_house", &M::m_appFarmHouse)},
        {MDATA_ADD_HOUSE, "house", "house", one("house", &M::m_appHouse)},
        {MDATA_ADD_GACHA, "gacha", "gacha_ticket", one("gacha_ticket", &M::m_appGacha)},
        {MDATA_ADD_HELP, "help", "help", one("help", &M::m_appHelp)},
        {MDATA_ADD_HELP_CHAPTER, "helpChapter", "help_chapter", one("help_chapter", &M::m_appHelpChapter)},
        {MDATA_ADD_FIXED_PHRASE_CATEGORY, "fixedPhraseCategory", "fixed_phrase_category",
         one("fixed_phrase_category", &M::m_appFixedPhraseCategory)},
        {MDATA_ADD_FIXED_PHRASE_SUB_CATEGORY, "fixedPhraseSubCategory", "fixed_phrase_subcategory",
         one("fixed_phrase_subcategory", &M::m_appFixedPhraseSubCategory)},
        {MDATA_ADD_FIXED_PHRASE, "fixedPhrase", "fixed_phrase", one("fixed_phrase", &M::m_appFixedPhrase)},
        {MDATA_ADD_AVATAR_SERIES, "avatarSeries", "avatar_series", one("avatar_series", &M::m_appAvatarSeries)},
        {MDATA_ADD_FARM_BG, "farmBG", "farm_bg", one("farm_bg", &M::m_appFarmBG)},
        {MDATA_ADD_BBS_GENRE, "bbsGenre", "board_genre", one("board_genre", &M::m_appBBSGenre)},
        {MDATA_ADD_TIPS, "tips", "tips", one("tips", &M::m_appTips)},
        {MDATA_ADD_INTERIOR, "interior", "interior_item", one("interior_item", &M::m_appInterior)},
        {MDATA_ADD_TRANSITION_IMAGE, "transitionImage", "transition_image",
         one("transition_image", &M::m_transitionImage)},
        {MDATA_ADD_FARMFIXED, "farmFixed", "farm_fixed", anchors()},
        {MDATA_ADD_RANKINGCOST, "rankingCost", "ranking_cost", one("rankingCost", &M::m_rankingCost)},
        {MDATA_ADD_AVATAR_ITEM_PLAY_GROUP, "avatarItemPlayGroup", "avatar_item_play_group",
         one("avatar_item_play_group", &M::m_avatarItemPlayGroup)},
        {MDATA_ADD_FOUNTAIN_OBOJECT_DATA, "fountainObjectData", "fountain_object_data",
         one("fountain_object_data", &M::m_appFountainObject)},
    };
    return categories;
}

const MasterCategory* findMasterCategory(int bit) {
    // The table does not run in bit order (interior items, bit 5, come after tips, bit 19), so the
    // bit cannot serve as an index. A mask of several bits matches no entry and gives null.
    const auto found = std::ranges::find(masterCategories(), bit, &MasterCategory::bit);
    return found == masterCategories().end() ? nullptr : &*found;
}

// Two vectors collect the lists so that each group keeps the order of the table; the rest is
// appended only when more than the help is wanted. The pointers are owned by the static table, not
// by the caller.
std::vector<const MasterList*> tutorialLists(bool helpOnly) {
    std::vector<const MasterList*> help, rest;
    for (const MasterCategory& category : masterCategories()) {
        const bool isHelp = category.bit == MDATA_ADD_HELP || category.bit == MDATA_ADD_HELP_CHAPTER;
        for (const auto& list : category.lists) (isHelp ? help : rest).push_back(list.get());
    }
    if (!helpOnly) help.insert(help.end(), rest.begin(), rest.end());
    return help;
}

} // namespace grelo
