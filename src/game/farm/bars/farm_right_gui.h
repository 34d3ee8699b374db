#pragma once

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/farm/bars/farm_bar.h"

namespace grelo {

class PinnedQuest;

/// The column of icons on the right of the farm, and the plate that tells the harvest bonus.
class FarmRightGUI final : public FarmBar {
public:
    explicit FarmRightGUI(MainFarmBase& farm);

    // Both do nothing before the bar has first risen.
    void changeWeatherIcon(WeatherEnum kind);
    void setFavoriteFarmIcon();

    PinnedQuest& pinnedQuest;

private:
    void InitView(const View& view) override;
    void refresh() override;
    void showHarvestUp(bool isHome);

    void OnWeather();
    void getRequestWeatherForecast(const Json& reply);
    void openStatusDivide();
    void openVisitList();

    void OnFavorite();
    void registerFavorite();
    void unregisterFavorite();
    void favoriteChanged(bool isFavorite);

    Handle<GUI3DTextureBase> weather, notice, noticeNewIcon, bonus, coupleLog, friendList;
    Handle<GUI3DTextureBase> farmFavoriteRegisterBtn, farmFavoriteUnRegisterBtn;
    Handle<GUI3DTextBase> coupleLevelText;
    View harvestUp_;
};

} // namespace grelo
