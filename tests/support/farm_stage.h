/*
 * Puts a farm together by filling the shared game and user stores directly, then spawning the
 * cells, the land and the sky into the current scene. Master rows and downloads go in first,
 * because the constructor picks the player's fields out of the loaded layout and spawns its
 * objects after that. The stores are the ones AppFunc hands out, so what plough and sow change is
 * seen by other code that reads them.
 */
#pragma once

#include <filesystem>

#include "engine/io/fields.h"
#include "engine/io/folders.h"
#include "engine/io/json.h"
#include "engine/io/resources.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/cells/back_land.h"
#include "game/farm/cells/back_sky.h"
#include "game/farm/cells/farm_cells.h"

namespace grelo {

/// A farm without its screen or the server: the real master data and downloads, and stores filled by hand.
class FarmStage {
public:
    static constexpr int playerId = 7;

    FarmStage(FarmType kind, int fieldLevel, bool animated = true) {
        loadMasterData();
        installDownloads();
        game.m_selectFarmType = kind;
        game.m_selectUserId = user.m_user.id = playerId;
        game.m_animationSetting.animationFlag = animated ? 1 : 0;
        user.m_user.restriction = 1;
        // Opens the fields up to and including the level: with a fieldLevel of 2, a row of level 2
        // is added and one of level 3 is not.
        for (const AppField& field : game.getNowFarm()) {
            if (field.level <= fieldLevel) user.m_field.push_back({.fieldId = field.id});
        }

        cells = world().scene().spawn<FarmCells>("farm");
        cells->farmOwnerList = {{.userId = playerId, .name = "", .part = PartEnum::Husband}};
        if (kind == FarmType::Couple) cells->farmOwnerList.push_back({.userId = 8, .name = "", .part = PartEnum::Wife});
        land = world().scene().spawn<BackLand>("BackLand", cells->layout());
        land->changeBackgroundFieldLevel(fieldLevel);
        sky = world().scene().spawn<BackSky>("BackSky", kind);
    }

    void plough(int fieldId) { user.setFarmFieldState(fieldId, FieldEnum::Flat, FieldEnum::Arable); }

    /// A well-watered crop that ripens at 100 seconds.
    UserPutCrop& sow(int fieldId, int cropId, float growth) {
        plough(fieldId);
        // The caller gets the stored element itself, so changes through the reference land in the
        // user's store. Sowing a field twice adds a second crop, as no earlier one is looked for.
        UserPutCrop& crop = user.m_putCrop.emplace_back();
        crop.fieldId = fieldId;
        crop.cropId = cropId;
        crop.growth = growth;
        crop.maxGrowth = 100;
        crop.water = 3600;
        return crop;
    }

    AppGameData& game = AppFunc::getGameData();
    AppUserData& user = AppFunc::getUserData();
    Handle<FarmCells> cells;
    Handle<BackLand> land;
    Handle<BackSky> sky;

private:
    static Json rows(const std::string& category) {
        return Json::parse(resources().read("master/" + category + ".json"));
    }

    void loadMasterData() {
        appendJson(rows("crop"), game.m_appCrop);
        appendJson(rows("object"), game.m_appObject);
        appendJson(rows("farm_house"), game.m_appFarmHouse);
        appendJson(rows("farm_fixed"), game.m_appMyFixed);
        // A row's farm_id is the index here: 0 is the player's own farm, 1 the couple's, 2 the
        // resort. For another number at() throws.
        const std::array layouts{&game.m_appMyFarm, &game.m_appCoupleFarm, &game.m_appResortFarm};
        const Json fields = rows("farm_field");
        for (const Json& row : fields) layouts.at(row["farm_id"].asInt())->push_back(fromJson<AppField>(row));
    }

    static void installDownloads() {
        // The copy below makes CACHE/CROP itself but not a missing parent. It also does not
        // overwrite, so a data folder that already holds one of these files makes it throw.
        std::filesystem::create_directories(folders().data() / "CACHE");
        for (const char* kind : {"CROP", "OBJECT"}) {
            std::filesystem::copy(resources().root() / "download" / kind, folders().data() / "CACHE" / kind,
                                  std::filesystem::copy_options::recursive);
        }
    }
};

} // namespace grelo
