#pragma once

#include <vector>

#include "engine/scene/task.h"
#include "game/data/records/bonuses.h"
#include "game/data/records/friends.h"
#include "game/menu/list_scene.h"
#include "game/notices/box/notice_rows.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Command;
class Scroller;
class TabStrip;

/// The notice box: operator notices, the play history, presents received and sent, and the spending, a tab each. It
/// fetches all five lists at once, one command after the other, so a tab change sends nothing.
class NoticeMain final : public Component {
public:
    struct Host {
        /// The user card on that user, whose contact it fetches.
        Callback<const FriendUser&> openCard = {};
        /// The calendar of that login-bonus campaign.
        Callback<const LoginBonusInfo&> openCalendar = {};
        /// The login-bonus campaigns, which outlive the box's lists.
        std::vector<LoginBonusInfo>* loginBonusList = nullptr;
    };

    static constexpr float rowHeight = 120;
    /// The list, right of the tabs.
    static constexpr ListWindow window{
        .centre = {0.5616f, 0.471f}, .size = {0.74243f, 0.73841f}, .backdrop = "window_notice"};

    NoticeMain(const View& view, Scroller& list, Host host);

    /// Fetches everything again and rebuilds the rows of the selected tab.
    void fetch();

    /// The player's friends, as the last fetch found them.
    const std::vector<FriendUser>& friends() const { return baseFriendUserList; }

private:
    Task fetchAll();
    void getRequestFriendList(const Json& reply);
    void getRequestNoticeList(const Json& reply);
    /// The notice that the scene was entered for, if it is listed.
    Task openSelectedNotice();

    void OnTabTap(int index);
    void setList();
    void buildRow(int index, const NoticeRow& row);
    void OnListTap(int index);
    Command noticeTextCommand(int id);
    void openNotice(int id);
    void getRequestNoticeInfo(const Json& reply);

    bool checkNewManageHistory() const;
    void setTabNewIcon();
    void setNewUserHistory();
    bool checkNewUserHistory() const;

    void OnLoginBonusCalender();
    void getRequestLoginBonusCalender(const Json& reply);
    void setLoginBonusData();

    Host host_;
    Handle<Scroller> list_;
    Handle<TabStrip> tabs_;
    Handle<GUI3DTextureBase> loginBonusCalenderBtn;
    Handle<GUI3DTextBase> explainListText;
    std::vector<Handle<GUI3DTextureBase>> newList;

    NoticeLists lists_;
    std::vector<FriendUser> baseFriendUserList;
    std::vector<NoticeRow> infoDateList;
    /// Faces change with every fetch.
    std::string faceVersion_;
    TaskHandle fetching_;
};

} // namespace grelo
