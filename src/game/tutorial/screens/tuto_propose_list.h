#pragma once

#include <string>
#include <vector>

#include "game/core/date_time.h"
#include "game/data/records/friends.h"
#include "game/friends/friend_page.h"

namespace grelo {

class Scroller;
class TutorialBase;

/// The answer deadline of a proposal that arrived then, as the server writes it, without leading zeros.
std::string proposalExpiry(DateTime arrived);

/// The proposal list of the lessons: the proposals that a lesson's sample users made to the player, with the time
/// left to answer. It sends nothing, and nothing on it acts until a lesson arms one control.
///
///     proposals->setActive(true);
///     proposals->setTutoPropose060(lessonList);   // the lesson's own list, which it keeps alive
///     proposals->armRow(0, [..] { ... });
class TutoFriendProposeList final : public FriendPage {
public:
    explicit TutoFriendProposeList(TutorialBase& base);

    /// Shows `users`, the lesson's own list, whose first entry becomes a proposal received a day less a second
    /// after the last reply's time.
    void setTutoPropose060(std::vector<FriendUser>& users);
    /// Builds the rows anew from the list on show.
    void setList();
    void armRow(int index, Action onTap);
    /// Empties the lesson's list, shows it empty and arms the back button.
    void setTutoPropose110(Action onTap);

    /// Null for a row that is not on show.
    GUI3DTextureBase* row(int index) const;
    std::size_t shownCount() const { return userList ? userList->size() : 0; }

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void buildRow(int index);

    TutorialBase& parentBase;
    std::vector<FriendUser>* userList = nullptr;
    Handle<Scroller> list_;
    Handle<GUI3DTextBase> pageNumText, totalResultText, explainListText;
    Handle<GUI3DTextureBase> backBtn;
    std::vector<Handle<GUI3DTextureBase>> listBase;
};

} // namespace grelo
