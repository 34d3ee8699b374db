/*
 * Gathers compile-time limits, flags and codes about players, and one test that reads the flags.
 * The FLAG_ values are single bits meant to be combined in one mask and checked with
 * checkRestriction, whereas the HISTORY_ values are plain codes to be compared whole. The
 * birth-year bounds feed setDateOfBirth in dates.cpp.
 */
#pragma once

#include <array>

/// Fixed limits of the player's texts, holdings and social life. Those that the server sets are in tunables.h.
namespace grelo::AppDefine {

// Text limits, in characters.
inline constexpr int USER_WRITER_CHAT_TOPIC_MAX = 32;
inline constexpr int USER_WRITER_CHAT_REPLY_MAX = 48;
inline constexpr int USER_GREETING_COMMENT_MAX = 150;
// This and the next two view limits are below the 150 allowed for the comment itself, so a comment
// of full length exceeds all three.
inline constexpr int USER_GREETING_COMMENT_MAX_VIEW_BBS = 45;
inline constexpr int USER_GREETING_COMMENT_MAX_VIEW_PROFILE = 90;
inline constexpr int USER_GREETING_COMMENT_MAX_VIEW_FRIEND_ADVICE = 85;
inline constexpr int SHOW_REPORT_COMMENT_MAX = 48;
inline constexpr int REASON_REPORT_COMMENT_MAX = 32;
inline constexpr int COPY_CLIP_BOARD_COMMENT_MAX = 38;
inline constexpr int STATUS_NAME_MAX = 8;
inline constexpr int STATUS_ID_MAX = 12;
inline constexpr int FRIEND_COMMENT_MAX = 12;
inline constexpr int SEARCH_NAME_STR_MAX = 8;
// Nine digits reach 999999999, which still fits in a 32-bit int; ten might not.
inline constexpr int SEARCH_TOTALASSETS_STR_MAX = 9;
inline constexpr int SEARCH_DIVORCENUM_STR_MAX = 3;
inline constexpr int SEARCH_FARMLEVEL_STR_MAX = 3;
inline constexpr int SEARCH_MARRIAGELEVEL_STR_MAX = 3;
inline constexpr int SEARCH_ID_STR_MAX = 9;

inline constexpr int AP_MAX = 999;
inline constexpr int STATUS_INITIAL_FRIEND_POW = 25;
inline constexpr int WAREHOUSE_PRESENT_LIST_NUM = 10;
inline constexpr int WAREHOUSE_SAVE_LIST_NUM = 10;
inline constexpr int ITEM_HAVE_MAX = 999;
inline constexpr int CROP_BUY_MAX = 9999;
inline constexpr int GACHA_TICKET_USE_MAX_NUM = 10;
inline constexpr int GOLD_AGE_BUY_MONTH_0 = 5000; ///< monthly spending limit of the youngest age band
inline constexpr int GOLD_AGE_BUY_MONTH_1 = 20000;
inline constexpr int SHOP_ITEM_VIEW_CROP_SKILL_ACTIVE = 20;
inline constexpr int SHOP_ITEM_VIEW_OBJECT_SKILL_ACTIVE = 10;
inline constexpr int BIRTH_YEAR_MIX = 1900;
// Both bounds lie inside DateTime's years 1 to 9999, so a year clamped to them is one that the
// calendar accepts.
inline constexpr int BIRTH_YEAR_MAX = 2100;
inline constexpr int BIRTH_YEAR_DEFAULT = 1990;

// Bits of the player's restriction mask.
inline constexpr int FLAG_FINISHED_TUTORIAL = 1;
// Each flag needs a bit of its own, so the next free value after 4 is 8, not 5.
inline constexpr int FLAG_FARM_LEVELUP_PURCHASE = 2;
inline constexpr int FLAG_FRIEND_SUGGESTION = 4;

inline constexpr int FRIEND_PROP_NUM_MAX = 999;
inline constexpr int FRIEND_LIST_MAX_LIST_NUM = 20;
inline constexpr int FRIEND_SEARCH_MAX_LIST_NUM = 20;
inline constexpr int PROPOSE_TIME_LIMIT = 86400;
inline constexpr int DIVORCE_TIME_LIMIT = 86400;
// Slashes and a one-digit hour are both accepted by splitDateTime. The result equals a default
// DateTime, the first second of the calendar.
inline constexpr const char* DEFAULT_DIVORCE_TIME = "0001/01/01 0:00:00";

// Codes of the entries in a user's history.
inline constexpr int HISTORY_USER_PRESENT_REC = 10;
// The tens group the entries by subject. The DATE and PROP codes share their last digits: 0
// invited, 1 OK, 2 cancel, 3 invited cancel, 4 auto OK.
inline constexpr int HISTORY_USER_FRIEND_ENTRY = 20;
inline constexpr int HISTORY_USER_FRIEND_REMOVE = 21;
inline constexpr int HISTORY_USER_CIRCLE_OUT = 30;
inline constexpr int HISTORY_USER_CIRCLE_BREAK = 31;
inline constexpr int HISTORY_USER_DATE_INVITED = 40;
inline constexpr int HISTORY_USER_DATE_OK = 41;
inline constexpr int HISTORY_USER_DATE_CANCEL = 42;
inline constexpr int HISTORY_USER_DATE_INVITED_CANCEL = 43;
inline constexpr int HISTORY_USER_DATE_AUTO_OK = 44;
inline constexpr int HISTORY_USER_PROP_INVITED = 50;
inline constexpr int HISTORY_USER_PROP_OK = 51;
inline constexpr int HISTORY_USER_PROP_CANCEL = 52;
inline constexpr int HISTORY_USER_PROP_INVITED_CANCEL = 53;
inline constexpr int HISTORY_USER_PROP_AUTO_OK = 54;

inline constexpr int POPUP_FARM_LINK_PRESENT = 10;

inline constexpr int BBOARD_LIST_MAX = 100;
inline constexpr int YELL_SHOW_UPPER_LIMIT_FARM = 9999999;
inline constexpr int YELL_SHOW_UPPER_LIMIT_CONTEST = 9999999;
inline constexpr int YELL_WORD_UPPER_LIMIT_SINGLE = 5;
inline constexpr int YELL_WORD_UPPER_LIMIT_COUPLE = 8;
inline constexpr int YELL_LIMIT_COUNT = 2;
// 3650 days of 86400 seconds each, which still fits in a 32-bit int.
inline constexpr int QUEST_EXPIRY_ADD_SEC = 315360000; ///< an expiry further away counts as none

/// Comment colours, by a user's colour number.
inline constexpr std::array<const char*, 10> changeColor = {"#000000", "#6c6886", "#a45330", "#ff1b41", "#f91590",
                                                            "#a504c7", "#fa7c00", "#3927ec", "#019cec", "#00ab59"};

} // namespace grelo::AppDefine

namespace grelo::CommonFunc {

/// True while the restriction mask lacks the flag.
constexpr bool checkRestriction(int restriction, int id) {
    // With a mask of 5, which is 1 + 4, flag 2 gives true and flag 4 gives false. For several
    // flags joined in `id` the result is true only if none of them is set.
    return (restriction & id) == 0;
}

} // namespace grelo::CommonFunc
