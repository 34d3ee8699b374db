#pragma once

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

    /// The buttons. Call it from `InitView`; the handlers are the subclass's.
    void buildButtons(const View& view);
    /// Draws the post anew over the buttons that `actions` allows; the others are hidden.
    void drawPost(const PostPlate& post, const std::string* genre, const PostActions& actions);
    void showActions(const PostActions& actions);

    /// The thread behind, or null once it is gone.
    BBSAllResponse* thread() const;
    /// The thread fetches its first page again.
    void reloadThread() const;
    /// Closes, and has the thread fetched anew.
    void closeAndReload();
    /// The board's shared report and delete pop-ups, over the thread.
    void openReport(BBSScene scene, BBSScene prev, int idx, const std::string& name, const std::string& time,
                    const std::string& text, BBSStateKind state);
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
    View post_;
    Handle<GUI3DTextureBase> listBase;
    Handle<GUI3DTextureBase> profileBtn, reportBtn, goodOtherBtn, deleteBtn, endBtn;

private:
    void OnTapBlacklistIcon();
};

} // namespace grelo
