#pragma once

#include <string>

#include "game/data/reply.h"

namespace grelo {

namespace AppDefine {
struct Tunables;
}

/// The server's game constants as they are cached in the file "ConstData". The game reads the published values,
/// `AppDefine::tunables()`; only PRESENT_TICKET_SPEC_ENABLE is read from here.
struct ConstData {
    static constexpr const char* xmlName = "ConstData";

    int FARM_ACTION_MAX = 0;
    int STATUS_LEVEL_MAX = 0;
    int AP_MAX = 0;
    int STR_MAX = 0;
    int INTE_MAX = 0;
    int FARM_FIELD_FROM_FLAT_AP = 0;
    int FARM_SOW_THE_SEED_AP = 0;
    int FARM_SPRINKLE_WATER_AP = 0;
    int FARM_TAKE_WARM_AP = 0;
    int FARM_TAKE_BIRD_AP = 0;
    int FARM_HARVST_AP = 0;
    float FARM_SNOW_ADD_AP = 0;
    int FILED_WATER_RECOVERY = 0;
    int FIELD_WATER_MAX = 0;
    float CROP_RANK_SEED = 0;
    float CROP_RANK_B = 0;
    float CROP_RANK_A = 0;
    float CROP_RANK_S = 0;
    int ADD_WAREHOUSE_NUM = 0;
    int ADD_FIELD_NUM = 0;
    int ADD_WAREHOUSE_GOLD = 0;
    int ADD_WAREHOUSE_TICKET = 0;
    int ADD_FIELD_GOLD = 0;
    int ADD_WAREHOUSE_LEVEL_INTERVAL = 0;
    int ADD_FIELD_LEVEL_INTERVAL = 0;
    int PROPOSE_FRIENDSHIP_NEED = 0;
    int PROPOSE_MARRIAGE_LEVEL_NEED = 0;
    int ADD_FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE = 0;
    int PLAYER_BEGINNER_LEVEL = 0;
    int CHANGE_NAME_GOLD = 0;
    int HARVRST_UP_RATE_UR = 0;
    int HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP = 0;
    int PLAYER_MAX_FIELD = 0;
    std::string FARM_BIRD_ST_DTTM;
    std::string FARM_BIRD_ED_DTTM;
    int AP_RECOVER_PRICE = 0;
    int PRESENT_INTERVAL_TIME = 0;
    int PRESENT_FORCE_SEND_COST = 0;
    int PRESENT_FORCE_SEND_AP = 0;
    int PLAYER_MAX_ITEM_NUM = 0;
    int DEC_DIVORCE_PRICE = 0;
    int PROPOSE_INTERVAl = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_CROP = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_OBJECT = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_AVATAR = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_ITEM = 0;
    int PRESENT_SEND_LIMIT_FARM_LEVEL_INTERIOR = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_CROP = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_OBJECT = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_AVATAR = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_ITEM = 0;
    int PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR = 0;
    bool PRESENT_TICKET_SPEC_ENABLE = false;
    int FOUNTAIN_DEFAULT_OBJECT_ID = 0;

    /// Starts with the three limits that are in force now.
    ConstData();

    /// The form of the file.
    void describe(Fields& f);
    /// Reads the "const" block of a reply. A bad value is a Fault and changes nothing.
    void read(const Json& block);
    void publish(AppDefine::Tunables& tunables) const;
};

} // namespace grelo
