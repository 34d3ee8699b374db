#pragma once

#include <cstdint>
#include <string>

#include "game/data/kinds.h"
#include "game/data/screen_kinds.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class TutorialBase;

/// The friendship that one crop brings: the master's points times its rank's rate, in single precision, cut towards
/// zero.
std::int64_t tutoPresentFriendship(std::int64_t friendly, float rate);

/// The message keys of a lesson's crop confirmation: its empty form, then the lines that a crop fills.
struct TutoConfirmWords {
    const char* name;
    const char* num;
    const char* expla;
    const char* friName;
    const char* friValue;
    const char* explain;
    const char* numFilled;
    const char* friNameFilled;
    const char* friValueFilled;
};

/// One crop, what it is and the friendship it brings, with a yes that sends nothing.
class TutoCropConfirm : public Popup {
public:
    std::int64_t friendship() const { return friendship_; }
    GUI3DTextureBase* yesButton() const { return yesBtn_.get(); }
    GUI3DTextureBase* noButton() const { return noBtn_.get(); }

protected:
    TutoCropConfirm(PopupStyle style, const TutoConfirmWords& words);
    /// `num` is shown as it is, not the count held.
    void setCrop(int id, WarehouseKind kind, int num, CropRankEnum rank, std::string receiver, bool rankRated);
    void InitView(const View& view) override;

    Handle<GUI3DTextureBase> yesBtn_, noBtn_;

private:
    void fill();

    const TutoConfirmWords& words_;
    int itemId_ = 0;
    WarehouseKind kind_ = WarehouseKind::Crop;
    CropRankEnum rank_ = CropRankEnum::Seed;
    int itemNum_ = 0;
    std::string itemName_;
    std::string explanation_;
    std::string receiver_;
    std::int64_t friendship_ = 0;
    bool hasItem_ = false;
    Handle<GUI3DTextBase> nameObj_, numObj_, explaObj_, friName_, friValue_;
};

/// The lesson's last step before a sample present goes: one crop, to whom, and the friendship it brings. Nothing is
/// sent; its yes is dead until the lesson arms it.
class TutoFriendPresentConfirm final : public TutoCropConfirm {
public:
    TutoFriendPresentConfirm();

    void setItem(const UserStatus& target, int id, WarehouseKind kind, int num, CropRankEnum rank);

    const UserStatus& target() const { return targetUser_; }

private:
    UserStatus targetUser_;
};

/// A confirmation for a crop with no receiver, its buttons under curtains until armed. The scene keeps it ready,
/// though no lesson shows it yet.
class TutoPresentConfirm final : public TutoCropConfirm {
public:
    explicit TutoPresentConfirm(TutorialBase& base);

    /// The crop's own friendship, without its rank's rate.
    void setItem(int id, WarehouseKind kind, int num, CropRankEnum rank);
    /// Lifts the yes's curtain and points at it from above; its tap lays the curtain back and moves the present
    /// lesson to `nextTutoScene`.
    void setTutoPresent050(int nextTutoScene);

    int ouId = 0;

private:
    void InitView(const View& view) override;

    TutorialBase& parentBase_;
    Handle<Node> cursor_;
};

} // namespace grelo
