#pragma once

#include <vector>

#include "engine/io/json.h"
#include "game/data/records/couple.h"
#include "game/data/records/users.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;

/// The couple's history, a page at a time: the wedding, the anniversary presents and the level-ups, each with its
/// time and the face of whom it concerns, under the couple's level and experience.
class CoupleLog final : public Popup {
public:
    CoupleLog();

    /// Builds the view and fetches the first page.
    void openLog();

    int pageNum = 0;
    int pageMax = 0;

private:
    void InitView(const View& view) override;
    void getServerNoticeList(int page);
    void getRequestCoupleHistory(const Json& reply);
    void setList();
    void setInfo();
    void OnPage(int step);
    void OnFarm();

    std::vector<CoupleHistory> coupleHistoryList;
    std::vector<UserListItem> userList;
    int resultMax = 0;
    PartEnum ownPart = PartEnum::None;

    Handle<Scroller> list_;
    Handle<GUI3DTextureBase> pageBG, prevBtn, nextBtn, statusBG;
    Handle<GUI3DTextBase> pageObj, explainListText, coupleLevelText, farmAddText, expText, expNextText;
};

} // namespace grelo
