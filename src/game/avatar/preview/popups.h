#pragma once

#include "game/avatar/preview/popup_base.h"

namespace grelo {
struct GachaInfo;
struct UserStatus;
} // namespace grelo

/// The kinds of preview. Spawn one with the action that a closing tap runs, fill it with `setInfo`, and open it with
/// `setActiveState(true)`. The items' pictures and animations must be in the cache by then.
namespace grelo::AvatarPreview {

/// The outfit being edited, composed live so that it need not have been saved.
class PopupCloth final : public PopupBase {
public:
    explicit PopupCloth(Action CloseAction = {}) : PopupBase({FigureSource::Composer}, std::move(CloseAction)) {}
    void setInfo(const UserStatus& usrInfo, const UserWearAvatar& avaInfo);
};

/// A user, in the server's picture.
class PopupProfile final : public PopupBase {
public:
    explicit PopupProfile(Action CloseAction = {}) : PopupBase({FigureSource::UserPicture}, std::move(CloseAction)) {}
    void setInfo(const UserStatus& usrInfo, const UserWearAvatar& avaInfo);
};

/// A contest's entrant looks and behaves like any other user.
using PopupContestSingle = PopupProfile;

class PopupContestCouple final : public PopupBase {
public:
    explicit PopupContestCouple(Action CloseAction = {})
        : PopupBase({.source = FigureSource::UserPicture, .couple = true}, std::move(CloseAction)) {}
    void setInfo(const UserStatus& husbandInfo, const UserWearAvatar& husbandAvatar, const UserStatus& wifeInfo,
                 const UserWearAvatar& wifeAvatar);
};

/// What a gacha offers. Of the user only the sex counts.
class PopupOutfit final : public PopupBase {
public:
    /// A gacha's outfit stands a little clear of the screen's left edge.
    explicit PopupOutfit(Action CloseAction = {})
        : PopupBase({.source = FigureSource::GachaPicture, .singleFrameX = -1 / 2.05f}, std::move(CloseAction)) {}
    void setInfo(const UserStatus& usrInfo, const GachaInfo& info);
};

/// What a men's and a women's gacha offer.
class PopupOutfitMaching final : public PopupBase {
public:
    explicit PopupOutfitMaching(Action CloseAction = {})
        : PopupBase({.source = FigureSource::GachaPicture, .couple = true, .joinsPlayGroups = false},
                    std::move(CloseAction)) {}
    void setInfo(const UserStatus& husbandInfo, const GachaInfo& husbandAvatar, const UserStatus& wifeInfo,
                 const GachaInfo& wifeAvatar);
};

} // namespace grelo::AvatarPreview
