#pragma once

#include <cstdint>
#include <string>

namespace grelo::AppDefine {

/// The constants that change while the game runs. They start at these built-in values; the server's constants
/// replace them at the title, and the farm display mode sets the zoom limits.
struct Tunables {
    int STATUS_LEVEL_MAX = 999;
    int STR_MAX = 999;
    int INTE_MAX = 999;
    int PLAYER_BEGINNER_LEVEL = 10; ///< levels below this count as beginner
    int PLAYER_MAX_ITEM_NUM = 9999;
    int WAREHOUSE_ITEM_COUNT_MAX = 999999;
    int CHANGE_NAME_GOLD = 0;
    int AP_RECOVER_PRICE = 10;

    int FARM_ACTION_MAX = 500; ///< cells in one batch of actions
    int FARM_FIELD_FROM_FLAT_AP = 4;
    int FARM_SOW_THE_SEED_AP = 4;
    int FARM_SPRINKLE_WATER_AP = 4;
    int FARM_TAKE_WARM_AP = 4;
    int FARM_TAKE_BIRD_AP = 4;
    int FARM_HARVST_AP = 4;
    float FARM_SNOW_ADD_AP = 1.5f; ///< factor on an action's cost while it snows
    int HARVRST_UP_RATE_UR = 0;    ///< tenths of a percent
    int FILED_WATER_RECOVERY = 3600;
    int FIELD_WATER_MAX = 3600;
    std::string FARM_BIRD_ST_DTTM;
    std::string FARM_BIRD_ED_DTTM;

    int FARM_OWN_FIELD_LEVEL_MAX = 30;
    int FARM_COUPLE_FIELD_LEVEL_MAX = 34;
    int FARM_RESORT_FIELD_LEVEL_MAX = 18;

    // Factors on a crop's sale value.
    float CROP_RANK_SEED = 0.5f;
    float CROP_RANK_B = 0.4f;
    float CROP_RANK_A = 1.0f;
    float CROP_RANK_S = 1.5f;

    int ADD_WAREHOUSE_GOLD = 10;
    int ADD_WAREHOUSE_TICKET = 10;
    int ADD_WAREHOUSE_NUM = 10;
    int ADD_WAREHOUSE_LEVEL_INTERVAL = 10;
    int HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP = 30;
    int ADD_FIELD_GOLD = 10;
    int ADD_FIELD_NUM = 1;
    int ADD_FIELD_LEVEL_INTERVAL = 10;
    int PLAYER_MAX_FIELD = 100;
    int ADD_FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE = 0;
    int FOUNTAIN_DEFAULT_OBJECT_ID = 222935;

    std::int64_t PROPOSE_FRIENDSHIP_NEED = 900;
    int PROPOSE_MARRIAGE_LEVEL_NEED = 10;
    int PROPOSE_INTERVAl = 259200; ///< seconds
    int DEC_DIVORCE_PRICE = 2;

    int PRESENT_INTERVAL_TIME = 3600;  ///< seconds between presents to one friend
    int PRESENT_INTERVAL_MINUTES = 60; ///< the same in whole minutes
    int PRESENT_FORCE_SEND_COST = 10000;
    int PRESENT_FORCE_SEND_AP = 200;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_CROP = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_OBJECT = 10;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_AVATAR = 10;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_ITEM = 10;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_INTERIOR = 10;
    // Seconds since registration before each kind may be given away.
    int PRESENT_SEND_LIMIT_REGISTER_TIME_CROP = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_OBJECT = 10800;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_AVATAR = 10800;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_ITEM = 10800;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR = 10800;

    float FARM_MY_ZOOM_MAX_MUL = 1.0f;
    float FARM_MY_ZOOM_DEF_MUL = 1.0f;
    float FARM_COUPLE_ZOOM_MAX_MUL = 1.0f;
    float FARM_COUPLE_ZOOM_DEF_MUL = 1.0f;
};

/// The values in force in this run of the game.
Tunables& tunables();

} // namespace grelo::AppDefine
