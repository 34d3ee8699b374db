#pragma once

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FriendPresent;

/// The last step before one present leaves: what goes to whom, the friendship it brings, and every reason why it
/// cannot go now. Its yes sends it; the chooser it belongs to then goes back to its host.
class FriendPresentConfirm final : public Popup {
public:
    explicit FriendPresentConfirm(FriendPresent& chooser);

    /// `num` is the player's stock of the tapped cell, `rank` its crop rank.
    void setItem(const UserStatus& target, int id, WarehouseKind kind, int num, CropRankEnum rank);

    /// What the yes button sends, by the rules of the present interval and the tickets.
    std::vector<std::pair<std::string, std::string>> sendFields() const;

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestPresentItem(const Json& reply);
    void afterError();

    FriendPresent& chooser_;
    UserStatus targetUser_;
    int itemId_ = 0;
    WarehouseKind kind_ = WarehouseKind::Crop;
    CropRankEnum rank_ = CropRankEnum::Seed;
    int itemNum_ = 0;
    ItemKind itemKind_ = ItemKind::Crop;
};

} // namespace grelo
