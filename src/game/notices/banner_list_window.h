#pragma once

#include <vector>

#include "game/data/records/notices.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The banners of the running events, each leading to its screen, notice or web page.
class BannerListWindow final : public Popup {
public:
    BannerListWindow();

    /// Opens it, and at once the notice or web page of the banner `openBannerId`, if it has one.
    void show(std::vector<BannerInfo> banners, int openBannerId);

private:
    void InitView(const View& view) override;
    void OnListTap(const BannerInfo& banner);
    /// False for a banner that leads to neither a notice nor a web page.
    bool openPage(const BannerInfo& banner);
    void getRequestNoticeInfo(const Json& reply);
    void comeBack() { node().setActive(true); }

    std::vector<BannerInfo> bannerInfoList;
};

} // namespace grelo
