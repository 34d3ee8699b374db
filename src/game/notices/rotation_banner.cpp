/*
 * Keeps a banner slot that is drawn again from its fields whenever the picture, link, corner or
 * visibility changes. Both setters end in InitView, which clears the old picture and makes a new
 * one just while the slot is active and has a path.
 */
#include "game/notices/rotation_banner.h"

#include "engine/io/json.h"
#include "game/ui/sound_player.h"
#include "platform/browser.h"

namespace grelo {

RotationBanner& RotationBanner::Instantiate(Node& parent) {
    auto& slot = parent.spawn<RotationBanner>("RotationBanner");
    slot.node().setActive(false);
    return slot;
}

void RotationBanner::showReply(const Json& reply, BannerPosition position) {
    // On a hidden slot this merely stores the fields, and setActive then draws. On a visible one
    // it draws at once, and setActive has nothing left to do unless the path is empty.
    setInfo(reply["image_path"].asText(""), reply["link_url"].asText(""), position);
    setActive(!imagePath.empty());
}

void RotationBanner::setInfo(std::string path, std::string link, BannerPosition position) {
    imagePath = std::move(path);
    linkUrl = std::move(link);
    bannerPosition = position;
    InitView();
}

void RotationBanner::setActive(bool active) {
    if (active == isActive()) return;
    node().setActive(active);
    InitView();
}

void RotationBanner::InitView() {
    node().destroyChildren();
    if (!isActive() || imagePath.empty()) return;
    const Anchor corner = bannerPosition == BannerPosition::TopRight ? Anchor::UpperRight : Anchor::UpperLeft;
    auto& banner = View(node()).picture("banner", "rotation_banner_null").at(fractionOf(corner).x, 1, corner);
    banner.onTap(bind(&RotationBanner::OnBanner)).setDlBannerTexture(imagePath, -1);
}

void RotationBanner::OnBanner() {
    if (linkUrl.empty()) return;
    playSE("tap");
    platform::browser().open(linkUrl);
}

} // namespace grelo
