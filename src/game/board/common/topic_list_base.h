#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/board/bbs_screen.h"
#include "game/data/records/boards.h"
#include "game/data/records/users.h"
#include "game/net/command.h"

namespace grelo {

class Scroller;

/// A result code of a watch command and the message key that tells of it; code 0 stands for every other code.
struct WatchRefusal {
    int code;
    const char* key;
};

/// The message keys in which the three topic lists differ.
struct TopicListKeys {
    /// A passing list error, and one that leads to the title.
    const char* listMissing;
    const char* listFailed;
    const char* added;
    const char* removed;
    std::span<const WatchRefusal> addRefusals;
    std::span<const WatchRefusal> removeRefusals;
};

/// The common board's topics in two columns of row plates, as the first view, the list by genre and search and the
/// watch list show them. A tap on a row opens its thread; the row's watch mark watches or unwatches the topic in
/// place. Each screen adds its header, its request and what it reads besides the rows.
class BBSAllMainBase : public BBSPage {
public:
    static constexpr int columnCnt = 2;
    /// The genre plate's share of its picture's width.
    static constexpr float scaleGenreBG = 0.86f;
    /// A longer topic text is cut to this many UTF-16 units on a row.
    static constexpr int rowTextMax = 12;

    /// The next step fetches the first page.
    void reload() override;

    const std::vector<BoardTopicListInfo>& topics() const { return BBSInfoList; }
    int page() const { return m_page; }
    int totalPages() const { return m_totalPage; }

protected:
    BBSAllMainBase(BBSScreen& base, BBSScene scene, TopicListKeys keys);

    void InitView(const View& view) override;
    void onClosed() override;

    /// The header and the buttons that the screen adds to the frame.
    virtual void buildHeader(const View& view) = 0;
    /// "board.topic_list" for that page, with the screen's own fields.
    virtual Command listRequest(int page) = 0;
    /// What the screen reads of a list reply besides the rows, after them.
    virtual void afterList(const Json& /*reply*/) {}
    /// The page text and buttons once the rows are built.
    virtual void showPages();

    /// Sends the screen's list request for that page.
    void getServerBBList(int page);
    void getRequestBBList(const Json& reply);
    /// Rebuilds the rows from the last reply, scrolled to the top.
    void setList();
    /// "3/7", "0/0" without pages; the arrows where there is a page to go to.
    void showPageButtons(const View& view);
    void setPageText();
    /// Previous (-1) or next (1), within the pages that exist.
    void OnPage(int direction);

    void OnListReportTap(int index);
    void OnListWatchTap(int index);
    void setWatchUpdate();
    void OnTapBlacklistIcon();
    /// A list that steps aside for a pop-up stands still beneath it.
    void stopGlide();

    // The header's ways on, which the first view and the genre list share.
    void OnFarm();
    void OnFriend();
    void OnFixedPhrase();
    void OnCreate();
    void OnSearch();
    void OnUpdate();
    /// The six header buttons of the first view and the genre list.
    void buildCommands(const View& view);

    BBSScreen& parentBase;
    const BBSScene scene_;
    std::vector<BoardTopicListInfo> BBSInfoList;
    std::vector<OtherUserData> bbListUser;
    bool isFriendFlag = false;
    int topicMax = 0;
    int m_page = 0;
    int m_totalPage = 0;
    int m_watchSelectIdx = -1;

    Handle<Scroller> list_;
    Handle<GUI3DTextBase> pageObj, explainListText;
    Handle<GUI3DTextureBase> prevBtn, nextBtn;
    /// The watch mark of each row, by row.
    std::vector<Handle<GUI3DTextureBase>> watchList;

private:
    void buildRow(int index);
    void getRequestWatch(bool added);
    Command watchCommand(bool add, int topic);

    TopicListKeys keys_;
};

/// The first view: the newest topics of all players on one page, with the ways to the farm, the friend list, the fixed
/// phrases, topic creation, a reload, the search and the watch list.
class BBSALLFirstList final : public BBSAllMainBase {
public:
    static constexpr const char* OBJECT_NAME = "BBSALLFirstList";

    explicit BBSALLFirstList(BBSScreen& base);

private:
    void buildHeader(const View& view) override;
    Command listRequest(int page) override;
    void afterList(const Json& reply) override;
    void showPages() override;
    void OnWatch();
};

/// The topics that match the committed search, page by page: a genre, a title text, a topic code or the player's own.
class BBSAllThread final : public BBSAllMainBase {
public:
    static constexpr const char* OBJECT_NAME = "BBSAllThread";

    explicit BBSAllThread(BBSScreen& base);

    /// Sends the pending search of the scene's root; a success commits it and closes the search pop-up.
    void SetListSearch();

private:
    void buildHeader(const View& view) override;
    Command listRequest(int page) override;
    void afterList(const Json& reply) override;
    void OnFirstViewBtn();

    bool m_searchFlag = false;
};

/// The topics that the player watches, page by page, all or only those with new replies, in either order.
class BBSAllWatchList final : public BBSAllMainBase {
public:
    static constexpr const char* OBJECT_NAME = "BBSAllWatchList";

    explicit BBSAllWatchList(BBSScreen& base);

private:
    void buildHeader(const View& view) override;
    Command listRequest(int page) override;
    void showPages() override;
    void OnFirstViewBtn();
    void OnOrder();
    void OnNewWatch();

    Handle<GUI3DTextureBase> orderAscBtn, orderDescBtn, fillterNewWatchBtn, fillterALLWatchBtn;
};

} // namespace grelo
