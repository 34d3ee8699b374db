#pragma once

#include <string>
#include <vector>

#include "game/data/records/friends.h"
#include "game/friends/friend_page.h"

namespace grelo {

class GUI3DTextBase;
class Scroller;

/// What a row of the search, request and proposal lists shows of one user.
struct UserRow {
    int userId = 0;
    std::string name;
    int level = 0;
    int klevel = 0;
    SexEnum sex = SexEnum::Man;
    std::string avatarHash;
    std::string lastLogin;
    std::string comment;
    int commentColor = 0;
    int coupleIdx = -1;
    MarriageStatus kstate = MarriageStatus::None;
    /// -1 for none.
    int friendNum = -1;
    int friendMax = 0;
    FountainStatus fstate = FountainStatus::Remove;
    /// Below the name instead of the stance, such as the time left on a proposal.
    std::string note;
    /// "FriendSearch" rows carry it; proposal rows show the count of proposals instead.
    int proposals = 0;
    /// Empty for none.
    std::string outcomeIcon;
    /// -1 for none.
    std::int64_t friendship = -1;
    bool hasComment = true;
    /// A built-in face for a user without a picture of their own; empty for the user's picture.
    std::string portrait;

    static UserRow of(const SimpleUserData& user);
};

/// The user rows of one page in two columns, each with its check box where the page keeps checks. A page of the search,
/// the request lists or the proposal list derives from it and says what its buttons and rows do.
class UserListPage : public FriendPage {
protected:
    UserListPage() = default;

    /// The band, the page arrows and the page counter. Call it from `InitView`.
    void buildList(const View& view, const char* emptyKey, int emptySize = 52, int pageSize = 44);
    /// Builds the rows anew, unchecked.
    void setRows(std::vector<UserRow> rows, bool checkable);
    /// The request and proposal lists count an empty list as page 0; the search counts from 1 whatever it found.
    void setPageText(int page, int pages, bool fromOne = false);
    void showPageButtons(bool shown);

    /// Checks of the page, in row order.
    std::vector<int> checkedIds() const;
    bool anyChecked() const;
    /// Null for a row that is not on show.
    GUI3DTextureBase* rowBase(int row) const {
        return row >= 0 && row < std::ssize(bases_) ? bases_[row].get() : nullptr;
    }
    bool isChecked(int row) const { return row >= 0 && row < std::ssize(checks_) && checks_[row]; }
    /// False when nothing changed.
    bool setChecked(int row, bool checked);
    void checkAll(bool checked, int most = 1 << 30);
    /// The multi-action button follows the checks; the select and cancel buttons take turns.
    void followChecks();

    virtual void OnListTapUser(int row) = 0;
    virtual void OnListTapCheckBox(int /*row*/) {}
    virtual void OnListFountainIcon(int /*row*/) {}
    virtual void OnPageBtn(int /*direction*/) {}

    std::vector<UserRow> rows_;
    Handle<Scroller> list_;
    Handle<GUI3DTextBase> explainListText_;
    Handle<GUI3DTextBase> pageNumText_;
    Handle<GUI3DTextureBase> leftBtn_, rightBtn_;
    /// Each page builds these when it has checks.
    Handle<GUI3DTextureBase> bulkSelectBtn_, bulkCancelBtn_, multipleBtn_;
    Action onMultiple_;
    std::string emptyKey_;

private:
    void buildRow(int index, bool checkable);
    void tapRow(int index);

    std::vector<bool> checks_;
    std::vector<Handle<GUI3DTextureBase>> bases_;
    std::vector<Handle<GUI3DTextureBase>> boxes_;
};

/// The header buttons, from the upper right corner leftward, each by its own width.
GUI3DTextureBase& headerButton(const View& view, std::string name, std::string_view picture, Action action,
                               const GUI3DTextureBase* rightNeighbour);

} // namespace grelo
