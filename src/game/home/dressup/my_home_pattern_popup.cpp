#include "game/home/dressup/my_home_pattern_popup.h"

#include <algorithm>

#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/ui/device_messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float kCopyHoldSeconds = 0.7f;
/// Two cells fill the strip.
constexpr int kCellsInView = 2;

} // namespace

myHomePatternPopup::myHomePatternPopup()
    // Beside the avatar, which shows each pattern tried, and above the status panel.
    : Popup({.size = {0.6625f, 0.84f},
             .depth = -5,
             .curtain = Curtain::Clear,
             .hidesMenu = true,
             .centre = {0.34f, 0.55f}}) {}

void myHomePatternPopup::InitView(const View& view) {
    cells_.clear();
    auto& frame = view.picture("detailItemFrame", "parts_178").at(0.5f, 0.86f);
    frame.whileHeld(bind(&myHomePatternPopup::OnNameHeld));
    frame.onMouse.onDown = bind([this] { isLongHold = false; });
    detailItemName = view.text("detailItemName", T::_("myHomePatternPopup#299"), 44)
                         .on(frame)
                         .verbatim()
                         .fitted(0.9f * frame.width());
    const Rect band = view.part({0.5f, 0.5f}, {0.9f, 0.5f});
    strip_ = view.add<Scroller>("listAvatarParent", ScrollerStyle{.area = band, .axis = Axis::Horizontal});
    view.text("explain", T::_("myHomePatternPopup#307", AppDefine::tunables().HARVRST_UP_RATE_UR / 10.0), 40)
        .at(0.5f, 0.2f)
        .wrapped(0.9f * view.width());
    view.button("noBtn", "button_193", bind(&myHomePatternPopup::Hide)).at(0.5f, 0.075f).sound("back");
}

void myHomePatternPopup::setInfo(int avatarId, const UserWearAvatar& outfit, PatternHandler onPattern) {
    avatarId_ = avatarId;
    onPattern_ = std::move(onPattern);
    const AppAvatar& item = AppFunc::getGameData().getAvatarData(avatarId);
    clipText = item.name;
    detailItemName->ChangeText(item.name);

    strip_->clear();
    cells_.clear();
    const Rect band = strip_->content().box();
    const float side = std::min(band.width / kCellsInView, band.height);
    const int patterns = std::max(1, item.pattern);
    for (int i = 0; i < patterns; ++i) {
        const View column = strip_->append(fmt::format("pattern{}", i), band.width / kCellsInView);
        auto& cell = column.picture("listAvatar", "item_s").sized(0.92f * side, 0.92f * side).tagged(avatarId, i);
        cell.onTap(bind(&myHomePatternPopup::OnPattern, i));
        cell.setAvatarTexture(avatarId, TextureSizeKind::S, 2 * i);
        const View inside = cell.inside();
        cells_.push_back({inside.picture("listEquip", "icon_025").at(0, 1, Anchor::UpperLeft).moved(10, -10),
                          inside.frame("listCursor", "parts_023")});
    }
    const int selected = outfit.patternIds.at(static_cast<std::size_t>(item.category));
    strip_->scrollTo(std::min(strip_->maxOffset(), static_cast<float>(selected) * band.width / kCellsInView));
    changeSelectAvatarItem(outfit);
}

void myHomePatternPopup::changeSelectAvatarItem(const UserWearAvatar& outfit) {
    if (!isOpen()) return;
    const AppAvatar& item = AppFunc::getGameData().getAvatarData(avatarId_);
    const bool worn = std::ranges::count(outfit.itemIds, avatarId_) > 0;
    const int pattern = item.id < 0 ? -1 : outfit.patternIds.at(static_cast<std::size_t>(item.category));
    for (int i = 0; i < static_cast<int>(cells_.size()); ++i) {
        const bool marked = worn && i == pattern;
        cells_[static_cast<std::size_t>(i)].equip->show(marked);
        cells_[static_cast<std::size_t>(i)].cursor->show(marked);
    }
}

void myHomePatternPopup::OnPattern(int pattern) {
    onPattern_(pattern);
}

void myHomePatternPopup::OnNameHeld(int frames) {
    if (isLongHold || static_cast<float>(frames) * world().deltaTime() < kCopyHoldSeconds) return;
    isLongHold = true;
    playSE("tap");
    CommonFunc::setClipBoard(clipText, true);
}

} // namespace grelo
