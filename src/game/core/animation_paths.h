/*
 * Gives the animations' resource paths as constants, some of them whole and the effect names to be
 * joined to EFFECT first.
 */
#pragma once

/// The resource paths of the built-in animations.
namespace grelo::PathDefine {

inline constexpr const char* ANIM_AVATAR = "Animation/avatar/PrefabAnimation/avatar";
inline constexpr const char* ANIM_ARROW = "Animation/arrow/PrefabAnimation/arrow";
inline constexpr const char* ANIM_STAMP = "Animation/stamp/PrefabAnimation/stamp";
// The folder has a space that the last part lacks, so neither can be derived from the other.
inline constexpr const char* ANIM_LEVELUP = "Animation/level up/PrefabAnimation/levelup";
inline constexpr const char* ANIM_COIN = "Animation/coin00/PrefabAnimation/coin00";
inline constexpr const char* ANIM_BONUS_GET = "Animation/parts_bonusget_0/PrefabAnimation/parts_bonusget_0";
inline constexpr const char* ANIM_SMOKE = "Animation/smoke/PrefabAnimation/smoke";
// Here the last part differs from the folder's name altogether, so the path cannot be built from
// the folder alone.
inline constexpr const char* ANIM_BUTTON_YELL_RECOVER = "Animation/yell_recover_btn/PrefabAnimation/button_cmd_002";
inline constexpr const char* ANIM_FOUNTAIN_ICON = "Animation/fountain_icon/PrefabAnimation/fountain_icon";
inline constexpr const char* ANIM_RETURN_WIN = "Animation/return_win/PrefabAnimation/rt_win";
inline constexpr const char* ANIM_QUEST_CLEAR = "Animation/quest/quest_clear_anim/PrefabAnimation/quest_clear_anim";
inline constexpr const char* ANIM_QUEST_START = "Animation/quest/quest_start_anim/PrefabAnimation/quest_start_anim";

// The names below are joined to this folder.
inline constexpr const char* EFFECT = "Animation/effect/PrefabAnimation/";
// EFFECT ends in a slash, so the two give "Animation/effect/PrefabAnimation/harvest". Both are
// plain pointers: one must become a std::string before + can join them.
inline constexpr const char* ANIM_EFFECT_HARVEST = "harvest";
inline constexpr const char* ANIM_EFFECT_FIELD_SELECT = "field_select";
inline constexpr const char* ANIM_EFFECT_GRID_NG = "grid_NG";

} // namespace grelo::PathDefine
