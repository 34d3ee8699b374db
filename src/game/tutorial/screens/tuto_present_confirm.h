#pragma once

#include <cstdint>
#include <string>

#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// The friendship that one crop brings: the master's points times its rank's rate, in single precision, cut towards
/// zero.
std::int64_t tutoPresentFriendship(std::int64_t friendly, float rate);

/// The lesson's last step before a sample present goes: one crop, to whom, and the friendship it brings. Nothing is
/// sent; its yes is dead until the lesson arms it.
class TutoFriendPresentConfirm final : public Popup {
public:
    TutoFriendPresentConfirm();

    /// `num` is the count of the cell chosen, shown as it is.
    void setItem(const UserStatus& target, int id, WarehouseKind kind, int num, CropRankEnum rank);

    const UserStatus& target() const { return targetUser_; }
    std::int64_t friendship() const { return friendship_; }
    GUI3DTextureBase* yesButton() const { return yesBtn_.get(); }

private:
    void InitView(const View& view) override;
    void fill();

    UserStatus targetUser_;
    int itemId_ = 0;
    WarehouseKind kind_ = WarehouseKind::Crop;
    CropRankEnum rank_ = CropRankEnum::Seed;
    int itemNum_ = 0;
    std::string itemName_;
    std::string explanation_;
    std::int64_t friendship_ = 0;
    bool hasItem_ = false;
    Handle<GUI3DTextureBase> yesBtn_;
    Handle<GUI3DTextBase> nameObj_, numObj_, explaObj_, friName_, friValue_;
};

} // namespace grelo
