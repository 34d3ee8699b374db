#pragma once

#include <string_view>

#include "game/data/records/notices.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class WebViewBase;

/// A page of the game server in a window, for a banner: `appManager().webViewPop`.
class WebViewPop final : public Popup {
public:
    WebViewPop();

    /// Opens "?api=" + `page`. Every kind but `WebView` has a share button. `closedByPlayer` does not run when a
    /// scene change closes it.
    void openPage(std::string_view page, LinkKind kind, Action closedByPlayer);

private:
    void InitView(const View& view) override;
    void OnNo();
    void riseSNSPop();
    void backFromSNSPop();

    bool sharable_ = false;
    SNSInfo sharing_;
    Action closedByPlayer_;
    Handle<WebViewBase> webViewHtmlText_;
};

} // namespace grelo
