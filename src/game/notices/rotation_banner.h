#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

class Json;

/// A picture from the server in a top corner of the screen, which opens a page in the browser when tapped.
class RotationBanner final : public Component {
public:
    enum class BannerPosition { TopLeft, TopRight };

    /// Hidden.
    static RotationBanner& Instantiate(Node& parent);

    /// Shows the banner that a reply to "data.get_rotation_banner" names, or hides the slot.
    void showReply(const Json& reply, BannerPosition position);

    /// `path` lies below the server's pictures. Without a `link` a tap does nothing.
    void setInfo(std::string path, std::string link, BannerPosition position);
    void setActive(bool active);
    bool isActive() const { return node().activeSelf(); }

private:
    void InitView();
    void OnBanner();

    std::string imagePath;
    std::string linkUrl;
    BannerPosition bannerPosition = BannerPosition::TopLeft;
};

} // namespace grelo
