/*
 * Wraps text keys in small functions that ask T::_ for the words at each call. Each returns a
 * string of its own, so a caller that stores the result keeps the words as they were at that
 * moment. Most functions pass only a key; DEFAULT_USER_PRESENT_COMMENT also passes in another
 * name, and two list texts put a line break in front. The key alone decides the text: the key
 * numbers do not follow the order of the functions, and moving a function changes nothing. Being
 * inline, the functions can be included from many source files without clashing.
 */
#pragma once

#include <string>

#include "game/core/text.h"

/// The translated names of the game's terms.
namespace grelo::AppDefine {

// clang-format off
inline std::string MONEY_NAME() { return T::_("AppDefine#1629"); }
// Name and unit have separate keys, 1629 and 1573 for money, 1633 and 1577 for gold, so changing
// one text leaves the other as it is.
inline std::string MONEY_UNIT() { return T::_("AppDefine#1573"); }
inline std::string GOLD_NAME() { return T::_("AppDefine#1633"); }
inline std::string GOLD_UNIT() { return T::_("AppDefine#1577"); }
inline std::string GOLD_CHIP_NAME() { return T::_("AppDefine#1641"); }
// The "(2)" is part of the key. AppDefine#1657 without it belongs to FLAT_NAME, so dropping the
// suffix would fetch that text instead.
inline std::string COIN_NAME() { return T::_("AppDefine#1657(2)"); }
inline std::string All_GACHA_TICKET_NAME() { return T::_("AppDefine#1645"); }
inline std::string ALL_DAILY_PACK_NAME() { return T::_("AppDefine#1649"); }
inline std::string POSSESS_NAME() { return T::_("AppDefine#1589"); }

inline std::string LEVEL_FARM_NAME() { return T::_("AppDefine#1581"); }
inline std::string LEVEL_MARRIAGE_NAME() { return T::_("AppDefine#1585"); }
inline std::string LEVEL_FARM_FIELD_LEVEL_NAME() { return T::_("AppDefine#1593"); }
inline std::string LEVEL_FARM_COUPLR_LEVEL_NAME() { return T::_("AppDefine#1597"); }
// This key ends in a word and not in a number, so code that handles keys must treat them as plain
// text and not as something to count or sort by.
inline std::string LEVEL_FARM_RESORT_LEVEL_NAME() { return T::_("AppDefine#resortLevel"); }
inline std::string FRIENDSHIP_NAME() { return T::_("AppDefine#1601"); }
inline std::string AP_NAME() { return T::_("AppDefine#1605"); }
inline std::string STR_NAME() { return T::_("AppDefine#1609"); }
inline std::string INTE_NAME() { return T::_("AppDefine#1613"); }
inline std::string EXP_FARM_NAME() { return T::_("AppDefine#1617"); }
inline std::string EXP_MARRIAGE_NAME() { return T::_("AppDefine#1621"); }
inline std::string SEX_NAME() { return T::_("AppDefine#1625"); }
inline std::string SENSE_NAME() { return T::_("AppDefine#1637"); }

inline std::string RESORT_FARM_NAME() { return T::_("AppDefine#1653"); }
inline std::string FLAT_NAME() { return T::_("AppDefine#1657"); }
inline std::string FIELD_NAME() { return T::_("AppDefine#1661"); }
inline std::string GIFT_NAME() { return T::_("AppDefine#1665"); }
// Also inserted into DEFAULT_USER_PRESENT_COMMENT, so a change to this text shows there too.
// GIFT_NAME has its own key and is not affected.
inline std::string PRESENT_NAME() { return T::_("AppDefine#1669"); }
inline std::string FARM_CROP_GUARD_ITEM_NAME() { return T::_("AppDefine#1673"); }

inline std::string CROP_RANK_SEED_UNIT() { return T::_("AppDefine#1691"); }
inline std::string CROP_RANK_B_UNIT() { return T::_("AppDefine#1695"); }
inline std::string CROP_RANK_A_UNIT() { return T::_("AppDefine#1699"); }
inline std::string CROP_RANK_S_UNIT() { return T::_("AppDefine#1703"); }

// These name whole kinds of item, while the CROP_KIND, OBJECT_KIND, AVATER_KIND and INTERIOR_KIND
// groups below name the divisions within a kind.
inline std::string ITEM_KIND_CROP_NAME() { return T::_("AppDefine#1708"); }
inline std::string ITEM_KIND_OBJECT_NAME() { return T::_("AppDefine#1712"); }
inline std::string ITEM_KIND_AVATAR_NAME() { return T::_("AppDefine#1716"); }
inline std::string ITEM_KIND_ITEM_NAME() { return T::_("AppDefine#1720"); }
inline std::string ITEM_KIND_INTERIOR_NAME() { return T::_("AppDefine#1724"); }

inline std::string CROP_KIND_VEGETABLE() { return T::_("AppDefine#1729"); }
inline std::string CROP_KIND_FRUIT() { return T::_("AppDefine#1733"); }
inline std::string CROP_KIND_FLOWER() { return T::_("AppDefine#1737"); }
inline std::string CROP_KIND_COUPLE() { return T::_("AppDefine#1741"); }
inline std::string CROP_KIND_SPECIAL() { return T::_("AppDefine#1745"); }

// The digits have gaps: there is no function for 3, 5, 7 or 8, so code that starts from a number
// must choose the function case by case and decide what to show for the others.
inline std::string OBJECT_KIND_1() { return T::_("AppDefine#1750"); }
inline std::string OBJECT_KIND_2() { return T::_("AppDefine#1754"); }
inline std::string OBJECT_KIND_4() { return T::_("AppDefine#1758"); }
inline std::string OBJECT_KIND_6() { return T::_("AppDefine#1762"); }
inline std::string OBJECT_KIND_9() { return T::_("AppDefine#1766"); }

// Each function in this group has a partner ending in _S in the next one, under a key number 70
// higher: FACE has 1782 and 1852, BACK has 1846 and 1916.
inline std::string AVATER_KIND_FACE() { return T::_("AppDefine#1782"); }
inline std::string AVATER_KIND_EYE() { return T::_("AppDefine#1786"); }
inline std::string AVATER_KIND_NOSE() { return T::_("AppDefine#1790"); }
inline std::string AVATER_KIND_MOUTH() { return T::_("AppDefine#1794"); }
inline std::string AVATER_KIND_HAIR() { return T::_("AppDefine#1798"); }
inline std::string AVATER_KIND_TOP() { return T::_("AppDefine#1802"); }
inline std::string AVATER_KIND_BOTTOM() { return T::_("AppDefine#1806"); }
inline std::string AVATER_KIND_SOCKS() { return T::_("AppDefine#1810"); }
inline std::string AVATER_KIND_SHOES() { return T::_("AppDefine#1814"); }
inline std::string AVATER_KIND_HAIR_ORN() { return T::_("AppDefine#1818"); }
inline std::string AVATER_KIND_NECK_ORN() { return T::_("AppDefine#1822"); }
inline std::string AVATER_KIND_RHAND_ORN() { return T::_("AppDefine#1826"); }
inline std::string AVATER_KIND_LHAND_ORN() { return T::_("AppDefine#1830"); }
inline std::string AVATER_KIND_FACE_ORN() { return T::_("AppDefine#1834"); }
inline std::string AVATER_KIND_WING() { return T::_("AppDefine#1838"); }
inline std::string AVATER_KIND_FRONT() { return T::_("AppDefine#1842"); }
inline std::string AVATER_KIND_BACK() { return T::_("AppDefine#1846"); }

// A second text for each part, in the same order as above. A part added to one group needs its
// partner in the other, or code that offers both forms has nothing to call for it.
inline std::string AVATER_KIND_FACE_S() { return T::_("AppDefine#1852"); }
inline std::string AVATER_KIND_EYE_S() { return T::_("AppDefine#1856"); }
inline std::string AVATER_KIND_NOSE_S() { return T::_("AppDefine#1860"); }
inline std::string AVATER_KIND_MOUTH_S() { return T::_("AppDefine#1864"); }
inline std::string AVATER_KIND_HAIR_S() { return T::_("AppDefine#1868"); }
inline std::string AVATER_KIND_TOP_S() { return T::_("AppDefine#1872"); }
inline std::string AVATER_KIND_BOTTOM_S() { return T::_("AppDefine#1876"); }
inline std::string AVATER_KIND_SOCKS_S() { return T::_("AppDefine#1880"); }
inline std::string AVATER_KIND_SHOES_S() { return T::_("AppDefine#1884"); }
inline std::string AVATER_KIND_HAIR_ORN_S() { return T::_("AppDefine#1888"); }
inline std::string AVATER_KIND_NECK_ORN_S() { return T::_("AppDefine#1892"); }
inline std::string AVATER_KIND_RHAND_ORN_S() { return T::_("AppDefine#1896"); }
inline std::string AVATER_KIND_LHAND_ORN_S() { return T::_("AppDefine#1900"); }
inline std::string AVATER_KIND_FACE_ORN_S() { return T::_("AppDefine#1904"); }
inline std::string AVATER_KIND_WING_S() { return T::_("AppDefine#1908"); }
inline std::string AVATER_KIND_FRONT_S() { return T::_("AppDefine#1912"); }
inline std::string AVATER_KIND_BACK_S() { return T::_("AppDefine#1916"); }

// WALL and FLOOR each have a separate PATTERN text further down, so the plain name must not be
// used to stand for both.
inline std::string INTERIOR_KIND_FRAME() { return T::_("AppDefine#1922"); }
inline std::string INTERIOR_KIND_CEILING() { return T::_("AppDefine#1926"); }
inline std::string INTERIOR_KIND_FLOOR() { return T::_("AppDefine#1930"); }
inline std::string INTERIOR_KIND_WALL() { return T::_("AppDefine#1934"); }
inline std::string INTERIOR_KIND_WALL_PATTERN() { return T::_("AppDefine#1938"); }
inline std::string INTERIOR_KIND_FLOOR_PATTERN() { return T::_("AppDefine#1942"); }

inline std::string SCENE_NAME_BBS() { return T::_("AppDefine#1552"); }
inline std::string SCENE_NAME_FRIEND() { return T::_("AppDefine#1556"); }
inline std::string SCENE_NAME_RANKING() { return T::_("AppDefine#1560"); }
inline std::string SCENE_NAME_START() { return T::_("AppDefine#1564"); }
inline std::string SCENE_NAME_INTERIOR() { return T::_("AppDefine#1568"); }

inline std::string DEFAULT_BBSALLTATION() { return T::_("AppDefine#1678"); }
inline std::string BBS_WATCH_NAME() { return T::_("AppDefine#1686"); }
inline std::string CANCEL_KEYWORD_MESSAGE_TEXT() { return T::_("AppDefine#2142"); }
inline std::string YELL_LIMIT_COUNT_TEXT() { return T::_("AppDefine#2156"); }

// PRESENT_NAME() is looked up first and handed over as an argument, which keeps the word in one
// place. A translation of this key therefore has to leave room for one inserted value.
inline std::string DEFAULT_USER_PRESENT_COMMENT() { return T::_("AppDefine#1682", PRESENT_NAME()); }
// The line break in front lets the text be joined straight onto another: "A" plus this puts the
// explanation on the second line. Shown alone, it would start with an empty line.
inline std::string LIST_COMMON_EXPLANATORY_TEXT() { return "\n" + T::_("AppDefine#2125"); }
// Begins with the same line break but has a key of its own, so the two explanations are edited
// separately.
inline std::string LIST_COMMON_EXPLANATORY_TEXT_INTERIOR_OBJECT() { return "\n" + T::_("AppDefine#2135"); }
// clang-format on

} // namespace grelo::AppDefine
