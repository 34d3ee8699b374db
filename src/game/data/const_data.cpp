/*
 * Keeps the server's game constants in step in three places: the members of this struct, its file
 * form and the game's tunables. One table, walked by listConstants, names every constant once, and
 * the visitor passed in decides what happens to each row: FieldLister describes it as a field,
 * Publisher copies it out. A reply reaches the game in two separate steps: read() fills the
 * members, and publish() then copies them to the tunables. A new constant therefore needs a member
 * and a row in the table, and both visitors pick it up from there.
 */
#include "game/data/const_data.h"

#include "game/core/tunables.h"
#include "game/data/reading.h"

namespace grelo {
namespace {

using AppDefine::Tunables;

/// Every constant, in the order of the file: its name, its key in the reply and, unless it keeps its value when the
/// reply lacks the key, what it falls back to. A local constant is only stored; a kept one is read and stored, but the
/// game goes on with its built-in value.
void listConstants(auto& c, auto table) {
// Expands to three arguments: the name as text, the member itself and a pointer to the member of
// Tunables. The constant must therefore have the same name in both structs, even in a kept row,
// where the pointer goes unused.
#define CONSTANT(name) #name, c.name, &Tunables::name
    table(CONSTANT(FARM_ACTION_MAX), "FARM_ACTION_MAX", 500);
    table(CONSTANT(STATUS_LEVEL_MAX), "PLAYER_MAX_LEVEL");
    table.local("AP_MAX", c.AP_MAX);
    table(CONSTANT(STR_MAX), "PLAYER_MAX_STR");
    table(CONSTANT(INTE_MAX), "PLAYER_MAX_INT");
    table(CONSTANT(FARM_FIELD_FROM_FLAT_AP), "FARM_COST_PLOW");
    table(CONSTANT(FARM_SOW_THE_SEED_AP), "FARM_COST_SEED");
    table(CONSTANT(FARM_SPRINKLE_WATER_AP), "FARM_COST_WATER");
    table(CONSTANT(FARM_TAKE_WARM_AP), "FARM_COST_RID_WARM");
    table(CONSTANT(FARM_TAKE_BIRD_AP), "FARM_COST_REPEL_BIRD");
    table(CONSTANT(FARM_HARVST_AP), "FARM_COST_HARVEST");
    table(CONSTANT(FARM_SNOW_ADD_AP), "FARM_SNOW_COST_RATE");
    table(CONSTANT(FILED_WATER_RECOVERY), "FARM_WATER_ADD_WATER");
    table(CONSTANT(FIELD_WATER_MAX), "FARM_MAX_WATER");
    table(CONSTANT(CROP_RANK_SEED), "CROP_RATE_SEED");
    table(CONSTANT(CROP_RANK_B), "CROP_RATE_B_RANK");
    table(CONSTANT(CROP_RANK_A), "CROP_RATE_A_RANK");
    table(CONSTANT(CROP_RANK_S), "CROP_RATE_S_RANK");
    table(CONSTANT(ADD_WAREHOUSE_NUM), "HOUSE_ADDITIONAL_ITEM_CAPACITY_PER_STEP");
    table(CONSTANT(ADD_FIELD_NUM), "HOUSE_ADDITIONAL_FARM_FIELD_PER_STEP");
    table(CONSTANT(ADD_WAREHOUSE_GOLD), "HOUSE_EXTEND_ITEM_CAPACITY_COST");
    table(CONSTANT(ADD_WAREHOUSE_TICKET), "HOUSE_EXTEND_ITEM_CAPACITY_TICKET_COST");
    table(CONSTANT(ADD_FIELD_GOLD), "HOUSE_EXTEND_FARM_FIELD_COST");
    table(CONSTANT(ADD_WAREHOUSE_LEVEL_INTERVAL), "HOUSE_EXTEND_ITEM_CAPACITY_REQUIRED_LEVEL_PER_STEP");
    table(CONSTANT(ADD_FIELD_LEVEL_INTERVAL), "HOUSE_EXTEND_FARM_FIELD_REQUIRED_LEVEL_PER_STEP");
    table(CONSTANT(PROPOSE_FRIENDSHIP_NEED), "PROPOSAL_REQUIRED_FRIENDSHIP");
    table(CONSTANT(PROPOSE_MARRIAGE_LEVEL_NEED), "PROPOSAL_REQUIRED_KONKATSU_LEVEL");
    table(CONSTANT(ADD_FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE), "FARM_REQUIRED_USER_LEVEL_FOR_LEVELUP_PURCHASE");
    table(CONSTANT(PLAYER_BEGINNER_LEVEL), "PLAYER_BEGINNER_LEVEL");
    table(CONSTANT(CHANGE_NAME_GOLD), "CHANGE_NAME_GOLD");
    table(CONSTANT(HARVRST_UP_RATE_UR), "HARVRST_UP_RATE_UR");
    table(CONSTANT(HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP), "HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP", 30);
    table(CONSTANT(PLAYER_MAX_FIELD), "PLAYER_MAX_FIELD", 100);
    table(CONSTANT(FARM_BIRD_ST_DTTM), "FARM_BIRD_ST_DTTM", "");
    table(CONSTANT(FARM_BIRD_ED_DTTM), "FARM_BIRD_ED_DTTM", "");
    table(CONSTANT(AP_RECOVER_PRICE), "AP_RECOVER_PRICE", 10);
    table(CONSTANT(PRESENT_INTERVAL_TIME), "PRESENT_INTERVAL", 3600);
    table(CONSTANT(PRESENT_FORCE_SEND_COST), "PRESENT_FORCE_SEND_COST", 10000);
    table.kept(CONSTANT(PRESENT_FORCE_SEND_AP), "PRESENT_FORCE_SEND_AP", 200);
    table(CONSTANT(PLAYER_MAX_ITEM_NUM), "PLAYER_MAX_ITEM_NUM", 9999);
    table(CONSTANT(DEC_DIVORCE_PRICE), "DEC_DIVORCE_PRICE", 2);
    table(CONSTANT(PROPOSE_INTERVAl), "PROPOSE_INTERVAl");
    table(CONSTANT(PRESENT_SEND_LIMIT_FARM_LEVEL_CROP), "PRESENT_SEND_LIMIT_FARM_LEVEL_CROP", 0);
    table(CONSTANT(PRESENT_SEND_LIMIT_FARM_LEVEL_OBJECT), "PRESENT_SEND_LEVEL_OBJECT", 10);
    table(CONSTANT(PRESENT_SEND_LIMIT_FARM_LEVEL_AVATAR), "PRESENT_SEND_LEVEL_AVATAR_ITEM", 10);
    table(CONSTANT(PRESENT_SEND_LIMIT_FARM_LEVEL_ITEM), "PRESENT_SEND_LEVEL_SUPPORT_ITEM", 10);
    table(CONSTANT(PRESENT_SEND_LIMIT_FARM_LEVEL_INTERIOR), "PRESENT_SEND_LEVEL_INTERIOR_ITEM", 10);
    // There is no key for this one in the reply, so read() sets the value itself.
    table.kept(CONSTANT(PRESENT_SEND_LIMIT_REGISTER_TIME_CROP), nullptr);
    // This row and the next three share one reply key, so a single number from the server fills
    // all four limits, and without it each falls back to 86400.
    table.kept(CONSTANT(PRESENT_SEND_LIMIT_REGISTER_TIME_OBJECT), "PRESENT_REGISTER_LIMIT_TIME", 86400);
    table.kept(CONSTANT(PRESENT_SEND_LIMIT_REGISTER_TIME_AVATAR), "PRESENT_REGISTER_LIMIT_TIME", 86400);
    table.kept(CONSTANT(PRESENT_SEND_LIMIT_REGISTER_TIME_ITEM), "PRESENT_REGISTER_LIMIT_TIME", 86400);
    table.kept(CONSTANT(PRESENT_SEND_LIMIT_REGISTER_TIME_INTERIOR), "PRESENT_REGISTER_LIMIT_TIME", 86400);
    table.local("PRESENT_TICKET_SPEC_ENABLE", c.PRESENT_TICKET_SPEC_ENABLE);
    table(CONSTANT(FOUNTAIN_DEFAULT_OBJECT_ID), "FOUNTAIN_DEFAULT_OBJECT_ID");
#undef CONSTANT
}

// Turns each row of the table into a field of the file and the reply.
struct FieldLister {
    Fields& f;

    void local(const char* name, auto& value) { f.xmlOnly(name, value); }
    // The fallback pack is empty or holds one value. An empty pack calls the field without a
    // fallback, which is how a row such as STR_MAX keeps its value when the key is absent.
    void operator()(const char* name, auto& value, auto /*published*/, const char* key, auto... fallback) {
        f({key, name}, value, fallback...);
    }
    // Reading and storing work as for an ordinary row; the difference lies in Publisher, whose
    // kept() does nothing.
    void kept(const char* name, auto& value, auto published, const char* key, auto... fallback) {
        (*this)(name, value, published, key, fallback...);
    }
};

// Copies the rows into the tunables. Its methods take the same arguments as those of FieldLister,
// so that one table can serve both.
struct Publisher {
    Tunables& tunables;

    // A local row passes no pointer into Tunables, so there is nothing to copy to.
    void local(const char* /*name*/, const auto& /*value*/) {}
    // Leaving this empty is what lets the game go on with its built-in value.
    void kept(const char* /*name*/, const auto& /*value*/, auto /*published*/, auto... /*source*/) {}
    // The trailing pack swallows the reply key and the optional fallback, which matter only for
    // reading.
    void operator()(const char* /*name*/, const auto& value, auto published, auto... /*source*/) {
        tunables.*published = value;
    }
};

} // namespace

// These three override the zeros of the member declarations. The other numbers start at 0, and
// publish() would copy those zeros too, so the object should be filled before it is published.
ConstData::ConstData()
    : FARM_ACTION_MAX(AppDefine::tunables().FARM_ACTION_MAX),
      HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP(AppDefine::tunables().HOUSE_EXTEND_ITEM_CAPACITY_MAX_STEP),
      PLAYER_MAX_FIELD(AppDefine::tunables().PLAYER_MAX_FIELD) {}

void ConstData::describe(Fields& f) {
    listConstants(*this, FieldLister{f});
}

// Works on a copy and assigns it at the end, so a Fault on the way leaves the present constants
// whole. The tunables are not touched until publish().
void ConstData::read(const Json& block) {
    // Reading starts from the present values, which is what a constant without a fallback keeps
    // when its key is absent.
    ConstData fetched = readOver(block, *this);
    // Overrides whatever value the object held before, since the reply cannot supply one.
    fetched.PRESENT_SEND_LIMIT_REGISTER_TIME_CROP = 0;
    // A local row is not read from the reply, so this flag is fetched by hand. Only the number 1
    // turns it on: 0, the default, and 2 both give false.
    fetched.PRESENT_TICKET_SPEC_ENABLE = block["PRESENT_TICKET_SPEC_ENABLE"].asInt(0) == 1;
    *this = std::move(fetched);
}

// Overwrites every tunable that has an ordinary row, then sets two more that are derived from rows
// and have none of their own.
void ConstData::publish(Tunables& tunables) const {
    listConstants(*this, Publisher{tunables});
    // Whole minutes, rounded down: 3600 gives 60, 3659 also gives 60, and 59 gives 0.
    tunables.PRESENT_INTERVAL_MINUTES = PRESENT_INTERVAL_TIME / 60;
    // The same limit under a second name; both must change together.
    tunables.WAREHOUSE_ITEM_COUNT_MAX = PLAYER_MAX_ITEM_NUM;
}

} // namespace grelo
