/*
 * Carries a pick list from opening to the question about one tapped thing. An opener passes in its
 * Yes and close actions through openWith; a tap in a derived list reaches offer, which records the
 * id in the farm's batch and fills the detail pop-up. Yes then runs the opener's action, while No
 * returns to the list and tells the derived class.
 */
#include "game/farm/actions/action_menu.h"

#include "game/data/master/item_texts.h"
#include "game/farm/actions/detail_window.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/ui/destinations.h"
#include "game/ui/messages.h"
#include "game/ui/object_effect_icon.h"
#include "game/ui/sound_player.h"

namespace grelo {

ActionMenu::ActionMenu(MainFarmBase& farm, Layout layout) : PickList(std::move(layout)), parentBase(farm) {}

void ActionMenu::InitView(const View& view) {
    PickList::InitView(view);
    view.button("shopBtn", "button_138", [] { goToShop(); }).at(0.82f, headerY);
}

void ActionMenu::openWith(Action onYes, Action onEnd) {
    onYes_ = std::move(onYes);
    setActive(true);
    ChangeEndBtnFunc(std::move(onEnd));
    setList();
    Rise();
}

void ActionMenu::addHeaderButton(std::string name, std::string_view picture, Action action) const {
    view().button(std::move(name), picture, std::move(action)).at(0.6441f, headerY);
}

GUI3DTextureBase& ActionMenu::showThing(GUI3DTextureBase& cell, ItemKind kind, int id, int held, Vec2 count) {
    const View card = cell.tagged(id).pressable().inside();
    auto& picture = card.item("itemImg", kind, id).sized(card.size() * 0.56f).at(0.5f, 0.63f).tagged(id);
    CommonFunc::setCropRankHarvestIcon(id, kind, picture);
    // Our pictures carry no name, so it stands between the picture and the count along the cell's lower edge.
    card.text("itemName", CommonFunc::getItemName(kind, id), 40).at(0.5f, 0.27f).fitted(0.84f * card.width());

    const View pill = card.picture("numBG", "parts_held").at(count.x, count.y).inside();
    // The width limit keeps a long number inside the pill.
    pill.text("num", std::to_string(held), 42).at(0.5f, 0.53f).bold().fitted(0.8f * pill.width());
    return picture;
}

void ActionMenu::offer(Choice choice) {
    playSE("tap");
    // The id is stored before the question is answered, so it is already in the batch when the Yes
    // action runs.
    parentBase.batch.selectObjectId = choice.id;
    DetailWindow& detail = *parentBase.detailWnd;
    detail.setActive(true);
    detail.setInfo(choice.kind, choice.id, std::move(choice.explanation), std::move(choice.question));
    // Copied, not moved: the same action must serve the next tap while the list stays open.
    detail.ChangeYesBtnFunc(onYes_);
    detail.ChangeNoBtnFunc(bind(&ActionMenu::OnNo));
    if (!choice.caution.empty()) detail.setCaution(std::move(choice.caution));
    detail.Rise();
}

void ActionMenu::OnNo() {
    playSE("back");
    parentBase.detailWnd->Hide();
    hideMessage();
    // Called last, when the pop-up has been told to hide, so that a derived list can restore its
    // own marks.
    onDeclined();
}

} // namespace grelo
