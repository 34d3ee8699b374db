#pragma once

#include "game/board/common/thread_post_pop.h"
#include "game/data/records/boards.h"

namespace grelo {

class Json;

/// One reply of the common board's open thread, enlarged, with what the player may do to it: delete the own reply;
/// give another's a good, report it or open its writer's profile.
class BBSAllResListPop final : public ThreadPostPop {
public:
    explicit BBSAllResListPop(BBSScreen& base);

    /// Fills it for that reply, which it copies: the thread's list may be emptied while it is open. `kind` 0 is the
    /// player's own reply, 1 another's.
    void setInfo(const BoardTopicReplyInfo& reply, const OtherUserData& writer, int kind);

private:
    void InitView(const View& view) override;
    void fill();

    void OnProfile() override;
    void OnReport() override;
    void OnDelete() override;
    void OnGoodOther() override;
    const char* blacklistKey() const override { return "BBSAllResListPop#692"; }
    void getRequestReplyGood(const Json& reply);

    BoardTopicReplyInfo BBSInfo;
};

} // namespace grelo
