#include "game/farm/work/field.h"

#include "game/core/define_names.h"
#include "game/data/app_user_data.h"
#include "game/farm/actions/action_menu_crop.h"
#include "game/farm/actions/farm_action_view.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/farm/work/cell_rules.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

void Field::OnTapped() {
    takeGesture();
    if (parentFarm.batch.running()) return addAction();
    if (!parentFarm.isOwnFarm()) return;
    // The seed list closes this panel in the same step and covers the field; a player sees its plate, plant button
    // and cost again only once a tread batch starts from that list.
    parentFarm.farmActionView->fieldMenuUp(*this);
    openBatch();
    parentFarm.CurtainDefault3D.setActive(true);
    OnPlantBtn();
}

void Field::OnSwiped() {
    takeGesture();
    addAction();
}

void Field::OnPlantBtn() {
    playSE("tap");
    pauseMarking();
    parentFarm.actMenuCrop->openFor(*this);
}

void Field::OnPlantYes() {
    const AppUserData& user = AppFunc::getUserData();
    const int seed = parentFarm.batch.selectObjectId;
    if (!user.checkCropSeedNum(seed)) return refuse(T::_("Field#776"));
    if (!user.checkFieldState(fieldId, FieldEnum::Arable)) return refuse(T::_("Field#784"));
    if (!user.checkSeedActionNeedStr(seed)) return refuse(T::_("Field#792", AppDefine::STR_NAME()));
    beginAction(PLANT, explainPlanting(parentFarm));
}

void Field::OnTreadBtn() {
    beginAction(TREAD, explainTreading());
}

void Field::OnBackBtn() {
    playSE("back");
    close();
}

void Field::beginAction(ActionNo action, std::string explanation) {
    playSE("tap");
    parentFarm.batch.begin(FarmObjClass::FIELD, action);
    startMarking(std::move(explanation));
    parentFarm.farmActionView->initFieldMenuUp(*this, action);
}

} // namespace grelo
