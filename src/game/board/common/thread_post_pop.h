#pragma once

#include <memory>

#include "game/board/bbs_screen.h"
#include "game/board/common/thread_posts.h"
#include "game/data/records/boards.h"
#include "game/data/records/users.h"

namespace grelo {

class BBSAllResponse;

/// The shell of the pop-ups that repeat one post of the common board's thread above its actions: the post's plate
/// at the thread's scale, the writer's face, and the profile, report, good, delete and close buttons.
class ThreadPostPop : public Popup {
protected:
    explicit ThreadPostPop(BBSScreen& base);
    ~ThreadPostPop() override;

    /// The plate and the buttons. Call it from `InitView`; the handlers are the subclass's.
    ThreadPlate& buildPost(const View& view, std::string_view namePrefix);
    /// Shows the buttons that `actions` allows and hides the others.
    void showActions(const PostActions& actions);
    void fillWriter();

    /// The thread behind, or null once it is gone.
    BBSAllResponse* thread() const;
    /// The thread fetches its first page again.
    void reloadThread() const;
    /// Closes, and has the thread fetched anew.
    void closeAndReload();
    /// The board's shared report and delete pop-ups, over the thread.
    void openReport(BBSScene scene, int idx, const std::string& name, const std::string& time, const std::string& text,
                    BBSStateKind state);
    void openDeleteTopic(const BoardTopicInfo& topic);
    void openDeleteReply(const BoardTopicReplyInfo& reply);

    virtual void OnProfile() = 0;
    virtual void OnReport() = 0;
    virtual void OnDelete() = 0;
    virtual void OnGoodOther() = 0;
    virtual const char* blacklistKey() const = 0;

    BBSScreen& parentBase;
    OtherUserData writer_;
    int kind_ = 1;
    std::unique_ptr<ThreadPlate> plate_;
    Handle<GUI3DTextureBase> listBase;
    Handle<GUI3DTextureBase> profileBtn, reportBtn, goodOtherBtn, deleteBtn, endBtn;

private:
    void OnTapBlacklistIcon();
};

} // namespace grelo
