#pragma once

#include "engine/scene/component.h"
#include "game/ui/kit/view.h"

namespace grelo {

class InteriorManager;

/// The room editor's controls: the main bar (ways out, makeover, change of room), the sub bar while editing (item
/// list, back, save) and the object bar beside the item in hand (set, cancel, remove). Nothing is sent until the save.
class InteriorGUI final : public Component {
public:
    enum class BtnKind { Main, Sub, Object };

    explicit InteriorGUI(InteriorManager& room);

    void setActive(bool isActive);
    /// Hides the main bar, and shows it again for Main.
    void setBtn(BtnKind kind);
    void setMainBtnSelect();
    void setSubGUI(bool show);
    void setObjGUI(bool show, bool removeFlag);
    bool isEditing() const { return editing_; }

    void replaceBBSAction(Action action) { bbsAction_ = std::move(action); }
    void replaceLivingAction(Action action) { livingAction_ = std::move(action); }
    /// The touch areas of the item in hand and of the room behind it.
    void wireHand(Widget& hand, Widget& catcher);
    /// Moves the object bar beside the item in hand.
    void moveObjectBar(float x);

    // The operations on one item

    void itemSelectPossessionChoice();
    void itemSelectInstatllChoice(int itemId, int fieldId, InteriorCategory kind);
    void OnInteriorTouch(InteriorCategory kind, int fieldId);

    void OnMainBack();
    /// The picker closed without a choice.
    void OnItemListBackBtn();
    /// After a save or when there was nothing to save: back to viewing.
    void endEditing();

private:
    void InitView();
    void OnFarm();
    void OnBBS();
    void OnLiving();
    void OnMakeover();
    void OnChangeScene();
    void OnItemList();
    void OnSave();
    void OnObjSet();
    void OnObjCancel();
    void OnObjRemove();
    void OnListDown();
    void OnListDrag();
    void OnListUp();
    void OnListEnter();
    void OnListExit();
    void OnListTap();
    /// The main bar's buttons wait until the room has loaded, so that no edit starts from a half-loaded room.
    bool mayAct() const;
    void afterItemDone(InteriorCategory kind);
    float pointerX() const;

    InteriorManager& room_;
    View view_;
    View mainGUI_, subGUI_, objGUI_;
    Handle<GUI3DTextureBase> farmBtn, BBSBtn, livingBtn, makeoverBtn, changeSceneBtn;
    Handle<GUI3DTextureBase> subPlate_, itemBtn, mainBackBtn, saveBtn;
    Handle<GUI3DTextBase> subTextObj;
    Handle<GUI3DTextureBase> objSetBtn, objCancelBtn, objRemoveBtn;
    Action bbsAction_, livingAction_;
    bool editing_ = false;
    float pastX = 0, nowX = 0, initTouchPos = 0;
    bool isDraged = false, isInitTap = false, isExit = false;
};

} // namespace grelo
