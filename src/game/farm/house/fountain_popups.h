#pragma once

#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class MainFarmBase;
struct AppFountainObject;

/// A fountain's coin, with what the player can do about it now. Open it, then fill it in one of the two ways.
class FountainConfirm final : public Popup {
public:
    explicit FountainConfirm(MainFarmBase& farm);

    /// `onYes` runs after the pop-up has begun to leave.
    void setInfo(int objectId, FountainStatus status, Action onYes);
    /// For a stranger's fountain: the offer to become friends.
    void setFriendInfo(int objectId);

private:
    void InitView(const View& view) override;
    void showCoin(const AppFountainObject& fountain, const std::string& itemExplain);
    void ask(const std::string& question, const std::string& supplement, Action onYes);
    void tell(const std::string& text, float closeX = 0.5f);
    void OnFriend();
    void leave();

    MainFarmBase& parentFarm;
};

/// How fountains work.
class EcplanationFountainPopup final : public Popup {
public:
    EcplanationFountainPopup() : Popup({.size = {0.8f, 0.8f}, .centre = {0.5f, 0.525f}}) {}

private:
    void InitView(const View& view) override;
};

} // namespace grelo
