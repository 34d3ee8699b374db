#pragma once

#include <string>
#include <string_view>

#include "game/ui/kit/popup.h"

namespace grelo {

class TitlePlate;
class WebViewBase;

/// One legal document of the game server under a title. `open()` it, call `setInfo`, and come back in `afterClose`.
class Agreement final : public Popup {
public:
    Agreement();

    /// `page` is a file under "html/".
    void setInfo(std::string title, std::string_view page);

private:
    void InitView(const View& view) override;

    Handle<TitlePlate> title_;
    Handle<WebViewBase> webViewHtmlText_;
};

} // namespace grelo
