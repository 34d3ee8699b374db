#pragma once

#include <string>

#include "engine/io/json.h"

#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks the player to bless a friend couple's wedding, and sends the answer with "friend.attend_wedding". Either
/// answer ends the notice; `afterClose` tells the opener once the reply has been handled.
class FriendBless final : public Popup {
public:
    FriendBless();

    void setInfo(int coupleIdx, std::string name0, std::string name1);

private:
    void InitView(const View& view) override;
    void OnYes(int answer);
    void getRequestBlessWedding(const Json& reply);

    int couple_idx_ = -1;
    std::string name0_, name1_;
    int bless_ = 0;
};

} // namespace grelo
