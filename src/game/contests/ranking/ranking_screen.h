#pragma once

#include <string>

#include "engine/scene/task.h"
#include "game/contests/ranking/ranking_catalogue.h"
#include "game/contests/ranking/ranking_scene.h"

namespace grelo {

class GUI3DTextBase;
class GUI3DTextureBase;
class Scroller;

/// What one ranking screen's frame says of itself.
struct RankingFrame {
    RankingKind kind = RankingKind::Rule;
    /// Shown when "ranking.list" is refused.
    const char* listErrorKey = "RankingRule#1194";
    const char* titleKey = "RankingRule#288";
    int titleSize = 54;
    /// The period over the header, hidden until the screen fills it.
    const char* periodKey = "RankingRule#300";
    int periodSize = 38;
    const char* backPicture = "button_209";
    /// Of the design rectangle.
    Vec2 window{0.61099f, 0.6905f};
    /// Of the design rectangle, where the window's centre stands.
    Vec2 centre{0.5101f, 0.4445f};
    /// Of the window's height: a mark shows once so much of the content lies beyond its edge. A screen of rows says
    /// its own, by its rows, with `placeList`.
    float markSlack = 0.1f;
    /// For lists of rows that take taps: a press that comes back within so many units of where it went down is a tap
    /// again, as `ScrollerStyle` has it.
    float tapReach = 0;
};

/// The frame of every ranking screen: the catalogue refresh and then the screen's own command, the header with the
/// selected ranking's banner, the buttons between the screens and out of the scene, and the dragged list.
///
/// A screen says what differs: its frame, its command (`loadOwn`), its content (`InitContent`) and the buttons that it
/// shows, and overrides the handlers that differ.
class RankingScreen : public RankingPage {
public:
    void openPage() override;

    /// The catalogue of the last "ranking.list" reply.
    const RankingCatalogue& catalogue() const { return catalogue_; }

protected:
    RankingScreen(RankingScene& root, RankingFrame frame);

    /// After the catalogue: the screen's own command, and the content that it fills. The load mask comes down after.
    virtual Task loadOwn() { co_return; }
    /// The header of a fresh view: the window, the banner, the title and the buttons.
    virtual void InitHeader(const View& screen);
    /// The content of a fresh view: under `list()` and beside it.
    virtual void InitContent(const View& /*view*/) {}
    /// The dragged list anew, over that area of the screen, with its own mark slack in units.
    Scroller& placeList(Rect area, float markSlack, std::string background = "parts_090");
    /// The window's area on the screen.
    Rect windowArea() const;
    /// Whatever the error pop-up's button of a refused command does: the scene anew on the list.
    virtual Action wayBack() const;

    // The buttons. Each stops the glide and sounds first.
    virtual void OnList();
    virtual void OnRank();
    virtual void OnRule();
    virtual void OnPrize();
    virtual void OnResult();
    virtual void OnVote() {}
    virtual void OnVoteEntry() {}
    virtual void OnPopup() {}
    void OnGacha();
    void OnShop();

    /// What every button does first: the glide stops, and it sounds.
    void prelude();
    /// Puts the selected ranking's banner in the header, once the catalogue has come.
    void showBanner();
    /// Shows the period text over the header.
    void showPeriod(std::string text);

    RankingScene& root() const { return root_; }
    Scroller& list() const { return *list_; }
    const RankingFrame& frame() const { return frame_; }

    Handle<GUI3DTextureBase> background, banner;
    Handle<GUI3DTextBase> title, period;
    Handle<GUI3DTextureBase> backBtn, resultBtn, prizeBtn, ruleBtn, rankBtn, eventPopBtn, gachaBtn, shopBtn, entryBtn,
        voteBtn;

private:
    void InitView(const View& view) final;
    void onClosed() override { loading_.stop(); }
    void buildButtons(const View& screen);
    Task load();
    /// To that screen unless it is this one.
    void go(RankingKind to);

    RankingScene& root_;
    RankingFrame frame_;
    RankingCatalogue catalogue_;
    Handle<Scroller> list_;
    TaskHandle loading_;
};

} // namespace grelo
