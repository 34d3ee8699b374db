#pragma once

#include "engine/base/callback.h"
#include "engine/io/json.h"
#include "engine/scene/component.h"
#include "game/data/screen_kinds.h"

namespace grelo {

class BBSGreetingEdit;
class FriendAdvicePopup;
class FriendApply;
class FriendApplyAdvice;
class FriendApplyConfirm;
class FriendApplyReply;
class FriendApplyRequest;
class FriendProposeList;
class FriendSearch;
class FriendSearchEntry;
class FountainIconPopup;
struct FriendUser;
class CheckFriendPopup;
class FriendNumAddPopup;
struct FriendWedding;
struct UserStatus;
class FriendList;
class FriendPage;
class FriendPresent;
class FriendSort;
class FriendWarehouse;
struct UserWearAvatar;
class MarriageStatusPopup;
class PresentIntervalSend;
class ProposeShow;
class UserCard;

/// The root of the scene "Friend". It makes every screen and pop-up of the scene once, hidden, and on its first frame
/// opens the page that `SelectionState::m_friendKind` names. Screens reach their siblings through its accessors.
///
/// To plug in a screen: forward-declare it here, add a `Handle` field and an accessor, and add one spawn line in
/// `FriendBase::onStart` (later spawns stand in front). A page (derived from `FriendPage`) also gets its line in
/// `FriendBase::page`, which is how `showPage` finds it. The hand-overs below (`checkArrivals`, `startOwnWedding`,
/// ...) are where the screens that the lists open plug in.
class FriendBase final : public Component {
public:
    /// The root of the running friend scene, or null in any other scene.
    static FriendBase* current();

    /// Ends the page on show, stores the kind and opens that page from its first state. A kind without a page of its
    /// own opens the friend list.
    void showPage(FriendKind kind);
    /// Opens the stored kind's page again from its first state; the proposal list on its received side.
    void ResetKindScene();

    FriendList& friendList() { return *friendList_; }
    FriendSort& friendSort() { return *friendSort_; }
    FriendApply& friendApply() { return *friendApply_; }
    UserCard& friendUserPopup() { return *friendUserPopup_; }
    FriendSearch& friendSearch() { return *friendSearch_; }
    FriendSearchEntry& friendSearchEntry() { return *friendSearchEntry_; }
    MarriageStatusPopup& stancePicker() { return *stancePicker_; }
    FountainIconPopup& fountainIconPopup() { return *fountainIconPopup_; }
    FriendApplyConfirm& friendApplyConfirm() { return *friendApplyConfirm_; }
    FriendApplyRequest& friendApplyRequest() { return *friendApplyRequest_; }
    FriendAdvicePopup& friendAdvicePopup() { return *friendAdvicePopup_; }
    FriendApplyAdvice& friendApplyAdvice() { return *friendApplyAdvice_; }
    FriendWarehouse& friendWarehouse() { return *friendWarehouse_; }
    /// The offer of a present out of turn, at an AP price.
    PresentIntervalSend& presentIntervalSend() { return *presentIntervalSend_; }

    /// How the user card opens: which relation buttons it offers.
    enum class CardMode { Friend, Search, FriendApply, FriendRequest };
    /// Fetches the user's contact and opens the card on it. The keys are the messages of result code 1 and of any
    /// other, after which the scene starts again on the friend list.
    void openContact(const FriendUser& row, CardMode mode, const char* missingKey, const char* failedKey);
    FriendNumAddPopup& friendNumAddPopup() { return *friendNumAddPopup_; }
    /// The notices that wait for the player on the friend list.
    CheckFriendPopup& checkPopup() { return *checkPopup_; }

    /// Runs the pop-ups that wait for the player on the friend list, one after the other, then `whenDone`.
    void checkArrivals(Action whenDone);
    /// The friend list has announced the player's own wedding.
    void startOwnWedding(const FriendWedding& wedding);
    void openPresent(const UserStatus& receiver);
    /// The user's released warehouse, over the page on show.
    void openWarehouse(const UserStatus& user, const UserWearAvatar& outfit);
    void openSlotPurchase();

private:
    void onStart() override;
    void onStep() override;
    void onDestroy() override;
    void startWedding();
    void afterCancel();
    void nextArrival();
    void afterReply();
    /// The kind of the page that shows `kind`: a kind without a page of its own, such as a present's, is the list's.
    static FriendKind pageKind(FriendKind kind);
    FriendPage& page(FriendKind kind);
    void hidePages();

    bool opened_ = false;
    /// Tells the arrival notices that the search's pop-up that they opened has closed.
    Action arrivalDone_;
    /// What the friend list does once the last arrival has closed.
    Action arrivalsDone_;
    Handle<FriendList> friendList_;
    Handle<FriendSort> friendSort_;
    Handle<FriendApply> friendApply_;
    Handle<UserCard> friendUserPopup_;
    Handle<FriendSearch> friendSearch_;
    Handle<FriendApplyReply> friendApplyReply_;
    Handle<FriendProposeList> friendProposeList_;
    Handle<FriendSearchEntry> friendSearchEntry_;
    Handle<MarriageStatusPopup> stancePicker_;
    Handle<ProposeShow> proposeShow_;
    Handle<FountainIconPopup> fountainIconPopup_;
    Handle<FriendApplyConfirm> friendApplyConfirm_;
    Handle<FriendApplyRequest> friendApplyRequest_;
    Handle<FriendAdvicePopup> friendAdvicePopup_;
    Handle<FriendApplyAdvice> friendApplyAdvice_;
    Handle<FriendNumAddPopup> friendNumAddPopup_;
    Handle<CheckFriendPopup> checkPopup_;
    Handle<FriendPresent> friendPresent_;
    Handle<BBSGreetingEdit> greeting_;
    Handle<FriendWarehouse> friendWarehouse_;
    Handle<PresentIntervalSend> presentIntervalSend_;
};

} // namespace grelo
