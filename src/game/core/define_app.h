#pragma once

/// Versions, timing, result codes and the measures that all screens share.
namespace grelo::AppDefine {

inline constexpr const char* APP_VERSION = "137";
inline constexpr const char* APP_INVIT_VERSION = "126";
inline constexpr const char* APP_ANDROID_VERSION_SHORT = "3.0.4";

inline constexpr int FRAME_PAR_SECOND = 30;
inline constexpr int FRAME_PAR_SECOND_DL = 60;     ///< while downloading
inline constexpr double SESSION_TIME_OUT = 1800.0; ///< seconds after the last reply
inline constexpr double LIVING_AVATAR_VIEW_TIME = 300.0;
inline constexpr float SERVER_TIMEOUT_TIME = 45.0f;
inline constexpr float MAINT_TEXT_TIME = 8000.0f;
inline constexpr float ITEM_LOCK_TIME = 1.5f; ///< seconds of long press that lock an item

// A held stepper button speeds up at these frames, to these steps.
inline constexpr int KEEP_BTN_DOWN_FRAME = 9;
inline constexpr int KEEP_BTN_DOWN_FRAME_0 = 14;
inline constexpr int KEEP_BTN_DOWN_FRAME_1 = 30;
inline constexpr int KEEP_BTN_DOWN_UP_COUNT = 1;
inline constexpr int KEEP_BTN_DOWN_UP_COUNT_0 = 4;
inline constexpr int KEEP_BTN_DOWN_UP_COUNT_1 = 10;
inline constexpr int KEEP_BTN_DOWN_UP_COUNT_2 = 100;

inline constexpr float DISPLAY_ASP_WIDTH = 1136.0f;
inline constexpr float DISPLAY_ASP_HEIGHT = 640.0f;
inline constexpr float DISPLAY_ASP_INV_WIDTH = 640.0f;
inline constexpr float DISPLAY_ASP_INV_HEIGHT = 1136.0f;
inline constexpr float CURTAIN_MAGNIFICATION = 1.2f;
inline constexpr float CURTAIN_FARM_MAGNIFICATION = 2.5f;
inline constexpr float AVATAR_ANIM_SCALE = 0.24705f;
inline constexpr float AVATAR_VIEW_SCALE = 2.7754f;

inline constexpr int SERVER_REQ_SUCCESS = 0;
inline constexpr int SERVER_REQ_MAINTENANCE = -17;
inline constexpr int SERVER_REQ_UUID_ERR = -33;
inline constexpr int SERVER_REQ_UDATA_EMPTY = -34;
inline constexpr int SERVER_REQ_TAKE_OVER = -35;
inline constexpr int SERVER_REQ_SESSION_OVER = -36;
inline constexpr int SERVER_REQ_ACCOUNT_STOP = -65;
inline constexpr int SERVER_REQ_APP_UPDATE = -66;
inline constexpr int SERVER_REQ_APP_DATA = -67;
/// The game's own server could not save the world: the device is full.
inline constexpr int SERVER_REQ_STORAGE_FULL = -507;
inline constexpr int SERVER_REQ_SERVICE_END = -256;
inline constexpr int SERVER_JSON_ERROR = -512;

} // namespace grelo::AppDefine
