#pragma once

#include <array>

#include "game/data/records/friend_status.h"
#include "game/data/screen_kinds.h"
#include "game/friends/search/user_rows.h"

namespace grelo {

class FriendBase;

/// The friend requests that the player has received, which may be approved together, and those the player has sent.
/// The server sends one page at a time.
class FriendApplyReply final : public UserListPage {
public:
    explicit FriendApplyReply(FriendBase& base) : parentBase(base) {}

    void openPage() override;

private:
    FriendBase& parentBase;
    void InitView(const View& view) override;
    void fetch();
    void getRequestFreeUser(const Json& reply);
    bool isReceived() const;
    void OnTab(int tab);
    void OnPageBtn(int direction) override;
    void OnListTapUser(int row) override;
    void OnListTapCheckBox(int row) override;
    void OnListFountainIcon(int row) override;
    void OnBulkSelect();
    void OnBulkCancel();
    void OnMultiApproval();
    void leave(FriendKind kind);

    std::vector<SimpleUserData> userList;
    FriendStatus friendStatus;
    int total_pages = 0;
    int page = 0;
    Handle<GUI3DTextBase> countText_;
    std::array<Handle<GUI3DTextureBase>, 2> tabs_;
};

} // namespace grelo
