#pragma once

#include <vector>

#include "game/data/records/friends.h"
#include "game/friends/search/user_rows.h"

namespace grelo {

class TutorialBase;

/// The search results of the friend-entry lesson: the sample users that the lesson hands in, under the search's
/// buttons. It runs no search, and nothing on it acts until the lesson arms one control.
class TutoFriendSearch final : public UserListPage {
public:
    explicit TutoFriendSearch(TutorialBase& base);

    /// Shows `found`, which the screen keeps: the lesson narrows it later.
    void setTutoFriendEntry010(std::vector<SimpleUserData>& found);
    void setTutoFriendEntry020(Action onTap);
    /// The narrowed results.
    void setTutoFriendEntry060(std::vector<SimpleUserData>& found);
    /// The first result; its tap opens the card of that user as a stranger.
    void setTutoFriendEntry070(Action onTap);
    /// The back button, with its arrow shown from the second frame on.
    void setTutoFriendEntry105(Action onTap);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void onStep() override;
    void setList();
    void OnListTapUser(int /*row*/) override {}

    TutorialBase& parentBase;
    std::vector<SimpleUserData>* userList = nullptr;
    Handle<GUI3DTextureBase> backBtn, entryBtn, applyReplyBtn;
    /// Frames left before the back button's arrow shows.
    int temp = 0;
};

/// The received friend requests of the friend-entry lesson, from the sample users that the lesson hands in.
class TutoFriendApplyReply final : public UserListPage {
public:
    explicit TutoFriendApplyReply(TutorialBase& base);

    /// Shows `requests`, which the screen keeps and empties once the request is answered.
    void setTutoFriendEntry130(std::vector<SimpleUserData>& requests);
    /// The first request; its tap opens the card of that user, who has asked the player.
    void setTutoFriendEntry140(Action onTap);
    void setTutoFriendEntry170();
    void setTutoFriendEntry180(Action onTap);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void setList();
    void OnListTapUser(int /*row*/) override {}

    TutorialBase& parentBase;
    std::vector<SimpleUserData>* userList = nullptr;
    Handle<GUI3DTextureBase> backBtn;
    Handle<GUI3DTextBase> totalResultText;
};

} // namespace grelo
