/*
 * Shows one user as a card and leads from it to the places and pop-ups that concern that user. A
 * card starts with `showContact`, whose reply completes the row, or with `openOn` directly.
 * `prepare` then downloads what the card draws before the view is built from `userData_`.
 * `openAsIs` skips both steps. The actions leave in one of three ways: by changing the scene, by
 * handing an `Offer` to a pop-up of the host, or by noting a `HandOver` that `onClosed` carries
 * out once the card is gone. `userData_` is the card's own copy and is updated from replies, so
 * the view can follow without a new contact.
 */
#include "game/friends/card/user_card.h"

#include <charconv>

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "engine/io/text_format.h"
#include "game/avatar/preview/frame_set.h"
#include "game/avatar/preview/popups.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/contests/yells/serious_yell_selection.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/define_player.h"
#include "game/core/server_clock.h"
#include "game/core/staging_player.h"
#include "game/core/tunables.h"
#include "game/couple/interior/interior_preview.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/friends/card/card_yells.h"
#include "game/friends/friend_apply.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/net/download/download_controller.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/greeting_colors.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

// Counted in UTF-16 units, so a character outside the basic plane, such as most emoji, uses up
// two.
constexpr int kCommentUnits = 100;
constexpr float kButtonScale = 0.85f;
/// The column steps by this many of a button's heights.
constexpr float kColumnStep = 1.125f;

const UserStatus& player() {
    return AppFunc::getUserData().m_user;
}

// Gathers the player's side of the column's rules afresh at each call, so a changed couple, level
// or event counts the next time the column is worked out.
CardViewer viewer() {
    const UserStatus& me = player();
    const auto& tunables = AppDefine::tunables();
    return {.id = me.id,
            .coupleIdx = me.coupleIdx,
            .marriageLevel = me.marriyLevel,
            .proposalFriendship =
                AppFunc::getGameData().getEventInfoParam0(EventKind::ProposeFS, tunables.PROPOSE_FRIENDSHIP_NEED),
            .proposalMarriageLevel = tunables.PROPOSE_MARRIAGE_LEVEL_NEED};
}

/// The host's pop-up of that name. Every scene with a card makes them all (`CardPopups::spawn`), so a missing one is a
/// fault of the scene.
template <class Target>
Target& hostPopup(const Handle<Node>& popups, const char* name) {
    // Two things can be missing, the node of that name or the component on it. Both end as a null
    // target and are caught by the one check below.
    Node* found = popups->child(name);
    Target* target = found ? found->get<Target>() : nullptr;
    require(target != nullptr, "the card's scene lacks a pop-up that the card hands over to");
    return *target;
}

} // namespace

UserCard::UserCard(Host host)
    : Popup({.size = {0.99f, 0.87291f}, .depth = -5, .hidesMenu = true, .centre = {0.5f, 0.53f}}),
      host_(std::move(host)) {
    // Made under the card's parent and not under the card itself, so it does not depend on the
    // card's node being active.
    seriousYell_ = SeriousYellSelection::spawn(*node().parent());
}

// The row is cloned into the callback because the reply comes later, when the caller's reference
// may no longer be valid.
void UserCard::showContact(const FriendUser& row, State state) {
    command("user.get_contact", {{"tuid", row.user_id}})
        .otherwise(T::_("FriendUserPopup#contact"))
        .send(bind(&UserCard::getRequestUserGetContact, row.clone(), state));
}

// For callers with their own words: refusal 1 gets its own message, and `after` says how the
// caller goes on after a refusal.
void UserCard::showContact(const FriendUser& row, State state, const ContactRefusals& refusals) {
    command("user.get_contact", {{"tuid", row.user_id}})
        .refusal(1, refusals.missing)
        .otherwise(refusals.failed)
        .afterRefusal(refusals.after)
        .send(bind(&UserCard::getRequestUserGetContact, row.clone(), state));
}

// Only the simple fields are known here; the contact reply brings the rest.
void UserCard::showContact(const SimpleUserData& row, State state) {
    FriendUser user;
    user.simpleUserCopy(row);
    showContact(user, state);
}

// The reply completes the row that was tapped, whatever has been tapped since.
void UserCard::getRequestUserGetContact(FriendUser row, State state, const Json& reply) {
    if (const Json block = reply["user"]) setContactUser(row, block);
    // The contest goes into the shared record before the card opens, because the yell area reads
    // it from there while the view is filled.
    RankingYellManager::instance().readContest(reply);
    openOn(row, state);
}

// The last call wins. Stopping the earlier preparation keeps a slow download from opening its card
// after a newer one.
void UserCard::openOn(const FriendUser& user, State state) {
    preparing_.stop();
    preparing_ = start(prepare(user.clone(), state));
}

// Opens at once with what the caller has: no contact, no download, and the selected user in the
// game data stays as it was. The global menu is not asked back.
void UserCard::openAsIs(const FriendUser& user, State state) {
    preparing_.stop();
    // The user has to be in place before `setActive`, since `InitView` draws straight from
    // `userData_`.
    userData_ = user.clone();
    state_ = state;
    handOver_ = HandOver::None;
    showShortMenu_ = false;
    setActive(true);
    Rise();
}

// A coroutine that takes its user by value, so the data lives on across the wait for the download.
Task UserCard::prepare(FriendUser user, State state) {
    // The player's own room is known here even where the server leaves it out.
    if (user.user_id == player().id && !user.interior) user.interior = AppFunc::getUserData().m_putInterior;
    // Marks the shown user as the selected one for code that reads the shared game data.
    // `OnAvatarGood` puts it back to the player after a refusal.
    AppFunc::getGameData().m_selectUserId = user.user_id;
    DownloadController& download = downloads();
    // The list of wanted files is shared and the calls below add to it, so it is emptied first.
    download.clearCheckResouceId();
    download.setCheckAvatarItems(user.avatar.itemIds);
    // The player's own outfit is fetched too, because the matching view shows both figures side by
    // side.
    if (user.user_id != player().id) download.setCheckAvatarItems(AppFunc::getUserData().m_wearAvatar.itemIds);
    if (user.interior) {
        for (const UserPutInterior& placed : *user.interior) {
            download.setCheckResouceData(ItemKind::Interior, placed.interiorId, FileCategory::Animation);
        }
    }
    // The card's fields are untouched until this wait is over. If the preparation is stopped here,
    // the card keeps its former user.
    co_await download.getDLData();

    userData_ = std::move(user);
    state_ = state;
    handOver_ = HandOver::None;
    showShortMenu_ = true;
    setActive(true);
    Rise();
}

// Four fields are copied by hand on top of the converted status. The pop-ups rely on them: the
// proposal's waiting time, for one, is worked out from `divorce_dttm`.
UserStatus UserCard::GetUserStatus() const {
    UserStatus status = userData_.getUserStatus();
    status.comment = userData_.comment;
    status.commentColor = userData_.commentColor;
    status.divorce_dttm = userData_.divorce_dttm;
    status.blackListFlag = userData_.blackListFlag;
    return status;
}

bool UserCard::isOwn() const {
    return userData_.user_id == player().id;
}

// Builds the widgets from `userData_` and ends with `fill`, which sets whatever depends on the
// relation between the two users. The order of building matters where a widget is placed on
// another one, such as the board's icons on the second button.
void UserCard::InitView(const View& view) {
    // A second rectangle of the same size, but centred on the screen. The column, the close button
    // and the yells are laid out in it, while the rest follows the card's own view.
    const View centred = screenView().within(Rect::around({0, 0}, view.size()));
    const float h = view.height();

    // The avatar, on a ground in the colour of its sex.
    auto& frame = view.group("avatar").node().spawn<AvatarPreview::FrameSet>("avatarBase",
                                                                             AvatarPreview::FigureSource::UserPicture);
    frame.node().position = Vec3(view.at(0.22f, 0.54f), -0.0001f);
    // Scales the figure to 0.8375 of the view's height: with a height of 600 it stands 502.5 tall.
    // The touch area below uses the same height, so the two must be changed together.
    frame.node().scale = Vec2(0.8375f * h / AvatarPreview::FrameSet::size().y);
    avatar_ = frame;
    // The watcher shows the figure again once its downloads have finished. It is bound to the
    // frame, which the callback refers to.
    avatarWatcher_.emplace(bindTo(frame, [&frame] { frame.show(true, true); }));
    frame.fill({.pictureId = userData_.user_id, .sex = userData_.sex, .outfit = userData_.avatar}, *avatarWatcher_);
    frame.show(true, false);
    // With nothing to download there is no finish to wait for, so the end is run by hand.
    if (avatarWatcher_->DLCount() == 0) avatarWatcher_->DLFinishedImpl();
    view.touchArea("avatarTap", Rect::around(view.at(0.22f, 0.54f), Vec2(0.8375f * h * 0.8889f, 0.8375f * h)),
                   bind(&UserCard::OnAvatarTap));

    // Name and levels
    auto& status = view.picture("StatusBG(GUI2DSprite)", "parts_a002").at(0.62f, 0.96f);
    view.text("nameObj", userData_.name, 44)
        .on(status, 0.0705f, 0.5f, Anchor::MiddleLeft)
        .verbatim()
        .fitted(0.4f * status.width());
    view.text("klevelObj", std::to_string(userData_.klevel), 44).on(status, 0.6566f);
    view.text("levelObj", std::to_string(userData_.level), 44).on(status, 0.9066f);
    marriageIcon_ = view.picture("marriageIcon", "icon_010").on(status, 0).hidden();

    // The greeting, which the player edits on the own card.
    auto& commentBG =
        view.frame("CommentBG(GUI2DSprite)", "greetingCommentBG", view.part({0.62f, 0.715f}, {0.384f, 0.27f}));
    commentObj_ = view.text("commentObj", "", 38).on(commentBG).verbatim().aligned(TextAlignment::Left);
    commentTapObj_ = view.touchArea("CommentTapObj", commentBG.bounds(), bind(&UserCard::OnCommentEdit));

    view.button("ProfileButton(GUI2DSprite)", "button_271", bind(&UserCard::OnProfile)).at(0.735f, 0.58f);

    // Present tickets, where the server's constants have them
    if (AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE) {
        auto& ticketFrame = view.picture("PresentTicketFrame", "present_ticket_frame").at(0.45f, 0.58f);
        const int tickets = userData_.presentTicketNum;
        const std::string count = withThousands(tickets);
        // The player sees the exact number on the own card. For others it is exact up to 10, and
        // from 11 on a fixed text stands in its place.
        auto& ticketText =
            view.text("PresentTicketNumText", tickets < 11 || isOwn() ? count : T::_("FriendUserPopup#1215"), 42)
                .on(ticketFrame, 0.68f, 0.4f);
        // A number wider than "9,999" is squeezed to that width.
        ticketText.fitted(CommonFunc::getFontBoundSize("9,999", 42).x);
    }

    // Good marks
    auto& goodBG = view.picture("avatarGoodBG", "parts_a004").at(0.125f, 0.05f);
    goodBG.sized(0.7f * goodBG.width(), goodBG.height());
    avatarGoodNumObj_ = view.text("avatarGoodNumObj", "", 52).on(goodBG, 0.75f);
    avatarGoodBtn_ = view.button("avatarGoodBtn", "button_383", bind(&UserCard::OnAvatarGood)).on(goodBG, 0.25f);
    avatarGoodText_ =
        view.text("avatarGoodText", T::_("FriendUserPopup#826"), 52).on(*avatarGoodBtn_, 0.62f).outlined();
    // Beside the plate: at its place by the good button our button would cover the plate's end, which the suggestion
    // pop-up's plate shares and needs whole for its heart and count.
    matchingBtn_ = view.button("matchingBtn", "button_403", bind(&UserCard::OnMatchingBtn))
                       .on(goodBG, 1.0f, 0.5f, Anchor::MiddleLeft)
                       .moved(12, 0)
                       .hidden();

    // The close button and the column of actions
    centred.button("CloseButton(GUI2DSprite)", "button_193", bind(&UserCard::OnNo))
        .at(0.905f, 0.98f)
        .scaled(kButtonScale)
        .sound("back");
    const char* names[] = {"firstBtn", "secondBtn", "thirdBtn", "fourthBtn", "fifthBtn"};
    // The five places start alike, with the board's picture and hidden. `setButtons` gives them
    // their faces and actions later.
    for (std::size_t i = 0; i < column_.size(); ++i) {
        auto& button =
            centred.button(names[i], cardPicture(CardButton::BBSBtn, 0)).at(0.905f, 0.845f).scaled(kButtonScale);
        // The height already includes the scale, so dividing by it gives the picture's full
        // height. For a picture 100 high the places are 112.5 apart, and the third lies 225 below
        // the first.
        button.moved(0, -kColumnStep * button.height() / kButtonScale * static_cast<float>(i)).hidden();
        column_[i] = button;
    }
    // Both icons can sit on the second button for good, because `cardColumn` puts the board there
    // for every user.
    bbsNewIcon_ = centred.picture("bbsNewIcon", "icon_015").on(*column_[1], 0.92f, 0.85f).hidden();
    bbsReplyIcon_ = centred.picture("bbsReplyIcon", "icon_014").on(*column_[1], 0.08f, 0.85f).hidden();
    // In front of the room, over which they open.
    warehouseReleaseBtn_ = centred.button("warehouseReleaseBtn", "button_412", bind(&UserCard::OnWarehouseRelease))
                               .at(0.905f, 0.845f)
                               .scaled(kButtonScale)
                               .depth(-1)
                               .hidden();
    warehouseViewBtn_ = centred.button("warehouseViewBtn", "button_410", bind(&UserCard::OnWarehouseView))
                            .at(0.905f, 0.845f)
                            .scaled(kButtonScale)
                            .depth(-1)
                            .hidden();

    // The room, seen through an opening below the greeting
    const Vec2 screen = screenView().size();
    interiorPreview_ = view.add<InteriorPreview>(
        "interiorPreview",
        Rect::around(centred.at(0.62f, 0.5f - 0.157f), 0.28f * Vec2(1.33f * screen.x, 1.335f * screen.y)),
        bind(&UserCard::OnInteriorPreview));
    interiorFullview_ = screenView().add<InteriorPreview>(
        "interiorFullview", screenView().part({0.5f, 0.5f}, {0.96f, 0.94f}), bind(&UserCard::OnInteriorFullview));
    // A smaller z is nearer to the viewer, so the full view covers the card, including the
    // warehouse buttons at depth -1.
    interiorFullview_->node().position.z = -10;
    interiorFullview_->node().setActive(false);

    yells_ = centred.add<CardYells>("yells", seriousYell_);
    // The large view of the avatar is made with the card and stays ready for `OnAvatarTap`.
    avaPrevPopup_ = screenView().node().spawn<AvatarPreview::PopupContestSingle>("AvaPopGUI");
    // Has to come last, since it uses nearly all the handles set above.
    fill();
}

void UserCard::fill() {
    const UserStatus& me = player();
    marriageIcon_->hide();
    if (userData_.couple_idx != -1) {
        // Either of the couple counts as ours: the player, the partner by id, or whoever shares
        // the couple index. The test for 0 or above keeps an unmarried player's -1 out of the
        // comparison.
        const bool ours = isOwn() || userData_.user_id == me.partnerUserId ||
                          (me.coupleIdx >= 0 && me.coupleIdx == userData_.couple_idx);
        marriageIcon_->changeFaces(cardPicture(CardButton::MarriageIcon, ours ? 0 : 1));
        marriageIcon_->show();
    }
    avatarGoodNumObj_->ChangeText(fmt::format("{}", userData_.goodNum));
    // The good button is for friends with `goodStatus` 1. Its label is a separate widget and has
    // to follow it, here and in `getRequestAvatarGood`.
    avatarGoodBtn_->show(userData_.friendState == 1 && userData_.goodStatus == 1);
    avatarGoodText_->show(avatarGoodBtn_->isShown());
    fillComment(userData_.comment, userData_.commentColor);
    commentTapObj_->show(isOwn());
    setButtons();
    // A user without room data gets an empty list, so the preview shows no items.
    interiorPreview_->setInteriorView(userData_.interior.value_or(std::vector<UserPutInterior>{}));
    interiorFullview_->setInteriorView(userData_.interior.value_or(std::vector<UserPutInterior>{}));
    // The warehouse buttons start folded away. `setButtons` has already put them beside the menu
    // button that unfolds them.
    warehouseReleaseBtn_->hide();
    warehouseViewBtn_->hide();
    setWarehouseButtonState();
    matchingBtn_->show(!isOwn() && userData_.friendState == 1);
    yells_->UpdateYell(userData_);
}

// Shared by the first filling and by `setComment`, so both get the same default text, length and
// width.
void UserCard::fillComment(std::string comment, int colour) {
    if (comment.empty()) comment = AppDefine::DEFAULT_BBSALLTATION();
    // Never cut inside a character.
    comment = utf16Left(validUtf8(comment), kCommentUnits);
    commentObj_->ChangeText(comment);
    // A fixed width of about 419 units, not measured from the frame; a change to the frame's size
    // needs one here too.
    commentObj_->wrapped(0.97f * 0.38f * 1136.0f);
    // A colour number without an entry leaves the label's colour as it is.
    if (const auto parsed = greetingColor(colour)) commentObj_->ChangeColor(*parsed);
}

// Line breaks are taken out before the cut, so they do not use up any of the 100 units. Before the
// view exists there is no label, and the call does nothing.
void UserCard::setComment(std::string comment, int colour) {
    comment = replaceAll(comment, "\n", "");
    if (commentObj_) fillComment(std::move(comment), colour);
}

// Works out the column and dresses the five fixed buttons for it. A button has no kind of its own:
// its face, size, state and action are all set again here.
void UserCard::setButtons() {
    const CardColumn slots = cardColumn(userData_, viewer());
    for (std::size_t i = 0; i < column_.size(); ++i) {
        GUI3DTextureBase& button = *column_[i];
        if (!slots[i]) {
            button.hide();
            continue;
        }
        const CardSlot slot = *slots[i];
        // `changeFaces` takes the name without the state, so the last two characters go:
        // "button_268_0" becomes "button_268".
        button.changeFaces(cardPicture(slot.kind, 0).substr(0, cardPicture(slot.kind, 0).size() - 2));
        // The farm visit, the clothes and the warehouse menu stand a little larger than the rest.
        const bool wider = slot.kind == CardButton::ClothBtn || slot.kind == CardButton::OtherFarmBtn ||
                           slot.kind == CardButton::WarehouseMenuBtn;
        button.scaled(kButtonScale * (wider ? 1.018f : 1.0f));
        button.setEnabled(!slot.greyed);
        // The kind is bound into the action, so a place that changes its meaning needs no other
        // handler.
        button.setAction(bind(&UserCard::onButton, slot.kind));
        button.setTouchable(!slot.greyed);
        button.show();
        if (slot.kind == CardButton::WarehouseMenuBtn) {
            for (Handle<GUI3DTextureBase>* sub : {&warehouseReleaseBtn_, &warehouseViewBtn_}) {
                (*sub)->node().position.y = button.node().position.y;
            }
            // The two warehouse buttons line up to the left of the menu button with gaps of 8:
            // with a width of 90 their centres are 98 and 196 away.
            warehouseReleaseBtn_->atPoint(Vec2(button.node().position) - Vec2(button.width() + 8, 0));
            warehouseViewBtn_->atPoint(Vec2(button.node().position) - Vec2(2 * (button.width() + 8), 0));
        }
    }
    // New topics are marked on the own card alone, new replies on anyone's.
    bbsNewIcon_->show(isOwn() && userData_.new_topic > 0);
    bbsReplyIcon_->show(userData_.new_reply > 0);
}

// Works the column out again instead of remembering it. The result fits the screen as long as
// `setButtons` has run since the user or the player last changed. Null if the card is closed or
// has no such button.
GUI3DTextureBase* UserCard::columnButton(CardButton kind) const {
    if (!isOpen()) return nullptr;
    const CardColumn slots = cardColumn(userData_, viewer());
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] && slots[i]->kind == kind) return column_[i].get();
    }
    return nullptr;
}

// The release button's face tells whether the player has opened the warehouse to this user. The
// view button depends on the other direction and is greyed while `warehouseView` is 0.
void UserCard::setWarehouseButtonState() {
    warehouseReleaseBtn_->changeFaces(userData_.warehouseRelease != 0 ? "button_411" : "button_412");
    const bool viewable = userData_.warehouseView != 0;
    warehouseViewBtn_->setEnabled(viewable);
    warehouseViewBtn_->setTouchable(viewable);
}

void UserCard::onButton(CardButton kind) {
    using enum CardButton;
    switch (kind) {
    case FarmBtn:
    case OtherFarmBtn: return OnFarmHelp();
    case BBSBtn: return OnBBS();
    case ClothBtn: return OnClothes();
    case InteriorBtn: return OnInterior();
    case PresentBtn: return OnPresent();
    case WarehouseMenuBtn: return OnWarehouseMenu();
    case ProposeBtn: return OnPropose();
    // The kinds and handlers cross in name. `ProposeCancel` stands for a proposal the player has
    // sent and leads to "ProposeInviteConfirm"; `ProposeConfirm` stands for one received and leads
    // to "ProposeRequest". The friend requests below follow the same pattern.
    case ProposeCancel: return OnProposeConfirm();
    case ProposeConfirm: return OnProposeRequest();
    case FriendRequest: return OnApply();
    case FriendRequestCancel: return OnApplyConfirm();
    case FriendRequestConfirm: return OnApplyRequest();
    default: return;
    }
}

// Closing and leaving

void UserCard::leave(bool menuReturns) {
    showShortMenu_ = menuReturns;
    if (matchingBtn_) matchingBtn_->hide();
    Hide();
}

void UserCard::OnNo() {
    // The host hears of the closing first, while the card still holds its user.
    host_.onClose(userData_);
    leave(true);
}

// Opens the present or warehouse screen only now, when the card is gone. The note is taken out as
// it is read, so the next closing does not repeat it. Without a note the closing just ends the
// loading indicator.
void UserCard::onClosed() {
    const HandOver next = std::exchange(handOver_, HandOver::None);
    if (next == HandOver::None) return CommonFunc::loadScreenIndicator(false);
    CommonFunc::loadScreenIndicator(true);
    host_.hideScreen();
    if (next == HandOver::Present) {
        host_.openPresent(GetUserStatus());
    } else {
        host_.openWarehouse(GetUserStatus(), userData_.avatar);
    }
}

// The offer carries clones, so the pop-up that takes it does not depend on the card's later
// changes.
CardTarget::Offer UserCard::offer() const {
    return {.user = userData_.clone(), .status = GetUserStatus()};
}

void UserCard::handOverTo(const char* name, CardTarget::Offer offer) {
    // The target is looked up before the card leaves, so a scene without it is caught while the
    // card is still open.
    CardTarget& target = hostPopup<CardTarget>(host_.popups, name);
    leave(false);
    target.openFromCard(offer);
}

void UserCard::OnProfile() {
    leave(false);
    // The kind of friend list in the game data decides the kind of profile.
    goToProfile(userData_.user_id, profileKindOf(AppFunc::getGameData().m_friendKind));
}

void UserCard::OnBBS() {
    leave(false);
    goToBoard(BBSKind::Normal, userData_.user_id);
}

// Serves both farm buttons. The own card leads to the player's farm, and any other card to a
// visit.
void UserCard::OnFarmHelp() {
    leave(false);
    if (isOwn()) return goToOwnFarm(FarmType::Single);
    goToFarm(FarmType::Friend, userData_.user_id);
}

void UserCard::OnClothes() {
    leave(false);
    goToClothes();
}

void UserCard::OnInterior() {
    leave(false);
    goToInteriorEditor();
}

// The warehouse

void UserCard::OnWarehouseMenu() {
    // The release button's state decides for both, so the two stay together even after repeated
    // taps.
    const bool shown = !warehouseReleaseBtn_->isShown();
    warehouseReleaseBtn_->show(shown);
    warehouseViewBtn_->show(shown);
}

void UserCard::OnWarehouseRelease() {
    // Asks for the opposite of the present state: 0 sends 1, anything else sends 0. The card
    // itself changes only with the reply.
    command("user.set_warehouse_release",
            {{"tuid", userData_.user_id}, {"status", userData_.warehouseRelease == 0 ? 1 : 0}})
        .otherwise(T::_("FriendUserPopup#2693"))
        .send(bind(&UserCard::getRequestSetWarehouseRelease));
}

void UserCard::getRequestSetWarehouseRelease(const Json& reply) {
    // The server's status is taken over, not the one asked for. A reply without it counts as 0,
    // the closed state.
    userData_.warehouseRelease = reply["status"].asInt(0);
    showMessage(userData_.warehouseRelease != 0 ? T::_("FriendUserPopup#2681", userData_.name)
                                                : T::_("FriendUserPopup#2679"));
    setWarehouseButtonState();
}

// Opens nothing yet: it leaves a note, and `onClosed` opens the warehouse.
void UserCard::OnWarehouseView() {
    handOver_ = HandOver::Warehouse;
    leave(false);
}

// The room

// The whole room takes the screen: the global menu goes out of sight with it and comes back after.
void UserCard::OnInteriorPreview() {
    interiorFullview_->node().setActive(true);
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
}

void UserCard::OnInteriorFullview() {
    interiorFullview_->node().setActive(false);
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
}

// Friend requests

void UserCard::OnApply() {
    const FriendStatus& mine = AppFunc::getUserData().m_friendStatus;
    // One more friend must fit. With a cap of 20 and 5 extra, 24 friends pass and 25 are refused.
    // The card stays open after a refusal.
    if (mine.friend_cap + mine.friend_pow < mine.friend_num + 1) return refuse(T::_("FriendUserPopup#2090"));
    FriendApply& apply = hostPopup<FriendApply>(host_.popups, "FriendApply");
    leave(false);
    // The question names the user, so the user comes before the view is built.
    apply.SetInfo(GetUserStatus());
    apply.open();
}

void UserCard::OnApplyConfirm() {
    handOverTo("FriendApplyConfirm", offer());
}

void UserCard::OnApplyRequest() {
    handOverTo("FriendApplyRequest", offer());
}

// Proposals

void UserCard::OnPropose() {
    const int interval = AppDefine::tunables().PROPOSE_INTERVAl;
    CardTarget::Offer details = offer();
    details.playerCoolDownEnd = CommonFunc::setDateTime(player().divorce_dttm).addSeconds(interval);
    details.userCoolDownEnd = CommonFunc::setDateTime(details.status.divorce_dttm).addSeconds(interval);
    const DateTime now = serverClock().m_localDttm();
    const bool coolingDown = details.playerCoolDownEnd > now || details.userCoolDownEnd > now;
    handOverTo(coolingDown ? "ProposeRemainingPopup" : "ProposeInvite", std::move(details));
}

void UserCard::OnProposeConfirm() {
    handOverTo("ProposeInviteConfirm", offer());
}

void UserCard::OnProposeRequest() {
    handOverTo("ProposeRequest", offer());
}

// Presents

void UserCard::OnPresent() {
    auto& selection = AppFunc::getGameData();
    // Status and time go into the shared data before the branches, so they are there for either
    // way of giving a present.
    selection.m_friendPresentStatus = userData_.presentStatus;
    selection.m_presentInterValTime = userData_.present_dttm;
    host_.presentAsked(userData_.user_id);
    const auto& tunables = AppDefine::tunables();
    // With tickets in use, or with an open present status, the present screen follows directly.
    // Otherwise the waiting time below applies.
    if (AppFunc::getGameData().m_constData.PRESENT_TICKET_SPEC_ENABLE || userData_.presentStatus != 0) {
        handOver_ = HandOver::Present;
        return leave(false);
    }
    const DateTime end = CommonFunc::setDateTime(userData_.present_dttm).addSeconds(tunables.PRESENT_INTERVAL_TIME);
    // Adds one to the whole minutes, so a started minute counts: 150 seconds left read as 3, and
    // 40 seconds as 1 instead of 0.
    const std::int64_t minutes = (end - serverClock().replyTime()).totalSeconds / TimeSpan::minute + 1;
    playSE("error");
    showMessage(T::_("FriendUserPopup#2023", AppDefine::PRESENT_NAME(), minutes));
    // The card keeps its curtain unless a present out of turn is offered.
    if (tunables.PRESENT_FORCE_SEND_AP < 1) return;
    CardTarget::Offer details = offer();
    // Runs if the player goes on from the pop-up, and then takes the same path as a present in
    // turn. The card must still be open for it, so it is not closed here.
    details.goOn = bind([this] {
        handOver_ = HandOver::Present;
        leave(false);
    });
    hostPopup<CardTarget>(host_.popups, "PresentIntervalSend").openFromCard(details);
}

// Good marks

void UserCard::OnAvatarGood() {
    // `prepare` has made the shown user the selected one, and a refusal gives that place back to
    // the player.
    const Action restoreSelection = [] { AppFunc::getGameData().m_selectUserId = player().id; };
    command("user.good", {{"tuid", userData_.user_id}})
        .refusal(1, T::_("FriendUserPopup#2633"))
        .refusal(2, T::_("FriendUserPopup#2636"))
        .refusal(3, T::_("FriendUserPopup#2639"))
        .otherwise(T::_("FriendUserPopup#2642"))
        .afterRefusal(restoreSelection)
        .send(bind(&UserCard::getRequestAvatarGood));
}

void UserCard::getRequestAvatarGood(const Json& reply) {
    const std::int64_t kexp = reply["kexp"].asInt64(0);
    KLevelUpInfo& levelUp = AppFunc::getGameData().m_klevelInfo;
    // Emptied before reading, so an earlier level-up does not survive a reply that has none.
    levelUp.clear();
    if (const Json block = reply["klevelup"]) setKLevelUpInfo(levelUp, block);
    const std::int64_t friendship = reply["friendship"].asInt64(0);

    std::string message = T::_("FriendUserPopup#2590");
    // The line break and the ending come once if there was a reward, and the joiner only between
    // two. Experience of 5 without friendship gives the thanks, a break, the experience and the
    // ending.
    if (kexp >= 1 || friendship >= 1) message += "\n";
    if (kexp >= 1) message += T::_("FriendUserPopup#2594", AppDefine::EXP_MARRIAGE_NAME(), kexp);
    if (kexp > 0 && friendship > 0) message += T::_("FriendUserPopup#2596");
    if (friendship > 0) message += T::_("FriendUserPopup#2598", AppDefine::FRIENDSHIP_NAME(), friendship);
    if (kexp > 0 || friendship > 0) message += T::_("FriendUserPopup#2600");
    // Starts the queued shows, if there are some. The message does not wait for them.
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
    showMessage(message);

    // The mark is entered in the card's own copy, so count and button are right without asking the
    // server again. `goodStatus` 0 also keeps the button hidden if the card is filled once more.
    userData_.goodDttm = serverClock().m_serverRequestDttm();
    userData_.goodNum += 1;
    userData_.goodStatus = 0;
    avatarGoodBtn_->hide();
    avatarGoodText_->hide();
    avatarGoodNumObj_->ChangeText(fmt::format("{}", userData_.goodNum));
    setWarehouseButtonState();
}

// The avatar

void UserCard::OnAvatarTap() {
    avaPrevPopup_->setInfo(GetUserStatus(), userData_.avatar);
    avaPrevPopup_->setActiveState(true);
}

void UserCard::OnMatchingBtn() {
    // The two pop-ups are made at the first tap and used again afterwards; only their users are
    // set anew each time.
    if (!matchingMine_) {
        matchingMine_ = screenView().node().spawn<AvatarPreview::PopupProfile>("AvaPrevProfMine");
        matchingTheirs_ = screenView().node().spawn<AvatarPreview::PopupProfile>("AvaPrevProfFriend");
    }
    AvatarPreview::PopupProfile& mine = *matchingMine_;
    AvatarPreview::PopupProfile& theirs = *matchingTheirs_;
    mine.setInfo(player(), AppFunc::getUserData().m_wearAvatar);
    theirs.setInfo(GetUserStatus(), userData_.avatar);
    // The order of the arguments decides the sides: a player who is not a woman comes first,
    // otherwise the shown user does.
    const bool playerLeft = player().sex != SexEnum::Woman;
    if (playerLeft) {
        AvatarPreview::PopupBase::openMatching(mine, theirs);
    } else {
        AvatarPreview::PopupBase::openMatching(theirs, mine);
    }
}

void UserCard::OnCommentEdit() {
    // The touch area is shown on the own card alone. The test repeats that and also covers a scene
    // that has no greeting editor.
    if (!isOwn() || !host_.editGreeting) return;
    host_.editGreeting(GetUserStatus());
}

} // namespace grelo
