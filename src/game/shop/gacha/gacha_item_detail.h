#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;

/// A prize or a winner's item enlarged: an avatar item in each of its colour patterns, side by side, with its name,
/// which a long press copies. A tap on a picture or on the dim closes it, unless the pictures were being dragged.
class GachaItemDetail final : public Popup {
public:
    GachaItemDetail();

    /// Where the name plate's centre and the note's top lie, in screen heights above and below the centre.
    struct Layout {
        float nameRise, noteDrop;
    };
    /// Over the gacha list, whose curtain stands 1.05 screens tall.
    static constexpr Layout kOverList{1.05f / 4.35f, 1.05f / 4.65f};
    /// Over the prize list: the note hangs 0.375 of its window's height below the centre.
    static constexpr Layout kOverPrizes{1 / 2.65f, 0.375f * 0.95291f};

    /// The whole global menu stays hidden while it is open; `menuBack` brings it back on closing, which the prize
    /// list leaves to its own closing.
    /// `name` is the plate's text and what a long press copies; empty, the item's own name.
    void show(ItemKind kind, int id, Raritykind rarity, std::string urKey, bool menuBack, Layout layout,
              std::string name = {});

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return menuBack_; }
    void place(Layout layout);
    void OnDetailTap();
    void OnNameHeld(int frames);

    Handle<Scroller> strip_;
    Handle<GUI3DTextureBase> frame_;
    Handle<GUI3DTextBase> detailItemName, explain;
    std::string clipText;
    bool menuBack_ = true;
};

} // namespace grelo
