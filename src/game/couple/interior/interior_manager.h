#pragma once

#include <array>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/task.h"
#include "game/core/anim_control.h"
#include "game/couple/interior/room_edit.h"
#include "game/ui/kit/view.h"

namespace grelo {

class InteriorGUI;
class InteriorItemSelect;
class InteriorSaveConfirm;

/// The room view: it loads a room, fetches the pictures of its items and draws it with its frame, patterns, three
/// rows and up to three avatars, and carries the display side of the editor. Each host scene makes one:
///
///     room = InteriorManager::Instantiate(gui, InteriorScene::LivingChat);
///     room->setInfo(husband, sexH, true, wife, sexW, true, false);
///     room->setActive(true);   // builds and loads
///     room->setBtn(false);     // the host's screen covers the editor's bars
///
/// A host asks for a reload with `setInteriorUpdate` when its reply's "interior_updated" has changed.
class InteriorManager final : public Component {
public:
    enum class Scene { Init, Loading, Update, Stop };

    /// A new room view under `parent`, hidden.
    static InteriorManager& Instantiate(Node& parent, InteriorScene scene);
    explicit InteriorManager(InteriorScene scene);

    /// A single owner's room (behind a board thread, or the player's own).
    void setInfo(int userId, SexEnum sex, bool editFlag);
    /// A couple's room; avatar place 1 shows the first, place 2 the second, each only when active.
    void setInfo(int userId1, SexEnum sex1, bool active1, int userId2, SexEnum sex2, bool active2, bool editFlag);
    /// True builds the view anew and loads the room; false takes it down.
    void setActive(bool isActive);
    /// Shows the editor's bars, or hides them behind the host's screen (with the white veil, where the setting allows).
    void setBtn(bool isActive);
    /// Loads and draws the room again; what is on screen stays until the new room is drawn. A load under way first
    /// hears out the reply on the wire, and a room stopped by a refusal stays stopped.
    void setInteriorUpdate();
    void setCurtainWhiteRender(bool isActive);
    /// After the setting has changed: every room view of the scene shows or drops its veil at once.
    static void refreshWhiteVeils();
    /// Leaves editing without saving, as the back button does.
    void setEndBtn();
    /// What the board or couple-room button on the main bar does in this host.
    void setGUIBBSFunc(Action action);
    void setGUILivingFunc(Action action);

    InteriorScene callScene() const { return m_interiorCallScene; }
    InteriorScene viewScene() const { return m_interiorViewScene; }
    void setViewScene(InteriorScene room) { m_interiorViewScene = room; }
    /// Whether the room has been loaded and the editor may act.
    bool isReady() const { return scene == Scene::Update; }
    /// Whether the room is shown for the player, who may then furnish it.
    bool isOwnRoom() const;
    /// The avatar places; the couple room moves 1 and 2 itself.
    Handle<GUI3DTextureBase> userObjs[InteriorRoom::USER_MAX_NUM];
    Handle<GUI3DTextureBase> background;

    RoomEdit edit;
    InteriorCategory selectTab = InteriorCategory::Frame;
    InteriorGUI& gui() { return *interiorGUI_; }
    InteriorItemSelect& itemSelect() { return *interiorItemSelect_; }
    InteriorSaveConfirm& saveConfirm() { return *interiorSaveConfirm_; }

    // Drawing, for the editor

    void setPutView(const PlacedInteriors& upData, InteriorCategory kind);
    void clearPutView();
    void clearPutViewCategory(InteriorCategory kind);
    void setObjAnimation(InteriorCategory kind, int fieldId, int itemId);
    void deleteObjAnimation(InteriorCategory kind, int fieldId);
    void setPutInteriorIsActiveCategoryFieldId(InteriorCategory kind, int fieldId, bool isActive);
    /// True shows everything; false only the patterns and that category.
    void settingObjectMask(InteriorCategory kind, bool isActive, bool frameActive);
    /// Darkens the other band of the room while a row item is edited.
    void setCurtain(InteriorCategory kind, bool isActive);
    /// Switches on the markers over the placed items of that category.
    void setTouchKindActive(InteriorCategory kind);
    void setSelectInteriorView(int fieldId, const UserPutInterior& upData, bool touchFlag);
    void setEditSelectFrame(InteriorCategory kind, int itemId);
    void transEditInterior(float posX);
    /// Snaps the edited item onto the slot under the point half a slot right of its left edge.
    void calcEditMoveEndFieldId();
    void clearEditObjectData();
    /// The edited item's area, in room units.
    Rect editArea() const;
    Rect roomRect() const;

    /// The marker over a slot was tapped.
    void onMarker(InteriorCategory kind, int slot);

private:
    void onDestroy() override;
    void InitView();
    void buildPlaces(const View& room);
    void buildMarkers(const View& room);
    Handle<AnimControl>& place(InteriorCategory kind, int fieldId);
    Handle<AnimControl>& editObject(InteriorCategory kind);
    Task load();
    Task fetchPictures();
    void restart();
    int ownerId() const;

    Scene scene = Scene::Init;
    InteriorScene m_interiorCallScene;
    InteriorScene m_interiorViewScene;
    int m_userId0 = -1, m_userId1 = -1, m_userId2 = -1;
    SexEnum sexes_[InteriorRoom::USER_MAX_NUM]{};
    bool userActive_[InteriorRoom::USER_MAX_NUM]{};
    bool m_editFlag = false;
    bool barsShown_ = true;
    /// A reload asked for while the room loads, which starts once the step under way has ended.
    bool reloadAsked_ = false;

    Handle<InteriorGUI> interiorGUI_;
    Handle<InteriorItemSelect> interiorItemSelect_;
    Handle<InteriorSaveConfirm> interiorSaveConfirm_;
    View view_;
    Handle<AnimControl> frameObj, wallPatternObj, floorPatternObj;
    std::array<Handle<AnimControl>, InteriorRoom::ROW_SLOTS> ceilingObjs, floorObjs, wallObjs;
    Handle<AnimControl> frameEditObj, wallPatternEditObj, floorPatternEditObj, ceilingEditObj, floorEditObj,
        wallEditObj;
    /// The figure inside each avatar place.
    Handle<GUI3DTextureBase> figures_[InteriorRoom::USER_MAX_NUM];
    Handle<GUI3DTextureBase> curtainWall_, curtainFloor_, curtainWhite_;
    Handle<GUI3DTextureBase> editSelectBG_, interiorMoveCollisionObj, interiorMoveScrollObj;
    struct Marker {
        Handle<GUI3DTextureBase> area;
        InteriorCategory category = InteriorCategory::None;
        int idx = 0;
        int baseIdx = 0;
    };
    std::vector<Marker> markers_;
    TaskHandle loading_;
};

} // namespace grelo
