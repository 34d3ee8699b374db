/*
 * Shows one player's profile, the player's own or another user's, and sends the commands its
 * buttons stand for. InitView builds the widgets empty and mostly hidden; reload then marks a load
 * as due, onStep sends it, and getRequestProfile stores the reply in userStatus and has setView
 * fill and show the widgets. The scene field keeps that cycle to one request per reload. Which
 * user is loaded comes from the shared selection state, which other scenes read and write too,
 * while handlers act on userStatus, the user last loaded. Pop-ups of other folders are reached
 * through the openers and windows of parentBase.
 */
#include "game/home/profile/my_home_profile.h"

#include <charconv>

#include <fmt/format.h>

#include "game/avatar/preview/avatar_scaling_disp.h"
#include "game/avatar/preview/frame_set.h"
#include "game/avatar/preview/popups.h"
#include "game/core/anim_control.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/server_clock.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/marriage_level_up_pop.h"
#include "game/couple/pending_divorce_popup.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/data/records/marriage.h"
#include "game/friends/friend_apply.h"
#include "game/home/blacklist/profile_black_list_popup.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/device_messages.h"
#include "game/ui/item_animations.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/return_win.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

using namespace ProfileRules;
using AppFunc::player;

constexpr int TEXT_SIZE_M = 58;
constexpr int TEXT_SIZE_S = 46;
constexpr int LABEL_SIZE = 30;
/// Frames of a long press on the user code.
constexpr int CLIP_BTN_ACTIVE_CNT = 15;
/// The window within the design rectangle.
constexpr Vec2 kWindowSize{0.98592f, 0.8125f};
constexpr Color kLabelColor = Color::fromHex(0x8a5a2b);
constexpr float kLabelGap = 8;

constexpr const char* kProposeHeart = "Animation/propose/PrefabAnimation/propose_heart";
constexpr const char* kProposeSparkle = "Animation/propose/PrefabAnimation/propose_effe";

/// Hidden and paused until a profile calls for it; both marks stand at three quarters of their drawn size.
Handle<AnimControl> animationAt(const View& screen, const char* path, Vec2 place) {
    // The animation is spawned under the screen's node, so it is placed in the same coordinates as
    // the widgets around it.
    AnimControl& animation = AnimControl::InstantiateAnimation(path, screen.node());
    animation.node().moveTo(place);
    animation.node().scale = Vec2(0.75f);
    animation.Show(false);
    animation.Pause();
    return animation;
}

/// Plays once from the start whenever it is shown.
void showAnimation(AnimControl& animation, bool shown) {
    animation.Show(shown);
    if (shown) animation.Play(0, 0, 0, 1);
}

// A reference into the game data, not a copy: what is written here is what the next scene, and the
// next load of this profile, will read.
SelectionState& selection() {
    return AppFunc::getGameData();
}

/// An index outside the table is the first colour.
Color greetingColor(int index) {
    const auto& colors = AppDefine::changeColor;
    const std::string_view text = index >= 0 && index < std::ssize(colors) ? colors.at(index) : colors.at(0);
    std::uint32_t rgb = 0;
    // The first character, the mark before the digits, is skipped because from_chars takes no
    // prefix in base 16: "#ff8000" gives 0xff8000. Text that is not hexadecimal leaves rgb at 0,
    // which is black. A table entry needs at least that one leading character.
    std::from_chars(text.data() + 1, text.data() + text.size(), rgb, 16);
    return Color::fromHex(rgb);
}

} // namespace

// Only the helpers that outlast a single load are made here; the widgets come in InitView and the
// data with the first reply. The home screen is kept by reference, so it has to outlive the
// profile.
myHomeProfile::myHomeProfile(HomeScreen& home)
    : Popup({.size = kWindowSize,
             .frame = "window_004",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}),
      parentBase(home) {
    // The callback reads ScalingDisp when it is called, not now, so it may be bound before that
    // member is set two statements later. The order matters the other way round: SetInfo below
    // needs this pop-up to exist.
    avaPrevPopupProf = node().spawn<AvatarPreview::PopupProfile>(
        "AvaPrevPopupProf", bind([this] { ScalingDisp->ChangeScalingState(ScalingStateEnum::Disable); }));
    TouchChecker_ = node().add<TouchChecker>();
    ScalingDisp = node().add<AvatarScalingDisp>();
    ScalingDisp->SetInfo("PopupCamera", *TouchChecker_, avaPrevPopupProf);
    marriageLevelUpPop = node().spawn<MarriageLevelUpPop>("MarriageLevelUpPop");
    // One pop-up type serves both spouses. OnDivorce picks this one if the player asked for the
    // divorce and the other if the spouse did.
    divorceApplyConfirm =
        node().spawn<PendingDivorcePopup>("DivorceApplyConfirm", PendingDivorcePopup::Side::Applicant);
    divorceInviteRequest =
        node().spawn<PendingDivorcePopup>("DivorceInviteRequest", PendingDivorcePopup::Side::Partner);
}

// Nothing is sent here. The next onStep sees SetUser and sends the request, so several calls
// within one frame still make a single load. Handlers call this after a command so that the view
// shows the server's values.
void myHomeProfile::reload() {
    if (!isOpen()) setActive(true);
    parentBase.sceneNum = HomeScreen::SceneNum::PROFILE;
    scene = Scene::SetUser;
}

// Answers for the user last loaded, not for the selected one: after m_selectUserId changes, this
// stays as it was until the reply has filled userStatus.
bool myHomeProfile::isOwn() const {
    return userStatus.id == player().id;
}

// sendProfile reads this id, so leaving for another scene after this call lets a later profile
// load the same user again.
void myHomeProfile::selectUser() const {
    selection().m_selectUserId = userStatus.id;
}

// Returns the action without running it, ready to be handed to a command as its failure path. A
// caller that wants it done at once has to call the result, as getServerDivorceDecrease does.
Action myHomeProfile::backToOwn() {
    return bind([this] {
        selection().m_selectUserId = player().id;
        reload();
    });
}

// ---- The view ----

void myHomeProfile::InitView(const View& view) {
    // A starting value until the first reply; setView replaces it once it is known whose profile
    // is shown.
    selection().m_naviKind = NaviKind::ProfileOwn;
    onceSetAvataerFlag = false;
    onceProposeShowFlag = false;
    // Places and sizes are fractions of the whole screen, not of the pop-up's window, so sizes
    // meant relative to the window are first multiplied by kWindowSize.
    const View screen = screenView();
    buildInformation(screen);
    buildWindowButtons(screen);
    btnInit(screen);
    (void)view;
}

void myHomeProfile::buildInformation(const View& screen) {
    const float windowWidth = screen.width() * kWindowSize.x;
    // The height keeps a picture ratio of 156 to 175. The multiplication comes first and in
    // floating point, so nothing is cut off: a window 1000 wide gives a frame of 309.8 by about
    // 347.5.
    const Vec2 frameSize{windowWidth * 0.3098f, windowWidth * 0.3098f * 175 / 156};
    auto& frameArea = screen.touchArea("avatarBG", Rect::around(screen.at(0.174f, 0.527f), frameSize),
                                       bind(&myHomeProfile::OnAvatar));
    avatarBG = frameArea;
    auto& frame = screen.node().spawn<AvatarPreview::FrameSet>("avatarFrame", AvatarPreview::FigureSource::UserPicture);
    frame.node().moveTo(screen.at(0.174f, 0.527f));
    // One factor for both axes, taken from the width, keeps the figure undistorted.
    frame.node().scale = Vec2(frameSize.x / AvatarPreview::FrameSet::size().x);
    // Stays hidden until setAvatar has a user to show, so no empty or stale figure appears while
    // the profile loads.
    frame.show(false, false);
    avatarFrame = frame;

    // Values start as empty text and are filled by setView, which is why their final widths are
    // unknown while the view is being built.
    const auto value = [&](std::string name, float x, float y, int size) -> GUI3DTextBase& {
        return screen.text(std::move(name), "", size).at(x, y);
    };
    // The values stand centred at their places; each label keeps just left of its value, whatever the value's width.
    labels_.clear();
    // Only pairs the label with its value. The label gets its place in setView, after the value's
    // text has been set.
    const auto labelled = [&](std::string name, std::string text, Handle<GUI3DTextBase> labelOf) {
        auto& label = screen.text(std::move(name), std::move(text), LABEL_SIZE).colored(kLabelColor);
        labels_.emplace_back(label, labelOf);
    };

    // The name is fitted to 21% of the screen's width so that a long one does not run into the
    // user code on the same line.
    nameObj = value("nameObj", 0.4707f, 0.7855f, TEXT_SIZE_M).verbatim().fitted(0.21f * screen.width());
    marriageIcon = screen.faces("marriageIcon", {"icon_010", "icon_011"}).at(0.3557f, 0.7875f).hidden();
    userSearchId = value("userSearchId", 0.8507f, 0.7855f, TEXT_SIZE_M);
    labelled("userSearchIdLabel", T::_("myHomeProfile#L1"), userSearchId);
    // The size is provisional: setView gives the area the size of the code once its text is known.
    searchIdBtn = screen.touchArea("searchIdBtn", Rect::around(screen.at(0.8507f, 0.7855f), {150, 40}));
    searchIdBtn->whileHeld(bind(&myHomeProfile::OnCodeHeld));

    levelSynthesis = value("levelSynthesis", 0.5469f, 0.7125f, TEXT_SIZE_M);
    labelled("levelSynthesisLabel", T::_("myHomeProfile#L2"), levelSynthesis);
    lastLogin = value("lastLogin", 0.852f, 0.7125f, TEXT_SIZE_S);
    labelled("lastLoginLabel", T::_("myHomeProfile#L3"), lastLogin);

    levelFarm = value("levelFarm", 0.5269f, 0.642f, TEXT_SIZE_S);
    labelled("levelFarmLabel", T::_("myHomeProfile#L4"), levelFarm);
    farmExpNext = value("farmExpNext", 0.685f, 0.642f, TEXT_SIZE_S);
    labelled("farmExpNextLabel", T::_("myHomeProfile#L5"), farmExpNext);
    growSkill = value("growSkill", 0.925f, 0.638f, TEXT_SIZE_S);
    labelled("growSkillLabel", AppDefine::STR_NAME(), growSkill);

    levelMarriage = value("levelMarriage", 0.5269f, 0.576f, TEXT_SIZE_S);
    labelled("levelMarriageLabel", T::_("myHomeProfile#L6"), levelMarriage);
    marriageExpNext = value("marriageExpNext", 0.685f, 0.576f, TEXT_SIZE_S);
    labelled("marriageExpNextLabel", T::_("myHomeProfile#L5"), marriageExpNext);
    objectSkill = value("objectSkill", 0.925f, 0.58f, TEXT_SIZE_S);
    labelled("objectSkillLabel", AppDefine::INTE_NAME(), objectSkill);

    married = value("married", 0.47f, 0.494f, TEXT_SIZE_S);
    divorceNum = value("divorceNum", 0.6544f, 0.494f, TEXT_SIZE_S);
    labelled("divorceNumLabel", T::_("myHomeProfile#L7"), divorceNum);
    marriageStatusObj = value("marriageStatusObj", 0.889f, 0.494f, TEXT_SIZE_S);

    avatarGood = value("avatarGood", 0.493f, 0.428f, TEXT_SIZE_S);
    labelled("avatarGoodLabel", T::_("myHomeProfile#L8"), avatarGood);
    birth = value("birth", 0.712f, 0.428f, TEXT_SIZE_S);
    constellationText = value("constellation", 0.909f, 0.428f, TEXT_SIZE_S);

    const Vec2 greetingSize{windowWidth * 0.6267f, screen.height() * 0.2662f};
    // The given point is the upper left corner and y grows upwards, so the height is subtracted to
    // reach the lower edge: 0.385 - 0.2662 = 0.1188 of the screen's height, which is where
    // commentContinue is anchored.
    const Rect greetingArea = Rect::between(screen.at(0.345f, 0.385f) - Vec2(0, greetingSize.y),
                                            screen.at(0.345f, 0.385f) + Vec2(greetingSize.x, 0));
    screen.frame("commentBG", "profile_comment_bg", greetingArea);
    comment = screen.text("comment", "", TEXT_SIZE_M)
                  .at(0.351f, 0.395f, Anchor::UpperLeft)
                  .moved(windowWidth * 0.005f, -screen.height() * 0.015f)
                  .verbatim();
    commentContinue = screen.text("commentContinue", T::_("myHomeProfile#796"), 42)
                          .at(0.9718f, 0.1187f, Anchor::LowerRight)
                          .moved(-windowWidth * 0.005f, windowWidth * 0.005f)
                          .hidden();
    // Covers the same rectangle as the greeting's frame. It starts hidden because whether it may
    // be tapped depends on the loaded user; showComment decides.
    greetingBtn = screen.touchArea("CommentTapObj", greetingArea, bind(&myHomeProfile::OnGreeting));
    greetingBtn->sound("tap");
    greetingBtn->hide();

    proposeTitle = screen.picture("proposeTitle", "parts_142").at(0.0501f, 0.8203f, Anchor::LowerLeft).hidden();
    proposeTitleEff = animationAt(screen, kProposeHeart, screen.at(0.0316f, 0.8468f));
    // Left empty here; setProposeList clears and refills it on each load.
    proposeIcons = screen.group("proposeIcons");
}

void myHomeProfile::buildWindowButtons(const View& screen) {
    // Buttons made here are hidden at first, since their visibility follows from the loaded user.
    const auto small = [&](std::string name, std::string_view picture, float x, float y, Action action) {
        return Handle<GUI3DTextureBase>(screen.button(std::move(name), picture, std::move(action)).at(x, y).hidden());
    };
    birthPublicBtn = screen.faces("birthPublicBtn", {"button_382_0", "button_382_1", "button_381_0", "button_381_1"})
                         .at(0.582f, 0.428f)
                         .onTap(bind(&myHomeProfile::OnBirthPublic))
                         .hidden();
    avatarGoodBtn = small("avatarGoodBtn", "button_383", 0.394f, 0.428f, bind(&myHomeProfile::OnAvatarGood));
    avatarGoodBtn->sound("tap");
    // The picture leaves room beside its thumb for the caption, as on the user card.
    avatarGoodBtn->inside().text("avatarGoodText", T::_("myHomeProfile#L8"), 46).at(0.68f, 0.5f).outlined();
    divorceLogBtn = small("divorceLogBtn", "button_379", 0.5664f, 0.498f, bind(&myHomeProfile::OnDivorceLog));
    marriageStatusBtn =
        small("marriageStatusBtn", "button_447", 0.759f, 0.498f, bind(&myHomeProfile::OnMarriageStatus));
    // The one button of this group shown from the start: rankings can be asked for whoever is on
    // screen, and the handler tells own from other.
    small("rankingBtn", "button_236", 0.2535f, 0.1453f, bind(&myHomeProfile::OnRanking))->shown(true).sound("tap");
    // The three black list buttons share one place. That works because setView compares them all
    // with the single value shownButtons.black, so at most one is visible.
    blackListBtn = small("blackListBtn", "button_237", 0.0933f, 0.1453f, bind(&myHomeProfile::OnBlackList));
    blackListAddBtn = small("blackListAddBtn", "button_238", 0.0933f, 0.1453f, bind(&myHomeProfile::OnBlackListAdd));
    blackListSubBtn = small("blackListSubBtn", "button_242", 0.0933f, 0.1453f, bind(&myHomeProfile::OnBlackListSub));
    for (auto* button : {&blackListBtn, &blackListAddBtn, &blackListSubBtn}) (*button)->sound("tap");
}

// Returns the button hidden and not yet placed; the caller has to give it a position, and setBtn
// decides when it shows.
GUI3DTextureBase& myHomeProfile::topButton(const View& screen, std::string name, std::string_view picture,
                                           Action action) {
    return screen.button(std::move(name), picture, std::move(action)).sound("tap").hidden();
}

void myHomeProfile::btnInit(const View& screen) {
    // The four share the upper right corner and setBtn shows at most one of them. The list holds
    // addresses of the member handles, which are assigned in the same expressions, so the loop
    // below places the buttons just made.
    const auto lists = {
        &(friendListBtn = topButton(screen, "friendListBtn", "button_295", bind(&myHomeProfile::OnFriendList))),
        &(propListBtn = topButton(screen, "propListBtn", "button_289", bind(&myHomeProfile::OnPropList))),
        &(friendReplyBtn =
              topButton(screen, "friendReplyBtn", "button_profile_reply_list", bind(&myHomeProfile::OnFriendReply))),
        &(searchListBtn = topButton(screen, "searchListBtn", "button_262", bind(&myHomeProfile::OnSearchList))),
    };
    for (auto* button : lists) (*button)->at(1, 1, Anchor::UpperRight);

    // Each group stands to the left of the one before it, tops aligned.
    const auto leftOfList = [](GUI3DTextureBase& button, const GUI3DTextureBase& neighbour) {
        // Puts the button's upper right corner on the neighbour's upper left one. The neighbour
        // must therefore already be placed, which is why the groups are built from right to left:
        // list, farm, board, present, proposal.
        button.on(neighbour, 0, 1, Anchor::UpperRight);
    };
    // Both farm buttons lead to the same handler, which tells own from other by itself; only the
    // picture differs. The board buttons below work the same way.
    farmBtn = topButton(screen, "farmBtn", "button_096", bind(&myHomeProfile::OnFarm));
    farmHelpBtn = topButton(screen, "farmHelpBtn", "button_315", bind(&myHomeProfile::OnFarm));
    leftOfList(*farmBtn, *friendListBtn);
    leftOfList(*farmHelpBtn, *friendListBtn);
    bbsBtn = topButton(screen, "bbsBtn", "button_314", bind(&myHomeProfile::OnBoard));
    bbsOtherBtn = topButton(screen, "bbsOtherBtn", "button_316", bind(&myHomeProfile::OnBoard));
    leftOfList(*bbsBtn, *farmBtn);
    leftOfList(*bbsOtherBtn, *farmBtn);
    presentBtn = topButton(screen, "presentBtn", "button_223", bind(&myHomeProfile::OnPresent));
    // No sound of its own, because OnPresent plays either the tap or the error sound once it knows
    // the outcome.
    presentBtn->silent();
    leftOfList(*presentBtn, *bbsBtn);

    propApplyBtn = topButton(screen, "propApplyBtn", "button_069", bind(&myHomeProfile::OnPropApply));
    // Silent for the same reason as the present button: OnPropApply chooses the sound after its
    // checks.
    propApplyBtn->silent();
    propApplyConfirmBtn =
        topButton(screen, "propApplyConfirmBtn", "button_206", bind(&myHomeProfile::OnPropApplyConfirm));
    propApplyRequestBtn =
        topButton(screen, "propApplyRequestBtn", "button_070", bind(&myHomeProfile::OnPropApplyRequest));
    propApplyCloseBtn = topButton(screen, "propApplyCloseBtn", "button_206", bind(&myHomeProfile::OnPropClose));
    // One place for all four, as setBtn shows the one that matches the single propose value.
    for (auto* button : {&propApplyBtn, &propApplyConfirmBtn, &propApplyRequestBtn, &propApplyCloseBtn}) {
        leftOfList(**button, *presentBtn);
    }
    // The icon lies over the close button and would take its taps, so it gets the same action. It
    // hangs from the button's upper edge, lowered by a fifth of the button's height.
    auto& icon = screen.faces("propIconClose", {"icon_031", "icon_032"}).onTap(bind(&myHomeProfile::OnPropClose));
    icon.on(*propApplyCloseBtn, 0.5f, 1, Anchor::UpperCenter).moved(0, -0.2f * propApplyCloseBtn->height()).hidden();
    propIconClose = icon;
    // The centre is read from the button's bounds, so this has to come after the loop that places
    // propApplyBtn.
    propBtnEffect = animationAt(screen, kProposeSparkle, propApplyBtn->bounds().centre());

    const auto corner = [&](std::string name, std::string_view picture, Action action) {
        auto& button = topButton(screen, std::move(name), picture, std::move(action));
        return Handle<GUI3DTextureBase>(button.at(0, 1, Anchor::UpperLeft));
    };
    // These five share the upper left corner. The friend buttons exclude each other through one
    // value, but divorce is a separate one, so the rules in buttons() must not ask for both at
    // once.
    divorceBtn = corner("divorceBtn", "button_299", bind(&myHomeProfile::OnDivorce));
    removeBtn = corner("removeBtn", "button_317", bind(&myHomeProfile::OnRemove));
    friendApplyBtn = corner("friendApplyBtn", "button_320", bind(&myHomeProfile::OnFriendApply));
    friendApplyConfirnBtn = corner("friendApplyConfirnBtn", "button_318", bind(&myHomeProfile::OnFriendApplyConfirm));
    friendApplyRequestBtn = corner("friendApplyRequestBtn", "button_319", bind(&myHomeProfile::OnFriendApplyRequest));
}

// ---- Loading ----

void myHomeProfile::onStep() {
    // A load asked for while the pop-up is closed stays pending and goes out in the first step
    // after it opens.
    if (scene == Scene::SetUser && isOpen()) sendProfile();
}

// Dropping the load watcher also drops its callback that shows the figure. Going back to SetUser
// makes the next opening fetch the profile afresh, even without a call to reload.
void myHomeProfile::onClosed() {
    avatarDLFinish.reset();
    scene = Scene::SetUser;
}

void myHomeProfile::sendProfile() {
    // Set before sending, or the next step would find SetUser again and send a second request.
    scene = Scene::SetUserWait;
    const int shown = selection().m_selectUserId;
    Command request = command("user.get_profile");
    // An id of 0 means nobody is selected and counts as the player. For the own profile the
    // command goes out without a tuid.
    if (shown != 0 && shown != player().id) request.with("tuid", shown);
    request
        .otherwise(T::_("myHomeProfile#2720"),
                   [] {
                       // If the profile cannot be loaded there is nothing to show, so the
                       // selection is reset to the player before leaving; otherwise the next visit
                       // would ask for the same user again.
                       selection().m_selectUserId = player().id;
                       selection().m_homeKind = HomeKind::None;
                       CommonFunc::changeScene("MainFarm");
                   })
        .send(bind(&myHomeProfile::getRequestProfile));
}

void myHomeProfile::getRequestProfile(const Json& reply) {
    const Json& profile = reply["profile"];
    if (profile) {
        setUserProfile(userStatus, profile);
        // The test has to follow the line above, since isOwn looks at the id just loaded. The
        // player's own record is refreshed too, because setBtn, OnPropApply and OnDivorce take
        // their decisions from it.
        if (isOwn()) setUserProfile(player(), profile);
    }
    // A reply without an avatar part leaves the clothes of the previous load in place.
    if (reply["avatar"]) setWearAvatar(wearAvatar, reply["avatar"]);
    setView();
    scene = Scene::Update;
}

void myHomeProfile::setView() {
    selection().m_naviKind = isOwn()                       ? NaviKind::ProfileOwn
                             : userStatus.friendState == 1 ? NaviKind::ProfileFriend
                                                           : NaviKind::ProfileOther;
    // Comes before the black list buttons below are shown, because it works out the shownButtons
    // they depend on.
    setBtn();
    setAvatar();

    nameObj->ChangeText(userStatus.name);
    userSearchId->ChangeText(std::to_string(userStatus.code));
    // Done after the text has changed, so that the touch area matches the width of the code now
    // shown.
    searchIdBtn->sized(userSearchId->size()).on(*userSearchId);
    levelFarm->ChangeText(std::to_string(userStatus.level));
    levelMarriage->ChangeText(std::to_string(userStatus.marriyLevel));
    // The mean of the two levels, rounded down: 10 and 5 show as 7.
    levelSynthesis->ChangeText(std::to_string((userStatus.level + userStatus.marriyLevel) / 2));
    farmExpNext->ChangeText(expToNext(userStatus.exp, userStatus.expNext));
    marriageExpNext->ChangeText(expToNext(userStatus.marriageExp, userStatus.marriageExpNext));
    growSkill->ChangeText(std::to_string(userStatus.str) + "pt");
    objectSkill->ChangeText(std::to_string(userStatus.inte) + "pt");
    const DateParts login = CommonFunc::splitDateTime(userStatus.lastLoginDttm);
    lastLogin->ChangeText(fmt::format("{:02}/{:02} {:02}:{:02}", login.month, login.day, login.hour, login.minute));
    avatarGood->ChangeText(std::to_string(userStatus.goodNum));
    divorceNum->ChangeText(std::to_string(userStatus.divorceNum));
    // Must stay below the last ChangeText of a labelled value, as each label is set against the
    // width its value has now. A labelled value changed further down would leave its label
    // misplaced.
    for (const auto& [label, labelOf] : labels_) label->leftOf(*labelOf, kLabelGap);
    divorceLogBtn->show(isOwn() && userStatus.divorceNum > 0);

    // A long stance name shrinks to the width of the longest usual one.
    marriageStatusObj->scaled(1);
    // The scale was put back to 1 first because the width measured below has to be the natural
    // one; a scale left from an earlier load would falsify it.
    marriageStatusObj->ChangeText(CommonFunc::getMarriageStatsuName(static_cast<int>(userStatus.kstate)));
    const float widest = CommonFunc::getFontBoundSize(T::_("myHomeProfile#1590"), TEXT_SIZE_S).x;
    // Only ever shrinks: with a limit of 120, a name 160 wide is scaled to 0.75 and one 100 wide
    // is left alone.
    if (marriageStatusObj->width() > widest) marriageStatusObj->scaled(widest / marriageStatusObj->width());
    marriageStatusBtn->show(isOwn());

    // A coupleIdx of -1 stands for unmarried; any other value is shared by the two spouses.
    const bool isMarried = userStatus.coupleIdx != -1;
    married->ChangeText(T::_(isMarried ? "myHomeProfile#1613" : "myHomeProfile#1614"));
    marriageIcon->show(isMarried);
    // The first icon marks the player's own marriage, seen on either spouse's profile; the second
    // marks another couple. For example, with the player in couple 7, a user in couple 7 gets face
    // 0 and one in couple 9 gets face 1.
    if (isMarried) marriageIcon->ChangeTexture(isOwn() || userStatus.coupleIdx == player().coupleIdx ? 0 : 1);

    showComment();
    blackListBtn->show(shownButtons.black == BlackButton::List);
    blackListAddBtn->show(shownButtons.black == BlackButton::Add);
    blackListSubBtn->show(shownButtons.black == BlackButton::Sub);
    setProposeList();
    setBirth();
    // The room raises the indicator as it hands over to the profile.
    CommonFunc::loadScreenIndicator(false);
}

void myHomeProfile::setAvatar() {
    // The figure and its back and front parts appear together, once all have loaded.
    avatarDLFinish.emplace(bind([this] {
        avatarFrame->show(true, true);
        CommonFunc::randomPlayAvatarAnim(avatarFrame->holders());
    }));
    // The loads started here report to avatarDLFinish, so the watcher has to be created
    // beforehand.
    avatarFrame->fill({userStatus.id, userStatus.sex, wearAvatar}, *avatarDLFinish);
    avatarFrame->show(true, false);
    // With nothing to load, no load will ever report the end, so the finish is run by hand;
    // without this the figure would stay hidden.
    if (avatarDLFinish->DLCount() == 0) avatarDLFinish->DLFinishedImpl();
    if (!std::exchange(onceSetAvataerFlag, true)) avaPrevPopupProf->setInfo(userStatus, wearAvatar);
}

void myHomeProfile::setBtn() {
    // OnPropApply asks for the threshold with the same call, so the button's state and the check
    // on tapping agree.
    const std::int64_t need =
        AppFunc::getGameData().getEventInfoParam0(EventKind::ProposeFS, AppDefine::tunables().PROPOSE_FRIENDSHIP_NEED);
    // The choice of buttons is made in one place from these inputs and kept in a member, because
    // setView reads the black list part of it afterwards.
    shownButtons = buttons({.shown = userStatus,
                            .player = player(),
                            .from = selection().m_profileKind,
                            .friendshipNeed = need,
                            .marriageLevelNeed = AppDefine::tunables().PROPOSE_MARRIAGE_LEVEL_NEED,
                            .serverNow = CommonFunc::getServerRequestTime()});
    const Buttons& b = shownButtons;

    // The own profile offers the friend list wherever the player came from; the other three lists
    // need another user's profile.
    friendListBtn->show(b.own || b.list == ListButton::Friend);
    propListBtn->show(!b.own && b.list == ListButton::Propose);
    friendReplyBtn->show(!b.own && b.list == ListButton::ApplyReply);
    searchListBtn->show(!b.own && b.list == ListButton::Search);
    farmBtn->show(b.own);
    bbsBtn->show(b.own);
    farmHelpBtn->show(!b.own);
    bbsOtherBtn->show(!b.own);
    presentBtn->show(b.present);

    removeBtn->show(b.friendButton == FriendButton::Remove);
    friendApplyBtn->show(b.friendButton == FriendButton::Apply);
    friendApplyConfirnBtn->show(b.friendButton == FriendButton::ApplyConfirm);
    friendApplyRequestBtn->show(b.friendButton == FriendButton::ApplyRequest);
    divorceBtn->show(b.divorce != UIKind::None);
    // None has no sprite, so it has to be ruled out before the value is used as an index; at would
    // throw for a value outside the three entries.
    if (b.divorce != UIKind::None) {
        static constexpr std::array kSprites{"button_299", "button_300", "button_301"};
        divorceBtn->changeFaces(kSprites.at(static_cast<std::size_t>(b.divorce)));
        // Smaller than the buttons beside it, about its own centre.
        divorceBtn->scaled(1).at(0, 1, Anchor::UpperLeft);
        // The previous statement restored full size and the corner position, so the centre taken
        // here is the same on each load and the button does not creep. A button 100 wide has its
        // centre at 50 and then spans 11 to 89.
        divorceBtn->atPoint(divorceBtn->bounds().centre()).scaled(0.78f);
    }

    propApplyBtn->show(b.propose == ProposeButton::Apply);
    propApplyConfirmBtn->show(b.propose == ProposeButton::Confirm);
    propApplyRequestBtn->show(b.propose == ProposeButton::Request);
    propApplyCloseBtn->show(b.propose == ProposeButton::Close);
    propIconClose->show(b.propose == ProposeButton::Close);
    showAnimation(*propBtnEffect, b.proposeEffect);
    // closeIcon is used only in the Close state and picks one of the two faces of propIconClose.
    if (b.propose == ProposeButton::Close) propIconClose->ChangeTexture(b.closeIcon);
    // The order of the two tests matters: the flag is taken only when a request is really there,
    // so an earlier load without one does not use up the single automatic showing. Reloads after
    // that leave the pop-up closed until InitView resets the flag.
    if (b.propose == ProposeButton::Request && !std::exchange(onceProposeShowFlag, true)) {
        parentBase.openers.engageShow(userStatus.id);
    }

    avatarGoodBtn->show(b.good);
    birthPublicBtn->show(b.own);
}

void myHomeProfile::showComment() {
    const Greeting shown = greeting(userStatus);
    userStatus.comment = shown.text;
    // A little narrower than the greeting's frame, which takes 0.6267 of the window, so that
    // wrapped lines keep clear of its edge. A screen 1000 wide gives 985.92 * 0.6167, rounded down
    // to 608.
    const float width = std::floor(screenView().width() * kWindowSize.x * 0.6167f);
    // The line breaks are computed for TEXT_SIZE_M, the size the comment text was built with;
    // changing one without the other would break lines in the wrong places.
    comment->ChangeText(CommonFunc::setAutomaticCarrierReturn3D(shown.text, TEXT_SIZE_M, width));
    comment->ChangeColor(greetingColor(shown.color));
    commentContinue->show(shown.cut);
    // The player's own greeting can be tapped whatever its length, another user's only when it has
    // been cut.
    greetingBtn->show(isOwn() || shown.cut);
}

// Takes over a new greeting without asking the server. While the pop-up is closed only the data
// changes, and the next opening loads the profile anyway.
void myHomeProfile::setComment(const std::string& text, int color) {
    userStatus.comment = text;
    userStatus.commentColor = color;
    if (isOpen()) showComment();
}

void myHomeProfile::setProposeList() {
    // setView runs on each reload, so the old icons have to go first or new ones would pile up on
    // them.
    proposeIcons->clear();
    const bool any = userStatus.proposeNum >= 1;
    proposeTitle->show(any);
    showAnimation(*proposeTitleEff, any);
    const View screen = screenView();
    for (int i = 0; i < userStatus.proposeNum; ++i) {
        auto& icon = proposeIcons->picture("proposeIcon", "icon_033").at(0.2367f, 0.8203f);
        // Icons stand side by side, each shifted by its index times its own width: at 40 wide, the
        // third is moved by 80.
        icon.moved(i * icon.width(), icon.height() / 2);
        // Stops at the first icon that starts beyond the right edge, so a large proposal count
        // does not create icons nobody can see.
        if (icon.bounds().x > screen.box().xMax()) break;
    }
}

void myHomeProfile::setBirth() {
    // Face 2 while the birthday is public, face 0 while it is hidden. It is called after a load
    // and after OnBirthPublic's reply, so button and text change together.
    birthPublicBtn->ChangeTexture(userStatus.birthPublic != 0 ? 2 : 0);
    birth->ChangeText(birthdayText(userStatus));
    constellationText->ChangeText(constellation(userStatus));
}

// ---- Buttons that lead elsewhere ----

void myHomeProfile::OnFriendList() {
    selectUser();
    selection().m_friendKind = FriendKind::FriendList;
    CommonFunc::changeScene("Friend");
}

void myHomeProfile::OnFriendReply() {
    selectUser();
    selection().m_friendKind = FriendKind::ApplyConfirm;
    CommonFunc::changeScene("Friend");
}

void myHomeProfile::OnSearchList() {
    selectUser();
    selection().m_friendKind = FriendKind::Search;
    CommonFunc::changeScene("Friend");
}

void myHomeProfile::OnPropList() {
    selection().m_friendKind = FriendKind::ProposeList;
    CommonFunc::changeScene("Friend");
}

void myHomeProfile::OnFarm() {
    goToFarm(isOwn() ? FarmType::Single : FarmType::Friend, userStatus.id);
}

void myHomeProfile::OnBoard() {
    goToBoard(BBSKind::Normal, userStatus.id);
}

void myHomeProfile::OnPresent() {
    // With present tickets enabled the waiting time does not apply, and the chooser opens straight
    // away.
    if (!AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE) {
        selection().m_friendPresentStatus = userStatus.presentStatus;
        selection().m_presentInterValTime = userStatus.lastPresentDttm;
        // A status of 0 means the waiting time since the last present is still running; its end is
        // counted from lastPresentDttm.
        if (userStatus.presentStatus == 0) {
            const auto& tune = AppDefine::tunables();
            const DateTime end =
                CommonFunc::setDateTime(userStatus.lastPresentDttm).addSeconds(tune.PRESENT_INTERVAL_TIME);
            // One is added so that a started minute counts and the message does not say 0 near the
            // end: with 90 seconds left it says 2.
            const std::int64_t left = (end - CommonFunc::getServerRequestTime()).totalMinutes() + 1;
            playSE("error");
            showMessage(T::_("myHomeProfile#1994", AppDefine::PRESENT_NAME(),
                             CommonFunc::changeSecondToHMSTime(tune.PRESENT_INTERVAL_TIME), left));
            // Offers a way round the wait. Its callback is openPresent rather than OnPresent,
            // which would run into the same check again.
            if (tune.PRESENT_FORCE_SEND_AP >= 1) {
                parentBase.openers.forcedPresent(userStatus.id, bind(&myHomeProfile::openPresent));
            }
            return;
        }
    }
    playSE("tap");
    openPresent();
}

void myHomeProfile::openPresent() {
    parentBase.openers.presentSend(userStatus.id);
}

void myHomeProfile::OnPropApply() {
    const auto& tune = AppDefine::tunables();
    // The conditions are tested from the player's own level to the friendship and last the time
    // since a divorce; the first that fails gives its message and ends the attempt.
    if (player().marriyLevel < tune.PROPOSE_MARRIAGE_LEVEL_NEED) {
        playSE("error");
        return showWarning(
            T::_("myHomeProfile#2125", AppDefine::LEVEL_MARRIAGE_NAME(), tune.PROPOSE_MARRIAGE_LEVEL_NEED));
    }
    const std::int64_t need =
        AppFunc::getGameData().getEventInfoParam0(EventKind::ProposeFS, tune.PROPOSE_FRIENDSHIP_NEED);
    if (userStatus.friendship < need) {
        playSE("error");
        return showWarning(T::_("myHomeProfile#2134", AppDefine::FRIENDSHIP_NAME(), need));
    }
    playSE("tap");
    // A divorce time that cannot be read keeps no one waiting.
    const auto endOf = [&](const std::string& divorced) {
        const auto parts = CommonFunc::trySplitDateTime(divorced);
        return parts ? DateTime(*parts).addSeconds(tune.PROPOSE_INTERVAl) : DateTime();
    };
    // The waiting time after a divorce holds for both sides, so each gets its own end and either
    // one still ahead blocks the proposal. If the player's has passed and the friend's has two
    // days to go, the pop-up opens and receives both times.
    const DateTime ownEnd = endOf(player().divorce_dttm);
    const DateTime friendEnd = endOf(userStatus.divorce_dttm);
    const DateTime now = serverClock().m_localDttm();
    if (ownEnd > now || friendEnd > now) {
        return parentBase.openers.proposeRemaining(userStatus.id, CommonFunc::changeDateTime(ownEnd),
                                                   CommonFunc::changeDateTime(friendEnd));
    }
    parentBase.openers.propose(userStatus.id);
}

void myHomeProfile::OnPropApplyConfirm() {
    parentBase.openers.proposeCancel(userStatus.id);
}

void myHomeProfile::OnPropApplyRequest() {
    parentBase.openers.proposeAnswer(userStatus.id);
}

// Reads the player's own record rather than userStatus, since the pending divorce is the player's.
// An empty divorceDttm means none is pending, and the pop-up for starting one opens.
void myHomeProfile::OnDivorce() {
    const UserStatus& own = player();
    if (own.divorceDttm.empty()) {
        return parentBase.openers.divorce();
    }
    // divorceUserId names who applied: if that is the player, the applicant's pop-up opens,
    // otherwise the partner's. Either one gets reload as its callback, which brings the profile up
    // to date.
    auto& popup = own.divorceUserId == own.id ? *divorceApplyConfirm : *divorceInviteRequest;
    popup.show(own.divorceDttm, bind(&myHomeProfile::reload));
}

void myHomeProfile::OnRemove() {
    selectUser();
    parentBase.openers.friendRemove(userStatus);
}

void myHomeProfile::OnFriendApply() {
    selectUser();
    FriendApply& popup = *parentBase.windows.friendApply;
    // The user is handed over before opening, so the pop-up does not appear with the data of an
    // earlier one.
    popup.SetInfo(userStatus);
    popup.open();
}

void myHomeProfile::OnFriendApplyConfirm() {
    selectUser();
    parentBase.openers.friendRequestCancel(userStatus.id);
}

void myHomeProfile::OnFriendApplyRequest() {
    selectUser();
    parentBase.openers.friendRequestAnswer(userStatus.id);
}

void myHomeProfile::OnGreeting() {
    parentBase.openers.greetingEdit();
}

void myHomeProfile::OnDivorceLog() {
    parentBase.openers.divorceDecrease();
}

void myHomeProfile::OnMarriageStatus() {
    parentBase.openers.marriageStatus();
}

void myHomeProfile::OnBlackList() {
    ProfileBlackListPopup& popup = *parentBase.windows.profileBlackListPopup;
    popup.setActive(true);
    popup.setInfo(0);
    popup.Rise();
}

void myHomeProfile::OnBlackListAdd() {
    ProfileBlackListChange& popup = *parentBase.windows.profileBlackListAdd;
    // Adding and removing use the same pop-up type in two instances, each told which user it
    // concerns before it opens.
    popup.setInfo(userStatus.id, userStatus.name);
    popup.open();
}

void myHomeProfile::OnBlackListSub() {
    ProfileBlackListChange& popup = *parentBase.windows.profileBlackListSub;
    popup.setInfo(userStatus.id, userStatus.name);
    popup.open();
}

void myHomeProfile::OnAvatar() {
    playSE("tap");
    avaPrevPopupProf->setActiveState(true);
    // Zooming is switched on only for the preview; the callback bound in the constructor switches
    // it off again.
    ScalingDisp->ChangeScalingState(ScalingStateEnum::Zoomable);
}

void myHomeProfile::OnCodeHeld(int frames) {
    // The count starts at 0 with each press, which is what makes the next long press copy again.
    if (frames == 0) isDraged = false;
    // Since counting starts at 0, one is added: the copy happens at frames 14, the fifteenth
    // frame. After that isDraged stops it from repeating for as long as the press lasts.
    if (isDraged || frames + 1 < CLIP_BTN_ACTIVE_CNT) return;
    isDraged = true;
    CommonFunc::setClipBoard(std::to_string(userStatus.code), true);
}

// ---- Commands of the profile itself ----

void myHomeProfile::OnBirthPublic() {
    // The value sent is also bound to the reply handler, which sets exactly this value whatever
    // the flag has become in the meantime.
    const int sent = userStatus.birthPublic != 0 ? 0 : 1;
    command("user.set_birth", {{"bp", sent}})
        .otherwise(T::_("myHomeProfile#2833"), backToOwn())
        .send(bind(&myHomeProfile::getRequestBirth, sent));
}

// The reply says the flag is what was sent: flipping it again would undo a second quick tap.
void myHomeProfile::getRequestBirth(int sent, const Json&) {
    userStatus.birthPublic = sent;
    if (isOwn()) player().birthPublic = sent;
    setBirth();
}

void myHomeProfile::OnAvatarGood() {
    // The three numbered refusals have texts of their own and any other failure gets the general
    // one. After a refusal the player is taken back to the own profile.
    command("user.good", {{"tuid", userStatus.id}})
        .refusal(1, T::_("myHomeProfile#2913"))
        .refusal(2, T::_("myHomeProfile#2916"))
        .refusal(3, T::_("myHomeProfile#2919"))
        .otherwise(T::_("myHomeProfile#2922"))
        .afterRefusal(backToOwn())
        .send(bind(&myHomeProfile::getRequestGood));
}

void myHomeProfile::getRequestGood(const Json& reply) {
    // A missing amount counts as 0 and so leaves its part out of the message.
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    const std::int64_t friendship = reply["friendship"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Cleared even if the reply carries no level-up, because marriageLevelUp decides by this
    // shared record and would otherwise announce an old one again.
    levelUp.clear();
    if (reply["klevelup"]) setKLevelUpInfo(levelUp, reply["klevelup"]);

    std::string text = T::_("myHomeProfile#2878");
    if (kexp >= 1 || friendship >= 1) text += "\n";
    if (kexp >= 1) text += T::_("myHomeProfile#2882", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    // The joining text appears only between two amounts. With 5 experience and no friendship the
    // message is opening, line break, experience and closing text.
    if (kexp > 0 && friendship > 0) text += T::_("myHomeProfile#2884");
    if (friendship >= 1) text += T::_("myHomeProfile#2886", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) text += T::_("myHomeProfile#2888");

    StagingPlayer& staging = appManager().StagingPlayerObj;
    if (staging.IsEmptyStagingList() || staging.IsPlayStage()) {
        marriageLevelUp(text);
    } else {
        // The finished text is bound into the action, since the staging may run it after this
        // function has returned.
        appManager().StagingAction(bind(&myHomeProfile::marriageLevelUp, text));
    }
    // The reply's amounts only feed the message; the new count of likes and the state of the
    // button come from a fresh load.
    reload();
}

void myHomeProfile::marriageLevelUp(std::string text) {
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // klevel below 1 is the cleared state, meaning no level was gained, so the plain message is
    // shown. Otherwise the pop-up takes its place.
    if (levelUp.klevel < 1) return showMessage(text);
    // The pop-up plays its own sound.
    marriageLevelUpPop->show();
}

void myHomeProfile::getServerMarriageStatus(MarriageStatus picked) {
    // Picking the stance already set sends nothing.
    if (picked == userStatus.kstate) return;
    command("user.set_kstate", {{"kstate", picked}})
        .otherwise(T::_("myHomeProfile#3102"), backToOwn())
        .send(bind(&myHomeProfile::reload));
}

// The caller passes in how to close its own pop-up. That action runs on refusal as well as on
// success, and before the profile changes, so the pop-up does not stay open over a reloaded view.
void myHomeProfile::getServerDivorceDecrease(Action leave) {
    command("user.dec_divorce")
        .refusal(1, T::_("myHomeProfile#3046"))
        .refusal(2, T::_("myHomeProfile#3049", AppDefine::GOLD_NAME()))
        .otherwise(T::_("myHomeProfile#3052"))
        .afterRefusal(bind([this, leave] {
            leave();
            backToOwn()();
        }))
        .send(bind([this, leave](const Json& reply) {
            leave();
            reload();
            playReturnWin(reply);
        }));
}

void myHomeProfile::OnPropClose() {
    playSE("tap");
    // Noted before sending, because a reload could replace userStatus before the reply comes.
    // Status 3 becomes 0 and status 4 becomes 1, each with its own message; anything else becomes
    // -1 and closes without one.
    proposeKind = userStatus.sendProposeStatus == 3 ? 0 : userStatus.sendProposeStatus == 4 ? 1 : -1;
    // A refusal reloads the same user instead of going back to the own profile, so the buttons
    // show what the server now holds.
    command("friend.close_proposal", {{"tuid", userStatus.id}})
        .refusal(1, T::_("myHomeProfile#2973"))
        .refusal(2, T::_("myHomeProfile#2976"))
        .otherwise(T::_("myHomeProfile#2980"))
        .afterRefusal(bind(&myHomeProfile::reload))
        .send(bind(&myHomeProfile::getRequestCloseProposal));
}

void myHomeProfile::getRequestCloseProposal(const Json&) {
    if (proposeKind == 0) showMessage(T::_("myHomeProfile#2954"));
    if (proposeKind == 1) showMessage(T::_("myHomeProfile#2956"));
    reload();
}

void myHomeProfile::OnRanking() {
    Command request = command("ranking.result_list");
    // As with tuid in sendProfile, the user is named only if it is not the player.
    if (!isOwn()) request.with("ouid", userStatus.id);
    request.otherwise(T::_("myHomeProfile#2784"), backToOwn()).send(bind(&myHomeProfile::getRequestRanking));
}

void myHomeProfile::getRequestRanking(const Json& reply) {
    // Both lists are emptied first, so a part missing from the reply leaves an empty list and not
    // the rows of the user looked at before.
    rankRegularResultList.clear();
    rankSpecialResultList.clear();
    if (reply["regular"]) setRankingRegularResultItemInfo(rankRegularResultList, reply["regular"]);
    if (reply["special"]) setRankingSpecialResultItemInfo(rankSpecialResultList, reply["special"]);
    // Opened last, when both lists are filled.
    parentBase.openers.rankingResults(userStatus.id);
}

} // namespace grelo
