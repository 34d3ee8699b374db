#pragma once

#include "game/data/records/boards.h"
#include "game/data/records/users.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class BBSScreen;

/// The topic at the head of a personal board's thread, whole, with its counts. It only closes.
class BBSReplyTopicPop final : public Popup {
public:
    explicit BBSReplyTopicPop(BBSScreen& base);

    void openTopic(BoardTopicInfo topic, OtherUserData writer);

private:
    void InitView(const View& view) override;

    BoardTopicInfo topic_;
    OtherUserData writer_;
};

} // namespace grelo
