#pragma once

#include "engine/io/json.h"
#include "game/ui/kit/view.h"

namespace grelo {

class HomeScreen;
class TouchChecker;

/// The player's room: the avatar in front of the room picture, the ways to the other home screens, the banner board,
/// the television and the campaign codes. A swipe pans the room within its picture; a tap centres it again.
class myHomeRoom final : public Component {
public:
    explicit myHomeRoom(HomeScreen& home);

    /// Builds the room and fetches what it shows.
    void open();
    /// Tears the room down and gives the camera back.
    void close();

    /// Gestures on or off, for whatever covers the room.
    void setTouch(bool enabled);
    /// Fetches the room again, as after the campaign list.
    void reload();

    /// The room picture, in world units around the origin.
    static Rect roomRect();
    /// The hot spot of the television painted in the picture, in world units.
    static Rect tvRect(bool man);
    /// Where the camera may stand so that the visible area keeps inside the room.
    static Vec2 clampCamera(Vec2 wanted, Vec2 visible);

private:
    void onDestroy() override;

    void buildButtons(const View& gui);
    void buildBanner(const View& gui);
    void setInfo();
    void fetchRoom();
    void getRequestMyRoom(const Json& reply);

    void leaveFor(void (myHomeRoom::*show)());
    void OnProfile();
    void OnWarehouse();
    void OnClothes();
    void OnRanking();
    void OnTvDown();
    void OnTvUp();
    void OnTv();
    void OnInterior();
    void OnFarm();
    void OnMarriage();
    void OnBanner();
    void OnSerial();
    void getRequestSerialList(const Json& reply);
    void getRequestWeatherForecast(const Json& reply);
    void closeSerialList();

    void Tapped();
    void Swiped();

    void showProfile();
    void showWarehouse();
    void showClothes();

    HomeScreen& home_;
    Handle<TouchChecker> touchChecker;
    View view_;
    Vec2 tvPressedAt_{};

    Handle<GUI3DTextureBase> background;
    Handle<GUI3DTextureBase> warehouseIcon;
    Handle<GUI3DTextureBase> serialCode;
    Handle<GUI3DTextureBase> tutor;
    Handle<GUI3DTextureBase> board;
    Handle<GUI3DTextBase> comment;
};

} // namespace grelo
