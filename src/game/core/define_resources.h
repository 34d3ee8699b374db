/*
 * Each folder name ends in "/" and has none in front, so that names chain by plain concatenation:
 * "/CACHE/" followed by "CROP/" gives "/CACHE/CROP/". A new name must keep that form.
 */
#pragma once

/// The folders of the download cache.
namespace grelo::AppDefine {

inline constexpr const char* TEXTURE_PATH = "/CACHE/";
inline constexpr const char* CROP_FOLDER_NAME = "CROP/";
inline constexpr const char* AVATAR_FOLDER_NAME = "AVATAR/";
inline constexpr const char* FARM_OBJ_FOLDER_NAME = "OBJECT/";
inline constexpr const char* INTERIOR_FOLDER_NAME = "INTERIOR/";
inline constexpr const char* ITEM_FOLDER_NAME = "ITEM/";
inline constexpr const char* ANIMATION_FOLDER_NAME = "ANIM/";
inline constexpr const char* S_TEX_FOLDER_NAME = "S/";
inline constexpr const char* M_TEX_FOLDER_NAME = "M/";

} // namespace grelo::AppDefine
