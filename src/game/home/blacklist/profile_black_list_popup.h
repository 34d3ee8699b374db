#pragma once

#include <vector>

#include "game/data/records/users.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The player's black list, a server page at a time, four names at most. A tap on a name opens that profile.
class ProfileBlackListPopup final : public Popup {
public:
    /// `afterError` runs once the error pop-up of a failed page has been closed, with the list closing.
    explicit ProfileBlackListPopup(Action afterError);

    /// Asks for a page, counted from 0.
    void setInfo(int pageNum);

    int nowPageNum = 0;
    int maxPageNum = 0;
    int blackListNum = 0;

private:
    void InitView(const View& view) override;
    void setList();
    void OnPage(int step);
    void OnListTap(int userId);
    void getRequestBackListGet(const Json& reply);
    void onRefused();

    Action afterError_;
    std::vector<BlackListInfo> blackListInfoList;
    Handle<GUI3DTextureBase> prevBtn, nextBtn;
    Handle<GUI3DTextBase> pageText, explainListText;
    View rows_;
};

/// Asks before a user is put on the black list or taken off it, and sends it.
class ProfileBlackListChange final : public Popup {
public:
    enum class Kind { Add, Sub };

    /// `afterChange` runs on success, for the profile to fetch the user again.
    ProfileBlackListChange(Kind kind, Action afterChange);

    void setInfo(int ouid, std::string oname);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestChange(const Json& reply);
    /// The profile in a new home scene, the player's own or the same user's.
    void reopenHome(bool own);

    Kind kind_;
    Action afterChange_;
    int ouid = 0;
    std::string oname;
};

} // namespace grelo
