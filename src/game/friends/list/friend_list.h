#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/scene/task.h"
#include "game/data/records/friend_status.h"
#include "game/data/records/friends.h"
#include "game/friends/friend_page.h"
#include "game/friends/list/list_ui.h"

namespace grelo {

class DateTime;
class FriendBase;
class Scroller;
struct UserStatus;

/// The player's friends in two columns, 20 rows a page, the own row first and the spouse's second, with the ways to
/// the other friend screens above them.
///
/// Each showing fetches "friend.list" and "user.myroom", builds the working list with the stored filter and sort, runs
/// the root's arrival pop-ups and shows the toast of the server-wide counts.
class FriendList final : public FriendPage {
public:
    static constexpr int rowsPerPage = 20;
    static constexpr int columnCnt = 2;

    explicit FriendList(FriendBase& base);

    /// Shows the page and fetches the list anew.
    void openPage() override;
    /// The same without fetching, and with the board order off: the last reply filtered and sorted again, then the
    /// arrivals and the toast.
    void FilterSort();
    void InitPageNum() { m_pageNow = 0; }

    /// The card has closed on this user, whose good mark it may have changed; the player's own card may also have
    /// changed the comment.
    void UpdateGoodStatus(const FriendUser& user);
    /// The minutes the present icon's message says are left before the next present to that friend.
    static std::int64_t presentWaitMinutes(std::string_view lastPresent, const DateTime& now);

    const std::vector<FriendUser>& friends() const { return baseFriendUserList; }
    const std::vector<FriendUser>& shown() const { return tempFriendUserList; }
    int pageNow() const { return m_pageNow; }
    int totalPages() const { return m_total_pages; }

    // What the last reply announced, for the arrival pop-ups.
    std::optional<FriendWedding> weddingData;
    bool friendMarriage = false;
    std::optional<FriendAdvice> advice;
    std::optional<FriendSpace> friendSpace;
    /// -1 for none.
    int suggestionId = -1;
    /// The user whose present icon was tapped last, whose page opens at every rebuild; -1 for none.
    int presentUserID = -1;

private:
    struct ProposeInfo {
        int proposalStatus = 0;
        std::string proposalExpiry;
    };
    struct Statistics {
        FriendStatistical prev;
        std::optional<FriendStatistical> now;
        bool isStatisticalInit = false;
    };

    void InitView(const View& view) override;
    void onClosed() override;
    void buildHeader(const View& view);
    void buildBelt(const View& view);

    Task load(bool fetch);
    /// False for the player's own wedding, which takes over.
    bool getRequestFriendList(const Json& reply);
    void afterArrivals();
    void updateStatisticalData(const Json& reply);
    void setStatisticalMiniMessageWindow() const;

    void setFriendList();
    void setActiveBtns();
    void setList();
    void buildRow(int index, int cnt);
    bool isMarried() const;

    void OnPageBtn(int direction);
    void OnListTapUser(int index);
    void OnListPresentIcon(int index);
    void openPresent(const UserStatus& receiver);
    void OnListFountainIcon(int index);
    void OnFarm();
    void OnBBSThread(bool own);
    void OnConfirm();
    void OnPropose();
    void OnLivingChat();
    void OnSearch();
    void OnSort();
    void OnBoardSort();
    void OnMaxadd();

    FriendBase& parentBase;
    std::vector<FriendUser> baseFriendUserList;
    std::vector<FriendUser> tempFriendUserList;
    int m_pageNow = 0;
    int m_total_pages = 0;
    ProposeInfo proposeInfo;
    int commonBBSNewReply = 0;
    int commonSelfBBSNewReply = 0;
    int commonSelfBBSNewTopic = 0;
    Statistics statistical;
    bool isBoardSort = false;
    int presentUserPage = 0;
    TaskHandle loading_;

    Handle<Scroller> list_;
    ListGrid grid_;
    Handle<GUI3DTextBase> pageNumText, sortText, userNumText, explainListText, explainListText2;
    Handle<GUI3DTextureBase> leftBtn, rightBtn, maxaddBtn, boardSortBtn, boardSortNewIcon;
    Handle<GUI3DTextureBase> farmBtn, bbsThreadBtn, selfBbsThreadBtn, confirmBtn, livingChatBtn, searchBtn, proposeBtn;
    Handle<GUI3DTextureBase> livingChatNewIcon, confirmIcon, proposeIcon, bbsThreadIcon, selfBbsTopicIcon,
        selfBbsReplyIcon;
    /// The widgets of the page on show that the card's write-back changes, by row.
    std::vector<Handle<GUI3DTextBase>> myGoodNum, listAvaGoodDisp, listComment;
};

} // namespace grelo
