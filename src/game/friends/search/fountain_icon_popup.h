#pragma once

#include "engine/io/json.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Opens from a row's fountain icon: the coin of that user's fountain, and one thing to do about that user.
class FountainIconPopup final : public Popup {
public:
    enum class Action { Request, ReplyRequest, VisitFarm };

    FountainIconPopup();
    void openFor(int userId, int objectId, Action action);

private:
    void InitView(const View& view) override;
    void OnYes();
    void FriendRequest();
    void FriendReplyRequest();
    void getRequestCircleJoinRequest(const Json& reply);
    void getRequestReplyRequest(const Json& reply);

    int target_user_id = 0;
    int objectId_ = 0;
    Action action_ = Action::Request;
};

} // namespace grelo
