#pragma once

#include <vector>

#include "game/data/records/friends.h"
#include "game/friends/friend_page.h"
#include "game/friends/list/list_ui.h"

namespace grelo {

class Scroller;
class TutorialBase;

/// The friend list of the lessons: the player's own row and the sample friends a lesson gives it, on one page, with
/// the buttons of the friend list. Nothing on it acts until a lesson arms one control, and it sends nothing.
///
///     list->setActive(true);
///     list->setTutoFriendEntry000();                       // the player alone
///     list->showFriends(friends);                          // or the lesson's own rows, which it may change later
///     list->armBack([lesson] { lesson->scene = Scene_999; });
class TutoFriendList final : public FriendPage {
public:
    static constexpr int columnCnt = 2;

    explicit TutoFriendList(TutorialBase& base);

    /// The player alone.
    void setTutoFriendEntry000();
    /// The player and, as new friends, the users that the search found.
    void setTutoFriendEntry190(const std::vector<SimpleUserData>& found);
    /// The player and a lesson's friends. The screen keeps `rows`, so that what the lesson changes in a row shows at
    /// the next `setList`; the lesson must keep it alive while the screen is up.
    void showFriends(std::vector<FriendUser>& rows);
    /// Builds the rows anew from the rows on show.
    void setList();

    /// The request badge and the requests button; the search button stops moving the lesson.
    void setTutoFriendEntry120(Action onTap);
    void setTutoFriendEntry005(Action onTap);
    /// Arms the back button. Its tap disarms it before `onTap` runs, so a second tap cannot end a lesson twice.
    void armBack(Action onTap);
    /// Arms the background of a row.
    void armRow(int row, Action onTap);
    /// The proposals button and its badge, which only the proposal lesson shows; armed when `onTap` is given.
    void showProposals(Action onTap = {});
    /// The divorce request button in place of the proposals button.
    void showDivorceRequest();

    const std::vector<FriendUser>& rows() const { return *userList; }
    GUI3DTextureBase& backBtn() const { return *backBtn_; }
    GUI3DTextureBase& searchBtn() const { return *searchBtn_; }
    GUI3DTextureBase& confirmBtn() const { return *confirmBtn_; }
    GUI3DTextureBase& proposeBtn() const { return *proposeBtn_; }
    /// Null for a row that is not on show.
    GUI3DTextureBase* row(int index) const;

    /// Kept for the divorce request; nothing reads it.
    int coupleID = -1;

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void SetInitData();
    void setActiveBtns();
    void buildRow(int index);

    TutorialBase& parentBase;
    std::vector<FriendUser> ownRows_;
    std::vector<FriendUser>* userList = &ownRows_;
    ListGrid grid_;

    Handle<Scroller> list_;
    Handle<GUI3DTextBase> pageNumText, sortText, userNumText, explainListText;
    Handle<GUI3DTextureBase> backBtn_, bbsThreadBtn, selfBbsThreadBtn, confirmBtn_, proposeBtn_, maxaddBtn,
        livingChatBtn, searchBtn_, sortBtn, boardSortBtn, divorceApplyBtn, confirmIcon, proposeIcon;
    std::vector<Handle<GUI3DTextureBase>> listBase;
};

} // namespace grelo
