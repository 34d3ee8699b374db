#pragma once

#include "engine/scene/node.h"
#include "game/farm/controller/farm_report.h"
#include "game/farm/controller/farm_windows.h"
#include "game/farm/entry/entry_host.h"
#include "game/farm/farm_screen.h"
#include "game/farm/results/harvest_host.h"

namespace grelo {

class ActionBatch;
class BackLand;
class BackSky;
class FarmCamera;
class FarmCells;
class FarmFlow;
class FarmServer;
class FarmTouch;

/// The root of the scene "MainFarm". It does little itself: its collaborators, bars and pop-ups reach each other
/// through it, the result and entry windows only through their hosts. Its node stands on the origin.
class MainFarmBase final : public Component,
                           public FarmWindows,
                           public FarmReport,
                           public FarmScreen,
                           public HarvestHost,
                           public EntryHost {
public:
    MainFarmBase();

    /// The farm screen that is showing, or null in any other scene.
    static MainFarmBase* current();

    FarmType kind() const override { return kind_; }
    /// The player's own single, couple or resort farm.
    bool isOwnFarm() const;

    // Each of these ends whatever the screen was doing, the entry checks and the shows included.

    void reload() override;
    void reloadAfterQuest() override;
    /// Plays the pending level-up shows, then reloads.
    void playShows() override;
    /// Makes the farm playable as it stands: bars up, curtain down, touch on.
    void resume();

    // The screen

    void SetTouchEnable(bool enable) override;
    bool isTouchEnabled() const;
    /// Raises or hides the four bars and the global menu's buttons. `UpKind` 2 keeps the board sub-bar.
    void SetGUIActive(bool active, int UpKind = -1);
    void cover() override;
    void uncover() override;
    /// Puts the cursor on a cell. Hide it through `cursor`.
    void showCursor(int fieldId);
    void fitDisplayMode() override;

    // For the pop-ups of other folders

    const FarmReport& report() const override { return *this; }
    void showMarriageLevelUp(Action onEnd) override;
    YellResult& yellResult(bool couple) override;

    // For the harvest list

    std::vector<CropHarvstInfo>& harvestRows() override { return cropHarvstInfoList; }
    void showMoneyEffect() override;
    AddWarehouseWnd& warehouseWindow() override { return *addWarehouseWnd; }

    // For the entry checks

    FarmReport& report() override { return *this; }
    const EntryWindows& windows() const override { return *this; }
    void showBars(bool shown) override { SetGUIActive(shown); }
    void showMenuView(bool shown) override;
    void showCurtain(bool shown) override { CurtainDefault3D.setActive(shown); }
    Action reloader() override { return bind(&MainFarmBase::reload); }
    Action tiedToFarm(Action action) override { return bind(std::move(action)); }

private:
    FarmType kind_;

public:
    /// The parent of the bars and pop-ups.
    Node& GUI;
    /// The parent of the action panel's buttons.
    Node& GUIBtn;
    /// Dims the farm, but neither the bars nor the pop-ups. Switch it with `setActive`.
    Node& CurtainDefault3D;
    FarmCells& cells;
    Node& cursor;
    BackLand& backLand;
    BackSky& backSky;
    ActionBatch& batch;
    FarmServer& farmServer;
    FarmCamera& camera;
    FarmTouch& touch;
    FarmFlow& flow;
};

} // namespace grelo
