#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "game/contests/ranking/ranking_scene.h"
#include "game/contests/voting/vote_lists.h"
#include "game/data/records/friends.h"

namespace grelo {

class AnimControl;
class AvatarDLFinish;
class AvatarScalingDisp;
class TouchChecker;
class ContestVoteEffect;
class MarriageLevelUpPop;
class RankingVoteConfirm;
class RankingVoteSearchUser;
class Scroller;
class YellWords;
class Command;
class Jump;
namespace AvatarPreview {
class PopupProfile;
class PopupContestCouple;
} // namespace AvatarPreview

/// The contest voting screen of the ranking scene: the entrants of one avatar contest as a strip of cards, with the
/// player's tickets, the time left, six lists, the sort, the search and the entry. The contest is
/// `SelectionState::m_zazazoId`.
///
/// By topic: ranking_vote.cpp loads it, builds its view and takes the header and page buttons, vote_cards.cpp lays
/// the cards out and opens the previews and the user card from them, and vote_yells.cpp sends the yells and the
/// search.
class RankingVote final : public RankingPage {
public:
    /// The refusals of a yell, plain or serious: most load the screen again with `reload`, the rest start the scene
    /// again on its list.
    static Command& withYellRefusals(Command& vote, Action reload);

    /// What the contest entry asks.
    struct EntryRequest {
        ZazazoInfo contest;
        int atrNum = 0;
        std::string entryItemName;
        std::string setName;
        /// The entry has succeeded.
        Action entered;
    };
    struct TicketRequest {
        int contestId = 0;
        std::string contestName;
        int ticketPrice = 0;
        /// The tickets the player holds after the purchase.
        Callback<int> bought;
    };
    struct SeriousYellRequest {
        /// A user id, or a couple's index in a couple contest.
        int targetId = 0;
        int contestId = 0;
        ZazazoEntryUnitKind unit = ZazazoEntryUnitKind::Single;
        /// The reply of the "contest.vote" that it sends.
        Callback<const Json&> onReply;
    };

    /// The contest pop-ups of the scene; the ranking scene gives all three.
    struct Host {
        Callback<const EntryRequest&> openEntry;
        Callback<const TicketRequest&> openTickets;
        Callback<const SeriousYellRequest&> openSeriousYell;
    };

    RankingVote(RankingScene& root, Host host);
    ~RankingVote() override;

    /// Builds the view for the selected contest and loads everything, the ranking list first.
    void openPage() override;
    /// Loads everything again, as the update button does.
    void reload();
    /// The friends again, and then the list, after a proposal was sent or answered from a card.
    void requestFriendList();

    /// For the root's yell questions: sends the yell for a user id or a couple's index.
    Callback<int> voteHandler();
    /// For the root's search pop-up: looks up an entrant by name or player code.
    Callback<const std::string&, const std::string&> searchHandler();

    VoteFilterKind voteFilterKind = VoteFilterKind::All;
    const VoteLists& lists() const { return lists_; }

private:
    struct Card {
        int listIdx = -1; ///< Index into the records.
        Handle<GUI3DTextureBase> voteBtn, seriousBtn, recoverBtn, noEntry;
        Handle<GUI3DTextBase> count;
        Handle<GUI3DTextureBase> heart;
        Handle<Jump> jump;
    };

    void InitView(const View& view) override;
    void onClosed() override;
    void onStart() override;
    void onStep() override;

    // Loading
    enum class Load { Everything, FriendsThenList, List, Rebuild };
    void startLoad(Load what);
    Task load(Load what);
    Task loadList();
    void getRequestFriendList(const Json& reply);
    void getRequestVoteEntrant(const Json& reply);
    void getRequestVoter(const Json& reply);
    void onContestOver(const Json& reply);

    // The header
    void setFilterChangeImage();
    void setVoteEntryBtn();
    void setVoteTicketNumText();
    void setVoteFilterRightBtn();
    void setSortBtn();
    void setButtonActiveOnMascotContest();
    void UpdateRankingTimer();
    void OnList();
    void OnRank();
    void OnUpdate();
    void OnSearch();
    void OnEntryList(VoteFilterKind filter);
    void OnSort();
    void OnVoteEntry();
    void OnPageBtn(int forward);
    void pageBtnShow();
    void moveScrollBar();

    // The cards
    void entryResource();
    void leadSingles(std::vector<int>& order) const;
    void leadCouples(std::vector<int>& order) const;
    void setList();
    void setSingleList(bool voteOpen);
    void setCoupleList(bool voteOpen);
    void addCard(const View& column, int listIdx, bool own, const CardButtons& buttons, int score, int limit,
                 bool couple);
    void addPartner(const View& column, Rect frame, const ZazazoEntryUserInfo& user, float x);
    void addAvatar(const View& column, Rect plate, const ZazazoEntryUserInfo& user, float animationScale);
    CardContext cardContext() const;
    bool isOwnCard(int listIdx) const;
    void setVoteRecoverActive();
    View appendCard(int k, int count, float gap);
    void celebrate(bool shown);

    // Yells
    void OnVote(int listIdx);
    void OnVoteCouple(int listIdx);
    void OnSeriousVote(int listIdx);
    void OnYellRecover();
    void getServerVoteUser();
    void getRequestVoteUser(const Json& reply);
    void marriageLevelUp(const std::string& reward);
    void ticketsBought(int tickets);
    void cardOf(int listIdx);

    // Search, previews and the card
    void getServerVoteUserSearch(const std::string& name, const std::string& code);
    void getRequestVoteUserSearch(const Json& reply);
    void OnAvatarPreview(int userId);
    void OnCoupleAvatarPreview(int coupleIdx);
    void OnContactPopUp(int userId);
    void AvatarPopupCloseAction();

    RankingScene& root_;
    Host host_;
    VoteLists lists_;
    std::vector<FriendUser> baseFriendUserList;
    TaskHandle loading_;

    Handle<GUI3DTextureBase> background, updateBtn, sortBtn, searchBtn, rankBtn, backBtn, entryBtn, skipBtn;
    Handle<GUI3DTextureBase> allEntryBtn, upperEntryBtn, friendEntryBtn, myPageBtn, votedChangeBtn, voterBtn;
    Handle<GUI3DTextureBase> curtainUp, curtainLeft, curtainRight, scrollLeftMark, scrollRightMark, scrollBarList;
    Handle<AnimControl> fireWorks;
    Handle<GUI3DTextBase> voteNumText0, voteNumText1, voteTimeText, explainListText;
    Handle<Scroller> list_;
    std::vector<Card> cards_;
    /// One for each card's avatar.
    std::vector<std::unique_ptr<AvatarDLFinish>> avatarDLFinishList;
    std::vector<float> filterSlots_;
    float cardWidth_ = 0;
    /// The window behind the cards, and the strip inside it, in the view's units.
    Rect panel_, strip_;

    /// The vote on its way.
    int selectListIdx = -1;
    int listIdx = -1;
    int voteTargetId = 0;
    Vec3 effectPos{};
    int myIdx = -1;
    int myCoupleIdx = -1;
    int listStartIdx = 0;

    std::string previousTime;
    bool firstTime = true;

    Handle<YellWords> words_;
    Handle<RankingVoteConfirm> confirmSingle_, confirmCouple_;
    Handle<RankingVoteSearchUser> search_;
    Handle<AvatarPreview::PopupProfile> singlePreview_;
    Handle<AvatarPreview::PopupContestCouple> couplePreview_;
    Handle<TouchChecker> touchChecker_;
    Handle<AvatarScalingDisp> scalingDisp_;
};

} // namespace grelo
