#pragma once

#include <string>

#include "game/data/records/boards.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class BBSScreen;
class KeyboardInput;

/// A topic of a personal board again, with what the player may do with it by the topic's relation kind: reply from
/// here, open the thread, mark it good or see who did, watch it, delete or report it, see the writer's profile.
///
/// It keeps the topic as an index into the board's list, so that a watch change here is the board's too.
class BBSMainListPop final : public Popup {
public:
    explicit BBSMainListPop(BBSScreen& base);

    /// `index` is the topic's place in the board's list.
    void openTopic(int index, OtherUserData writer, int kind);

private:
    void InitView(const View& view) override;

    /// The board's record, or the copy taken at the opening once the board's list has been loaded anew.
    const BoardTopicListInfo& topic() const;
    void setButtons();

    void OnProfile();
    void OnReport();
    void OnDelete();
    void OnGoodOwn();
    void OnGoodOther();
    void OnReplyList();
    void OnWatch();
    void OnReply();
    void takeReply(const std::string& text);
    void getRequestReplyWrite(const Json& reply);
    void getRequestTopicGood(const Json& reply);
    void getRequestWatch(bool added);
    void afterRefusal();
    void openThread();

    BBSScreen& parentBase;
    int index_ = -1;
    BoardTopicListInfo copy_;
    OtherUserData userData;
    int kind_ = -1;
    std::string tempComment;

    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextureBase> profileBtn, reportBtn, deleteBtn, goodOwnBtn, goodOtherBtn, replyBtn, replyListBtn,
        watchBtn;
};

} // namespace grelo
