/*
 * Builds the photo scene, binds its buttons to the posing and camera components, and takes the
 * picture. `onStart` starts the coroutine `enter`, which gathers the avatars, turns the screen and
 * calls `initSetting`; `leave` clears the scene, turns the screen back and changes the scene. Two
 * states steer the rest: the mode, changed through `setMode`, and the side that the widgets are
 * turned to, changed through `setRotateUI`. A tap or a long press on the shutter leads to `shoot`
 * and on to the coroutine `capture`, during which `isCanShoot_` blocks a second shot.
 */
#include "game/avatar/photo/photo_base.h"

#include "engine/base/fault.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/scene/screen.h"
#include "game/core/define_app.h"
#include "game/core/files.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "platform/device_orientation.h"

namespace grelo {
namespace {

using Mode = PhotoPosing::Mode;

constexpr int kLongTapFrames = 10;
constexpr float kSavePauseSeconds = 0.1f;
/// The share of the screen's height below the tops of the shutter and the back button.
constexpr float kFootHeight = 0.1f;
/// The shutter, the mode buttons and the buttons under them are drawn larger than their pictures.
constexpr float kButtonScale = 1.5f;
/// The help's window, in drawn units of a hundred pixels of the landscape design, which the turned screen shows at its
/// width's share of the design's.
constexpr Vec2 kHelpWindowSize =
    Vec2(5.55f, 2.2f) * (100 * AppDefine::DISPLAY_ASP_INV_WIDTH / AppDefine::DISPLAY_ASP_WIDTH);

// Returns a reference into the game data: `setMode` writes through it, and `initSetting` reads
// from it the mode to open with.
Mode& ctrlMode() {
    return AppFunc::getGameData().m_photoCtrlMode;
}

bool isCouple() {
    return AppFunc::getGameData().m_photoViewMode == AppGameData::PhotoViewMode::Couple;
}

// Any last side other than `Right` counts as left.
UIRotate baseLandscapeRotate() {
    const bool right = platform::deviceOrientation().m_lastLandscapeType == platform::LandscapeSide::Right;
    return right ? UIRotate::Right : UIRotate::Left;
}

CoupleChatUserData player() {
    const AppUserData& own = AppFunc::getUserData();
    return {.userId = own.m_user.id, .sex = own.m_user.sex, .avatar = own.m_wearAvatar};
}

std::string helpFor(Mode mode) {
    if (mode == Mode::Move) return T::_("PhotoBase#199");
    return mode == Mode::Rotation ? T::_("PhotoBase#202") : T::_("PhotoBase#205");
}

} // namespace

void PhotoBase::onStart() {
    CommonFunc::destroyLoadingView();
    appManager().changeSceneFarmBGIsActive("Photo");
    start(enter());
}

void PhotoBase::onDestroy() {
    // An error pop-up can change the scene too, and every other scene is in landscape.
    if (screen().portrait() && AppManager::isActiveObject()) turnScreen(false);
}

Task PhotoBase::enter() {
    std::vector<CoupleChatUserData> users;
    if (isCouple()) {
        const Json reply = co_await command("couple.photo").otherwise(T::_("PhotoBase#1562"), goTo("myHome"));
        setCoupleChatUserData(users, reply["users"]);
    } else {
        users.push_back(player());
    }
    // The turn comes before the layout, because `initSetting` takes its measures from the screen's
    // size once and does not repeat them.
    turnScreen(true);
    initSetting(std::move(users));
    appManager().loadMaskActive(false);
}

// The name is taken by value, because the coroutine waits a frame and the caller's temporary
// string is gone by then.
Task PhotoBase::leave(std::string changeSceneName) {
    node().destroyChildren();
    turnScreen(false);
    co_await nextFrame();
    CommonFunc::changeScene(std::move(changeSceneName));
}

void PhotoBase::turnScreen(bool portrait) {
    screen().requestPortrait(portrait);
    appManager().ResetChangeOrientation(portrait ? DisplayOrientation::Portrate : DisplayOrientation::LandScape);
    appManager().aspCurtainBase.setActive(!portrait);
}

// The order matters. The camera view and the posing come first, since the buttons bind to them;
// `setRotateUI` and `setMode` come last, since they use the caption, the help window and the
// buttons without checking that they exist.
void PhotoBase::initSetting(std::vector<CoupleChatUserData> users) {
    const Vec2 size = screen().size;
    // The same length is taken off both sides: a screen of 1000 by 2000 loses 200 each way, which
    // leaves 800 by 1800 and a margin of 100 all round.
    const Rect touchArea = Rect::around({0, 0}, size - Vec2(kFootHeight * size.y));
    const View photo = View(node(), Rect::around({0, 0}, size)).group("GUI");
    cameraView_ = photo.node().spawn<CameraView>("cameraView", size);
    posing_ = photo.add<PhotoPosing>(
        "avatars", PhotoPosing::Setup{std::move(users), isCouple(), uiRotate(baseLandscapeRotate()), touchArea});
    caption_ = turning(photo.picture("caption", "parts_camera_caption").depth(-3));

    const View controls = photo.group("controls");
    controls.node().layer = LayerName::GUI;
    CtrlGUI_ = controls.group("CtrlGUI");
    addSideButtons();
    auto& backBtn = turning(CtrlGUI_.button("backBtn", "button_010", bind(&PhotoBase::OnBack))).sound("back");
    backBtn.at(1, kFootHeight).moved(-backBtn.width() / 2, -backBtn.height() / 2);
    addShutter(controls, touchArea);
    addHelp(controls);

    setRotateUI(baseLandscapeRotate());
    // A stored `Shoot` opens as `Move`, so the scene starts with its controls shown.
    setMode(ctrlMode() == Mode::Rotation ? Mode::Rotation : Mode::Move);
}

void PhotoBase::addSideButtons() {
    // A column down from the upper left corner, each button right under the one before. Placed by their centres,
    // which they turn about.
    Vec2 top = CtrlGUI_.at(0, 1);
    // Places a button with its upper left corner at `top`, then lowers `top` by the button's
    // height. With heights of 100, the centres lie 50, 150 and 250 below the start. Scaling comes
    // first, so that the measures read afterwards are those of the scaled button.
    const auto next = [&](GUI3DTextureBase& button, Action action) -> GUI3DTextureBase& {
        button.scaled(kButtonScale).atPoint(top + Vec2(button.width() / 2, -button.height() / 2));
        top.y -= button.height();
        button.onMouse.onUp = bindTo(*posing_, &PhotoPosing::delayNextDrag);
        return turning(button).onTap(std::move(action)).sound("tap");
    };
    // The second face of a mode button marks the mode in force, not a press.
    moveCtrlChangeBtn_ = next(CtrlGUI_.faces("moveCtrlChangeBtn", {"button_camera_04_0", "button_camera_04_1"}),
                              bind(&PhotoBase::OnCtrlModeChange, Mode::Move));
    rotateCtrlChangeBtn_ = next(CtrlGUI_.faces("rotateCtrlChangeBtn", {"button_camera_03_0", "button_camera_03_1"}),
                                bind(&PhotoBase::OnCtrlModeChange, Mode::Rotation));
    next(CtrlGUI_.button("resetBtn", "button_camera_06"), bindTo(*posing_, &PhotoPosing::OnReset));
    next(CtrlGUI_.button("camChangeBtn", "button_camera_05"), bindTo(*cameraView_, &CameraView::changeCamera));
    uiChangeBtn_ = next(CtrlGUI_.button("uiChangeBtn", "button_camera_01"), bind(&PhotoBase::OnUIRotate));
    // The buttons for couples come last, so the ones above stand in the same places for a single
    // player.
    if (!isCouple()) return;
    next(CtrlGUI_.button("coupleSizeSync", "button_camera_07"), bindTo(*posing_, &PhotoPosing::OnCoupleScaleSync));
    next(CtrlGUI_.button("coupleZPosReplace", "button_camera_08"), bindTo(*posing_, &PhotoPosing::OnCoupleZPosReplace));
}

void PhotoBase::addShutter(const View& view, Rect shootArea) {
    // Shown in shoot mode only, where a tap on the photo goes back to the mode before.
    shootModeCollision_ = view.touchArea("shootModeCollision", shootArea, bind([this] { setMode(historyCtrlMode_); }));
    // Added to `view` and not to `CtrlGUI_`, which `setMode` hides in shoot mode; the shutter has
    // to stay there for the second tap.
    auto& shootBtn = turning(view.button("shootBtn", "button_camera_00")).scaled(kButtonScale).at(0.5f, kFootHeight);
    shootBtn.moved(0, -shootBtn.height() / 2);
    shootBtn.SetOnMouseFunc({.onDown = bind([this] { shutterFrames_ = 0; }),
                             .onDrag = bind(&PhotoBase::OnShootLongTap),
                             .onUp = bindTo(*posing_, &PhotoPosing::delayNextDrag),
                             .onUpAsButton = bind(&PhotoBase::OnShootUp)});
}

void PhotoBase::addHelp(const View& view) {
    helpWindow_ = view.picture("helpWindow", "parts_camera_00_0").sized(kHelpWindowSize);
    const View window = helpWindow_->inside();
    helpText_ = window.text("helpText", "", 45).fitted(0.88f * window.width());
    // Centred on the window's upper right corner.
    window.button("helpCloseBtn", "button_011", bind([this] { helpWindow_->hide(); })).at(1, 1).sound("back");
    // The text and the close button are built inside the window, so the window alone is
    // registered.
    turning(*helpWindow_);
}

GUI3DTextureBase& PhotoBase::turning(GUI3DTextureBase& widget) {
    turned_.emplace_back(widget.node());
    return widget;
}

void PhotoBase::setRotateUI(UIRotate side) {
    selectUIRotate_ = side;
    for (const auto& widget : turned_) widget->rotation = uiRotate(side);
    const bool upright = side == UIRotate::Top;
    uiChangeBtn_->changeFaces(upright ? "button_camera_02" : "button_camera_01");
    // Upright, the window is wider than the room right of 0.8.
    helpWindow_->at(upright ? 0.54f : 0.8f, upright ? 0.9f : 0.82f);
    // The caption keeps to a lower corner of the photo.
    if (upright) {
        caption_->at(0.15f, 0.04f);
    } else {
        // The two places are half a turn apart about the photo's centre: 1 - 0.07 = 0.93 and 1 -
        // 0.085 = 0.915. The caption thus keeps to the same corner as seen by someone holding the
        // device on either side.
        caption_->at(side == UIRotate::Left ? 0.07f : 0.93f, side == UIRotate::Left ? 0.085f : 0.915f);
    }
}

void PhotoBase::setMode(Mode mode) {
    ctrlMode() = mode;
    // Shoot mode is never recorded here, so going back from it cannot lead into it again.
    if (mode != Mode::Shoot) historyCtrlMode_ = mode;
    CtrlGUI_.show(mode != Mode::Shoot);
    shootModeCollision_->show(mode == Mode::Shoot);
    moveCtrlChangeBtn_->ChangeTexture(mode == Mode::Move ? 1 : 0);
    rotateCtrlChangeBtn_->ChangeTexture(mode == Mode::Rotation ? 1 : 0);
    helpText_->ChangeText(helpFor(mode));
    posing_->setMode(mode);
}

void PhotoBase::OnBack() {
    cameraView_->stop();
    if (!isCouple()) {
        AppGameData& game = AppFunc::getGameData();
        game.m_homeKind = HomeKind::Clothes;
        game.m_clothesKind = AvatarCategoryEnum::None;
        game.m_profileKind = ProfileKind::None;
    }
    start(leave(isCouple() ? "Living" : "myHome"));
}

void PhotoBase::OnCtrlModeChange(Mode mode) {
    // Pressing the button of the mode in force does nothing; `setMode` would drop the selection.
    if (mode != ctrlMode()) setMode(mode);
}

void PhotoBase::OnUIRotate() {
    // The device's side is read anew, so leaving the upright layout follows the way it was last
    // held, not the way it was held on entering.
    setRotateUI(selectUIRotate_ == UIRotate::Top ? baseLandscapeRotate() : UIRotate::Top);
}

void PhotoBase::OnShootLongTap() {
    // The test is for equality, so one long press takes one photo: the tenth call shoots, and the
    // eleventh and later ones only count on.
    if (++shutterFrames_ == kLongTapFrames) shoot();
}

void PhotoBase::OnShootUp() {
    // A long press has already taken its photo, so its release does nothing. A shorter press in a
    // posing mode only enters shoot mode, and the next one takes the photo.
    if (shutterFrames_ >= kLongTapFrames) return;
    if (ctrlMode() == Mode::Shoot) return shoot();
    setMode(Mode::Shoot);
    shootSetup();
}

void PhotoBase::shootSetup() {
    // An upright layout is kept; a landscape one is set again from the side on which the device
    // was last held.
    if (selectUIRotate_ != UIRotate::Top) setRotateUI(baseLandscapeRotate());
}

void PhotoBase::shoot() {
    // `capture` clears the flag while it runs. Without this test, a press during the saving would
    // start a second capture beside the first.
    if (!isCanShoot_) return;
    platform::deviceCameras().playShutterSound();
    // This also drops the selection, so that nobody is grey in the photo.
    setMode(historyCtrlMode_);
    shootSetup();
    start(capture());
}

Task PhotoBase::capture() {
    appManager().loadMaskActive(true, true);
    // Both flags stay off across the waits below. A `Fault` is caught and logged, so the lines
    // after the handler still lift the mask and set the flags again.
    isCanShoot_ = posing_->isAvaCtrl = false;
    try {
        // Screen units become whole pixels: 360.4 units at a density of 3 are 1081.2, rounded to
        // 1081.
        const Vec2 pixels = glm::round(screen().size * screen().density);
        Image view = MainCamera::GetMainCamera().capture(static_cast<int>(pixels.x), static_cast<int>(pixels.y));
        const Image photo = co_await turnUpright(std::move(view), selectUIRotate_);
        const std::filesystem::path file = nextPhotoFile(shootCnt_);
        writeFile(file, encodePng(photo, PngAlpha::Drop));
        co_await seconds(kSavePauseSeconds);
        // Comes after the file is written; a `Fault` while turning, encoding or writing skips both
        // the pause and this call.
        CommonFunc::ScanMedia(file);
    } catch (const Fault& fault) {
        log::warn("the photo could not be saved: {}", fault.what());
    }
    appManager().loadMaskActive(false);
    isCanShoot_ = posing_->isAvaCtrl = true;
}

} // namespace grelo
