#pragma once

#include <array>

#include "game/data/records/friend_status.h"
#include "game/friends/search/user_rows.h"

namespace grelo {

class FriendBase;

/// The proposals that the player has received, with the time left to answer, and the one the player has sent.
/// Tapping an answered sent proposal closes it.
class FriendProposeList final : public UserListPage {
public:
    explicit FriendProposeList(FriendBase& base) : parentBase(base) {}

    void openPage() override;

private:
    FriendBase& parentBase;
    void InitView(const View& view) override;
    void fetch();
    void getRequestProposeList(const Json& reply);
    bool isReceived() const;
    void OnTab(int tab);
    void OnPageBtn(int direction) override;
    void OnListTapUser(int row) override;
    void closeAnswered(FriendUser user, const Json& reply);
    void getRequestPropClose(const Json& reply);

    std::vector<FriendUser> userList;
    FriendStatus friendStatus;
    int page = 0;
    int total_pages = 0;
    int prop_code = 0;
    Handle<GUI3DTextBase> countText_;
    std::array<Handle<GUI3DTextureBase>, 2> tabs_;
};

} // namespace grelo
