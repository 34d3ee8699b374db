#include "game/avatar/preview/wear_info.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "game/avatar/preview/frame_set.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_texts.h"
#include "game/ui/device_messages.h"

namespace grelo::AvatarPreview {
namespace {

using enum AvatarCategoryEnum;

constexpr AvatarCategoryEnum viewCategorys[] = {Top,       Bottom,    Socks, Shoes, Hair_orn, Neck_orn,
                                                Rhand_orn, Lhand_orn, Face,  Hair,  Face_orn, Eye,
                                                Nose,      Mouth,     Wing,  Front, Back};

constexpr float kGlideSpeed = 30;
constexpr float kPanelOpacity = 0.8f;
/// Of the panel's width: a couple's lists start 0.6 of a frame right of the frame's centre, a single list 0.04 of the
/// screen right of the screen's centre.
constexpr float kCoupleTextIndent = 0.1f;
constexpr float kSingleTextIndent = 0.08f;
/// In front of its own frame, and behind the next one.
constexpr float kDepth = -1;

float moveXMax() {
    return FrameSet::size().x;
}

const AppAvatar* wornItem(const UserWearAvatar& outfit, AvatarCategoryEnum category) {
    // An item without a master record is skipped: its blank record counts as a face with no name, and coming first it
    // would leave the face line with nothing behind its separator instead of the outfit's real face.
    for (const int id : outfit.itemIds) {
        const AppAvatar& item = AppFunc::getGameData().getAvatarData(id);
        if (item.id >= 0 && item.category == category) return &item;
    }
    return nullptr;
}

} // namespace

WearInfo::WearInfo(const std::vector<Vec3>& frames) : GUI_(View(node()).group("WareInfoGUI")) {
    for (const Vec3& frame : frames) {
        // A single list stands at the same place whatever its frame's.
        const float indent = frames.size() > 1 ? kCoupleTextIndent : kSingleTextIndent - (frame.x / moveXMax() + 0.5f);
        const View panel = GUI_.within(Rect::around(Vec2(frame) + Vec2(moveXMax(), 0), FrameSet::size()));
        List& list = lists_.emplace_back();
        const std::size_t index = lists_.size() - 1;
        list.background = panel.frame(fmt::format("InfoBG:{}", index), "black_margin")
                              .tinted(Palette::white.withAlpha(kPanelOpacity))
                              .depth(frame.z + kDepth);
        list.text = panel.text(fmt::format("TextObject_{}", index), "", 50)
                        .at(indent, 0.5f, Anchor::MiddleLeft)
                        .colored(Palette::white)
                        .verbatim()
                        .fitted((1 - 2 * indent) * panel.width())
                        .depth(frame.z + kDepth);
    }
    SetBGActives(frames.size() > 1);
    SetActive(false);
}

void WearInfo::setInfo(int index, const UserWearAvatar& outfit) {
    const std::string separator = lists_.size() == 1 ? T::_("WearInfo#175") : T::_("WearInfo#197");
    List& list = at(lists_, index);
    list.lines.clear();
    std::string text;
    for (const AvatarCategoryEnum category : viewCategorys) {
        std::string& line = list.lines.emplace_back();
        if (const AppAvatar* item = wornItem(outfit, category)) {
            const auto kind =
                CommonFunc::getItemKindNameFromCategory(ItemKind::Avatar, static_cast<int>(category), true);
            line = kind + separator + item->name;
        }
        text += category == Back ? line : line + '\n';
    }
    list.text->ChangeText(text);
}

void WearInfo::SetBGActives(bool active) {
    for (const List& list : lists_) list.background->show(active);
}

bool WearInfo::slide(float distance) {
    float& moveX = GUI_.node().position.x;
    const float before = std::exchange(moveX, std::clamp(moveX + distance, -moveXMax(), 0.0f));
    return moveX != before;
}

void WearInfo::Swipe(float diffX) {
    lastMovedLeft_ = diffX < 0;
    slide(diffX);
}

void WearInfo::XPosCorrection() {
    correctXSpeed_ = lastMovedLeft_ ? -kGlideSpeed : kGlideSpeed;
}

void WearInfo::MoveForcedOutsideScreen() {
    correctXSpeed_ = kGlideSpeed;
}

void WearInfo::ResetPos() {
    Swipe(moveXMax());
    correctXSpeed_ = 0;
}

bool WearInfo::isOpened() const {
    return GUI_.node().position.x <= -moveXMax();
}

void WearInfo::onStep() {
    if (!slide(correctXSpeed_)) correctXSpeed_ = 0;
}

bool WearInfo::CopyHoldItemNameToClipboard(Vec2 holdPosition) const {
    // The separator is one character, so what follows its start plus one is the item's name.
    const std::string separator = T::_("WearInfo#456");
    for (const List& list : lists_) {
        const Label& label = list.text->label();
        const Vec2 point = list.text->node().worldTransform().inverse().apply(holdPosition);
        const Rect block = label.localBounds();
        const float lineHeight = label.style.lineHeight();
        float bottom = block.yMax();
        for (const std::string& line : list.lines) {
            bottom -= lineHeight;
            const Rect area{block.x, bottom, measureText(line, label.style).x, lineHeight};
            if (line.empty() || !area.contains(point)) continue;
            const std::size_t at = separator.empty() ? std::string::npos : line.find(separator);
            CommonFunc::setClipBoard(at == std::string::npos ? line : line.substr(at + separator.size()));
            return true;
        }
    }
    return false;
}

} // namespace grelo::AvatarPreview
