#pragma once

#include <string>
#include <vector>

#include "game/data/records/friends.h"
#include "game/data/records/items.h"
#include "game/data/records/outfit.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class AnimControl;

/// Closes the wedding over the paused ceremony: the first gift, and the ways to the couple's farm or the friend list,
/// each through the sharing pop-up.
class ProposeResult final : public Popup {
public:
    ProposeResult();

    /// The spouse's name goes into the texts to share.
    void open(std::string partnerName);
    /// "gift amount", with a crop's rank word after its name; several gifts name the first only.
    static std::string giftLine(const std::vector<ItemInfo>& gifts);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void share(std::string explanation, Action then);

    std::string userName;
};

/// The wedding of a couple that has just married, in the friend scene: the spouses carried by the figures of the
/// ceremony and up to two of the player's friends as guests; a skip ends it early, and the result follows.
class ProposeShow final : public Component {
public:
    explicit ProposeShow(Handle<ProposeResult> result);

    /// Reads the ceremony's animations ahead, while the answer that leads to it is open.
    static void readAhead();

    /// Outfit and status of the husband and of the wife.
    void setAvatar(const UserWearAvatar& avatar, PartEnum part, const UserStatus& user);
    /// Fetches the guests, loads every picture, then plays. One show plays one ceremony.
    void start();

    /// The guests: two friends drawn from all but the player and the spouse. `partnerName` is filled in.
    static std::vector<FriendUser> chooseGuests(std::vector<FriendUser> friends, int playerId, int partnerId,
                                                std::string& partnerName);

private:
    struct Spouse {
        UserWearAvatar avatar;
        UserStatus status;
    };

    Task run();
    void OnSkip();
    Handle<AnimControl> addAnimation(const char* path, float nearer);
    GUI3DTextureBase& loadPicture(std::string name, int userId, std::string_view hash, SexEnum sex, Vec2 at,
                                  float depth);

    Handle<ProposeResult> result_;
    Spouse husband_, wife_;
    std::string partnerName;
    int DLCount = 0;
    Handle<AnimControl> front_;
    Handle<GUI3DTextureBase> skipBtn;
    bool started_ = false;
};

} // namespace grelo
