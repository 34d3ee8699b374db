/*
 * Builds the notice box scene and connects its list with the pop-ups that can be opened from it.
 * onStart creates everything, and the first onStep starts the first fetch. The present and
 * warehouse screens replace the box by hiding GUI, and their ways back end in refetch, which shows
 * it again and reloads the list. The pop-ups know the box only through the callbacks given to them
 * here.
 */
#include "game/notices/box/notice_base.h"

#include "game/bonuses/farm_login_bonus_calendar.h"
#include "game/bonuses/farm_login_bonus_steps.h"
#include "game/core/text.h"
#include "game/couple/divorce/divorce_apply.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/card_popups.h"
#include "game/friends/card/user_card.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/warehouse/friend_warehouse.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/notices/box/notice_main.h"
#include "game/ui/destinations.h"

namespace grelo {

void NoticeBase::onStart() {
    // A mark shows once three tenths of a row lie beyond an edge; a press that travels a tenth of the screen is a drag.
    Scroller& list = openScene("parts_title_banner02", NoticeMain::window, 0.3f * NoticeMain::rowHeight,
                               0.1f * View(node()).height());
    title->at(0, 1, Anchor::UpperLeft);
    Node& popups = node().addChild("Popups");
    popups.layer = LayerName::GUI;
    // Created before the calendar, which takes it as an argument at the end of this method.
    auto& calendarTotal = popups.spawn<FarmLoginBonusTotal>("FarmLoginBonusTotal");
    // The list gets the address of the member loginBonusList, so that member has to live as long
    // as the list uses it.
    noticeMain = GUI.add<NoticeMain>("NoticeMain", list,
                                     NoticeMain::Host{.openCard = bind(&NoticeBase::openCard),
                                                      .openCalendar = bind(&NoticeBase::openCalendar),
                                                      .loginBonusList = &loginBonusList});
    spawnCardPopups(popups);
    loginBonusCalendar = popups.spawn<FarmLoginBonusCalendar>("FarmLoginBonusCalendar", loginBonusList, calendarTotal);
}

void NoticeBase::onStep() {
    // opened_ turns true in the first step, so later steps return here and the list is not fetched
    // in every frame.
    if (std::exchange(opened_, true)) return;
    AppGameData& game = AppFunc::getGameData();
    // A selection left from before is dropped for this kind, and that must happen before the
    // fetch.
    if (game.m_noticeKind == NoticeKind::Play) game.m_noticeSelectId = -1;
    noticeMain->fetch();
}

/// The pop-ups that the card opens find each other here by their names.
void NoticeBase::spawnCardPopups(Node& popups) {
    // There are two ways to recover: this one stays in the scene and fetches the list again, while
    // reload enters the notice scene anew and is used after a refusal.
    const Action again = bind(&NoticeBase::refetch);
    const Action reload = goTo("Notice");
    // A failed load of the chooser goes back to the box as its way back does.
    const Action backToBox = bind([this] {
        GUI.show(true);
        refetch();
    });
    friendPresent = popups.spawn<FriendPresent>(
        "FriendPresent", FriendPresent::Host{.wayBack = FriendPresent::always({"noticeBtn", "button_010", 0.7f}),
                                             .back = backToBox,
                                             .failed = backToBox});
    // Leaving the warehouse and failing to load it end alike, in refetch. A present can be opened
    // from here as well, through the same method as from the card.
    friendWarehouse = popups.spawn<FriendWarehouse>(
        "FriendWarehouse", FriendWarehouse::Host{.backPicture = [] { return std::string("button_010"); },
                                                 .backScale = 0.7f,
                                                 .back = again,
                                                 .failed = again,
                                                 .openPresent = bind(&NoticeBase::openPresent)});
    // The card hides the box through hideScreen, because it has no access to GUI itself.
    friendUserPopup =
        popups.spawn<UserCard>("FriendUserPopup", UserCard::Host{.popups = popups,
                                                                 .openPresent = bind(&NoticeBase::openPresent),
                                                                 .openWarehouse = bind(&NoticeBase::openWarehouse),
                                                                 .hideScreen = bind([this] { GUI.show(false); })});
    // Needs the finished user card, so it comes last. Requests, cancellations and replies only
    // refetch the list, whereas refreshing or recovering a proposal leaves for the friend list.
    CardPopups::spawn(popups, friendUserPopup,
                      {.afterRequest = again,
                       .afterCancel = again,
                       .afterReply = again,
                       .afterRefusal = reload,
                       .proposals = {.refresh = bind([] { goToFriendList(); }),
                                     .withdrawn = again,
                                     .declined = again,
                                     .recover = reload,
                                     .recoverProposal = bind([] { goToFriendList(); }),
                                     .proposedText = T::_("ProposeInvite#658")},
                       .divorces = {.sceneStep = &DivorceConfirm::toFriendList}});
}

void NoticeBase::openCard(const FriendUser& user) {
    // Set before the card opens, so that code reading the selected user finds the one on the card.
    AppFunc::getGameData().m_selectUserId = user.user_id;
    friendUserPopup->showContact(user, UserCard::State::Friend,
                                 {T::_("NoticeMain#1806"), T::_("NoticeMain#1809"), goTo("Notice")});
}

void NoticeBase::openPresent(const UserStatus& receiver) {
    // The box is hidden first and the receiver set before opening, so the screen never opens with
    // the previous receiver.
    GUI.show(false);
    friendPresent->SetInfo(receiver);
    friendPresent->open();
}

void NoticeBase::openWarehouse(const UserStatus& user, const UserWearAvatar& outfit) {
    GUI.show(false);
    friendWarehouse->SetInfo(user, outfit);
    friendWarehouse->open();
}

// Unlike the present and the warehouse, the calendar leaves GUI as it is and takes away the short
// menu instead. Closing it brings the menu back with the same target and does not fetch the list
// again.
void NoticeBase::openCalendar(const LoginBonusInfo& campaign) {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    // Assigned before show, so the way back for the menu is in place by the time the calendar can
    // be closed.
    loginBonusCalendar->afterClose = [] { ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView); };
    loginBonusCalendar->show(campaign);
}

void NoticeBase::refetch() {
    // Showing GUI again does no harm if it was never hidden, so callers need not know whether a
    // pop-up had covered the box.
    GUI.show(true);
    noticeMain->fetch();
}

} // namespace grelo
