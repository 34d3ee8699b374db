#pragma once

#include "game/data/records/friend_status.h"
#include "game/friends/search/user_rows.h"
#include "game/net/command.h"

namespace grelo {

class FriendBase;

/// The users that the stored search conditions find, 20 rows a page; rows may be checked and asked all at once.
class FriendSearch final : public UserListPage {
public:
    explicit FriendSearch(FriendBase& base) : parentBase(base) {}

    void openPage() override;
    void InitPageNum() { m_pageNow = 0; }

    /// The fields of "friend.search" for the stored conditions.
    static std::vector<CommandField> searchFields();

private:
    FriendBase& parentBase;
    void InitView(const View& view) override;
    void getRequestFriendSearch(const Json& reply);
    void setList();
    void OnPageBtn(int direction) override;
    void OnListTapUser(int row) override;
    void OnListTapCheckBox(int row) override;
    void OnListFountainIcon(int row) override;
    void OnBulkSelect();
    void OnBulkCancel();
    void OnMultiRequest();
    void OnBack();
    void OnEntry();
    void OnApplyReply();

    std::vector<SimpleUserData> userList;
    FriendStatus friendStatus;
    int m_pageNow = 0;
    int m_total_pages = 0;
    Handle<GUI3DTextureBase> confirmIcon_;
};

} // namespace grelo
