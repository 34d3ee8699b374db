#pragma once

#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

class HomeScreen;

/// A code has been accepted: the campaign and its rewards, one at a time.
class SerialSuccessWindow final : public Popup {
public:
    explicit SerialSuccessWindow(HomeScreen& home);

    void show(int campaignId);

private:
    void InitView(const View& view) override;
    void OnNo();

    HomeScreen& parentBase;
    int campaignId = 0;
};

/// A code has been refused, and why.
class SerialErrorWindow final : public Popup {
public:
    explicit SerialErrorWindow(HomeScreen& home);

    void show(int campaignId, std::string reason);

private:
    void InitView(const View& view) override;
    void OnNo();

    HomeScreen& parentBase;
    int campaignId = 0;
    std::string reason_;
};

} // namespace grelo
