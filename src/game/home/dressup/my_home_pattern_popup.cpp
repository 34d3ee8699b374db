/*
 * Shows the patterns of one avatar item in a horizontal strip, marks the one being worn and
 * reports taps to a handler. InitView builds the strip and the fixed widgets, then setInfo fills
 * them for an item, so the view must exist before setInfo is called. A tap goes out through
 * onPattern_, and the marks move when changeSelectAvatarItem is given the resulting outfit.
 * Holding the item's name copies it to the clipboard.
 */
#include "game/home/dressup/my_home_pattern_popup.h"

#include <algorithm>

#include "game/core/blink.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/ui/device_messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

// Compared with held frames times the frame time, so the wait stays about the same at different
// frame rates.
constexpr float kCopyHoldSeconds = 0.7f;
/// The window is this many of its drawn units wide; the strip's marks and the name stand by them.
constexpr float kWindowUnits = 5.95f;
/// Each pattern's column, as a share of the window's width; two of them fill the strip.
constexpr float kColumnShare = 0.47f;
/// A mark tells of more once this share of a column lies beyond the strip's edge.
constexpr float kMarkSlack = 0.3f;

} // namespace

myHomePatternPopup::myHomePatternPopup()
    // Beside the avatar, which shows each pattern tried, and in front of the status panel, which its foot reaches.
    : Popup({.size = {0.6925f, 0.95f},
             .layer = LayerName::ShortMenu,
             .depth = -7,
             .curtain = Curtain::Clear,
             .hidesMenu = true,
             .centre = {0.34f, 0.53f}}) {}

void myHomePatternPopup::InitView(const View& view) {
    cells_.clear();
    const Vec2 centre = view.at(0.5f, 0.5f);
    const float unit = view.width() / kWindowUnits;
    const float cellSide = 2.45f * GUI3DTextureBase::facesOf("item_s").at(0).height();
    // The band is two columns wide, 0.94 of the window, and exactly one cell high; setInfo reads
    // both measures back from the strip to size its cells.
    const Rect band =
        Rect::around(centre + Vec2(0, 0.0475f * view.height()), {2 * kColumnShare * view.width(), cellSide});
    strip_ =
        view.add<Scroller>("listAvatarParent", ScrollerStyle{.area = band, .axis = Axis::Horizontal, .marks = false});
    strip_->onScroll = bind(&myHomePatternPopup::updateMarks);
    const auto mark = [&](std::string name, std::string_view picture, float side) {
        // With side at -1 or 1 the mark stands 2.75 units from the centre. Half the window is
        // 2.975 units, so its middle lies 0.225 units inside the edge.
        auto& widget =
            view.picture(std::move(name), picture).scaled(1.2f).atPoint(centre + Vec2(side * 2.75f * unit, 0));
        widget.node().add<Blink>(Blink::scrollMark);
        return Handle<GUI3DTextureBase>(widget.hidden());
    };
    scrollLeftMark_ = mark("scrollLeftMark", "parts_002", -1);
    scrollRightMark_ = mark("scrollRightMark", "parts_003", 1);

    auto& frame = view.picture("detailItemFrame", "parts_178").scaled(0.9f, 1).atPoint(centre + Vec2(0, 2.02f * unit));
    frame.whileHeld(bind(&myHomePatternPopup::OnNameHeld));
    // Each new press clears the latch that OnNameHeld sets, so the name can be copied again.
    frame.onMouse.onDown = bind([this] { isLongHold = false; });
    detailItemName = view.text("detailItemName", T::_("myHomePatternPopup#299"), 50)
                         .on(frame)
                         .verbatim()
                         .fitted(0.9f * frame.width());
    // The tunable is in tenths: a value of 15 reaches the text as 1.5. Dividing by 10.0 rather
    // than 10 keeps the fraction.
    view.text("explain", T::_("myHomePatternPopup#307", AppDefine::tunables().HARVRST_UP_RATE_UR / 10.0), 55)
        .at(0.5f, 0.2f, Anchor::UpperCenter)
        .fitted(0.9f * view.width());
    view.button("noBtn", "button_193", bind(&myHomePatternPopup::Hide)).at(0.5f, 0.085f).sound("back");
}

void myHomePatternPopup::setInfo(int avatarId, const UserWearAvatar& outfit, PatternHandler onPattern) {
    avatarId_ = avatarId;
    onPattern_ = std::move(onPattern);
    const AppAvatar& item = AppFunc::getGameData().getAvatarData(avatarId);
    clipText = item.name;
    detailItemName->ChangeText(item.name);

    // The strip and cells_ are emptied together, since cells_ holds handles to widgets inside the
    // strip and its index is the pattern number.
    strip_->clear();
    cells_.clear();
    const float column = strip_->content().width() / 2;
    const float cellSide = strip_->content().height();
    // An item whose pattern count is zero still gets one cell, for pattern 0.
    const int patterns = std::max(1, item.pattern);
    for (int i = 0; i < patterns; ++i) {
        const View place = strip_->append(fmt::format("pattern{}", i), column);
        auto& cell = place.picture("listAvatar", "item_s").sized(cellSide, cellSide).tagged(avatarId, i);
        cell.onTap(bind(&myHomePatternPopup::OnPattern, i));
        // Pictures are picked in steps of two: patterns 0, 1 and 2 use indices 0, 2 and 4.
        cell.setAvatarTexture(avatarId, TextureSizeKind::S, 2 * i);
        const View inside = cell.inside();
        auto& equip = inside.picture("listEquip", "icon_025").scaled(2).at(0, 0);
        equip.moved(0.575f * equip.width(), 0.55f * equip.height());
        auto& cursor = inside.picture("listCursor", "parts_023");
        cursor.sized(cursor.size() * Vec2(2.55f, 2.6f));
        cells_.push_back({equip, cursor});
    }
    // The outfit's patterns are indexed by item category, and at() throws if the category has no
    // entry.
    const int selected = outfit.patternIds.at(static_cast<std::size_t>(item.category));
    // Brings the selected pattern to the left edge where possible; the limit stops a late pattern
    // from scrolling past the strip's end.
    strip_->scrollTo(std::min(strip_->maxOffset(), static_cast<float>(selected) * column));
    updateMarks();
    changeSelectAvatarItem(outfit);
}

void myHomePatternPopup::updateMarks() {
    // Half the strip is one column, so for a column 200 wide the slack is 60: the left mark
    // appears once the offset exceeds 60, and small shifts near either end show nothing.
    const float slack = kMarkSlack * strip_->content().width() / 2;
    scrollLeftMark_->show(strip_->offset() > slack);
    scrollRightMark_->show(strip_->maxOffset() - strip_->offset() > slack);
}

void myHomePatternPopup::changeSelectAvatarItem(const UserWearAvatar& outfit) {
    if (!isOpen()) return;
    const AppAvatar& item = AppFunc::getGameData().getAvatarData(avatarId_);
    // The pattern number belongs to the category, so another item worn there could have the same
    // one; without this test its pattern would be marked on this item.
    const bool worn = std::ranges::count(outfit.itemIds, avatarId_) > 0;
    // For a negative item id the pattern becomes -1, which matches no cell, and the category is
    // not used as an index.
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
    // The latch allows one copy per press, as this handler may run again while the hold lasts. At
    // 60 frames a second, 30 frames make 0.5 seconds and are ignored, while 45 make 0.75 and copy
    // the name.
    if (isLongHold || static_cast<float>(frames) * world().deltaTime() < kCopyHoldSeconds) return;
    isLongHold = true;
    playSE("tap");
    CommonFunc::setClipBoard(clipText, true);
}

} // namespace grelo
