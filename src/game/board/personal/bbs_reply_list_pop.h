#pragma once

#include "game/data/records/boards.h"
#include "game/data/records/users.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class BBSScreen;

/// A reply of a personal board's thread again, with what its relation kind allows: mark it good or see who did,
/// delete or report it, see the writer's profile.
class BBSReplyListPop final : public Popup {
public:
    explicit BBSReplyListPop(BBSScreen& base);

    void openReply(BoardTopicReplyInfo reply, OtherUserData writer, int kind);

private:
    void InitView(const View& view) override;

    void OnProfile();
    void OnReport();
    void OnDelete();
    void OnGoodOwn();
    void OnGoodOther();
    void getRequestReplyGood(const Json& reply);
    void afterRefusal();

    BBSScreen& parentBase;
    BoardTopicReplyInfo BBSInfo;
    OtherUserData userData;
    int kind_ = -1;
};

} // namespace grelo
