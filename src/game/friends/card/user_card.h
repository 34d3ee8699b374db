#pragma once

#include <optional>

#include "game/avatar/avatar_dl_finish.h"
#include "game/core/date_time.h"
#include "game/data/records/contests.h"
#include "game/data/records/friends.h"
#include "game/data/user_status.h"
#include "game/friends/card/card_buttons.h"
#include "game/ui/kit/popup.h"

namespace grelo {

namespace AvatarPreview {
class FrameSet;
class PopupProfile;
} // namespace AvatarPreview

class CardYells;
class InteriorPreview;
class SeriousYellSelection;

/// A pop-up of the host scene to which the card hands its user. The card finds it among the children of the host's
/// pop-up node by its name: "FriendApplyConfirm" and "FriendApplyRequest" (requests), "ProposeInvite",
/// "ProposeRemainingPopup", "ProposeInviteConfirm" and "ProposeRequest" (proposals), "DivorceApply",
/// "DivorceApplyConfirm" and "DivorceInviteRequest" (divorce), "PresentIntervalSend" (a present out of turn).
/// `CardPopups::spawn` makes them all.
class CardTarget {
public:
    struct Offer {
        FriendUser user;
        UserStatus status;
        /// For the proposal's cool-down: when the player's and the user's end.
        DateTime playerCoolDownEnd{};
        DateTime userCoolDownEnd{};
        /// Brings the card back, for a No.
        Action putCardBack = {};
        /// For the present out of turn: goes on to the present screen.
        Action goOn = {};
    };
    virtual void openFromCard(const Offer& offer) = 0;

protected:
    ~CardTarget() = default;
};

/// The card that shows one user, the player included, and offers what the player may do about that user. A scene
/// makes one and keeps it: the friend scene, the home, the notices, the rankings and the tutorial.
///
///     card = gui.spawn<UserCard>("FriendUserPopup", UserCard::Host{.popups = gui, ...});
///     card->showContact(row, UserCard::State::Friend);   // fetches the contact, then opens
class UserCard final : public Popup {
public:
    enum class State { Friend, Search, FriendApply, FriendRequest };

    /// What the host scene gives. A scene whose card the player may tap freely gives `popups`, `openPresent` and
    /// `openWarehouse`; the tutorial's card takes only the lesson's taps and gives none.
    struct Host {
        /// The node under which the host's pop-ups hang, by the names that `CardTarget` lists and "FriendApply".
        Handle<Node> popups = {};
        /// The card has been closed with its own button; the record carries the good marks that the player gave.
        Callback<const FriendUser&> onClose = {};
        /// The host's present and friend-warehouse screens, opened once the card has slid out. The host's own screen is
        /// hidden first by `hideScreen`.
        Callback<const UserStatus&> openPresent = {};
        Callback<const UserStatus&, const UserWearAvatar&> openWarehouse = {};
        Action hideScreen = {};
        /// The player has asked to give this user a present, whether or not the interval lets it go ahead.
        Callback<int> presentAsked = {};
        /// The greeting editor, from a tap on the player's own comment.
        Callback<const UserStatus&> editGreeting = {};
    };

    explicit UserCard(Host host);

    /// Asks the server for the user's contact and opens the card on it. The record is a list row, which the contact
    /// completes: a second call before the reply replaces the first.
    void showContact(const FriendUser& row, State state);
    /// The same for a list that says its own refusals: `missing` for a user who is gone, `failed` for any other, and
    /// what the error pop-up's button does.
    struct ContactRefusals {
        std::string missing;
        std::string failed;
        Action after = {};
    };
    void showContact(const FriendUser& row, State state, const ContactRefusals& refusals);
    void showContact(const SimpleUserData& row, State state);
    /// Opens on a record that is complete already; its pictures are fetched first.
    void openOn(const FriendUser& user, State state);
    /// Opens at once on a record whose pictures are all built in, such as a lesson's sample user, and asks for none.
    /// Its closing leaves the menu hidden.
    void openAsIs(const FriendUser& user, State state);

    /// Replaces the greeting on show, after the editor has saved it.
    void setComment(std::string comment, int colour);

    const FriendUser& userData() const { return userData_; }
    State state() const { return state_; }
    /// The button of the column that does this, while the card is up; null where the column has none.
    GUI3DTextureBase* columnButton(CardButton kind) const;

private:
    enum class HandOver { None, Present, Warehouse };

    void InitView(const View& view) override;
    void onClosed() override;
    bool menuReturns() const override { return showShortMenu_; }

    Task prepare(FriendUser user, State state);
    void getRequestUserGetContact(FriendUser row, State state, const Json& reply);
    void fill();
    void fillComment(std::string comment, int colour);
    void setButtons();
    void setWarehouseButtonState();
    UserStatus GetUserStatus() const;
    bool isOwn() const;
    /// Looks the host's pop-up up by name and opens it.
    void handOverTo(const char* name, CardTarget::Offer offer);
    CardTarget::Offer offer() const;
    void leave(bool menuReturns);

    // The buttons
    void OnNo();
    void OnProfile();
    void OnBBS();
    void OnFarmHelp();
    void OnClothes();
    void OnInterior();
    void OnWarehouseMenu();
    void OnWarehouseRelease();
    void getRequestSetWarehouseRelease(const Json& reply);
    void OnWarehouseView();
    void OnInteriorPreview();
    void OnInteriorFullview();
    void OnApply();
    void OnApplyConfirm();
    void OnApplyRequest();
    void OnPropose();
    void OnProposeConfirm();
    void OnProposeRequest();
    void OnPresent();
    void OnAvatarGood();
    void getRequestAvatarGood(const Json& reply);
    void OnMatchingBtn();
    void OnCommentEdit();
    void OnAvatarTap();
    void onButton(CardButton kind);

    Host host_;
    FriendUser userData_;
    /// The running contest as the contact reported it, with the user's count in it.
    State state_ = State::Friend;
    HandOver handOver_ = HandOver::None;
    bool showShortMenu_ = true;
    TaskHandle preparing_;
    std::optional<AvatarDLFinish> avatarWatcher_;

    // Widgets of the view on show
    Handle<AvatarPreview::FrameSet> avatar_;
    Handle<GUI3DTextBase> avatarGoodNumObj_, avatarGoodText_, commentObj_;
    Handle<GUI3DTextureBase> avatarGoodBtn_, marriageIcon_, commentTapObj_, matchingBtn_;
    Handle<GUI3DTextureBase> warehouseReleaseBtn_, warehouseViewBtn_, bbsNewIcon_, bbsReplyIcon_;
    std::array<Handle<GUI3DTextureBase>, 5> column_;
    Handle<InteriorPreview> interiorPreview_, interiorFullview_;
    Handle<CardYells> yells_;
    Handle<SeriousYellSelection> seriousYell_;
    /// Beside the card, so that it opens in front of it.
    Handle<AvatarPreview::PopupProfile> avaPrevPopup_;
    Handle<AvatarPreview::PopupProfile> matchingMine_, matchingTheirs_;
};

} // namespace grelo
