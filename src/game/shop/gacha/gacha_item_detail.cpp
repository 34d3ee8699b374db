/*
 * Enlarges one item on a strip of pictures with its name and a note. `show` opens the popup first,
 * because `InitView` makes the widgets that it then places and fills. It keeps the shown name in
 * `clipText`, from which `OnNameHeld` copies it after a long press.
 */
#include "game/shop/gacha/gacha_item_detail.h"

#include <fmt/format.h>

#include "engine/scene/world.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/core/tunables.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_texts.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr float kCopyHoldSeconds = 0.7f;
constexpr float kPictureSide = 250;

} // namespace

GachaItemDetail::GachaItemDetail()
    : Popup(
          {.size = {0.90394f, 0.7f}, .frame = "", .depth = -8, .entrance = Entrance::InPlace, .hidesMenuView = true}) {}

void GachaItemDetail::InitView(const View& view) {
    // The pictures lie on a plate of their own height, the name on its frame over the plate's top edge and the note
    // in white on the curtain below.
    const View screen = screenView();
    screen.touchArea("detailTouchObj", screen.box(), bind(&GachaItemDetail::OnDetailTap)).silent();
    const Rect pictures = view.part({0.5f, 0.5f}, {1, 0.62f});
    view.picture("detailPlate", "gacha_detail_plate").sized(pictures.size()).atPoint(pictures.centre());
    auto& frame = screen.picture("detailItemFrame", "parts_178");
    // The name is fitted to 0.9 of a frame that is already narrowed to 0.9, so it may fill 0.81 of
    // the picture's own width.
    frame.sized(0.9f * frame.width(), frame.height());
    frame.whileHeld(bind(&GachaItemDetail::OnNameHeld));
    frame_ = frame;
    detailItemName = screen.text("detailItemName", "", 50).verbatim().fitted(0.9f * frame.width());
    strip_ = view.add<Scroller>("detailBase", ScrollerStyle{.area = pictures, .axis = Axis::Horizontal});
    explain = screen.text("explain", "", 50).colored(Palette::white).wrapped(0.9f * view.width());
    place(kOverList);
}

// The name is set on the frame after the frame has moved. The note hangs from its upper edge, so a
// longer one grows downwards.
void GachaItemDetail::place(Layout layout) {
    frame_->at(0.5f, 0.5f + layout.nameRise);
    detailItemName->on(*frame_);
    explain->at(0.5f, 0.5f - layout.noteDrop, Anchor::UpperCenter);
}

void GachaItemDetail::show(ItemKind kind, int id, Raritykind rarity, std::string urKey, bool menuBack, Layout layout,
                           std::string name) {
    menuBack_ = menuBack;
    open();
    place(layout);
    clipText = std::move(name);
    if (clipText.empty()) {
        clipText = CommonFunc::getItemName(kind, id);
        // Only a name looked up here gets the seed unit; one given by the caller is shown and
        // copied as it is.
        if (kind == ItemKind::Crop) clipText += AppDefine::CROP_RANK_SEED_UNIT();
    }
    detailItemName->ChangeText(clipText);
    // The harvest bonus that a legend avatar item brings, in percent.
    explain->ChangeText(kind == ItemKind::Avatar && rarity == Raritykind::URare
                            ? T::_(urKey, AppDefine::tunables().HARVRST_UP_RATE_UR / 10.0)
                            : "");
    // A pattern count of 0 still gives one picture.
    const int pictures = kind == ItemKind::Avatar ? std::max(1, AppFunc::getGameData().getAvatarData(id).pattern) : 1;
    strip_->clear();
    const float width = strip_->content().width();
    // At most three columns share the width and none is wider than 0.3665 of it. With a width of
    // 1000, one picture gets 366.5 after a lead of 316.75, two get the same after 133.5, and five
    // get 333.3 each and scroll.
    const float column = std::min(width / std::min(pictures, 3), width * 0.3665f);
    if (pictures * column < width) strip_->append("lead", (width - pictures * column) / 2);
    for (int i = 0; i < pictures; ++i) {
        const View cell = strip_->append(fmt::format("detailImg{}", i), column);
        auto& picture = cell.button("detailImg", "item_s", bind(&GachaItemDetail::OnDetailTap)).silent();
        picture.sized(kPictureSide, kPictureSide).at(0.5f, 0.5f);
        picture.setItemImageTexture("", kind, id, TextureSizeKind::S, 2 * i);
    }
}

void GachaItemDetail::OnDetailTap() {
    if (strip_ && strip_->isDraged()) return;
    playSE("tap");
    Hide();
}

void GachaItemDetail::OnNameHeld(int frames) {
    // Copied once, when the press has lasted long enough.
    const float frame = 1.0f / static_cast<float>(world().targetFrameRate);
    const float held = static_cast<float>(frames) * frame;
    // True for a single frame, the one that crosses the limit. At 24 frames a second that is frame
    // 17 (0.708 s), since frame 16 stood at 0.667 s.
    if (held >= kCopyHoldSeconds && held - frame < kCopyHoldSeconds) {
        playSE("tap");
        CommonFunc::setClipBoard(clipText, true);
    }
}

} // namespace grelo
