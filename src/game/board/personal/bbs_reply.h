#pragma once

#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "game/board/bbs_screen.h"
#include "game/core/fade.h"
#include "game/data/records/boards.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"

namespace grelo {

class Jump;
class KeyboardInput;
class Scroller;

/// What the thread screen is opened with.
struct ThreadOpening {
    int topicIdx = 0;
    /// The topic's writer.
    int tuid = 0;
    /// The board's owner.
    int ouid = 0;
    UserStatus userStatus;
    bool isFriendFlag = false;
    /// The topic writer's, handed on to the room.
    SexEnum sex = SexEnum::Man;
};

/// The replies to one topic of a personal board, as a chat over the owner's room: the newest at the bottom, older
/// pages fetched as the player drags to the top. The owner and the owner's friends reply here.
class BBSReply final : public BBSPage {
public:
    /// No older page is asked for once this many replies are held, whatever the server says.
    static constexpr int listCap = 100;
    /// Reply texts are cut to this many UTF-16 units.
    static constexpr int textUnits = 48;

    explicit BBSReply(BBSScreen& base);

    /// Shows the thread and loads it.
    void openThread(ThreadOpening opening);
    /// Loads the whole thread again, at the newest reply.
    void reload() override;
    /// The room behind comes back with the thread.
    void comeBack() override;
    void phraseCopied() override;

    /// The reply relation kind of a reply of this thread.
    int replyKindOf(const BoardTopicReplyInfo& reply) const;

    BoardTopicInfo BBSInfo;
    /// Newest first; older pages are appended.
    std::vector<BoardTopicReplyInfo> BBSInfoList;
    std::vector<OtherUserData> bbListUser;
    ThreadOpening info;

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void onStep() override;
    void buildButtons(const View& view);

    Task load(bool older);
    void getRequestReplyList(const Json& reply, bool older);
    void setBtn();
    void setList(bool older);
    /// One row, above the others for an older page.
    void buildRow(int index, bool above);
    void setYellBlock();
    void OnReachStart();
    const OtherUserData* userOf(int userId) const;

    void OnBBS();
    void OnUpdate();
    void OnInterior();
    void OnWrite();
    void takeWrite(const std::string& text);
    void getRequestReplyWrite(const Json& reply);
    void backToBoard();
    /// The room's own bar hands the screen back.
    void OnInteriorBack();
    void OnFixedPhrase();
    void OnTopicPop();
    void OnYell();
    void getRequestVoteUser(const Json& reply);
    void OnYellRecover();
    void OnListReportTap(int index);
    void OnLongTap(int index, int frames);

    BBSScreen& parentBase;
    bool addReadLogFlag = false;
    /// The last "board.topic" asked for older replies.
    bool listAddFlag = false;
    std::string tempComment;
    /// Typed before the keyboard was cancelled, offered at the next write.
    std::string keptText_;
    std::string m_interior_dttm;
    /// The next fresh list fades in: the first of a showing and one asked for by the refresh button.
    bool fadeFlg = false;
    FadeMaterial fader_;
    Vec3 yellEffectPos{};
    /// Where the bonus of a yell rises, in the yell block's units: its height is the screen's, its side the button's.
    Vec2 yellEffectPoint_{};
    int copiedRow_ = -1;
    /// The time's plate and the good mark, measured once: together they floor a row's height.
    float timeBGHeight_ = 0, goodHeight_ = 0;
    TaskHandle loading_;

    Handle<Scroller> list_;
    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextBase> plateName, explainListText;
    Handle<GUI3DTextureBase> bbsBtn, updateBtn, interiorBtn, writeBtn, fixedPhraseBtn, topicBtn, yellBtn,
        yellRecoverBtn;
    Handle<Node> yellBlock;
    Handle<GUI3DTextureBase> yellBG;
    Handle<GUI3DTextBase> yellObj, yellCountNum;
    Handle<Jump> yellHeartJump;
    /// By reply index, for the copy of a long press.
    std::vector<std::string> shownTexts;
};

} // namespace grelo
