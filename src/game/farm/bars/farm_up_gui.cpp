/*
 * Builds and refreshes the top bar in one of four layouts, chosen from the farm's kind and the
 * selected user, or leaves it empty. `InitView` fixes the layout and builds its widgets, and
 * `refresh` switches on the same stored `layout_`, so it touches only widgets that this layout
 * has. The player's own farms get a row of six signs with badges, visited ones a name plate with
 * faces and ways onward. Beside the main group `GUI` lies `GUIBBS`, the board sub-bar, whose
 * buttons lead to a board or back to the farm.
 */
#include "game/farm/bars/farm_up_gui.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/blink.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/menu/short_menu_main.h"
#include "game/shop/shop_sale.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"

namespace grelo {
namespace {

constexpr float slideDistance = 90;
constexpr float margin = 10;
constexpr float signCount = 6;
/// The own face's side, as a share of the screen's height.
constexpr float ownFaceShare = 0.1f;
constexpr float faceRim = 4;
constexpr float arrowScale = 0.75f;

using AppFunc::player;

int selectedUser() {
    return AppFunc::getGameData().m_selectUserId;
}

bool hasPersonalBoardNews() {
    return player().newTopic > 0 || player().newReply > 0;
}

/// A point measured from the upper left corner.
Vec2 fromCorner(const View& view, float right, float down) {
    // `at(0, 1)` is the upper left corner and y grows upwards, so `down` is subtracted.
    return view.at(0, 1) + Vec2(right, -down);
}

/// A top-row badge sits inside its button's lower-left corner, so that it covers nothing under the row; a sub-bar's
/// is centred on that corner.
GUI3DTextureBase& addBadge(const View& view, std::string name, const Widget& owner, bool inside = true) {
    return view.picture(std::move(name), "icon_014")
        .on(owner, 0, 0, inside ? Anchor::LowerLeft : Anchor::MiddleCenter)
        .hidden();
}

/// Makes a mark pulse, except while its button is held.
void pulseUnlessHeld(Widget& mark, Widget& button) {
    Blink& blink = mark.node().add<Blink>(Blink::attention);
    // While the button is down the pulse stops and the alpha is reset, so the mark is not caught
    // half faded during a press.
    button.onMouse.onDown = bindTo(blink, [&blink] {
        blink.alphaUpdate = false;
        blink.resetAlpha();
    });
    // Leaving the button resumes the pulse too, because a press dragged off it may end without an
    // up here.
    button.onMouse.onUp = button.onMouse.onExit = bindTo(blink, [&blink] { blink.alphaUpdate = true; });
}

} // namespace

FarmUpGUI::FarmUpGUI(MainFarmBase& farm) : FarmBar(farm, {0, slideDistance}) {}

void FarmUpGUI::Hide(int kind) {
    // With `keepBoardSubBar` the node stays active and the sub-bar takes the main group's place.
    // Any other kind, or a bar not yet built, hides everything.
    if (kind != keepBoardSubBar || !GUI) return FarmBar::Hide();
    // Without this the next `Rise` would take the bar as up, only refresh it and leave `GUI`
    // hidden.
    markDown();
    GUI.show(false);
    GUIBBS.show();
}

// Building

FarmUpGUI::Layout FarmUpGUI::layout() const {
    switch (parentFarm.kind()) {
    case FarmType::Single: return Layout::OwnSingle;
    // A couple farm counts as the player's own only when the selected user is the player, not when
    // it is the spouse.
    case FarmType::Couple: return selectedUser() == player().id ? Layout::OwnCouple : Layout::VisitedCouple;
    case FarmType::Friend: return Layout::Visited;
    default: return Layout::Empty;
    }
}

void FarmUpGUI::InitView(const View& view) {
    GUI = view.group("GUI");
    GUIBBS = view.group("GUIBBS");
    GUIBBS.show(false);
    // `Rise` has destroyed the old plates, and `addFace` numbers new ones from the list's size, so
    // the list must start empty.
    faces_.clear();
    layout_ = layout();
    switch (layout_) {
    case Layout::OwnSingle: return buildOwnSingle();
    case Layout::OwnCouple: return buildOwnCouple();
    case Layout::VisitedCouple: return buildVisitedCouple();
    case Layout::Visited: return buildVisited();
    case Layout::Empty: return;
    }
}

void FarmUpGUI::buildOwnSingle() {
    const Rect quest = buildSigns("konkatsu", "button_013", goToFriendList).bounds();
    auto& face = addFace(ownFaceShare * screenGeometry().m_screenRect.height);
    // `y` is a box's lower edge, so the face hangs under the quest sign and the couple button
    // under the face.
    face.atPoint({quest.x + 0.02f * quest.width, quest.y}, Anchor::UpperLeft);
    couple = barButton(GUI, "couple", "button_076", [] {
                 goToOwnFarm(FarmType::Couple);
             }).atPoint({GUI.at(0, 1).x, face.bounds().y}, Anchor::UpperLeft);

    tutoCursor = AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, GUI.node());
    tutoCursor->node().name = "tutoCursor";
}

void FarmUpGUI::buildOwnCouple() {
    const Widget& quest = buildSigns("living", "button_452", [] { goToCoupleRoom(LivingKind::Chat); });
    const Rect under = quest.bounds();
    auto& plate = buildNamePlate({under.x + 0.02f * under.width, under.y}, 2);
    // The plate reaches under the gacha sign, whose bubble must stay readable.
    gachaSpeech->depth(plate.node().position.z - 0.1f);
}

void FarmUpGUI::buildVisitedCouple() {
    auto& plate = buildNamePlate(GUI.at(0, 1), 2);
    barButton(GUI, "friendFarm", "button_116", [] {
        goToFarm(FarmType::Friend, selectedUser());
    }).on(plate, 1, 1, Anchor::UpperLeft);
    buildOutings(nullptr);
}

void FarmUpGUI::buildVisited() {
    // The row stands from the corner, each button touching the last with its top level.
    auto& plate = buildNamePlate(GUI.at(0, 1), 1);
    const auto toBoard = bind([this] { goToBoard(BBSKind::Normal, parentFarm.userData.id); });
    auto& profile = barButton(GUI, "profile", "button_091", [] { goToProfile(0); }).on(plate, 1, 1, Anchor::UpperLeft);
    auto& friends = barButton(GUI, "friendList", "button_295", goToFriendList).on(profile, 1, 1, Anchor::UpperLeft);
    buildOutings(&barButton(GUI, "friendBBS", "button_115", toBoard).on(friends, 1, 1, Anchor::UpperLeft));

    const auto toCoupleFarm = bind([this] {
        const bool isSpouse = parentFarm.userData.partnerUserId == player().id;
        // For the spouse's farm the player's own id is passed, since `layout` takes a couple farm
        // as the player's own only with that id selected.
        goToFarm(FarmType::Couple, isSpouse ? player().id : selectedUser());
    });
    couple = barButton(GUI, "couple", "button_076", toCoupleFarm).on(plate, 0, 0, Anchor::UpperLeft);
}

const Widget& FarmUpGUI::buildSigns(std::string fifthName, std::string_view fifthPicture, Action fifthAction) {
    GUI.picture("garland", "bar_garland").at(0.5f, 1, Anchor::UpperCenter);
    // Each sign ends at its sixth of the screen's width, against the top edge.
    float slot = 1;
    const float sixth = screenGeometry().m_screenRect.width / signCount;
    // Each call takes the next slot, so the order of calls is the order on the screen. At a width
    // of 960 a sixth is 160, and the right edges fall at 160, 320 and so on to 960.
    const auto sign = [&](std::string name, std::string_view picture, Action action) -> GUI3DTextureBase& {
        const Vec2 place = fromCorner(GUI, slot++ * sixth, 0);
        return barButton(GUI, std::move(name), picture, std::move(action)).atPoint(place, Anchor::UpperRight);
    };
    auto& quest = sign("quest", "button_016", goToQuests);
    gacha = sign("gacha", "button_015", goToGacha);
    shop = sign("shop", "button_014", [] { goToShop(); });
    auto& myHome = sign("myHome", "button_012", goToGiftBox);
    // `fifthName` is copied, not moved, because the badge below still needs it for its name.
    fifthSign_ = sign(fifthName, fifthPicture, std::move(fifthAction));
    auto& mybbs = sign("mybbs", "button_084", bind(&FarmUpGUI::openBoardSubBar));

    questIcon = addBadge(GUI, "questIcon", quest);
    myHomeIcon = addBadge(GUI, "myHomeIcon", myHome);
    fifthIcon_ = addBadge(GUI, fifthName + "Icon", *fifthSign_);
    mybbsIcon = addBadge(GUI, "mybbsIcon", mybbs);
    shopIcon = addBadge(GUI, "shopIcon", *shop);
    shopIcon->changeFaces("icon_036");
    gachaSpeech = GUI.picture("gachaSpeech", "gacha_speech").scaled(0.9f).hidden();
    gachaSpeech->on(*gacha).moved(0, -gachaSpeech->height() / 1.3f);
    pulseUnlessHeld(*shopIcon, *shop);
    pulseUnlessHeld(*gachaSpeech, *gacha);
    buildBoardSubBar();
    return quest;
}

void FarmUpGUI::buildBoardSubBar() {
    // These buttons go through `OnPushBBS` instead of `barButton`, so a push checks the load mask
    // but skips the sound and the clearing of marks in `FarmBar::push`.
    const auto choice = [&](std::string name, std::string_view picture, Action action) -> GUI3DTextureBase& {
        return GUIBBS.button(std::move(name), picture, bind(&FarmUpGUI::OnPushBBS, std::move(action)));
    };
    const auto toBoard = [this](BBSKind kind) {
        return bind([this, kind] { goToBoard(kind, parentFarm.userData.id); });
    };
    auto& topic = choice("bbsTopic", "button_cmd_017", toBoard(BBSKind::Normal));
    topic.at(1, 1, Anchor::UpperRight).moved(-2 * margin, -2 * margin);
    auto& thread = choice("bbsThread", "button_cmd_009", toBoard(BBSKind::All));
    // From centre to centre it is half of `topic` and all of `thread`, which leaves a gap of half
    // a `thread`: with both 100 high the centres are 150 apart and the gap is 50.
    thread.on(topic).moved(0, -(topic.height() / 2 + thread.height()));
    auto& back = choice("backBtn", "button_010", bindTo(parentFarm, &MainFarmBase::uncover));
    back.on(thread).moved(0, -(thread.height() + back.height()));
    bbsTopicIcon = addBadge(GUIBBS, "bbsTopicIcon", topic, false);
    bbsThreadIcon = addBadge(GUIBBS, "bbsThreadIcon", thread, false);
}

// `after` is the last button of the row that the pair continues. Null places the pair on its own,
// with right edges at 5.1 and 5.9 sixths of the width, which is 816 and 944 of 960.
void FarmUpGUI::buildOutings(const Widget* after) {
    const auto outing = [this](FarmType kind) {
        return bind([this, kind] { goToRandomFarm(kind, parentFarm.userData.id); });
    };
    auto& singles = barButton(GUI, "randomSingleBtn", "button_outing_single", outing(FarmType::Friend));
    auto& couples = barButton(GUI, "randomCoupleBtn", "button_outing_couple", outing(FarmType::Couple));
    if (after) {
        singles.on(*after, 1, 1, Anchor::UpperLeft);
        couples.on(singles, 1, 1, Anchor::UpperLeft);
        return;
    }
    // Beside the couple's plate they keep fixed places along the top edge.
    singles.atPoint({GUI.at(5.1f / 6, 1).x, GUI.at(0, 1).y}, Anchor::UpperRight);
    couples.atPoint({GUI.at(5.9f / 6, 1).x, GUI.at(0, 1).y}, Anchor::UpperRight);
}

GUI3DTextureBase& FarmUpGUI::buildNamePlate(Vec2 corner, int faceCount) {
    auto& plate = GUI.picture("profileBoard", "parts_143_0").atPoint(corner, Anchor::UpperLeft);
    const float side = 0.6153f * plate.height();
    addFace(side).on(plate, 0.017f, 0.5f, Anchor::MiddleLeft);
    if (faceCount > 1) addFace(side).on(plate, 0.9629f, 0.5f, Anchor::MiddleRight);

    // Centred on the plate, so kept clear of the faces on both sides.
    const float faceRoom = 0.017f * plate.width() + side + faceRim;
    // The same room is taken off both sides even with one face, as the name is centred. For a
    // plate of 400 by 100, `side` is 61.53 and `faceRoom` 72.33, which leaves 255.34 for the name.
    const float room = plate.width() - 2 * faceRoom;
    profileBoardName = GUI.text("profileBoardName", "", 42).verbatim().bold().wrapped(room).fitted(room, side);
    profileBoardName->on(plate);
    return plate;
}

GUI3DTextureBase& FarmUpGUI::addFace(float side) {
    const std::size_t index = faces_.size();
    const auto toProfile = bind([this, index] { goToProfile(at(faces_, index).plate->subId); });
    auto& plate = barButton(GUI, "userFaceBG" + std::to_string(index), "parts_017", toProfile).sized(side, side);
    faces_.push_back({plate, {}});
    return plate;
}

// Refreshing

void FarmUpGUI::refresh() {
    const std::vector<FarmOwnerUser>& owners = parentFarm.farmOwnerList;
    switch (layout_) {
    case Layout::OwnSingle:
        refreshBadges();
        refreshFriendsBadge();
        couple->show(player().coupleIdx != -1);
        showFaces(owners);
        return refreshTutorialArrow();
    case Layout::OwnCouple:
        fifthIcon_->show(AppFunc::getUserData().m_farmCouple.newChat);
        refreshBadges();
        return refreshCouple();
    case Layout::VisitedCouple: return refreshCouple();
    case Layout::Visited:
        profileBoardName->ChangeText(owners.empty() ? T::_("FarmUpGUI#1796") : T::_("FarmUpGUI#1799", owners[0].name));
        couple->show(parentFarm.userData.partnerUserId != -1);
        return showFaces(owners);
    case Layout::Empty: return;
    }
}

void FarmUpGUI::showFaces(const std::vector<FarmOwnerUser>& owners) {
    // Stops at the shorter list: an owner beyond the plates gets none, and a plate beyond the
    // owners is left as it is.
    for (std::size_t i = 0; i < std::min(owners.size(), faces_.size()); ++i) {
        auto& [plate, picture] = faces_[i];
        // Made at the first fill and reused by later refreshes. On a plate of 72 the picture is
        // 64, which leaves the rim of 4 on each side.
        if (!picture) {
            picture = plate->inside().picture("userFace" + std::to_string(i), "Image/null");
            picture->sized(plate->size() - 2 * faceRim);
        }
        showFace(*plate, *picture, owners[i].userId, owners[i].sex, freshPictureVersion());
    }
}

void FarmUpGUI::refreshCouple() {
    // The list is a local one, since it is resized below. Only the own farm names the player to
    // the ordering; a visited one passes 0.
    auto owners = inDisplayOrder(parentFarm.farmOwnerList, layout_ == Layout::OwnCouple ? player().id : 0);
    showFaces(owners);
    if (owners.size() == 1) return profileBoardName->ChangeText(T::_("FarmUpGUI#1867", owners[0].name));
    // Pads an empty list so that `owners[1]` exists, and cuts a longer one. It comes after
    // `showFaces`, so blank owners get no face.
    owners.resize(2);
    profileBoardName->ChangeText(T::_("FarmUpGUI#1832", owners[0].name, owners[1].name));
}

void FarmUpGUI::refreshBadges() {
    const bool inBeginnerQuest = AppFunc::getGameData().m_tutorialKindId > TutorialQuestKind::None;
    // While `getTutorialFlg` is set, unread quests do not count, and only a running beginner quest
    // shows the mark.
    questIcon->show(inBeginnerQuest || (!player().getTutorialFlg() && player().isExistUnreadQuest));
    gachaSpeech->show(parentFarm.isActiveGachaSpeech);
    shopIcon->show(parentFarm.shopSale && parentFarm.shopSale->isSale());
    myHomeIcon->show(!player().lastPresentDttm.empty());
    mybbsIcon->show(parentFarm.commonBBSNewReply > 0 || hasPersonalBoardNews());
}

void FarmUpGUI::refreshFriendsBadge() {
    const auto isTask = [](TutorialKind kind) {
        // Compares by position, so the kinds between these two in the enum count as well.
        return kind >= TutorialKind::Tuto_Friend_Entry && kind <= TutorialKind::Tuto_Propose;
    };
    // The first match wins: with a divorce date and a proposal both present and no friend task,
    // `icon_034` shows. Null hides the badge.
    const auto badge = [&]() -> const char* {
        if (std::ranges::any_of(AppFunc::getGameData().m_tutoKinds, isTask)) return "icon_014";
        if (!player().divorceDttm.empty()) return "icon_034";
        if (player().proposeNum > 0 || player().friendRecvNum > 0) return "icon_014";
        return parentFarm.friendProposalNum > 0 ? "icon_014_1" : nullptr;
    }();
    fifthIcon_->show(badge != nullptr);
    if (badge) fifthIcon_->changeFaces(badge);
}

void FarmUpGUI::refreshTutorialArrow() {
    Node& arrow = tutoCursor->node();
    arrow.scale = Vec2(arrowScale);
    // An earlier refresh may have switched it off through the default case below.
    arrow.setActive(true);
    // Down by half the width, not the height: the arrow stands below the sign's corner, clear of its caption.
    const auto pointAt = [&](const Widget& sign) {
        // For a sign 120 wide with its centre at (300, 280) the arrow goes to (360, 220).
        arrow.moveTo(sign.bounds().centre() + sign.width() / 2 * Vec2(1, -1));
    };

    switch (AppFunc::getGameData().m_tutorialKindId) {
        using enum TutorialQuestKind;
    case Shop: return pointAt(*shop);
    case Gacha: return pointAt(*gacha);
    case MarriageFriend:
    case WriteComment:
    case SendPresent: return pointAt(*fifthSign_);
    case Cloeth:
        // The menu button is in the lower right corner, so the arrow comes from the opposite side.
        arrow.moveTo(parentFarm.shortMenu->menuBtn->bounds().at({0, 1}));
        arrow.rotation = 180;
        // The target belongs to the short menu, so the whole arrow goes to that layer.
        return arrow.SetLayerRecursively(LayerName::ShortMenu);
    default: return arrow.setActive(false);
    }
}

// The board sub-bar

void FarmUpGUI::openBoardSubBar() {
    parentFarm.SetTouchEnable(false);
    parentFarm.CurtainDefault3D.setActive(true);
    // `keepBoardSubBar` is the kind for which `Hide` keeps the bar active and shows `GUIBBS`.
    parentFarm.SetGUIActive(false, keepBoardSubBar);
    // The board sign's single badge is split here into its two sources, one on each button.
    bbsTopicIcon->show(hasPersonalBoardNews());
    bbsThreadIcon->show(parentFarm.commonBBSNewReply > 0);
}

void FarmUpGUI::OnPushBBS(const Action& action) {
    if (!appManager().isActiveLoadMask()) action();
}

} // namespace grelo
