/*
 * Builds the home scene, joins its screens and pop-ups, and opens the screen that the game data
 * asks for. onStart creates the windows first and then runs the wire methods, which fill `openers`
 * with closures over those windows; the order matters because they bind to handles that
 * createScreens sets. The closures look up the user on show when they are called, so they follow
 * the profile as it changes. The first screen opens in the first onStep, chosen by m_homeKind, and
 * the show methods close the room before they bring up another screen.
 */
#include "game/home/my_home_base.h"

#include "engine/scene/world.h"
#include "game/board/shared/bbs_greeting_edit.h"
#include "game/contests/standings/profile_ranking_popup.h"
#include "game/core/dates.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/couple/divorce/divorce_apply.h"
#include "game/couple/marriage_status_popup.h"
#include "game/couple/proposal/engage_show.h"
#include "game/couple/proposal/proposal_popups.h"
#include "game/couple/proposal/propose_answer.h"
#include "game/couple/proposal/propose_invite.h"
#include "game/data/app_game_data.h"
#include "game/friends/bonus/friend_bonus_result_popup.h"
#include "game/friends/friend_apply.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/removal/friend_remove.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/friends/search/friend_search_entry.h"
#include "game/friends/warehouse/friend_warehouse.h"
#include "game/home/blacklist/profile_black_list_popup.h"
#include "game/home/campaign/serial_input_window.h"
#include "game/home/campaign/serial_list_window.h"
#include "game/home/campaign/serial_result_windows.h"
#include "game/home/dressup/my_home_clothes.h"
#include "game/home/gifts/present_interval_send.h"
#include "game/home/items/warehouse_wiring.h"
#include "game/home/profile/my_home_profile.h"
#include "game/home/room/my_home_room.h"
#include "game/home/room/my_home_tv.h"
#include "game/home/warehouse/my_home_warehouse.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {

HomeScreen* HomeScreen::current() {
    return myHomeBase::current();
}

// Gives null outside the "myHome" scene, and also when the scene has no "Base" node or that node
// lacks this component, so callers must be ready for null.
myHomeBase* myHomeBase::current() {
    if (world().sceneName() != "myHome") return nullptr;
    const Node* root = world().scene().child("Base");
    return root ? root->get<myHomeBase>() : nullptr;
}

void myHomeBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage");
    node().layer = LayerName::GUI;
    // Made before createScreens, which hangs the main screens under it.
    gui_ = node().addChild("GUI");

    createScreens();
    wireProfile();
    wireCouple();
    wirePresents();

    windows.shortMenu = ShortMenuMain::Instantiate();
    // The room's handle is tested on each call, because the menu may call back when the room is
    // gone.
    windows.shortMenu->host.setTouch = bind([this](bool enabled) {
        if (windows.room) windows.room->setTouch(enabled);
    });
    windows.shortMenu->setActive(true);
    // The loading view and the mask go last, when the windows, their wiring and the menu are in
    // place.
    CommonFunc::destroyLoadingView();
    appManager().loadMaskActive(false);
}

/// One line a screen, all hidden. Main screens hang under "GUI", pop-ups under the root.
void myHomeBase::createScreens() {
    Node& root = node();
    windows.room = gui_->spawn<myHomeRoom>("myHomeRoom", *this);
    windows.profile = gui_->spawn<myHomeProfile>("myHomeProfile", *this);
    windows.clothes = gui_->spawn<myHomeClothes>("myHomeClothes", *this);
    windows.warehouse = gui_->spawn<myHomeWarehouse>("myHomeWarehouse", *this);
    // The link and the pop-ups need each other. The link is therefore made first, handed to both
    // sets as they are built, and given the finished sets by connect(). As a component of the
    // warehouse's node it lasts as long as that node.
    auto& warehouseLink = windows.warehouse->node().add<WarehouseWiring>(*windows.warehouse);
    windows.items.make(root, warehouseLink);
    windows.gifts.make(root, warehouseLink, *this);
    warehouseLink.connect(windows.items, windows.gifts);

    // One action shared by the pop-ups below that change how the user on show stands to the
    // player. It binds to the profile, which must have been spawned by now.
    const Action reloadProfile = bindTo(*windows.profile, &myHomeProfile::reload);
    // After a refused friend request the whole scene starts again, so that nothing on show outlives the refusal.
    const Action restart = goTo("myHome");
    windows.friendApply = root.spawn<FriendApply>(
        "FriendApply", FriendApply::Host{.afterRequest = reloadProfile, .afterRefusal = restart});
    windows.profileBlackListPopup = root.spawn<ProfileBlackListPopup>("ProfileBlackListPopup", reloadProfile);
    // The same class is spawned twice; the kind tells adding from taking off, and the node names
    // differ to match.
    windows.profileBlackListAdd = root.spawn<ProfileBlackListChange>("ProfileBlackListPopupAdd",
                                                                     ProfileBlackListChange::Kind::Add, reloadProfile);
    windows.profileBlackListSub = root.spawn<ProfileBlackListChange>("ProfileBlackListPopupSub",
                                                                     ProfileBlackListChange::Kind::Sub, reloadProfile);
    windows.friendRemove = root.spawn<FriendRemove>(
        "FriendRemove", FriendRemove::Host{.afterRemoval = reloadProfile, .afterRefusal = restart});
    windows.friendBonusAggregateResultPopup =
        root.spawn<FriendBonusAggregateResultPopup>("FriendBonusAggregateResultPopup");
    windows.friendApplyRequest = root.spawn<FriendApplyRequest>(
        "FriendApplyRequest", FriendApplyRequest::Host{.afterReply = reloadProfile, .afterRefusal = restart});
    windows.friendApplyConfirm = root.spawn<FriendApplyConfirm>(
        "FriendApplyConfirm", FriendApplyConfirm::Host{.afterCancel = reloadProfile, .afterRefusal = restart});
    windows.stancePicker = root.spawn<MarriageStatusPopup>("MarriageStatusPopup");
    windows.profileRankingPopup = root.spawn<ProfileRankingPopup>("ProfileRankingPopup");

    windows.tv = root.spawn<myHomeTV>("myHomeTV", *this);
    windows.serialList = root.spawn<SerialListWindow>("SerialListWindow", *this);
    windows.serialInput = root.spawn<SerialInputWindow>("SerialInputWindow", *this);
    windows.serialError = root.spawn<SerialErrorWindow>("SerialErrorWindow", *this);
    windows.serialSuccess = root.spawn<SerialSuccessWindow>("SerialSuccessWindow", *this);
}

/// The pop-ups that the profile opens about the user on show: friend requests and removal, the stance picker, the
/// greeting editor, past rankings and a present out of turn.
void myHomeBase::wireProfile() {
    // The user is fetched inside the closure, so the pop-up gets whoever the profile shows at that
    // time. SetInfo comes before open() in all of these.
    openers.friendRequestAnswer = bind([this] {
        windows.friendApplyRequest->SetInfo(windows.profile->shownUser());
        windows.friendApplyRequest->open();
    });
    openers.friendRequestCancel = bind([this] {
        windows.friendApplyConfirm->SetInfo(windows.profile->shownUser());
        windows.friendApplyConfirm->open();
    });
    // The picker works with plain ints, so the stance is cast on the way in and back to
    // MarriageStatus when one is chosen.
    openers.marriageStatus = bind([this] {
        windows.stancePicker->open(static_cast<int>(windows.profile->shownUser().kstate),
                                   MarriageStatusPopup::Mode::Own, bind([this](int stance) {
                                       windows.profile->getServerMarriageStatus(static_cast<MarriageStatus>(stance));
                                   }));
    });
    // The first argument is not used; the Yes action is moved on to the pop-up, which runs the
    // present's sending.
    openers.forcedPresent =
        bind([this](int, Action onYes) { windows.gifts.presentIntervalSend->offer(std::move(onYes)); });
    openers.friendRemove = bind([this](const UserStatus& user) {
        windows.friendRemove->SetInfo(user);
        windows.friendRemove->open();
    });
    // The profile's own greeting; the editor tells the profile once it is saved.
    const Handle<BBSGreetingEdit> greeting = gui_->spawn<BBSGreetingEdit>(
        "BBSGreetingEdit", BBSGreetingEdit::Host{.updated = bind([this](const std::string& text, int colour) {
                                                     if (windows.profile) windows.profile->setComment(text, colour);
                                                 })});
    // The editor is not kept among the windows, so the closure carries its own copy of the handle.
    // Both handles are tested before use.
    openers.greetingEdit = bind([this, greeting] {
        if (!windows.profile || !greeting) return;
        const UserStatus& shown = windows.profile->shownUser();
        greeting->setInfo(shown.id, shown.comment, 2, shown.commentColor);
        greeting->open();
    });
    openers.rankingResults = bind([this](int) {
        if (!windows.profile) return;
        // The pop-up is made active and given its two lists before Rise() is called.
        windows.profileRankingPopup->setActive(true);
        windows.profileRankingPopup->setInfo(windows.profile->rankRegularResultList,
                                             windows.profile->rankSpecialResultList);
        windows.profileRankingPopup->Rise();
    });
}

/// The proposal, divorce and stance pop-ups, which the profile opens for the user on show.
void myHomeBase::wireCouple() {
    // A copy of the handle lets the closures below capture the profile without capturing this
    // object.
    Handle<myHomeProfile> profile = windows.profile;
    const Action reloadProfile = bindTo(*profile, &myHomeProfile::reload);
    // A refresh and a recovery both come down to reloading the profile.
    const ProposalPopups proposals = ProposalPopups::spawn(
        node(), {.refresh = reloadProfile, .recover = reloadProfile, .proposedText = T::_("ProposeInvite#638")});
    const DivorcePopups divorces = DivorcePopups::spawn(node(), {.sceneStep = &DivorceConfirm::toHomeProfile});
    // The inner closure names windows.divorceDecrease, which is only being assigned here. That
    // works because it is read when the server call has finished, long after the handle is set.
    // The pop-up thus stays up until then.
    windows.divorceDecrease = node().spawn<myHomeDivorceDecrease>(
        "myHomeDivorceDecrease",
        bind([this] { windows.profile->getServerDivorceDecrease(bind([this] { windows.divorceDecrease->Hide(); })); }));
    const Handle<myHomeDivorceDecrease> decrease = windows.divorceDecrease;

    // The set of pop-ups is captured by value, since the local one ends with this method. The int
    // argument is ignored here and in the openers below that take one; the user comes from the
    // profile.
    openers.propose =
        bind([proposals, profile](int) { proposals.invite->open(profile->shownUser(), profile->shownAvatar()); });
    openers.proposeCancel = bind([proposals, profile](int) {
        proposals.pending->open(profile->shownUser(), profile->shownUser().sendProposeExpliry);
    });
    openers.proposeAnswer = bind([proposals, profile](int) {
        const UserStatus& user = profile->shownUser();
        proposals.request->open(user, user.recvProposeExpliry, profile->shownAvatar());
    });
    // The two end times arrive as strings and are parsed here, the own one first.
    openers.proposeRemaining = bind([proposals, profile](int, const std::string& ownEnd, const std::string& userEnd) {
        proposals.remaining->open(profile->shownUser(), CommonFunc::setDateTime(ownEnd),
                                  CommonFunc::setDateTime(userEnd));
    });
    openers.engageShow = bind([proposals](int) { proposals.engageShow->startShow({}); });
    openers.divorce = bind([divorces] { divorces.apply->open({}); });
    // The price and the number of divorces are read on opening, not at wiring time, so a later
    // profile load is taken into account.
    openers.divorceDecrease = bind([decrease, profile] {
        decrease->open(AppDefine::tunables().DEC_DIVORCE_PRICE, profile->shownUser().divorceNum);
    });
}

/// The present chooser, over the profile or the gift box that opened it, and back to it afterwards.
void myHomeBase::wirePresents() {
    // Evaluated at each call and not once here, because the same chooser serves both the profile
    // and the gift box.
    const auto fromWarehouse = [this] { return sceneNum == SceneNum::WAREHOUSE; };
    // The flag matters only for the way back to the warehouse. If the chooser was opened from page
    // 3, `true` returns to page 3 and `false` to page 0.
    const auto back = [this, fromWarehouse](bool samePage) {
        if (!fromWarehouse()) return showProfile();
        AppGameData& game = AppFunc::getGameData();
        // The stored kinds are set before the warehouse opens, so the game data already names the
        // Gift tab.
        game.m_homeKind = HomeKind::Warehouse;
        game.m_warehouseKind = WarehouseKind::Gift;
        windows.warehouse->open();
        windows.warehouse->setScene(myHomeWarehouse::Scene::SetPresent, WarehouseKind::ALL,
                                    samePage ? presentPage_ : 0);
    };
    const auto wayBack = [fromWarehouse] {
        return fromWarehouse() ? FriendPresent::WayBack{"warehouseBtn", "button_092"}
                               : FriendPresent::WayBack{"farmBtn", "button_091"};
    };
    const Handle<FriendPresent> present = node().spawn<FriendPresent>(
        "FriendPresent", FriendPresent::Host{.wayBack = wayBack,
                                             .back = bind([back] { back(true); }),
                                             .failed = bind([this] {
                                                 // A failure leads to the profile even if the gift
                                                 // box opened the chooser, so the stored home kind is
                                                 // changed to match.
                                                 AppFunc::getGameData().m_homeKind = HomeKind::Profile;
                                                 showProfile();
                                             }),
                                             .refused = bind([back] { back(false); })});
    // A friend's warehouse, as every scene with the present chooser makes one, and its present button on to the
    // chooser.
    node().spawn<FriendWarehouse>(
        "FriendWarehouse",
        FriendWarehouse::Host{
            .backPicture = [fromWarehouse] { return std::string(fromWarehouse() ? "button_092" : "button_091"); },
            .back = bind([back] { back(false); }),
            .failed = bind([this] {
                // Ends on the profile as a failure of the present chooser does, wherever the visit
                // began.
                AppFunc::getGameData().m_homeKind = HomeKind::Profile;
                showProfile();
            }),
            .openPresent = bind([present](const UserStatus& user) {
                // The chooser is given the user whose warehouse was open, not the one shown by the
                // profile.
                present->SetInfo(user);
                present->open();
            })});
    // Finds the fullest record for the id. It starts with a status that holds nothing but the id,
    // takes the profile's user if the ids match, and lets a sender from the last present list
    // override both. An id such as 7 that is in neither place still opens the chooser, with only
    // the id filled in.
    openers.presentSend = bind([this, present, fromWarehouse](int userId) {
        UserStatus target;
        target.id = userId;
        if (windows.profile->shownUser().id == userId) target = windows.profile->shownUser();
        for (const FriendUser& sender : windows.warehouse->presentFriendUsers()) {
            if (sender.user_id == userId) target = sender.getUserStatus();
        }
        if (fromWarehouse()) {
            // The page is noted before the warehouse is hidden, since back(true) returns to it.
            presentPage_ = windows.warehouse->pageNum();
            windows.warehouse->setActive(false);
        } else {
            windows.profile->setActive(false);
        }
        present->SetInfo(target);
        present->open();
    });
}

// opened_ is set before the call, so the first screen is opened once and later steps return at
// once.
void myHomeBase::onStep() {
    if (opened_) return;
    opened_ = true;
    openFirstScreen();
}

// Only HomeKind::None leaves the room on show; the other handled kinds go through a method that
// closes it.
void myHomeBase::openFirstScreen() {
    const SelectionState& selection = AppFunc::getGameData();
    switch (selection.m_homeKind) {
    case HomeKind::None: windows.room->open(); break;
    case HomeKind::Profile: showProfile(); break;
    case HomeKind::Warehouse: showWarehouse(selection.m_warehouseKind); break;
    case HomeKind::Clothes: showClothes(); break;
    default: break; // nothing stores Present; it leaves only the menu
    }
}

// Called first by the three show methods below, so that the room does not stay up behind another
// main screen.
void myHomeBase::hideRoom() {
    if (windows.room) windows.room->close();
}

// Also the way back from the present chooser, so it reloads the profile, which then reflects a
// present just sent.
void myHomeBase::showProfile() {
    hideRoom();
    windows.profile->reload();
}

// The tab is passed straight on, so the stored warehouse kind decides what a fresh start of the
// scene shows.
void myHomeBase::showWarehouse(WarehouseKind tab) {
    hideRoom();
    windows.warehouse->showTab(tab);
}

void myHomeBase::showClothes() {
    hideRoom();
    windows.clothes->openClothes();
}

} // namespace grelo
