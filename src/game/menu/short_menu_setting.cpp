/*
 * Builds the settings list and carries out what its rows do. Most switches store their value at
 * once, but the farm animation is held in the object until the scene ends. A row that leads
 * further deactivates the list, makes a pop-up in a new node beside it and hands over a way back,
 * so no more than one such node exists at a time. `openFor` has to store the owner before it opens
 * the list, because the owner decides the rows, the curtain and the way out.
 */
#include "game/menu/short_menu_setting.h"

#include <cctype>

#include "engine/io/parse.h"
#include "engine/io/strings.h"
#include "game/core/define_app.h"
#include "game/core/define_names.h"
#include "game/core/file_controler.h"
#include "game/couple/interior/interior_manager.h"
#include "game/data/app_game_data.h"
#include "game/menu/agreement.h"
#include "game/menu/farm_show_mode_confirm.h"
#include "game/menu/setting_rows.h"
#include "game/menu/side_buttons.h"
#include "game/net/command.h"
#include "game/notices/help_main_popup.h"
#include "game/notices/push_notification_popup.h"
#include "game/startup/change_confirm_name.h"
#include "game/startup/take_over_input.h"
#include "game/startup/take_over_issue_confirm.h"
#include "game/ui/config_file_setting.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/title_plate.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

using namespace ConfigFileSetting;

AppGameData& game() {
    return AppFunc::getGameData();
}

void OnBGMSE(bool on) {
    // One switch drives both flags. `setBgmSeSetting` is not handed the value, so the record has
    // to be filled first.
    game().m_bgmSeSetting = {.bgmFlag = on, .seFlag = on};
    setBgmSeSetting();
    soundPlayer().setVolumeBGM(on);
    soundPlayer().setVolumeSE(on);
    // Comes last, so that the tap is played under the volume just chosen.
    playSE("tap");
}

void OnTips(bool on) {
    game().m_tipsSetting.viewFlag = on;
    setTipsSetting();
}

void OnInterior(bool on) {
    // Neither this call nor the next is handed the new value, so it must already stand in the game
    // data.
    game().m_interiorWhiteBGSetting.viewFlag = on;
    InteriorManager::refreshWhiteVeils();
    setInteriorWhiteBGSetting();
}

void OnAllDlMode(bool on) {
    game().m_allDlModeSetting.flag = on;
    FileControler<AllDlModeSetting>{game().m_allDlModeSetting}.save(CFILE_ALL_DL_MODE_SETTING);
    playSE("tap");
    // Switching on leaves for the title, and only after the flag has been saved. Switching off
    // just saves.
    if (on) CommonFunc::changeScene("Title", true, false);
}

bool bulkActionsAnimated() {
    FileControler<BulkActionSetting> file;
    // If nothing can be loaded, the container is saved as it stands, so the row and the file start
    // from the same value. This setting is not kept in the game data; it is read from the file
    // when the rows are built.
    if (!file.load(CFILE_BULK_ACTION_SETTING, true)) file.save(CFILE_BULK_ACTION_SETTING);
    return file.container.animation;
}

void OnBulkActionAnimation(bool on) {
    playSE("tap");
    FileControler<BulkActionSetting>{{.animation = on}}.save(CFILE_BULK_ACTION_SETTING);
}

/// The kinds of notification that are switched off.
std::vector<int> readSettingIds(const Json& reply) {
    constexpr int none = -100;
    std::vector<int> ids;
    // Blanks and line breaks count for nothing, also inside a number.
    std::string text = reply["setting_ids"].asText("");
    // `isspace` is undefined for negative values, so the bytes of non-ASCII text have to arrive as
    // unsigned char.
    std::erase_if(text, [](unsigned char c) { return std::isspace(c) != 0; });
    for (const std::string& piece : split(text, ',')) {
        const std::optional<int> id = parseInt(piece);
        // Pieces that are no number are skipped, as is the id -100. The text "3, 1 2,-100" becomes
        // "3,12,-100" and gives the ids 3 and 12.
        if (id && *id != none) ids.push_back(*id);
    }
    return ids;
}

} // namespace

ShortMenuSetting::ShortMenuSetting()
    : Popup(tallWindow({.layer = LayerName::ShortMenu, .depth = 5, .entrance = Entrance::InPlace})) {}

void ShortMenuSetting::openFor(Owner owner, Action backToOwner) {
    // Comes first, because `inGame()` below already reads it. The curtain in turn must be chosen
    // before `open()`.
    owner_ = owner;
    backToOwner_ = std::move(backToOwner);
    // In game the menu's own curtain dims what lies behind.
    style.curtain = inGame() ? Curtain::None : Curtain::Dim;
    open();
}

// The view

void ShortMenuSetting::InitView(const View& view) {
    const Rect area = view.part({0.5f, 0.5468f}, {0.57576f / 0.59859f, 0.69258f});

    view.add<TitlePlate>("title", T::_("ShortMenuSetting#387"), 62);
    SettingRows rows(view.add<Scroller>("List", ScrollerStyle{.area = area, .background = "parts_052"}));
    addPreferenceRows(rows);
    addAccountRows(rows);
    addStorageRows(rows);
    addFarmRows(rows);

    auto& endBtn = view.button("endBtn", "button_193", bind(&ShortMenuSetting::OnEnd)).scaled(1.15f).at(0.5f, 0.14f);
    endBtn.sound("back");
    // On the title nothing lies under the window's foot, so the button sits lower there.
    if (!inGame()) endBtn.moved(0, -endBtn.height() / 2.5f);
    // These get the screen's view and not the window's, since they stand against the edges of the
    // screen.
    addSideButtons(screenView());
}

void ShortMenuSetting::addPreferenceRows(SettingRows& rows) {
    // The row stands for music and effects together but shows the music flag alone; `OnBGMSE`
    // keeps the two equal.
    rows.toggle("bgmSe", T::_("ShortMenuSetting#487"), game().m_bgmSeSetting.bgmFlag, OnBGMSE);
    rows.toggle("tips", T::_("ShortMenuSetting#511"), game().m_tipsSetting.viewFlag == 1, OnTips);
    rows.toggle("interior", T::_("ShortMenuSetting#535", AppDefine::ITEM_KIND_INTERIOR_NAME()),
                game().m_interiorWhiteBGSetting.viewFlag == 1, OnInterior);
}

void ShortMenuSetting::addAccountRows(SettingRows& rows) {
    // The menu in game counts as registered too. `ShortMenu` gets the name change, the
    // notifications and the two take-over buttons, `Title` the same without the name change, and
    // `NewcomerTitle` just the field for entering a code from elsewhere.
    const bool registered = owner_ != Owner::NewcomerTitle;
    if (inGame()) rows.button("changeName", T::_("ShortMenuSetting#608"), bind(&ShortMenuSetting::OnChangeName));
    if (registered) rows.button("push", T::_("ShortMenuSetting#631"), bind(&ShortMenuSetting::OnPushConfirm));

    if (registered) {
        rows.heading("takeOver", T::_("ShortMenuSetting#654"));
        const View buttons = rows.row("takeOverBtn");
        SettingRows::addButton(buttons, "issueBtn", "button_195", bind(&ShortMenuSetting::OnIssue), 0.25f);
        SettingRows::addButton(buttons, "confirmBtn", "button_196", bind(&ShortMenuSetting::OnConfirm), 0.5f);
    } else {
        const View takeOver = rows.title("takeOver", T::_("ShortMenuSetting#654"));
        SettingRows::addButton(takeOver, "inputBtn", "button_197", bind(&ShortMenuSetting::OnInput));
    }
    rows.explanation(T::_("ShortMenuSetting#675"));
}

void ShortMenuSetting::addStorageRows(SettingRows& rows) {
    using Kind = DataReDownloadConfirm::Kind;
    rows.toggle("allDlMode", T::_("ShortMenuSetting#694"), game().m_allDlModeSetting.flag, OnAllDlMode);
    rows.explanation(T::_("ShortMenuSetting#702"));
    rows.button("redownloadData", T::_("ShortMenuSetting#718"), bind(&ShortMenuSetting::OnReDownload, Kind::Data));
    rows.explanation(T::_("ShortMenuSetting#726"));
    rows.button("redownloadImg", T::_("ShortMenuSetting#742"), bind(&ShortMenuSetting::OnReDownload, Kind::Images));
    rows.explanation(T::_("ShortMenuSetting#750"));
    rows.button("cache", T::_("ShortMenuSetting#766"), bind(&ShortMenuSetting::OnCache));
    rows.explanation(T::_("ShortMenuSetting#774"));
}

void ShortMenuSetting::addFarmRows(SettingRows& rows) {
    rows.button("farmShowMode", T::_("ShortMenuSetting#790"), bind(&ShortMenuSetting::OnFarmShowMode));
    rows.explanation(T::_("ShortMenuSetting#798"));
    // A choice not yet in force goes before the game data, so a list that is built again in the
    // same scene shows what the player last picked.
    rows.toggle("anime", T::_("ShortMenuSetting#816"),
                animaFlag_.value_or(game().m_animationSetting.animationFlag) == 1, bind(&ShortMenuSetting::OnAnime));
    rows.explanation(T::_("ShortMenuSetting#824"));
    rows.explanation(
        T::_("ShortMenuSetting#840", AppDefine::ITEM_KIND_CROP_NAME(), AppDefine::ITEM_KIND_OBJECT_NAME()));
    rows.toggle("bulkActionAnimation", T::_("ShortMenuSetting#862"), bulkActionsAnimated(), OnBulkActionAnimation);
    rows.explanation(T::_("ShortMenuSetting#870"));
}

void ShortMenuSetting::addSideButtons(const View& screen) {
    addSupportButtons(screen, bind(&ShortMenuSetting::OnAgreement));
    screen.button("helpBtn", "btn_menu_012", bind(&ShortMenuSetting::OnHelp)).at(0.935f, 0.2f).sound("tap");
    // The travel buttons lead to the farm and the friend list, so the title goes without them.
    if (!inGame()) return;
    addTravelButtons(screen);
}

// The pop-ups behind the rows

template <class SubPopup, class... Args>
SubPopup& ShortMenuSetting::stepAsideFor(const char* name, Args&&... args) {
    // The list is deactivated and not closed, so `comeBack` has only to activate it again and
    // `backToOwner_` does not run. The new node hangs on the parent, because a child of the list
    // would be switched off with it.
    node().setActive(false);
    // A pop-up's node stays behind after the player returns to the list and goes only here, when
    // the next one is needed.
    destroy(subPopup_);
    // In a node of their own, so that the pop-ups that it makes beside itself end with it.
    subPopup_ = node().parent()->addChild("settingPopup");
    return subPopup_->spawn<SubPopup>(name, std::forward<Args>(args)...);
}

void ShortMenuSetting::OnChangeName() {
    auto& popup = stepAsideFor<ChangeConfirmName>("ChangeConfirmName");
    popup.afterClose = wayBack();
    popup.open();
}

void ShortMenuSetting::OnPushConfirm() {
    // The list steps aside in the reply's handler, not here, so it stays in place while the
    // request runs and when no usable reply comes. `OnConfirm` works the same way.
    command("user.get_notification")
        .otherwise(T::_("ShortMenuSetting#2493"))
        .send(bind(&ShortMenuSetting::getRequestGetNotification));
}

void ShortMenuSetting::getRequestGetNotification(const Json& reply) {
    auto& switches = stepAsideFor<PushNotificationPopup>("PushNotificationPopup");
    switches.afterClose = wayBack();
    switches.show(readSettingIds(reply));
}

void ShortMenuSetting::OnIssue() {
    stepAsideFor<TakeOverIssueConfirm>("TakeOverIssueConfirm", inGame(), wayBack()).open();
}

void ShortMenuSetting::OnConfirm() {
    command("user.get_transfer_code")
        .refusal(1, T::_("ShortMenuSetting#2425"))
        .otherwise(T::_("ShortMenuSetting#2428"))
        .send(bind(&ShortMenuSetting::getRequestTransferCode));
}

void ShortMenuSetting::getRequestTransferCode(const Json& reply) {
    stepAsideFor<TakeOverConfirm>("TakeOverConfirm", wayBack()).show(reply);
}

void ShortMenuSetting::OnInput() {
    stepAsideFor<TakeOverInput>("TakeOverInput", wayBack()).open();
}

void ShortMenuSetting::OnReDownload(DataReDownloadConfirm::Kind kind) {
    using Host = DataReDownloadConfirm::Host;
    auto& confirm = stepAsideFor<DataReDownloadConfirm>("DataReDownloadConfirm",
                                                        inGame() ? Host::ShortMenu : Host::Title, wayBack());
    confirm.open();
    // Both download rows share this pop-up, and `kind` tells it which of them was pressed.
    confirm.setInfo(kind);
}

void ShortMenuSetting::OnCache() {
    auto& confirm = stepAsideFor<CacheClearConfirm>("CacheClearConfirm", wayBack());
    confirm.open();
    confirm.setInfo();
}

void ShortMenuSetting::OnFarmShowMode() {
    auto& choice = stepAsideFor<FarmShowModeConfirm>("FarmShowModeConfirm");
    choice.afterClose = wayBack();
    choice.open();
}

void ShortMenuSetting::OnAgreement() {
    auto& agreement = stepAsideFor<Agreement>("Agreement");
    agreement.afterClose = wayBack();
    agreement.open();
    agreement.setInfo(T::_(inGame() ? "ShortMenuSetting#1989" : "ShortMenuSetting#2014"), "userAgreement.html");
}

void ShortMenuSetting::OnHelp() {
    // Closes the list, where the other rows only deactivate it. The help therefore gets two ways
    // out: `leave`, with its check of the animation flag, and `Popup::open`, which opens the list
    // again with the owner and the callback that `openFor` stored.
    Hide();
    stepAsideFor<HelpMainPopup>("HelpMainPopup", inGame(), bind(&ShortMenuSetting::leave), bind(&Popup::open)).open();
}

// The farm animation and the ways out

void ShortMenuSetting::OnAnime(bool on) {
    playSE("tap");
    // Only notes the choice, as 1 or 0. The file is written when the list closes or is destroyed,
    // the game data not before `onDestroy`.
    animaFlag_ = on;
}

void ShortMenuSetting::OnEnd() {
    if (inGame()) return leave();
    CommonFunc::changeScene("Title");
}

void ShortMenuSetting::leave() {
    // Compares values, not whether the switch was touched. If the flag in force is 1, switching
    // off and on again leaves 1 and goes back to the owner; switching off leaves 0 and restarts at
    // the title, without calling `backToOwner_`.
    if (animaFlag_ && *animaFlag_ != game().m_animationSetting.animationFlag) return CommonFunc::changeScene("Title");
    Hide();
    backToOwner_();
}

void ShortMenuSetting::onDestroy() {
    if (!animaFlag_) return;
    // The game data changes only now, so the farm on show keeps one way of drawing to its end.
    game().m_animationSetting.animationFlag = *animaFlag_;
    // Needed although closing saves too: `leave` goes to the title without hiding the list first.
    saveAnimation();
}

void ShortMenuSetting::saveAnimation() const {
    // An untouched switch writes no file. A second call writes the same value again and does no
    // harm.
    if (animaFlag_) FileControler<FarmAnimationSetting>{{.animationFlag = *animaFlag_}}.save(CFILE_FARM_ANIM_SETTING);
}

} // namespace grelo
