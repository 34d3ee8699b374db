#pragma once

#include "engine/scene/node.h"

namespace grelo {

class MainFarmBase;

/// Takes the farm screen from its fetch through downloads, building, entry checks and shows to the playable farm,
/// and then keeps its time. Only one course runs at a time: starting one ends the one before.
class FarmFlow final : public Component {
public:
    enum class Scene { FarmDataWait, PopupWait, ShowWait, Wait };

    explicit FarmFlow(MainFarmBase& farm) : farm_(farm) {}

    Scene scene() const { return scene_; }

    void reload();
    void playShows();
    void resume();

private:
    void run(Scene scene, Task course);

    Task load();
    Task downloadObjects();
    void noteObjects() const;
    Task showObjectsOnceDownloaded();
    Task checkResourceData();
    Task showThenReload();
    Task keepTime();

    void setData();
    void showWeather();
    void changeDay();

    MainFarmBase& farm_;
    Scene scene_ = Scene::FarmDataWait;
    TaskHandle course_;
    TaskHandle lateObjects_;
};

} // namespace grelo
