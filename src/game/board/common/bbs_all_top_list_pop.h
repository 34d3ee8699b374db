#pragma once

#include "game/board/common/thread_post_pop.h"

namespace grelo {

class Json;

/// The topic of the common board's open thread, enlarged, with what the player may do to it: the writer's profile, a
/// good, a report, deletion of the own topic, and watching. It works on the thread's own topic, whose watch mark it
/// flips, so that the thread shows the change without a reload.
class BBSAllTopListPop final : public ThreadPostPop {
public:
    explicit BBSAllTopListPop(BBSScreen& base);

    /// Fills it for the thread's topic. `kind` 0 is the player's own topic, 1 another's.
    void setInfo(const OtherUserData& writer, int kind);

private:
    void InitView(const View& view) override;
    void fill();
    /// The thread's topic, while it is still the one that this was opened for.
    BoardTopicInfo* topic() const;
    void showWatch(int watch);

    void OnProfile() override;
    void OnReport() override;
    void OnDelete() override;
    void OnGoodOther() override;
    const char* blacklistKey() const override { return "BBSAllTopListPop#822"; }
    void OnWatch();
    void getRequestThreadGood(const Json& reply);
    void getRequestWatch(bool added, const Json& reply);

    int topicIdx_ = 0;
    Handle<GUI3DTextureBase> watchBtn;
};

} // namespace grelo
