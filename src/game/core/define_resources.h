#pragma once

/// Folder and sound names.
namespace grelo::AppDefine {

inline constexpr const char* IMAGE_PATH = "Image/";
inline constexpr const char* IMAGE_NULL = "Image/null";
inline constexpr const char* ASSETBUNDLE_PATH = "/CACHE/";
inline constexpr const char* TEXTURE_PATH = "/CACHE/";
inline constexpr const char* TEXTURE_PATH_NONE = "Texture/";
inline constexpr const char* CROP_FOLDER_NAME = "CROP/";
inline constexpr const char* AVATAR_FOLDER_NAME = "AVATAR/";
inline constexpr const char* FARM_OBJ_FOLDER_NAME = "OBJECT/";
inline constexpr const char* INTERIOR_FOLDER_NAME = "INTERIOR/";
inline constexpr const char* ITEM_FOLDER_NAME = "ITEM/";
inline constexpr const char* TRANSITION_FOLDER_NAME = "TRANSITION/";
inline constexpr const char* ANIMATION_FOLDER_NAME = "ANIM/";
inline constexpr const char* S_TEX_FOLDER_NAME = "S/";
inline constexpr const char* M_TEX_FOLDER_NAME = "M/";
inline constexpr const char* HTTP_HTML_PATH = "html/";
inline constexpr const char* HTTP_IMAGE_PATH = "image/";
inline constexpr const char* TUTORIAL_INIT_DL_TEXTURE = "Texture_Init_DL.zip";
inline constexpr const char* TUTORIAL_INIT_DL_ASSETBUNDLE_IOS = "AssetBundle/IOS_Init_DL.zip";
inline constexpr const char* TUTORIAL_INIT_DL_ASSETBUNDLE_ANDROID = "AssetBundle/ANDROID_Init_DL.zip";

inline constexpr const char* SE_TAP = "tap";
inline constexpr const char* SE_OK = "ok";
inline constexpr const char* SE_ERROR = "error";
inline constexpr const char* SE_BACK = "back";
inline constexpr const char* SE_CANCEL = "cancel";
inline constexpr const char* SE_PLOW = "plow";
inline constexpr const char* SE_PLANT = "plant";
inline constexpr const char* SE_WATER = "water";
inline constexpr const char* SE_RID = "rid";
inline constexpr const char* SE_BIRD = "bird";
inline constexpr const char* SE_HARVEST = "harvest";
inline constexpr const char* SE_OBJECT = "object";
inline constexpr const char* SE_PRESENT = "present";
inline constexpr const char* SE_BUY = "buy";
inline constexpr const char* SE_SALE = "sale";
inline constexpr const char* SE_RECOVER = "recover";
inline constexpr const char* SE_MANURE = "manure";
inline constexpr const char* SE_GUARD = "guard";
inline constexpr const char* SE_MIDORI = "midori";
inline constexpr const char* SE_NOTICE = "notice";
inline constexpr const char* SE_LEVELUP = "levelup";
inline constexpr const char* SE_CLEAR = "clear";
inline constexpr const char* SE_WEDDING = "wedding";
inline constexpr const char* SE_GACHARESULT_N = "gachaNormal";
inline constexpr const char* SE_GACHARESULT_S = "gachaRareS";
inline constexpr const char* SE_GACHARESULT_SS = "gachaRareSS";
inline constexpr const char* SE_GACHASHOW = "gachaShow";
inline constexpr const char* SE_GACHASHOW_CHARGE = "gachaShowCharge";
inline constexpr const char* SE_GACHASHOW_START = "gachaStart";
inline constexpr const char* SE_GACHASHOW_CHASE = "gachaChase";
inline constexpr const char* SE_GACHASHOW_OPEN = "gachaOpen";

inline constexpr const char* BGM_FARM_ONE = "greloOne";
inline constexpr const char* BGM_FARM_COUPLE = "greloCouple";
inline constexpr const char* BGM_MARRIAGE = "marriage";

} // namespace grelo::AppDefine
