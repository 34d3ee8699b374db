#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace grelo {

class Json;
class MasterLists;

// A set of categories is a mask, in which the category with the server's id n is the bit 2^n.
inline constexpr int MDATA_ADD_NONE = -1; ///< nothing to fetch
inline constexpr int MDATA_ALL = 0;       ///< not checked yet
inline constexpr int MDATA_ADD_FIELD = 1 << 0;
inline constexpr int MDATA_ADD_CROP = 1 << 1;
inline constexpr int MDATA_ADD_OBJ = 1 << 2;
inline constexpr int MDATA_ADD_AVA = 1 << 3;
inline constexpr int MDATA_ADD_ITEM = 1 << 4;
inline constexpr int MDATA_ADD_INTERIOR = 1 << 5;
inline constexpr int MDATA_ADD_CHATMENU = 1 << 6; ///< retired
inline constexpr int MDATA_ADD_DATESPOT = 1 << 7; ///< retired
inline constexpr int MDATA_ADD_FARMHOUSE = 1 << 8;
inline constexpr int MDATA_ADD_HOUSE = 1 << 9;
inline constexpr int MDATA_ADD_GACHA = 1 << 10;
inline constexpr int MDATA_ADD_HELP = 1 << 11;
inline constexpr int MDATA_ADD_HELP_CHAPTER = 1 << 12;
inline constexpr int MDATA_ADD_FIXED_PHRASE_CATEGORY = 1 << 13;
inline constexpr int MDATA_ADD_FIXED_PHRASE_SUB_CATEGORY = 1 << 14;
inline constexpr int MDATA_ADD_FIXED_PHRASE = 1 << 15;
inline constexpr int MDATA_ADD_AVATAR_SERIES = 1 << 16;
inline constexpr int MDATA_ADD_FARM_BG = 1 << 17;
inline constexpr int MDATA_ADD_BBS_GENRE = 1 << 18;
inline constexpr int MDATA_ADD_TIPS = 1 << 19;
inline constexpr int MDATA_ADD_TRANSITION_IMAGE = 1 << 20;
inline constexpr int MDATA_ADD_FARMFIXED = 1 << 21;
inline constexpr int MDATA_ADD_RANKINGCOST = 1 << 22;
inline constexpr int MDATA_ADD_AVATAR_ITEM_PLAY_GROUP = 1 << 23;
inline constexpr int MDATA_ADD_FOUNTAIN_OBOJECT_DATA = 1 << 24;
inline constexpr int MDATA_ADD_MAX_NUM = 25;
inline constexpr int MDATA_ADD_ALL = (1 << MDATA_ADD_MAX_NUM) - 1;

/// One of the lists of a MasterLists, whatever its record type, and the name of its file.
/// Whatever reads throws Fault for data that does not read.
class MasterList {
public:
    explicit MasterList(std::string fileName) : file(std::move(fileName)) {}
    virtual ~MasterList() = default;

    virtual std::size_t size(const MasterLists& lists) const = 0;
    virtual void clear(MasterLists& lists) const = 0;
    /// Appends those rows of a reply that belong in this list.
    virtual void appendRows(MasterLists& lists, const Json& rows) const = 0;
    virtual void appendXml(MasterLists& lists, std::string_view document) const = 0;
    /// Makes the records of a document the list; one that does not read leaves the list as it was.
    virtual void replaceXml(MasterLists& lists, std::string_view document) const = 0;
    /// At most `count` records, from `first` on.
    virtual std::string toXml(const MasterLists& lists, std::size_t first = 0, std::size_t count = all) const = 0;
    /// Replaces the list in `to` by the one in `from`, which is left empty.
    virtual void move(MasterLists& from, MasterLists& to) const = 0;

    static constexpr std::size_t all = -1;
    const std::string file;
};

/// What the server versions and sends as one piece.
struct MasterCategory {
    int bit;
    /// Its element in the file "MasterVer".
    const char* versionField;
    /// The key of its rows in a reply, and the name of their source in assets/master.
    const char* replyKey;
    /// One, or one for each kind of farm.
    std::vector<std::shared_ptr<const MasterList>> lists;

    /// The records in all its lists together.
    std::size_t size(const MasterLists& data) const;
    /// Reads the category's rows into `data`; with `clear`, in place of what it held.
    void readRows(MasterLists& data, const Json& rows, bool clear) const;
};

/// The categories in use, in the order of the version file.
const std::vector<MasterCategory>& masterCategories();
/// Null for a retired or unknown category.
const MasterCategory* findMasterCategory(int bit);

/// The lists that the game carries for its tutorial, in the order in which they are read: the help first, since the
/// settings list needs nothing else.
std::vector<const MasterList*> tutorialLists(bool helpOnly);

} // namespace grelo
