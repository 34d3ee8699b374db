/*
 * Puts an edited room's difference into one server command and, once it is accepted, into the room
 * on screen. open() keeps the change, and the yes button either sends it or, with nothing changed,
 * goes straight to the closing step that an accepted reply also takes. A refused save leaves that
 * step out: the window goes inactive, the matching error text is shown, and the player is then
 * sent to the own room.
 */
#include "game/couple/interior/interior_save_confirm.h"

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_gui.h"
#include "game/couple/interior/interior_manager.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// The player is selected in the shared game data before the scene change, so the new scene finds
// that id there.
void toOwnInterior() {
    AppFunc::getGameData().m_selectUserId = AppFunc::player().id;
    CommonFunc::changeScene("Interior");
}

} // namespace

InteriorSaveConfirm::InteriorSaveConfirm(InteriorManager& room)
    : Popup({.size = {0.47535f, 0.47291f}, .depth = -4}), room_(room) {}

// The change is stored before the window opens, because both OnYes and changeBeforeFunc read it
// from change_.
void InteriorSaveConfirm::open(RoomChange change) {
    change_ = std::move(change);
    Popup::open();
}

void InteriorSaveConfirm::InitView(const View& view) {
    view.text("comment", T::_("InteriorSaveConfirm#185", AppDefine::ITEM_KIND_INTERIOR_NAME()), 52)
        .at(0.5f, 0.8f, Anchor::UpperCenter)
        .wrapped(0.95f * view.width());
    view.button("yesBtn", "button_022", bind(&InteriorSaveConfirm::OnYes)).at(0.75f, 0.2f).sound("ok");
    view.button("noBtn", "button_023", bind(&InteriorSaveConfirm::OnNo)).at(0.25f, 0.2f).sound("back");
}

void InteriorSaveConfirm::OnYes() {
    if (change_.empty()) return changeBeforeFunc();
    const std::string kindName = AppDefine::ITEM_KIND_INTERIOR_NAME();
    Command save = command("interior.change", {{"scene", static_cast<int>(room_.viewScene())}});
    // Each list goes along only when it has entries, so a save that just adds items carries no
    // "remove" field.
    if (!change_.remove.empty()) save.with("remove", change_.removeField());
    if (!change_.add.empty()) save.with("add", change_.addField());
    save.refusal(1, T::_("InteriorSaveConfirm#456"))
        .refusal(2, T::_("InteriorSaveConfirm#459", kindName))
        .refusal(4, T::_("InteriorSaveConfirm#462", AppDefine::POSSESS_NAME()))
        .refusal(5, T::_("InteriorSaveConfirm#465"))
        .refusal(6, T::_("InteriorSaveConfirm#468"))
        .refusal(7, T::_("InteriorSaveConfirm#471", kindName))
        .otherwise(T::_("InteriorSaveConfirm#474", kindName))
        .whenRefused(bind(&InteriorSaveConfirm::endForError))
        .afterRefusal(bind(&toOwnInterior))
        .send(bind(&InteriorSaveConfirm::getRequestInteriorChange));
}

void InteriorSaveConfirm::endForError() {
    // The error pop-up is narrower than this window, which would stand out empty behind it.
    setActive(false);
    appManager().isActiveFarmMask(false);
}

void InteriorSaveConfirm::getRequestInteriorChange(const Json&) {
    changeBeforeFunc();
}

// Removals go before additions because a place is addressed by category and slot. When item A in
// slot 3 gives way to B of the same category, both lists name slot 3, and deleting last would wipe
// out B. The edit data and selection are dropped after that.
void InteriorSaveConfirm::changeBeforeFunc() {
    room_.gui().endEditing();
    for (const UserPutInterior& placed : change_.remove) {
        room_.deleteObjAnimation(InteriorRoom::categoryOf(placed.interiorId), placed.fieldId);
    }
    for (const UserPutInterior& placed : change_.add) {
        if (InteriorRoom::hasPlace(placed)) {
            room_.setObjAnimation(InteriorRoom::categoryOf(placed.interiorId), placed.fieldId, placed.interiorId);
        }
    }
    room_.clearEditObjectData();
    room_.edit.clearSelection();
    room_.settingObjectMask(InteriorCategory::None, true, false);
    room_.setCurtain(InteriorCategory::None, false);
    Hide();
    room_.setInteriorUpdate();
}

void InteriorSaveConfirm::OnNo() {
    Hide();
}

} // namespace grelo
