#pragma once

#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "game/board/bbs_screen.h"
#include "game/data/records/boards.h"
#include "game/data/records/users.h"

namespace grelo {

class GUI3DTextBase;
class Json;
class KeyboardInput;
class Scroller;

/// A thread of the common board: the topic above its replies, fetched page by page as the list reaches its end.
/// The scene's root makes it once; a topic row opens it with `SetList`.
class BBSAllResponse final : public BBSPage {
public:
    /// Paging stops here, whatever the server says.
    static constexpr int mostReplies = 100;

    explicit BBSAllResponse(BBSScreen& base);
    ~BBSAllResponse() override;

    /// Shows the thread of that topic from its first page. `refresh` asks the server for a fresh copy, right
    /// after the topic was posted.
    void SetList(int topicIdx, int genre, bool refresh = false);
    /// Which thread the next opening shows; `firstViewFlag` hides the way to the topic list.
    void setInfo(int topicIdx, int genre, bool firstViewFlag, bool refresh);
    /// The same thread again from its first page, as after a post, a good or a deletion.
    void reload() override;
    /// A phrase was picked over the thread: the reply being written gives way to it.
    void phraseCopied() override;

    int topicIdx() const { return topicIdx_; }
    const BoardTopicInfo& topic() const { return BBSInfo; }
    /// The topic pop-up flips its watch mark here, so that the next opening shows it without a reload.
    BoardTopicInfo& topicRecord() { return BBSInfo; }
    /// How much the plates of the thread are scaled, for the pop-ups that repeat one.
    float listScale() const { return m_listScale; }
    /// The reply rows' plate height in the design space.
    float rowHeight() const { return rowHeight_; }

    const std::vector<BoardTopicReplyInfo>& replies() const { return BBSInfoList; }
    /// The writer of a post, or a blank user when the thread lacks them.
    OtherUserData writer(int userId) const;
    /// Whether the next page may be asked for: the server said there is more and fewer than the most are held.
    bool mayPage() const;

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void buildHeader(const View& view);
    void buildHead(const View& window);

    Task load(bool more);
    void leave(BBSScene to);
    void getRequestReplyList(const Json& reply, bool more);
    void setList(bool more);
    void fillHead();
    /// A further page keeps the head's counts as drawn, but hides those that the newly read head no longer has.
    void hideSpentHeadCounts();
    void showCounts();
    void buildRow(int index);
    void OnReachEnd();

    void OnBBSAll();
    void OnFirstViewBtn();
    void OnWatch();
    void OnFixedPhrase();
    void OnUpdate();
    void OnFriend();
    void OnFarm();
    void OnWrite();
    void takeText(const std::string& text);
    void getServerReplyWrite(std::string text);
    void getRequestReplyWrite(const Json& reply);
    void showWriteError(const Json& reply);
    void leaveForFirstView();

    void OnListTopicTap();
    void OnTopicUserTap();
    void OnListReportTap(int index);
    void OnListUserTap(int userId);
    void OnLongTap(int index, int frames);
    void OnLongTapAsUp(int index);
    void OnCopyTapAsUp();
    void OnCopyTap(int frames);
    void OnTapBlacklistIcon();

    BBSScreen& parentBase;

    BoardTopicInfo BBSInfo;
    std::vector<BoardTopicReplyInfo> BBSInfoList;
    std::vector<OtherUserData> bbListUser;
    int topicIdx_ = 0;
    int m_genre = 0;
    bool m_refresh = false;
    bool firstViewFlag_ = false;
    bool addReadLogFlag = false;
    std::string tempComment;
    /// What a cancelled keyboard kept, offered at the next write.
    std::string keptText_;
    float m_listScale = 1;
    float rowHeight_ = 0;
    /// A hold has copied a text, so its release is no tap.
    bool copied_ = false;

    TaskHandle loading_;
    Handle<Scroller> list_;
    Handle<KeyboardInput> keyBoard_;
    Handle<GUI3DTextBase> explainListText;
    /// The text line of each reply row, in reply order.
    std::vector<Handle<GUI3DTextBase>> commentText;
    Handle<GUI3DTextureBase> bbsAllBtn;
    /// The topic's plate above the replies, drawn anew with each first page.
    View head_;
    Vec2 headCentre_{0, 0};
    Handle<GUI3DTextBase> topComment_;
    Handle<GUI3DTextureBase> topBase_;
};

} // namespace grelo
