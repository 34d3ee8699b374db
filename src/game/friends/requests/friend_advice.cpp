/*
 * Two pop-ups about other players: one shows a piece of advice and confirms it to the server, the
 * other shows a player's card from which a friend request can be sent. Both are filled with their
 * data before the view is built, and both report to a host that carries on with whatever waits
 * behind them. A confirmed advice may bring another in its reply; that one is kept until the
 * pop-up has closed and only then handed over. On the card, the buttons lead to the profile, close
 * it or send the request.
 */
#include "game/friends/requests/friend_advice.h"

#include "engine/io/strings.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/staging_player.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/home/profile/profile_rules.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/item_animations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/messages.h"
#include "game/ui/picture_loader.h"
#include "game/ui/sex_colors.h"

namespace grelo {
namespace {

// Counted in UTF-16 units, not in bytes or visible characters.
constexpr int kCommentUnits = 85;

} // namespace

FriendAdvicePopup::FriendAdvicePopup(Host host)
    : Popup({.size = {0.50535f, 0.72291f}, .hidesMenu = true}), host_(std::move(host)) {}

void FriendAdvicePopup::InitView(const View& view) {
    // Drops an advice left from an earlier showing, so that closing this one cannot hand it on
    // again.
    next_.reset();
    const float side = 0.15f * view.height();
    auto& plate = view.picture("userFaceBG", "parts_017").sized(side, side).at(0.2f, 0.8f);
    auto& face = view.picture("userFace", "Image/null").on(plate).sized(side, side);
    showFace(plate, face, advice_.user_id, advice_.sex, freshPictureVersion());
    view.text("nameObj", T::_("FriendAdvice#245"), 56)
        .on(plate, 1.25f, 0.5f, Anchor::MiddleLeft)
        .fitted(0.6f * view.width())
        .ChangeText(T::_("FriendAdvice#300", advice_.name));
    view.text("explainObj", T::_("FriendAdvice#256"), 52)
        .at(0.5f, 0.4f)
        .colored(Palette::red)
        .wrapped(0.86f * view.width())
        .ChangeText(T::_("FriendAdvice#304"));
    view.button("yesBtn", "button_193", bind(&FriendAdvicePopup::OnYes)).at(0.5f, 0.13f).sound("ok");
}

void FriendAdvicePopup::OnYes() {
    command("friend.check_advice", {{"tuid", advice_.user_id}})
        .refusal(1, T::_("FriendAdvice#500"))
        .otherwise(T::_("FriendAdvice#504"))
        .afterRefusal(goTo("Friend"))
        .send(bind(&FriendAdvicePopup::getRequestCheckAdvice));
}

// The host's onDone comes once on either path. With no further advice it is called here, and
// onClosed then finds next_ empty and returns. With one, the call is left to onClosed, after the
// new advice has been handed over.
void FriendAdvicePopup::getRequestCheckAdvice(const Json& reply) {
    if (reply["advice"]) {
        setFriendAdvice(next_.emplace(), reply["advice"]);
    } else {
        host_.onDone();
    }
    Hide();
}

void FriendAdvicePopup::onClosed() {
    // The exchange below empties next_ before the host is called, so a callback that comes back to
    // this pop-up finds nothing pending.
    if (!next_) return;
    // The next advice waits where the arrival queue looks, and the queue goes on to it.
    const FriendAdvice next = *std::exchange(next_, std::nullopt);
    host_.onNext(next);
    host_.onDone();
}

// An empty comment gets the default greeting. One of 85 units stays whole; one of 86 is cut to 85
// and the closing text is added on top of that, so the result may be longer than the limit.
std::string FriendApplyAdvice::commentText(const std::string& comment) {
    if (comment.empty()) return AppDefine::DEFAULT_BBSALLTATION();
    if (utf16Length(comment) <= kCommentUnits) return comment;
    return utf16Left(comment, kCommentUnits) + T::_("FriendApplyAdvice#688");
}

FriendApplyAdvice::FriendApplyAdvice(Host host)
    : Popup({.size = {0.75535f, 0.90291f}, .hidesMenu = true}), host_(std::move(host)) {}

// Must run before the view is built, since InitView reads the user and the avatar from these
// members.
void FriendApplyAdvice::setinfo(const UserStatus& user, const UserWearAvatar& avatar) {
    userStatus = user;
    wearAvatar = avatar.clone();
}

void FriendApplyAdvice::InitView(const View& view) {
    const UserStatus& me = AppFunc::getUserData().m_user;
    view.text("titleText", T::_("FriendApplyAdvice#291"), 48).at(0.5f, 0.9f).bold();
    auto& base =
        view.picture("avatarBase", "ava_white").at(0.23f, 0.51f).fitted({0.58f * view.height(), 0.58f * view.height()});
    base.tinted(CommonFunc::getSexBGColor(userStatus.sex));
    // Makes a hidden holder for one avatar decoration, centred on the same point as the avatar
    // base. The holders are made on either side of the avatar picture: back, picture, front.
    const auto decoration = [&view](std::string name) {
        AnimControl& holder = AnimControl::InstantiateAnimation("", view.node());
        view.adopt(holder.node(), 0.23f, 0.51f).name = std::move(name);
        holder.node().scale = Vec2(0.35f);
        holder.node().setActive(false);
        return Handle<AnimControl>(holder);
    };
    const Handle<AnimControl> back = decoration("avatarBG");
    auto& avatar = view.picture("avatarImg", "ava_white").on(base).fitted({base.width(), base.height()});
    avatar.setUserAvatarTexture(userStatus.id, wearAvatar.hash, TextureSizeKind::M, userStatus.sex);
    const Handle<AnimControl> front = decoration("avatarFT");
    // Both holders are registered before either load receives the report callback, so a load that
    // finishes at once cannot report while the other holder is still unknown. The tracker is a
    // member because the loads may report after InitView has returned.
    avatarDLFinish = std::make_unique<AvatarDLFinish>();
    avatarDLFinish->AddDLObj(back, wearAvatar, AvatarCategoryEnum::Back);
    avatarDLFinish->AddDLObj(front, wearAvatar, AvatarCategoryEnum::Front);
    CommonFunc::setAvatarObject(back, wearAvatar.itemIds, AvatarCategoryEnum::Back, true, avatarDLFinish->report());
    CommonFunc::setAvatarObject(front, wearAvatar.itemIds, AvatarCategoryEnum::Front, true, avatarDLFinish->report());
    view.picture("avatarFrame", "parts_155").on(avatar).sized(1.13f * avatar.width(), 1.11f * avatar.height());
    // The card's long name plate, drawn a little narrower here, keeps clear of the avatar's frame.
    auto& namePanel = view.picture("statusNameBG", "parts_a002").at(0.7f, 0.8f).scaled(0.94f, 1);
    view.text("nameObj", userStatus.name, 44)
        .on(namePanel, 0.0705f, 0.5f, Anchor::MiddleLeft)
        .verbatim()
        .fitted(0.5f * namePanel.width());
    view.text("klevelObj", std::to_string(userStatus.marriyLevel), 44).on(namePanel, 0.6566f, 0.5f);
    view.text("levelObj", std::to_string(userStatus.level), 44).on(namePanel, 0.9066f, 0.5f);
    // An index of -1 means no couple and no icon. The player's own couple, seen from either
    // partner, gets a different icon from other couples.
    if (userStatus.coupleIdx != -1) {
        const bool ours = userStatus.id == me.id || userStatus.id == me.partnerUserId;
        view.picture("marriageIcon", ours ? "icon_010" : "icon_011").on(namePanel, 0, 0.5f);
    }
    // The panels carry their captions; the values stand on their right.
    auto& loginPanel = view.picture("loginPanel", "parts_a003").at(0.7f, 0.71f);
    view.text("lastLogin", CommonFunc::getLastLoginTimeText(userStatus.lastLoginDttm), 44)
        .on(loginPanel, 0.7289f, 0.5f)
        .fitted(0.5f * loginPanel.width());
    auto& birthPanel = view.picture("birthPanel", "parts_a005").at(0.7f, 0.604f);
    // A birthday whose year is private comes as month and day alone.
    view.text("birth", ProfileRules::birthdayText(userStatus), 48).on(birthPanel, 0.7289f, 0.758f).verbatim();
    view.text("constellation", ProfileRules::constellation(userStatus), 52).on(birthPanel, 0.7289f, 0.2741f);
    auto& goodPanel = view.picture("statusAvatarGoodBG", "parts_a004").at(0.7f, 0.496f);
    view.text("avatarGood", std::to_string(userStatus.goodNum), 52).on(goodPanel, 0.75f, 0.5f);
    // The divisors are the pop-up's own size from the constructor, which turns 0.4 by 0.22 into
    // shares of the pop-up: about 0.53 of its width and 0.24 of its height. Change them together
    // with that size.
    const Rect commentBox = view.part({0.7f, 0.32f}, {0.4f / 0.75535f, 0.22f / 0.90291f});
    view.frame("commentBG", "greetingCommentBG", commentBox);
    view.text("commentObj", commentText(userStatus.comment), 40)
        .atPoint(commentBox.centre())
        .aligned(TextAlignment::Left)
        .verbatim()
        .wrapped(0.97f * commentBox.width)
        .fitted(0.97f * commentBox.width, 0.9f * commentBox.height);
    view.button("profileBtn", "button_b002", bind(&FriendApplyAdvice::OnYes)).at(0.5f, 0.11f).sound("ok");
    view.button("endBtn", "button_close", bind(&FriendApplyAdvice::OnNo)).at(0.2f, 0.11f).sound("ok");
    view.button("ApplyBtn", "button_b004", bind(&FriendApplyAdvice::OnApply)).at(0.8f, 0.11f).sound("ok");
}

// The user and the home kind are stored before the scene changes. goTo only returns an action, so
// the second pair of brackets is what runs it; leaving it out would do nothing.
void FriendApplyAdvice::OnYes() {
    AppFunc::getGameData().m_selectUserId = userStatus.id;
    AppFunc::getGameData().m_homeKind = HomeKind::Profile;
    goTo("myHome")();
}

void FriendApplyAdvice::OnNo() {
    host_.onDone();
    Hide();
}

// The pop-up stays open while the request is under way. After a refusal it closes and the friend
// scene is entered, without a call to the host.
void FriendApplyAdvice::OnApply() {
    command("friend.request", {{"tuid", userStatus.id}})
        .refusal(1, T::_("FriendApplyAdvice#960"))
        .refusal(2, T::_("FriendApplyAdvice#963"))
        .refusal(3, T::_("FriendApplyAdvice#966"))
        .refusal(4, T::_("FriendApplyAdvice#969"))
        .refusal(5, T::_("FriendApplyAdvice#972"))
        .refusal(6, T::_("FriendApplyAdvice#975"))
        .refusal(7, T::_("FriendApplyAdvice#978"))
        .refusal(10, T::_("FriendApplyAdvice#981"))
        .refusal(11, T::_("FriendApplyAdvice#984"))
        .refusal(13, T::_("FriendApplyAdvice#987"))
        .otherwise(T::_("FriendApplyAdvice#990"))
        .afterRefusal(bind([this] {
            Hide();
            goTo("Friend")();
        }))
        .send(bind(&FriendApplyAdvice::getRequestCircleJoinRequest));
}

// Success goes to the host through afterRequest, not onDone. The staging list is looked at last,
// so entries that the host adds in afterRequest are seen too, and an empty list starts nothing. As
// host_ is read after Hide, closing must not destroy this object.
void FriendApplyAdvice::getRequestCircleJoinRequest(const Json& /*reply*/) {
    Hide();
    showMessage(T::_("FriendApplyAdvice#938"));
    host_.afterRequest();
    if (!appManager().StagingPlayerObj.IsEmptyStagingList()) appManager().StagingAction();
}

} // namespace grelo
