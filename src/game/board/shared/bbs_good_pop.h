#pragma once

#include <vector>

#include "engine/base/callback.h"
#include "engine/io/json.h"
#include "game/board/bbs_screen.h"
#include "game/data/records/users.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The users who marked one of the player's own posts good, five a page.
class BBSGoodPop final : public Popup {
public:
    struct Host {
        /// The pop-up that stepped aside for the list comes back: the topic's for BBS, the reply's for Reply.
        Callback<BBSScene> back;
        /// After a refusal: the scene anew, on that board.
        Callback<BBSKind> restart;
    };

    /// How many users a full page holds.
    static constexpr int listMax = 5;

    explicit BBSGoodPop(Host host);

    /// Opens on the first page of a topic's (BBS) or a reply's (Reply) list.
    void setInfo(int bbsIdx, BBSScene sceneView, int pageNum = 0);

private:
    void InitView(const View& view) override;
    void fetch();
    void getRequestGoodList(const Json& reply);
    void setList();
    void OnPage(int step);
    void OnNo();
    void afterRefusal();

    Host host_;
    int bbsIdx = 0;
    BBSScene sceneView = BBSScene::BBS;
    int nowPageNum = 0;
    int maxPageNum = 0;
    int goodUserNum = 0;
    std::vector<GoodUserInfo> goodUserInfoList;

    View rows_;
    Handle<GUI3DTextureBase> prevBtn, nextBtn;
    Handle<GUI3DTextBase> pageText;
};

} // namespace grelo
