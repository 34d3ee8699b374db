#pragma once

#include "game/data/master/item_records.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class ShortMenuMain;
class Stepper;

/// Asks how many of one AP recovery item to use, and uses them.
class ShortMenuApRecItemDetail final : public Popup {
public:
    explicit ShortMenuApRecItemDetail(ShortMenuMain& menu);

    void openFor(int itemId, int held);

private:
    void InitView(const View& view) override;
    void buildItem(const View& view);
    void buildChooser(const View& view);
    void buildApFull(const View& view);
    void onBtnArrow();

    void OnYes();
    void getRequestItemRecover(const Json& reply);
    void endRecovery();

    ShortMenuMain& parentBase_;
    AppItem item_;
    int itemNum_ = 0;
    /// The fewest items that fill the missing AP, or all that are held.
    int useNumMax_ = 1;

    Handle<Stepper> useNum_;
    Handle<GUI3DTextBase> useNumObj_;
    Handle<GUI3DTextBase> totalRecoverObj_;
    Handle<GUI3DTextBase> cautionRecoverText_;
};

} // namespace grelo
