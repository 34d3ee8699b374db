#pragma once

#include "engine/io/json.h"
#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class FriendPresent;

/// The list of the multiple form, two entries to a line, and the raw friendship that they bring.
std::string multiplePresentList(WarehouseKind kind, const std::vector<int>& ids, const std::vector<int>& nums,
                                const std::vector<CropRankEnum>& ranks, std::int64_t* friendship);

/// The last step before one present leaves: what goes to whom, the friendship it brings, and every reason why it
/// cannot go now. Its yes sends it; the chooser it belongs to then goes back to its host.
class FriendPresentConfirm final : public Popup {
public:
    explicit FriendPresentConfirm(FriendPresent& chooser);

    /// `num` is the player's stock of the tapped cell, `rank` its crop rank.
    void setItem(const UserStatus& target, int id, WarehouseKind kind, int num, CropRankEnum rank);
    /// Several items of one kind at once, index-aligned; `ranks` only for crops. `apConsumption`: the chooser saw
    /// the interval still running, so that every piece costs AP.
    void setItems(const UserStatus& target, std::vector<int> ids, std::vector<int> nums, WarehouseKind kind,
                  std::vector<CropRankEnum> ranks, bool apConsumption);

    /// What the yes button sends, by the rules of the present interval and the tickets.
    std::vector<std::pair<std::string, std::string>> sendFields() const;
    /// The command that the yes button sends.
    const char* api() const { return multiplePresent_ ? "present.send_multiple_repair" : "present.send"; }

private:
    void InitView(const View& view) override;
    void fillSingle(const View& view);
    void fillMultiple(const View& view);
    void setLimits(const View& view);
    void OnNameHeld(int frames);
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
    bool multiplePresent_ = false;
    bool apConsumption_ = false;
    std::vector<int> items_, itemNums_;
    std::vector<CropRankEnum> ranks_;
    int totalItemNum_ = 0;
    std::string clipName_;
};

} // namespace grelo
