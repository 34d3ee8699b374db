#pragma once

#include <array>
#include <string>

#include "engine/base/callback.h"
#include "engine/base/handle.h"
#include "engine/io/json.h"
#include "game/contests/yells/ranking_yell_manager.h"
#include "game/data/records/contests.h"
#include "game/data/screen_kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Node;
class InteriorManager;
class MarriageLevelUpPop;
class ShortMenuMain;
// The personal board
class BBSMain;
class BBSReply;
class BBSMainListPop;
class BBSReplyListPop;
class BBSReplyTopicPop;
// The common board
class BBSALLFirstList;
class BBSAllThread;
class BBSAllWatchList;
class BBSAllResponse;
class BBSAllCreate;
class BBSAllSearch;
class BBSAllTopListPop;
class BBSAllResListPop;
// Shared by both boards
class BBSDefineText;
class BBSReport;
class BBSDelete;
class BBSGreetingEdit;
class BBSGoodPop;

/// The screen that opened a shared pop-up, which tells the pop-up what kind of post it has and where it goes back to.
enum class BBSScene { BBS, Reply, Living, Thread, Response, FirstView, Watch };
inline constexpr int kBBSSceneCount = 7;

/// Bits of the common board's watch-list choice.
enum BBSWatchBitFlagKind : int {
    None = 0,
    New = 1,      ///< only topics with replies that the player has not read
    ListDesc = 2, ///< the other order
};

/// A whole screen of a board: a topic list or a thread. It stands behind the pop-ups, and the pop-ups go back to it
/// by its `BBSScene`: stepping over it switches its node off, coming back switches it on again.
class BBSPage : public Popup {
public:
    /// Builds the view, shows it and fetches the list.
    virtual void openPage() {
        open();
        reload();
    }
    /// The next step fetches the list anew.
    virtual void reload() = 0;
    /// Shows it again after a pop-up stepped over it, view and list unchanged.
    virtual void comeBack() { node().setActive(true); }
    /// A phrase has been copied from the picker that was opened here.
    virtual void phraseCopied() {
        comeBack();
        reload();
    }

protected:
    BBSPage();
    explicit BBSPage(PopupStyle style) : Popup(std::move(style)) {}
};

/// What the board scene's own screens ask of its root, `BBSBase`, which hands itself as this to every screen it
/// makes. Every handle is set before the first frame and lives as long as the scene.
class BBSScreen {
public:
    /// The root of the running board scene, or null in any other scene.
    static BBSScreen* current();

    /// The node under which the screens and pop-ups hang.
    virtual Node& gui() = 0;

    /// The screen that a shared pop-up was opened from, or null for a scene without a screen of its own.
    BBSPage* page(BBSScene scene) const { return pages_[static_cast<int>(scene)].get(); }
    /// Shows the node of that screen again after a pop-up stepped over it, view and list unchanged.
    void showAgain(BBSScene scene) const;
    /// That screen fetches its list anew.
    void reload(BBSScene scene) const;
    /// Leaves the screen on show for another one, which is opened and fetches its list.
    void switchTo(BBSScene from, BBSScene to) const;

    /// Which board the scene was entered for.
    BBSKind kind() const;
    /// The owner of the personal board on view: the player's own id for their own board.
    int ownerId() const;
    bool isOwnBoard() const;

    /// The scene anew on that board, as after an error.
    static void restart(BBSKind kind);
    /// After the queued shows: the scene's level-up pop-up when a level-up is pending, or else `message` as a short
    /// message. `then` runs after either. The gains are read with `readGains` (gains.h).
    void announce(std::string message, Action then = {}) const;

    // The personal board
    Handle<BBSMain> bbsMain;
    Handle<BBSReply> bbsReply;
    Handle<BBSMainListPop> bbsMainListPop;
    Handle<BBSReplyListPop> bbsReplyListPop;
    Handle<BBSReplyTopicPop> bbsReplyTopicPop;
    // The common board
    Handle<BBSALLFirstList> bbsAllFirstList;
    Handle<BBSAllThread> bbsAllThread;
    Handle<BBSAllWatchList> bbsAllWatchList;
    Handle<BBSAllResponse> bbsAllResponse;
    Handle<BBSAllCreate> bbsAllCreate;
    Handle<BBSAllSearch> bbsAllSearch;
    Handle<BBSAllTopListPop> bbsAllTopListPop;
    Handle<BBSAllResListPop> bbsAllResListPop;
    // Shared by both boards
    Handle<BBSDefineText> bbsDefineText;
    Handle<BBSReport> bbsReport;
    Handle<BBSDelete> bbsDelete;
    Handle<BBSGreetingEdit> bbsGreeting;
    Handle<BBSGoodPop> bbsGoodPop;
    Handle<MarriageLevelUpPop> marriageLevelUpPop;
    Handle<ShortMenuMain> shortMenu;
    /// The owner's room behind a personal board's thread.
    Handle<InteriorManager> interiorManager;
    /// The room contest of the owner on view, for the yells behind a thread; no contest runs while `contestId` is -1.
    InteriorContestInfo& interiorContestInfo = RankingYellManager::instance().interiorContestInfo;

    // The common board's pending search, which the search pop-up edits and the topic list sends. A successful
    // search commits it to `SelectionState`.
    BBSRelatedKind m_related = BBSRelatedKind::All;
    int m_genre = -1; ///< -1 is any genre.
    std::string m_code;
    std::string m_text;
    /// Bits of `BBSWatchBitFlagKind`.
    int m_watchBitFlag = BBSWatchBitFlagKind::None;

protected:
    ~BBSScreen() = default;

    std::array<Handle<BBSPage>, kBBSSceneCount> pages_;
};

} // namespace grelo
