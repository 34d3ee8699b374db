/*
 * Runs the couple's chat screen as a state machine: handlers mostly just set scene, and onStep
 * does the matching work on a later call. A fetch goes from ChatLog or ChatAddLog to ChatLogWait,
 * and its reply fills the message and user lists, rebuilds the rows and the couple in the room,
 * then moves to UpdateMsk. From there the screen settles in Update, the resting state, after a
 * popup if a member's couple is not yet in the saved settings. Turning the screen requests the
 * opposite shape, waits for it, builds the other layout into the same handles and fetches again.
 * The two layouts do not fill the same handles, so code shared by both tests them before use.
 */
#include "game/couple/living/living_chat.h"

#include <fmt/format.h>

#include <cmath>
#include <numeric>

#include "engine/anim/animations.h"
#include "engine/gfx/renderer.h"
#include "engine/io/strings.h"
#include "engine/scene/screen.h"
#include "engine/scene/world.h"
#include "game/core/anim_control.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/screen_geometry.h"
#include "game/core/server_clock.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/living/chat_list.h"
#include "game/couple/living/chat_popups.h"
#include "game/couple/living/living_base.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/records/marriage.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/wait_overlay.h"

namespace grelo {
namespace {

// Holds the side swap and the index of the couple for which the first popup has already been
// closed.
constexpr const char* settingFile = "chatSetting";
/// In UTF-16 units; the cut never splits a character.
constexpr int longestMessage = 48;
/// Older pages are asked for only while fewer messages than this are loaded.
constexpr std::size_t mostLoaded = 100;
/// A screen that never reports its new shape is taken as it is after this long.
constexpr float turnTimeout = 2;
/// A member is in the room when seen there this recently.
constexpr int staySeconds = 300;

/// Picture pixels in a unit of the bar's size.
constexpr float barUnit = 100;

void toOwnFarm() {
    goToOwnFarm(FarmType::Single);
}

// Commas go in from the right, so the positions still to come do not shift. For 1234567 the loop
// inserts at 4 and then at 1, giving 1,234,567; three digits or fewer start at 0 or below and stay
// as they are. The sign is set aside first so that it is not counted as a digit.
std::string withSeparators(std::int64_t number) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(std::size_t(i), ",");
    return number < 0 ? "-" + digits : digits;
}

} // namespace

LivingChat::LivingChat(LivingBase& base)
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace,
             .portraitSize = {1, 1}}),
      parentBase(base) {}

LivingChat::OrientationState LivingChat::getOrientationState() {
    // The engine's own test: this screen is never square.
    return screen().portrait() ? OrientationState::Portrait : OrientationState::Landscape;
}

// The user list decides once a reply has filled it. While it is empty, the player's own view
// counts as membership, so callers get a usable answer before the first reply.
bool LivingChat::isMember() const {
    const int player = AppFunc::getUserData().m_user.id;
    return std::ranges::any_of(coupleUserList_, [player](const auto& user) { return user.userId == player; }) ||
           (coupleUserList_.empty() && ChatList::isOwnView());
}

void LivingChat::openChat() {
    // Set before setActive, because InitView chooses the layout from this value.
    nowOrientationState = getOrientationState();
    setActive(true);
    scene = Scene::ChatLog;
}

// The request goes out from the next onStep. The anniversary cause is left alone, so with none
// pending a running show is neither restarted nor removed.
void LivingChat::reload() {
    scene = Scene::ChatLog;
}

void LivingChat::onClosed() {
    // Drops any step under way, such as a wait for a turn, so that it is not taken up again later.
    scene = Scene::Update;
}

// The view

void LivingChat::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = ChatList::isOwnView() ? NaviKind::LivingOwn : NaviKind::LivingOther;
    // With no stamp kept, the first newest-messages reply that carries one counts as a change and
    // reloads the room.
    m_interior_dttm.clear();
    keyboard_ = view.node().add<KeyboardInput>(view, KeyboardRules{.maxLength = longestMessage});
    if (nowOrientationState == OrientationState::Portrait) {
        buildPortrait(view);
    } else {
        buildLandscape(view);
    }
    // Both layouts create their own list, so the callbacks are attached here, after either has
    // run.
    list_->onTap = bind(&LivingChat::OnListTap);
    list_->onReachOldest = bind(&LivingChat::OnOlderPage);
}

void LivingChat::buildLandscape(const View& view) {
    using Kind = GUI3DTextureBase;
    // Places one button of the top row. The first sits in the upper right corner, and each later
    // one hangs its upper right corner on the left edge of the button passed as right, so the row
    // grows leftwards and its order is the order of the calls below.
    const auto top = [&view](std::string name, std::string_view picture, Action action, const Kind* right) {
        Kind& button = view.button(std::move(name), picture, std::move(action));
        if (right) {
            // Touching, with the top edges in line: the buttons of the row are not all of one height.
            button.on(*right, 0, 1, Anchor::UpperRight);
        } else {
            button.at(1, 1, Anchor::UpperRight);
        }
        return Handle<Kind>(button);
    };
    farmBtn = top("farmBtn", "button_137", bind(&LivingChat::OnFarm), nullptr);
    updateBtn = top("updateBtn", "button_055", bind(&LivingChat::OnUpdate), farmBtn.get());
    writeBtn = top("writeBtn", "button_056", bind(&LivingChat::OnWrite), updateBtn.get());
    defineTextBtn = top("defineTextBtn", "button_166", bind(&LivingChat::OnFixedPhrase), writeBtn.get());
    presentBtn = top("presentBtn", "button_080", bind(&LivingChat::OnPresent), defineTextBtn.get());
    interiorBtn = top("interiorBtn", "button_357", bind(&LivingChat::OnInterior), presentBtn.get());
    matchingBtn = top("matchingBtn", "button_403", bind(&LivingChat::OnAvatarPreview), interiorBtn.get());
    // These wait for the first reply: setBtn shows them once isMember can judge by the users that
    // came with it.
    for (const auto& button : {farmBtn, writeBtn, presentBtn, interiorBtn, matchingBtn}) button->hide();

    logSumFrame = view.picture("logSumFrame", "wnd_chat_014").at(0, 0.104f, Anchor::MiddleLeft).hidden();
    logSumFrame->moved(0.03f * logSumFrame->width(), 0);
    logSumText = view.text("logSumText", "", 34).on(*logSumFrame, 0.56f, 0.5f).hidden();
    // The list's rows run under the board, so it stands in front of them.
    weddingAnniversary = view.picture("weddingAnniversary", "wnd_anniversary").depth(-0.01f);
    const Vec2 board = weddingAnniversary->size();
    // The shift uses the picture's original width, not the stretched one. For a picture 200 wide,
    // the board becomes 190 wide with its centre 170 from the screen's left edge, so its own left
    // edge stands 75 in.
    weddingAnniversary->sized(board * Vec2(0.95f, 1.25f))
        .atPoint({view.box().x + 0.85f * board.x, view.at(0, 0.825f).y});
    // A little nearer than the board's own depth, or the board could cover its text.
    weddingAnniversaryText = view.text("weddingAnniversaryText", "", 39)
                                 .depth(-0.011f)
                                 .on(*weddingAnniversary)
                                 .fitted(0.88f * weddingAnniversary->width(), 0.8f * weddingAnniversary->height());
    photoBtn = view.button("photoBtn", "button_401", bind(&LivingChat::OnPhoto)).above(*logSumFrame);
    // The buttons of the left column stand with their left edges just inside the screen.
    const float left = view.box().x + 0.005f * view.width();
    // atPoint takes the centre, so half the width is added to line up the left edges of buttons of
    // different widths.
    const auto column = [left](GUI3DTextureBase& button, float y) { button.atPoint({left + button.width() / 2, y}); };
    changeOrientationBtn =
        view.button("changeOrientationBtn", "button_chat_01", bind(&LivingChat::OnChangeOrientation));
    // Half of both heights above the photo button's centre makes the two touch.
    column(*changeOrientationBtn,
           photoBtn->bounds().centre().y + photoBtn->height() / 2 + changeOrientationBtn->height() / 2);
    const float turnY = changeOrientationBtn->bounds().centre().y;
    const float turnHeight = changeOrientationBtn->height();
    posSwapBtn = view.button("posSwapBtn", "button_chat_replace", bind(&LivingChat::OnPositionSwap)).hidden();
    // Dividing by 1.75 instead of 2 leaves a narrow gap. A button 70 high has its centre 40 above
    // the turn button's top edge, and 35 of that is its own lower half, so 5 remain free.
    column(*posSwapBtn, turnY + turnHeight / 2 + posSwapBtn->height() / 1.75f);
    weddingAnniversaryPresentBtn =
        view.button("weddingAnniversaryPresentBtn", "button_anniversary", bind(&LivingChat::OnAnniversaryPresent))
            .hidden();
    column(*weddingAnniversaryPresentBtn, turnY + turnHeight + 2 * weddingAnniversaryPresentBtn->height());

    const Vec2 size = view.size() * Vec2(0.51408f, 0.73216f);
    // Centred across the screen, from 10.77% of the height up to about 84% (0.1077 + 0.73216).
    const Rect area{view.box().centre().x - size.x / 2, view.box().y + 0.1077f * view.height(), size.x, size.y};
    list_ = view.add<ChatList>("ChatList", ChatListStyle{.area = area});
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
    ShortMenuFunc::setShortMenuActive(true);
}

void LivingChat::buildPortrait(const View& view) {
    auto& update =
        view.button("portraitUpdateBtn", "button_chat_02", bind(&LivingChat::OnUpdate)).at(1, 1, Anchor::UpperRight);
    // The portrait buttons go into the same handles as the landscape ones, so setBtn and the other
    // shared code need not know which layout is built.
    updateBtn = update;
    changeOrientationBtn = view.button("changeOrientationBtn", "button_chat_01", bind(&LivingChat::OnChangeOrientation))
                               .leftOf(update, 0.2f * update.width());
    auto& farm =
        view.button("portraitFarmBtn", "button_chat_04", bind(&LivingChat::OnFarm)).leftOf(*changeOrientationBtn);
    farm.moved(-0.2f * farm.width(), 0);
    farmBtn = farm;
    auto& present = view.button("portraitPresentBtn", "button_chat_05", bind(&LivingChat::OnPresent)).leftOf(farm);
    present.moved(-0.2f * present.width(), 0);
    presentBtn = present;
    auto& clothes = view.button("portraitClothesBtn", "button_chat_06", bind(&LivingChat::OnClothes)).leftOf(present);
    clothes.moved(-0.2f * clothes.width(), 0);
    // The clothes button takes the matching button's handle. setBtn therefore shows it to members
    // in portrait, although its tap leads to OnClothes and not to the preview.
    matchingBtn = clothes;

    // The write bar reaches across the bottom, on a dark strip that sets it off from the list.
    const Vec2 barSize =
        portraitWriteBarSize(glm::round(screen().size * screen().density), screenGeometry().m_ScaleGUI);
    const float barWidth = barSize.x;
    const float barHeight = barSize.y;
    auto& bar = view.button("portraitWriteBtn", "button_chat_03", bind(&LivingChat::OnWrite));
    view.picture("BalloonBG", "black_alpha").sized(view.width(), 1.3f * barHeight).at(0.5f, 0, Anchor::LowerCenter);
    // The strip is 1.3 bar heights tall and starts at the bottom edge, so a lift of 0.65 puts the
    // bar on its middle line. A bar 100 high gets a strip of 130 and 15 of dark margin above and
    // below.
    bar.sized(barWidth, barHeight).at(0.5f, 0).moved(0, 0.65f * barHeight);
    view.text("BalloonText", T::_("LivingChat#2353"), 56).on(bar).fitted(0.9f * barWidth);
    writeBtn = bar;

    const Vec2 size = view.size() * Vec2(0.95f, 0.86f);
    // Centred slightly below the middle, the list spans from 6.6% to 92.6% of the height, which
    // leaves room for the write bar below and the buttons above.
    list_ = view.add<ChatList>("ChatList",
                               ChatListStyle{.area = Rect::around(view.at(0.5f, 0.496f), size), .portrait = true});
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
}

// A screen of 1080 by 1920 reduces by 120 to 9 by 16, so the factor is 8.52 / 16 * 9 = 4.7925 and
// the bar is about 469.7 by 42.6 before scaleGUI. The height does not depend on the screen's
// shape. A zero width or height gives a factor of 0, which the fallback of 4.8 replaces.
Vec2 portraitWriteBarSize(Vec2 pixels, float scaleGUI) {
    const int width = static_cast<int>(std::lround(pixels.x));
    const int height = static_cast<int>(std::lround(pixels.y));
    const int divisor = std::gcd(width, height);
    float factor = divisor > 0 && height > 0
                       ? 8.52f / static_cast<float>(height / divisor) * static_cast<float>(width / divisor)
                       : 0;
    if (factor <= 0) factor = 4.8f;
    return Vec2(0.98f * factor, 0.426f) * barUnit * scaleGUI;
}

// The state machine

void LivingChat::onStep() {
    // A closed chat does not advance, whatever scene holds.
    if (!isOpen()) return;
    switch (scene) {
    case Scene::ChatLog: sendChat(false); break;
    case Scene::ChatAddLog: sendChat(true); break;
    // Nothing is polled here; the reply or refusal callback of sendChat moves the screen on.
    case Scene::ChatLogWait: break;
    case Scene::UpdateMsk:
        appManager().loadMaskActive(false);
        // Must run before the comparison below: its first call loads the settings file, and
        // coupleIdx is read from what was loaded.
        avatarPositionSwapSetting();
        // The first popup is for members whose couple is not the one saved. Visitors skip it, as
        // does a couple that has already closed it.
        scene = AppFunc::getUserData().m_user.coupleIdx == chatSetting_.container.coupleIdx || !isMember()
                    ? Scene::Update
                    : Scene::OpenFirstPop;
        break;
    case Scene::Update:
        // Finishes a present tap made in portrait, once the turn and the fetch after it are done.
        // If the screen is still upright, the flag stays set until Update is reached in landscape.
        if (presentAfterTurn_ && nowOrientationState == OrientationState::Landscape) {
            presentAfterTurn_ = false;
            ShowPresentView();
        }
        break;
    case Scene::ChangeOrientation:
        nowOrientationState = getOrientationState();
        // Asks for the opposite of the present shape. nowOrientationState keeps the old shape
        // during the wait, since waitTurn compares the screen against it.
        screen().requestPortrait(nowOrientationState == OrientationState::Landscape);
        turnFrames_ = 0;
        scene = Scene::WaitChangeOrientation;
        break;
    case Scene::WaitChangeOrientation: waitTurn(); break;
    case Scene::OpenFirstPop:
        // Held back until the wait overlay has finished loading; the state is simply tried again
        // on the next step.
        if (appManager().waitOverlay.isLoading) break;
        parentBase.chatFirstPop().open();
        scene = Scene::WaitFirstPop;
        break;
    case Scene::WaitFirstPop:
        if (parentBase.chatFirstPop().node().activeSelf()) break;
        // Saved after the popup has closed, not when it opens, so leaving while it is up shows it
        // again next time.
        chatSetting_.container.coupleIdx = AppFunc::getUserData().m_user.coupleIdx;
        chatSetting_.save(settingFile);
        scene = Scene::Update;
        break;
    }
}

void LivingChat::waitTurn() {
    const bool wasLandscape = nowOrientationState == OrientationState::Landscape;
    const bool turned = wasLandscape ? screen().portrait() : !screen().portrait();
    // A screen that never reports its new shape is laid out as it is, rather than waited for without end.
    if (!turned && ++turnFrames_ * world().deltaTime() < turnTimeout) return;
    finishTurn();
}

void LivingChat::finishTurn() {
    // Read from the screen again rather than flipped, because after a timeout it may not have
    // turned. It must come before setActive, which leads to the layout being chosen from it.
    nowOrientationState = getOrientationState();
    const bool portrait = nowOrientationState == OrientationState::Portrait;
    appManager().ResetChangeOrientation(portrait ? DisplayOrientation::Portrate : DisplayOrientation::LandScape,
                                        portrait);
    appManager().aspCurtainBase.setActive(!portrait);
    parentBase.fitRoom(portrait);
    CommonFunc::loadScreenIndicator(true);
    setActive(true);
    // The newly built list has no rows yet, so the newest messages are fetched again. setList then
    // switches off the loading indicator started above.
    scene = Scene::ChatLog;
}

// The command

void LivingChat::sendChat(bool older, const std::string& message) {
    // The reply handler has no other way to tell an older page from a fresh log, so this must hold
    // until the reply is in.
    listAddFlag = older;
    const Action reloadScene = goTo("Living");
    Command chat = command("couple.chat", {{"log", 1}});
    const int selected = AppFunc::getGameData().m_selectUserId;
    if (!ChatList::isOwnView()) chat.with("ouid", selected);
    if (older) chat.with("first", chatLogList_.back().idx);
    if (!message.empty()) chat.with("message", message);
    chat.refusal(1, T::_("LivingChat#3385"), &toOwnFarm)
        .onRefusal(2, bind(&LivingChat::onChatRefused))
        // Another couple's room is closed to a visitor, and coming back would only be refused again.
        .refusal(3, T::_("LivingChat#3407"), ChatList::isOwnView() ? reloadScene : Action(&toOwnFarm))
        .refusal(4, T::_("LivingChat#3410"), reloadScene)
        .refusal(5, T::_("LivingChat#3413"), reloadScene)
        .refusal(6, T::_("LivingChat#3416"), reloadScene)
        .refusal(7, T::_("LivingChat#3419"), reloadScene)
        .otherwise(T::_("LivingChat#3440"), reloadScene)
        .send(bind(&LivingChat::getRequestCoupleChat));
    // Keeps onStep from sending the same request again on its next call.
    scene = Scene::ChatLogWait;
}

// Text error 3 keeps the player in the chat: closing the notice fetches the newest messages
// without sending the refused text again. The other errors load the Living scene afresh.
void LivingChat::onChatRefused(const Json& reply) {
    const int error = reply["text_error"].asInt(0);
    const char* key = error == 1   ? "LivingChat#3428"
                      : error == 2 ? "LivingChat#3431"
                      : error == 3 ? "LivingChat#3434"
                                   : "LivingChat#3403";
    if (error == 3) return showError(T::_(key), bind([this] { scene = Scene::ChatLog; }));
    showError(T::_(key), goTo("Living"));
}

void LivingChat::getRequestCoupleChat(const Json& reply) {
    presentDttm = reply["present_dttm"].asText(epochDttm);
    presentStatus = reply["present_status"].asInt(0);
    addReadLogFlag = reply["more"].asBool(false);
    if (logSumText) logSumText->ChangeText(withSeparators(reply["log_sum"].asInt64(0)));
    // Filled before setList runs, since the rows, the buttons and the couple in the room are all
    // worked out from this list.
    coupleUserList_.clear();
    if (const Json users = reply["users"]) setCoupleChatUserData(coupleUserList_, users);
    // Counted before the new page is appended. With 30 messages loaded and 20 more arriving, it
    // stays 30, which tells the list where the added rows start. A fresh log counts from 0.
    shownRows_ = listAddFlag ? chatLogList_.size() : 0;
    if (!listAddFlag) chatLogList_.clear();
    if (const Json log = reply["log"]) setCoupleChatLog(chatLogList_, log);
    if (!listAddFlag) {
        // The stamp is replaced even when the reply has none, so the next one that arrives counts
        // as a change. Older pages skip this, as they say nothing new about the room.
        const std::string before = std::exchange(m_interior_dttm, reply["interior_updated"].asText(""));
        if (!m_interior_dttm.empty() && m_interior_dttm != before) parentBase.reloadRoom();
    }
    // Without this block the earlier anniversary data stays in the game data, and
    // setWeddingAnniversaryData below shows it again.
    if (const Json block = reply["anniversary"])
        setWeddingAnniversary(AppFunc::getGameData().m_weddingAnniversary, block);
    setList();
    showGains(reply);
    AppFunc::getUserData().m_farmCouple.newChat = false;
    setWeddingAnniversaryData();
    scene = Scene::UpdateMsk;
}

void LivingChat::showGains(const Json& reply) {
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared even when the reply brings no level-up, or an earlier one would be announced again.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    std::string text;
    // The sentence is built from parts. With both gains, 3343 joins the experience part to the
    // friendship part; with one gain it is left out. 3347 closes the text in either case.
    if (kexp >= 1) {
        text += T::_("LivingChat#3341", AppDefine::EXP_MARRIAGE_NAME(), kexp);
        if (friendship > 0) text += T::_("LivingChat#3343");
    }
    if (friendship > 0) text += T::_("LivingChat#3345", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp >= 1 || friendship > 0) text += T::_("LivingChat#3347");
    // A level-up takes the place of the gains message, so the text built above is not shown then.
    if (levelUp.klevel > 0) return parentBase.showLevelUp();
    if (!text.empty()) showMessage(text);
}

void LivingChat::setList() {
    CommonFunc::loadScreenIndicator(true);
    if (!listAddFlag) setBtn();
    list_->build(chatLogList_, listAddFlag ? shownRows_ : 0, coupleUserList_, working_.positionSwap);
    setAvatar();
    CommonFunc::loadScreenIndicator(false);
    appManager().loadMaskActive(false);
}

// Cleared on asking, addReadLogFlag is set again by a reply that says there is more, so reaching
// the end repeatedly asks for a page once. The limit is tested before the request: with 99 loaded
// another page is still fetched, and the log may end up longer than mostLoaded.
void LivingChat::OnOlderPage() {
    if (scene != Scene::Update || chatLogList_.empty() || !addReadLogFlag || chatLogList_.size() >= mostLoaded) return;
    addReadLogFlag = false;
    scene = Scene::ChatAddLog;
}

void LivingChat::OnListTap(int row) {
    if (scene != Scene::Update || row < 0 || static_cast<std::size_t>(row) >= chatLogList_.size()) return;
    const CoupleChatLog& message = chatLogList_[std::size_t(row)];
    const int player = AppFunc::getUserData().m_user.id;
    // Stays at its defaults when the message's writer is not among the couple's users.
    CoupleChatUserData author;
    if (const auto found = std::ranges::find(coupleUserList_, message.userId, &CoupleChatUserData::userId);
        found != coupleUserList_.end()) {
        author = *found;
    }
    // 0 is the player's own message, 1 the partner's as seen by a member, and 2 a message seen by
    // a visitor.
    const int kind = message.userId == player ? 0 : isMember() ? 1 : 2;
    parentBase.chatListPop().openFor(message, author, coupleUserList_, kind);
}

// Buttons

void LivingChat::setBtn() {
    // Ends the editing begun by OnInterior whenever a fresh log arrives; older pages do not come
    // through here.
    parentBase.setRoomEditing(false);
    const bool landscape = nowOrientationState == OrientationState::Landscape;
    // A visitor may only look, and leave for the couple's farm.
    const bool member = isMember();
    for (const auto& button : {writeBtn, defineTextBtn, presentBtn, interiorBtn, posSwapBtn, matchingBtn, photoBtn}) {
        // In portrait a member keeps writing, presents and the button in matchingBtn; the rest
        // need landscape. The test for null covers buttons the present layout never made.
        if (button)
            button->show(member && (landscape || button == writeBtn || button == presentBtn || button == matchingBtn));
    }
    if (farmBtn) farmBtn->show(true);
    if (updateBtn) updateBtn->show(true);
    if (logSumFrame) logSumFrame->show(landscape);
    if (logSumText) logSumText->show(landscape);
}

void LivingChat::OnFarm() {
    CommonFunc::loadScreenIndicator(true);
    goToFarm(FarmType::Couple, AppFunc::getUserData().m_user.id);
}

void LivingChat::OnUpdate() {
    CommonFunc::loadScreenIndicator(true);
    list_->stop();
    // Marks the reload as the player's own, so the anniversary show then depends on
    // animation_flag.
    anniversaryUpdateState = AnniversaryUpdateState::Button;
    scene = Scene::ChatLog;
}

void LivingChat::OnWrite() {
    list_->stop();
    // Typing starts only from rest, so a message is not begun while a fetch or a turn is under
    // way.
    if (keyboard_->isOpen() || scene != Scene::Update) return;
    ShortMenuFunc::setShortMenuActive(false);
    keyboard_->open("", bind(&LivingChat::OnWritten));
}

void LivingChat::OnWritten(const std::string& text) {
    // Undoes the switch made in OnWrite, and comes before the blank check so that a rejected text
    // also brings the menu back.
    ShortMenuFunc::setShortMenuActive(true);
    if (looksBlank(text)) return showError(T::_("LivingChat#3025"));
    anniversaryUpdateState = AnniversaryUpdateState::Chat;
    sendChat(false, text);
}

void LivingChat::OnFixedPhrase() {
    list_->stop();
    parentBase.openFixedPhrase();
}

void LivingChat::OnPresent() {
    list_->stop();
    // The present view is opened in landscape. The wish is kept in presentAfterTurn_ while the
    // screen turns and reloads, and the Update step then calls ShowPresentView.
    if (nowOrientationState == OrientationState::Portrait) {
        presentAfterTurn_ = true;
        scene = Scene::ChangeOrientation;
        return;
    }
    ShowPresentView();
}

void LivingChat::ShowPresentView() {
    const int player = AppFunc::getUserData().m_user.id;
    // The spouse is the first user who is not the player. With no such user the id and name stay
    // at their defaults.
    UserStatus spouse;
    if (const auto found =
            std::ranges::find_if(coupleUserList_, [player](const auto& u) { return u.userId != player; });
        found != coupleUserList_.end()) {
        spouse.id = found->userId;
        spouse.name = found->name;
    }
    spouse.lastPresentDttm = presentDttm;
    SelectionState& game = AppFunc::getGameData();
    game.m_friendPresentStatus = presentStatus;
    game.m_presentInterValTime = presentDttm;
    const auto& tunables = AppDefine::tunables();
    if (AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE || presentStatus != 0) {
        playSE("tap");
        return parentBase.openPresent(spouse);
    }
    const DateTime end = CommonFunc::setDateTime(presentDttm).addSeconds(tunables.PRESENT_INTERVAL_TIME);
    // Whole minutes plus one, so the wait is not understated: 150 seconds left give 150 / 60 + 1 =
    // 3, and the last few seconds still read 1.
    const std::int64_t minutes = (end - serverClock().replyTime()).totalSeconds / TimeSpan::minute + 1;
    playSE("error");
    showMessage(T::_("LivingChat#2060", AppDefine::PRESENT_NAME(),
                     CommonFunc::changeSecondToHMSTime(tunables.PRESENT_INTERVAL_TIME), minutes));
    if (tunables.PRESENT_FORCE_SEND_AP < 1) return;
    // The spouse is captured by value because the offer may be accepted after this method has
    // returned.
    parentBase.presentIntervalSend().offer(bind([this, spouse] { parentBase.openPresent(spouse); }));
}

void LivingChat::OnClothes() {
    CommonFunc::loadScreenIndicator(true);
    goToClothes();
}

void LivingChat::OnInterior() {
    list_->stop();
    parentBase.setRoomEditing(true);
}

void LivingChat::OnPositionSwap() {
    working_.positionSwap = !working_.positionSwap;
    avatarPositionSwapSetting();
    // The fetch is what makes the swap visible: its reply rebuilds the rows and the couple with
    // the new value.
    OnUpdate();
}

// The first call loads the file, or writes the defaults if loading fails, and returns. Later calls
// compare the working value with the saved one and write only on a difference, so running this
// after every reply does not rewrite the file each time.
void LivingChat::avatarPositionSwapSetting() {
    if (!isLoadFile) {
        isLoadFile = true;
        if (chatSetting_.load(settingFile)) {
            working_.positionSwap = chatSetting_.container.positionSwap;
        } else {
            chatSetting_.save(settingFile);
        }
        return;
    }
    if (working_.positionSwap == chatSetting_.container.positionSwap) return;
    chatSetting_.container.positionSwap = working_.positionSwap;
    chatSetting_.save(settingFile);
}

void LivingChat::OnChangeOrientation() {
    if (scene != Scene::Update) return;
    playSE("tap");
    list_->stop();
    scene = Scene::ChangeOrientation;
}

void LivingChat::OnAvatarPreview() {
    CommonFunc::loadScreenIndicator(true);
    list_->stop();
    parentBase.openCouplePreview(coupleUserList_);
}

void LivingChat::OnPhoto() {
    CommonFunc::loadScreenIndicator(true);
    SelectionState& game = AppFunc::getGameData();
    game.m_photoViewMode = SelectionState::PhotoViewMode::Couple;
    game.m_photoCtrlMode = SelectionState::PhotoCtrlMode::Move;
    CommonFunc::changeScene("Photo");
}

// The anniversary

void LivingChat::setWeddingAnniversaryData() {
    const WeddingAnniversary& day = AppFunc::getGameData().m_weddingAnniversary;
    std::string label;
    switch (day.type) {
    case AnniversaryKind::Days: label = T::_("LivingChat#AnniversaryDays", day.memorial_days); break;
    case AnniversaryKind::Year: label = T::_("LivingChat#AnniversaryYear", day.anniversary_year); break;
    case AnniversaryKind::Both:
        label = T::_("LivingChat#AnniversaryBoth", day.anniversary_year, day.memorial_days);
        break;
    }
    // The text exists only in the landscape layout. A count of 3 gives the label with three days
    // left; 0 puts the on-the-day line beneath it.
    if (weddingAnniversaryText) {
        weddingAnniversaryText->ChangeText(day.days != 0 ? T::_("LivingChat#DaysLeft", label, day.days)
                                                         : label + "\n" + T::_("LivingChat#OnTheDay"));
    }
    const bool landscape = nowOrientationState == OrientationState::Landscape;
    if (weddingAnniversaryPresentBtn)
        weddingAnniversaryPresentBtn->show(day.present_flag && day.days == 0 && landscape);
    if (day.days != 0) {
        hideAnniversaryAnimation();
    } else if (anniversaryUpdateState == AnniversaryUpdateState::External) {
        DisplayAnimation();
    } else if (anniversaryUpdateState != AnniversaryUpdateState::None) {
        if (day.animation_flag) {
            DisplayAnimation();
        } else {
            hideAnniversaryAnimation();
        }
    }
    // The cause is used up here, so a later reply without a new cause does not start the show
    // again.
    anniversaryUpdateState = AnniversaryUpdateState::None;
}

const char* LivingChat::anniversaryAnimationPath() {
    const bool days = AppFunc::getGameData().m_weddingAnniversary.type == AnniversaryKind::Days;
    return days ? "Animation/anniversary/anniversary_balloon/anniversary_balloon"
                : "Animation/anniversary/anniversary_heart/anniversary_heart";
}

// Clearing the flag matters as much as destroying the node: a read still under way then finishes
// without starting the show.
void LivingChat::hideAnniversaryAnimation() {
    anniversaryAnimationWanted_ = false;
    destroy(weddingAnniversaryAnimation);
}

void LivingChat::DisplayAnimation() {
    hideAnniversaryAnimation();
    if (renderer().drawsLive()) {
        // Decoding its pictures in the frame would stall the couple room's arrival; it plays a frame or two later.
        // A read already under way calls back once, and shows what is wanted by then.
        anniversaryAnimationWanted_ = true;
        animations().readAhead(anniversaryAnimationPath(), bindTo(*this, [this](const AnimationRef&) {
                                   if (anniversaryAnimationWanted_) playAnniversaryAnimation();
                               }));
        return;
    }
    playAnniversaryAnimation();
}

void LivingChat::playAnniversaryAnimation() {
    // Removes a show already on screen, so that two never run together, and marks the request as
    // met.
    hideAnniversaryAnimation();
    AnimControl& show = AnimControl::InstantiateAnimation(anniversaryAnimationPath(), view().node());
    show.node().name = "weddingAnniversaryAnimation";
    show.node().SetLayerRecursively(LayerName::GUI);
    show.Play(0, 0, 0, 2);
    weddingAnniversaryAnimation = show.node();
}

void LivingChat::OnAnniversaryPresent() {
    // Hidden before the request goes out, so a second tap cannot ask for the same present. The
    // reply's data decides whether it returns.
    weddingAnniversaryPresentBtn->hide();
    // The toast of a present taken a moment ago would stand over a refusal that says the opposite.
    hideMessage();
    command("couple.anniversary_present")
        .refusal(1, T::_("LivingChat#ErrorNotAnniversary"), goTo("Living"))
        .refusal(2, T::_("LivingChat#ErrorObtainedPresent"), goTo("Living"))
        .otherwise("", goTo("Living"))
        .send(bind(&LivingChat::getRequestAnniversaryPresent));
}

void LivingChat::getRequestAnniversaryPresent(const Json& reply) {
    if (const Json block = reply["anniversary"])
        setWeddingAnniversary(AppFunc::getGameData().m_weddingAnniversary, block);
    showMessage(T::_("LivingChat#RequestAnniversaryPresentBtn"));
    // No cause is pending here, so this refreshes the board and the button without restarting the
    // show.
    setWeddingAnniversaryData();
}

// The room

void LivingChat::setAvatar() {
    const bool landscape = nowOrientationState == OrientationState::Landscape;
    const int player = AppFunc::getUserData().m_user.id;
    // The cutoff uses the server's reply time, not the device's clock. With a reply at 12:10:00, a
    // stay at 12:05:00 still counts as present and one at 12:04:59 does not. In portrait nobody
    // counts as present.
    const DateTime since = serverClock().replyTime().addSeconds(-staySeconds);
    const auto present = [&](const CoupleChatUserData* user) {
        return user && landscape && CommonFunc::setDateTime(user->stayDttm) >= since;
    };
    const CoupleChatUserData* first = nullptr;
    const CoupleChatUserData* second = nullptr;
    for (const CoupleChatUserData& user : coupleUserList_) {
        // In their own room the player takes the first place and the partner the second. A visitor
        // sees the husband second and the other first. The swap is passed on separately and does
        // not change these places.
        const bool firstSlot = ChatList::isOwnView() ? user.userId == player : user.part != PartEnum::Husband;
        (firstSlot ? first : second) = &user;
    }
    // An empty place is passed as id 0, not present, with a default sex: man for the first, woman
    // for the second.
    parentBase.showCouple({.first = first ? first->userId : 0,
                           .firstSex = first ? first->sex : SexEnum::Man,
                           .firstPresent = present(first),
                           .second = second ? second->userId : 0,
                           .secondSex = second ? second->sex : SexEnum::Woman,
                           .secondPresent = present(second),
                           .swapped = working_.positionSwap});
}

} // namespace grelo
