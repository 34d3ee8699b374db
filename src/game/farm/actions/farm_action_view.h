#pragma once

#include <string>
#include <string_view>

#include "game/farm/actions/crop_menu.h"
#include "game/farm/controller/action_batch.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Crop;
class FarmCollider;
class Field;
class Soil;

/// The action panel: the round buttons along the screen's edges and the plates about the tapped cell.
/// Each `...MenuUp` fills it in place of what it held.
class FarmActionView final : public Component {
public:
    enum class TypeLR { Right, Left, Back, Center };

    struct HouseActions {
        Action OnBackBtn, OnFieldBtn, OnFieldLevelBtn, OnWarehouseBtn;
    };

    explicit FarmActionView(MainFarmBase& farm);

    void close();
    /// Adds a button at a slot of one side. `picture` names a pair, such as "button_010".
    GUI3DTextureBase& createBtn(std::string name, std::string_view picture, TypeLR side, int slot, Action action);
    void createBackBtn(Action action);

    // Crops, fields and soil

    /// Chooses the main action of a tapped crop, into `cropActionNo0` and `actExplTxt`, and shows it with its cost and
    /// the crop's explanation. False when the player can do nothing with it.
    bool cropMenuUp(Crop& crop);
    /// The panel of a running batch: it offers the actions other than `action`.
    void initCropMenuUp(Crop& crop, int action);
    /// What a tapped field offers, before its seed list covers it.
    void fieldMenuUp(Field& field);
    void initFieldMenuUp(Field& field, int action);
    void initSoilMenuUp(Soil& soil);

    int cropActionNo0 = 0;
    /// For the information bar: the crop action that was chosen last, by a tap on a crop or on a button.
    std::string actExplTxt;

    // The house and decorations

    void houseMenuUp(const HouseActions& actions);
    /// About a tapped decoration. With `other` the player may only look.
    void objectMenuUp(const FarmCollider& cell, bool other, Action onBack, Callback<FarmObjectActionKind> onMode);
    /// The five mode buttons of a running decoration batch, with the batch's mode pressed.
    void objectActionMenuUp();
    /// Puts all the player's decorations away, as far as the rules allow.
    void RemoveAll();

    static std::string infoExplainObjectSetupBase();
    static std::string infoExplainObjectReverseBase();
    static std::string infoExplainObjectMoveSelect();
    static std::string infoExplainObjectMoveStart();
    static std::string infoExplainObjectRemoveBase();

private:
    View view() const { return View(node()); }
    GUI3DTextureBase& createExplainBG(bool lowered);
    Rect createTroutGauge(const Widget& plate, int fieldId);
    /// The AP that one cell costs, over the right edge of its button.
    void createCostBG(const Widget& button, int cost);
    GUI3DTextureBase& createPlantBtn(Field& field);
    GUI3DTextureBase& createFieldCount(const char* key, bool lowered);

    GUI3DTextureBase& createMainBtn(Crop& crop, int action, const char* key);
    Action switchTo(Crop& crop, int action, std::string explanation);
    void createCropExplain(const Crop& crop, CropExplainForm form);

    /// False when the warehouse turned it down, which ends the run.
    bool removeDecoration(const UserPutObject& object);
    void createModeBtns(const Callback<FarmObjectActionKind>& onMode, FarmObjectActionKind inForce);
    void OnModeBtn(FarmObjectActionKind mode);
    void selectBtnObjectInfoInit();

    MainFarmBase& parentFarm;
};

} // namespace grelo
