/*
 * Drives the buttons for viewing and furnishing a room, in three bars: one for leaving or starting
 * an edit, one for the edit as a whole and one for the item in hand. Choosing or touching an item
 * puts it in hand; setting, cancelling or removing it ends in afterItemDone. Items move between
 * the edit's lists of placed and owned pieces, and nothing here writes to the user's stored lists,
 * so going back can redraw the room from them. The flag editing_ and the selection in room_.edit
 * decide which bar shows and where.
 */
#include "game/couple/interior/interior_gui.h"

#include "engine/input/touches.h"
#include "game/core/define_names.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/core/text.h"
#include "game/couple/interior/interior_item_select.h"
#include "game/couple/interior/interior_manager.h"
#include "game/couple/interior/interior_save_confirm.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using enum InteriorCategory;

/// The sub bar's height in fractions of the screen, and the object bar's buttons: heights, and half a slot beside.
constexpr float subBarShare = 0.12f;
constexpr float objSetY = 0.75f, objCancelY = 0.55f, objRemoveY = 0.35f;
constexpr float halfSlot = 0.125f / 2;
constexpr float guiZ = 10;

// Only these two kinds put the bar at the top; the rest, None included, leave it at the bottom.
bool subBarOnTop(InteriorCategory kind) {
    return kind == Floor || kind == FloorPattern;
}

} // namespace

InteriorGUI::InteriorGUI(InteriorManager& room) : room_(room) {}

// Showing an open view again replaces it, so the buttons are not doubled. editing_ lives outside
// the view and outlasts the rebuilding.
void InteriorGUI::setActive(bool isActive) {
    if (view_) view_.node().destroy();
    view_ = {};
    if (!isActive) return;
    InitView();
}

void InteriorGUI::InitView() {
    view_ = View(node()).group("GUI");
    const View& v = view_;
    mainGUI_ = v.group("mainGUI");
    farmBtn =
        mainGUI_.button("farmBtn", "button_096", bind(&InteriorGUI::OnFarm)).at(1, 1, Anchor::UpperRight).sound("tap");
    BBSBtn = mainGUI_.button("BBSBtn", "button_115", bind(&InteriorGUI::OnBBS)).leftOf(*farmBtn).sound("tap");
    livingBtn = mainGUI_.button("livingBtn", "button_114", bind(&InteriorGUI::OnLiving)).leftOf(*BBSBtn).sound("tap");
    makeoverBtn = mainGUI_.button("makeoverBtn", "button_353", bind(&InteriorGUI::OnMakeover))
                      .at(0, 1, Anchor::UpperLeft)
                      .sound("tap");
    changeSceneBtn = mainGUI_.button("changeSceneBtn", "button_363", bind(&InteriorGUI::OnChangeScene))
                         .scaled(0.75f)
                         .on(*makeoverBtn, 1, 1, Anchor::UpperLeft)
                         .sound("tap");
    // They stay hidden until setMainBtnSelect picks those that suit the calling scene.
    for (auto* button : {farmBtn.get(), BBSBtn.get(), livingBtn.get(), makeoverBtn.get(), changeSceneBtn.get()}) {
        button->hide();
    }

    subGUI_ = v.group("subGUI");
    subPlate_ = subGUI_.frame("parentSubBtnBG", "parts_009_0", v.part({0.5f, subBarShare / 2}, {1, subBarShare}))
                    .depth(guiZ)
                    .blocking();
    itemBtn = subGUI_.button("itemBtn", "button_355", bind(&InteriorGUI::OnItemList))
                  .scaled(0.8f)
                  .on(*subPlate_, 0, 0.5f, Anchor::MiddleLeft)
                  .sound("tap");
    subTextObj = subGUI_.text("subTextObj", T::_("InteriorGUI#401"), 52)
                     .rightOf(*itemBtn)
                     .colored(Palette::ink)
                     .aligned(TextAlignment::Left)
                     .fitted(0.4f * v.width());
    saveBtn = subGUI_.button("saveBtn", "button_356", bind(&InteriorGUI::OnSave))
                  .scaled(0.8f)
                  .on(*subPlate_, 1, 0.5f, Anchor::MiddleRight)
                  .sound("tap");
    mainBackBtn = subGUI_.button("mainBackBtn", "button_010", bind(&InteriorGUI::OnMainBack))
                      .scaled(0.8f)
                      .leftOf(*saveBtn)
                      .sound("tap");
    subGUI_.show(false);

    objGUI_ = v.group("objGUI");
    // The x values count from the bar's own origin, so that moveObjectBar carries the three
    // buttons together. In a view 1280 wide, half is 80.
    const float half = halfSlot * v.width();
    objSetBtn = objGUI_.button("objSetBtn", "button_359", bind(&InteriorGUI::OnObjSet))
                    .atPoint({half, v.at(0, objSetY).y}, Anchor::MiddleRight)
                    .sound("tap");
    objCancelBtn = objGUI_.button("objCancelBtn", "button_358", bind(&InteriorGUI::OnObjCancel))
                       .atPoint({-half, v.at(0, objCancelY).y}, Anchor::MiddleLeft)
                       .sound("back");
    objRemoveBtn = objGUI_.button("objRemoveBtn", "button_360", bind(&InteriorGUI::OnObjRemove))
                       .atPoint({half, v.at(0, objRemoveY).y}, Anchor::MiddleRight)
                       .sound("back");
    objGUI_.show(false);
    view_.node().SetLayerRecursively(LayerName::GUI);
    mainGUI_.show(false);
    // A view rebuilt in the middle of an edit comes back with the sub bar instead of the main one.
    if (editing_) {
        setBtn(BtnKind::Sub);
        setSubGUI(true);
    }
}

void InteriorGUI::setBtn(BtnKind kind) {
    // While editing_ is set, even a call for the main bar keeps it hidden.
    if (mainGUI_) mainGUI_.show(kind == BtnKind::Main && !editing_);
}

void InteriorGUI::setMainBtnSelect() {
    if (!mainGUI_) return;
    for (auto* button : {farmBtn.get(), BBSBtn.get(), livingBtn.get(), makeoverBtn.get(), changeSceneBtn.get()}) {
        button->hide();
    }
    // A room called from the board or the chat shows only one of the three exits, put where the
    // hidden farm button stands.
    const Vec2 farmCentre = farmBtn->bounds().centre();
    switch (room_.callScene()) {
    case InteriorScene::BBSReply: BBSBtn->atPoint(farmCentre).show(); break;
    case InteriorScene::LivingChat: livingBtn->atPoint(farmCentre).show(); break;
    case InteriorScene::None: {
        // A coupleIdx below 0 means unmarried, and the living and change buttons stay away.
        const bool married = AppFunc::player().coupleIdx >= 0;
        farmBtn->show();
        BBSBtn->show();
        livingBtn->show(married);
        makeoverBtn->show();
        changeSceneBtn->changeFaces(room_.viewScene() == InteriorScene::LivingChat ? "button_362" : "button_363");
        changeSceneBtn->show(married);
        break;
    }
    }
    if (room_.isOwnRoom()) makeoverBtn->show();
}

void InteriorGUI::setSubGUI(bool show) {
    if (!subGUI_) return;
    subGUI_.show(show);
    if (!show) return;
    const float height = subPlate_->height();
    // y is the plate's wanted centre, and the group shifts by its distance from where the plate
    // was built. In a view 1000 high the plate takes 120: at the bottom the shift is 0, at the top
    // 880.
    const float y = subBarOnTop(room_.edit.m_selectKind) ? view_.box().yMax() - height / 2 : view_.box().y + height / 2;
    subGUI_.node().position.y = y - subPlate_->bounds().centre().y;
}

void InteriorGUI::setObjGUI(bool show, bool removeFlag) {
    if (!objGUI_) return;
    objGUI_.show(show);
    objRemoveBtn->show(removeFlag);
}

void InteriorGUI::moveObjectBar(float x) {
    if (objGUI_) objGUI_.node().position.x = x;
}

void InteriorGUI::wireHand(Widget& hand, Widget& catcher) {
    // Both pass drags on. Leaving the catcher sets isExit, and entering or pressing the hand
    // clears it.
    hand.SetOnMouseFunc({.onDown = bind(&InteriorGUI::OnListDown),
                         .onDrag = bind(&InteriorGUI::OnListDrag),
                         .onUp = bind(&InteriorGUI::OnListUp),
                         .onEnter = bind(&InteriorGUI::OnListEnter),
                         .onUpAsButton = bind(&InteriorGUI::OnListTap)});
    catcher.SetOnMouseFunc({.onDrag = bind(&InteriorGUI::OnListDrag), .onExit = bind(&InteriorGUI::OnListExit)});
}

bool InteriorGUI::mayAct() const {
    return room_.isReady();
}

// The main bar

void InteriorGUI::OnFarm() {
    if (!mayAct()) return;
    AppFunc::getGameData().m_selectFarmType = FarmType::Single;
    AppFunc::getGameData().m_selectUserId = AppFunc::player().id;
    CommonFunc::changeScene("MainFarm");
}

void InteriorGUI::OnBBS() {
    // An action set for this button takes the place of the scene change and runs even while the
    // room is not ready.
    if (bbsAction_) return bbsAction_();
    if (!mayAct()) return;
    goToBoard(BBSKind::Normal, AppFunc::player().id);
}

void InteriorGUI::OnLiving() {
    if (livingAction_) return livingAction_();
    if (!mayAct()) return;
    goToCoupleRoom(LivingKind::Chat);
}

void InteriorGUI::OnMakeover() {
    if (!mayAct()) return;
    editing_ = true;
    mainGUI_.show(false);
    const AppUserData& user = AppFunc::getUserData();
    room_.edit.startEditing(user.m_putInterior, user.m_haveInterior);
    setSubGUI(true);
    setObjGUI(false, false);
    room_.clearEditObjectData();
    room_.setTouchKindActive(None);
}

void InteriorGUI::OnChangeScene() {
    if (!mayAct()) return;
    // LivingChat stands for the couple's room and BBSReply for the player's own, so the button
    // flips between the two.
    const bool toOwn = room_.viewScene() == InteriorScene::LivingChat;
    room_.setViewScene(toOwn ? InteriorScene::BBSReply : InteriorScene::LivingChat);
    changeSceneBtn->changeFaces(toOwn ? "button_363" : "button_362");
    room_.setInteriorUpdate();
}

// The sub bar

void InteriorGUI::OnItemList() {
    mainGUI_.show(false);
    setSubGUI(false);
    setObjGUI(false, false);
    room_.itemSelect().open();
    if (room_.edit.m_selectKind != None) room_.settingObjectMask(room_.edit.m_selectKind, false, true);
}

void InteriorGUI::OnItemListBackBtn() {
    hideMessage();
    room_.settingObjectMask(None, true, false);
    room_.setCurtain(None, false);
    room_.clearEditObjectData();
    room_.setTouchKindActive(None);
    room_.edit.clearSelection();
    // The selection is cleared first, because setSubGUI places the bar by the selected category.
    setSubGUI(true);
    setObjGUI(false, false);
}

void InteriorGUI::OnSave() {
    const InteriorCategory kind = room_.edit.m_selectKind;
    // Nothing is stored here: the question gets the changes between the stored room and the edited
    // one, and editing_ stays set until endEditing or OnMainBack.
    room_.saveConfirm().open(
        calcPutInteriorChangeBaseEdit(AppFunc::getUserData().m_putInterior, room_.edit.m_editPutInteriorList));
    room_.selectTab = Frame;
    setSubGUI(true);
    setObjGUI(false, false);
    room_.clearEditObjectData();
    // Under the question the room keeps to the patterns and the category in hand, as it was while editing.
    if (kind != None) room_.settingObjectMask(kind, false, true);
    room_.setCurtain(None, false);
    room_.setTouchKindActive(None);
    room_.edit.clearSelection();
}

void InteriorGUI::OnMainBack() {
    editing_ = false;
    if (mainGUI_) mainGUI_.show(true);
    setSubGUI(false);
    setObjGUI(false, false);
    room_.selectTab = Frame;
    room_.settingObjectMask(None, true, false);
    room_.setCurtain(None, false);
    room_.clearEditObjectData();
    // Drawing the stored pieces again drops the unsaved changes from the room.
    room_.setPutView(AppFunc::getUserData().m_putInterior, None);
    room_.setTouchKindActive(None);
    room_.edit.clearSelection();
}

void InteriorGUI::endEditing() {
    // Cleared first, or setBtn would keep the main bar hidden.
    editing_ = false;
    setBtn(BtnKind::Main);
    setSubGUI(false);
    setObjGUI(false, false);
}

// One item

void InteriorGUI::itemSelectPossessionChoice() {
    RoomEdit& edit = room_.edit;
    const InteriorCategory kind = edit.m_selectKind;
    const int item = edit.m_selectItemId;
    const int start = edit.firstStart(item, kind);
    edit.setEditInteriorData(item, start, kind);
    room_.setSelectInteriorView(start, edit.m_editPutInterior, false);
    room_.setEditSelectFrame(kind, item);
    room_.itemSelect().Hide();
    mainGUI_.show(false);
    setSubGUI(true);
    setObjGUI(true, false);
    room_.settingObjectMask(kind, false, false);
    room_.setCurtain(kind, true);
    room_.setTouchKindActive(None);
    edit.m_baseSelectItemId = edit.m_baseSelectFieldId = -1;
}

// An item already in the room goes the way of a touch on it. Should OnInteriorTouch refuse it, the
// bars set here stay, with no object bar.
void InteriorGUI::itemSelectInstatllChoice(int itemId, int fieldId, InteriorCategory kind) {
    room_.edit.setEditInteriorData(itemId, fieldId, kind);
    room_.settingObjectMask(kind, false, true);
    room_.setTouchKindActive(kind);
    room_.itemSelect().Hide();
    mainGUI_.show(false);
    setSubGUI(true);
    setObjGUI(false, false);
    OnInteriorTouch(kind, fieldId);
}

void InteriorGUI::OnInteriorTouch(InteriorCategory kind, int fieldId) {
    RoomEdit& edit = room_.edit;
    const UserPutInterior placed = getPutInteriorCategoryFieldId(fieldId, kind, edit.m_editPutInteriorList);
    // A piece that belongs to someone else cannot be taken in hand. The check comes before this
    // method changes the selection.
    if (placed.ownerId != AppFunc::player().id) return showWarning(T::_("InteriorGUI#1132"));
    edit.setEditInteriorData(placed.interiorId, fieldId, kind);
    room_.setSelectInteriorView(fieldId, placed, true);
    room_.setEditSelectFrame(kind, placed.interiorId);
    mainGUI_.show(false);
    setSubGUI(true);
    setObjGUI(true, true);
    room_.settingObjectMask(kind, false, false);
    room_.setCurtain(kind, true);
    room_.setTouchKindActive(None);
    // The base ids remember where the piece stood, for OnObjSet and OnObjRemove. Its entry stays
    // in the list until then, and only its view is switched off, as the piece in hand stands for
    // it.
    edit.m_baseSelectItemId = placed.interiorId;
    edit.m_baseSelectFieldId = fieldId;
    room_.setPutInteriorIsActiveCategoryFieldId(kind, fieldId, false);
}

// A new row piece leaves the owned list for its field. A row piece being moved leaves its old
// field, and the owned list stays as it is. A new piece of another kind takes field 0 and sends
// the one it replaces back to the owned list. Moving piece 7 from field 3 to field 5 thus takes it
// out at 3, puts it in at 5 and changes no owned count.
void InteriorGUI::OnObjSet() {
    RoomEdit& edit = room_.edit;
    const InteriorCategory kind = edit.m_selectKind;
    const int item = edit.m_selectItemId;
    const std::vector<int> starts = edit.fittingStartsWhileMoving(item, kind);
    const bool fits = std::ranges::find(starts, edit.m_selectFieldId) != starts.end();
    // A row piece on a field where it does not fit is still let through when it matches what was
    // picked up. Other kinds are not refused here, since they replace what is there.
    if (!fits && InteriorRoom::isRow(kind) && !edit.checkEditBaseInteriorInfoEqual()) {
        return showWarning(T::_("InteriorGUI#965", AppDefine::ITEM_KIND_INTERIOR_NAME()));
    }
    if (InteriorRoom::isRow(kind)) room_.calcEditMoveEndFieldId();
    const int start = InteriorRoom::isRow(kind) ? edit.m_selectFieldId : 0;
    const bool moving = edit.isMoving();
    if (moving) room_.deleteObjAnimation(kind, edit.m_baseSelectFieldId);
    int replaced = -1;
    if (!InteriorRoom::isRow(kind)) {
        // Noted before the removal, so that the piece can still be given back below.
        replaced = getPutInteriorCategoryFieldId(0, kind, edit.m_editPutInteriorList).interiorId;
        setPutRemoveInterior(0, kind, edit.m_editPutInteriorList);
    } else if (moving) {
        setPutRemoveInterior(edit.m_baseSelectFieldId, kind, edit.m_editPutInteriorList);
    }
    room_.setObjAnimation(kind, start, item);
    room_.settingObjectMask(kind, false, true);
    // A piece that was picked up is itself the one just removed, so giving it back as well would
    // add one to the owned pieces from nowhere.
    if (!InteriorRoom::isRow(kind) && !moving && replaced >= 0)
        setAddInterior(replaced, 1, edit.m_editHaveInteriorList);
    setPutInstallInterior(item, start, edit.m_editPutInteriorList);
    if (!moving) setSubInterior(item, 1, edit.m_editHaveInteriorList);
    afterItemDone(kind);
}

// m_selectKind is kept, so the player stays in the category and can touch the next piece of it at
// once.
void InteriorGUI::afterItemDone(InteriorCategory kind) {
    setObjGUI(false, false);
    room_.clearEditObjectData();
    RoomEdit& edit = room_.edit;
    edit.m_selectItemId = edit.m_selectFieldId = -1;
    edit.m_baseSelectItemId = edit.m_baseSelectFieldId = -1;
    room_.setCurtain(None, false);
    room_.setTouchKindActive(kind);
}

void InteriorGUI::OnObjCancel() {
    // No list changes, because a piece in hand has not yet left or entered one.
    const InteriorCategory kind = room_.edit.m_selectKind;
    room_.settingObjectMask(kind, false, true);
    afterItemDone(kind);
}

void InteriorGUI::OnObjRemove() {
    RoomEdit& edit = room_.edit;
    const InteriorCategory kind = edit.m_selectKind;
    const int item = edit.m_selectItemId;
    // Checked before the first change, so that a refusal leaves the piece in hand and both lists
    // as they were.
    if (!checkRemoveInterior(item, AppFunc::player().interiorCap, edit.m_editHaveInteriorList)) {
        return showWarning(T::_("InteriorGUI#1073", AppDefine::ITEM_KIND_INTERIOR_NAME()));
    }
    room_.deleteObjAnimation(kind, edit.m_baseSelectFieldId);
    // The piece is taken from the field it was picked up at, not the one it has been dragged to.
    setPutRemoveInterior(edit.m_baseSelectFieldId, kind, edit.m_editPutInteriorList);
    room_.settingObjectMask(kind, false, true);
    setAddInterior(item, 1, edit.m_editHaveInteriorList);
    afterItemDone(kind);
}

// Moving the item in hand

float InteriorGUI::pointerX() const {
    return MainCamera::named("InteriorCamera").screenToWorld(touches().pointer()).x;
}

void InteriorGUI::OnListDown() {
    pastX = initTouchPos = touches().pointer().x;
    isDraged = false;
    isInitTap = true;
    isExit = false;
}

void InteriorGUI::OnListEnter() {
    isExit = false;
}

void InteriorGUI::OnListExit() {
    isExit = true;
}

void InteriorGUI::OnListDrag() {
    if (!InteriorRoom::isRow(room_.edit.m_selectKind)) return;
    nowX = touches().pointer().x;
    // After leaving the catcher the piece no longer follows the drag. pastX still does, so coming
    // back does not make the piece jump.
    if (isExit) {
        room_.calcEditMoveEndFieldId();
        pastX = nowX;
        return;
    }
    const float diff = nowX - pastX;
    const Rect box = room_.roomRect();
    const Rect area = room_.editArea();
    // The move is held inside the room. With a room from 0 to 1000 and a piece from 850 to 950, a
    // move of 80 would end at 1030, so the centre stops at 950.
    float x = area.centre().x + diff;
    if (area.x + diff < box.x)
        x = box.x + area.width / 2;
    else if (area.xMax() + diff > box.xMax())
        x = box.xMax() - area.width / 2;
    room_.transEditInterior(x);
    isDraged = pastX != nowX;
    // A small tremble is still a tap: pressed at 300, a move to 306 leaves isDraged false, while
    // one to 312 ends this allowance until the next press.
    if (isInitTap) {
        if (std::abs(nowX - initTouchPos) < 10)
            isDraged = false;
        else
            isInitTap = false;
    }
    pastX = nowX;
}

void InteriorGUI::OnListUp() {
    if (!InteriorRoom::isRow(room_.edit.m_selectKind)) return;
    room_.calcEditMoveEndFieldId();
}

void InteriorGUI::OnListTap() {
    // A release that ends a drag is no tap, and a tap outside the room does nothing.
    if (!InteriorRoom::isRow(room_.edit.m_selectKind) || isDraged) return;
    const Rect box = room_.roomRect();
    const float x = pointerX();
    if (x < box.x || x > box.xMax()) return;
    room_.calcEditMoveEndFieldId();
}

} // namespace grelo
