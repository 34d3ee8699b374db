#pragma once

#include "game/data/records/quests.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class HelpDetail;
class WebViewBase;

/// One quest's page of the game server, full screen: `appManager().questDetail`.
class QuestDetail final : public Popup {
public:
    enum class Opener {
        List,
        History, ///< the list's tab of finished quests
        FarmEntry,
        Pin, ///< a button to the quest list takes the place of the quest's link
    };

    QuestDetail();

    /// `onEnd` runs once the end button has closed it. Every other way out leaves the scene. A help link opens
    /// `helpPage`, the opener scene's own, over this one; without it the pop-up brings a page of its own. Only the
    /// quest list raises a quest that asks for no start page; the others show it without dimming the screen.
    void openFor(const QuestInfo& quest, Opener opener, Action onEnd, Handle<HelpDetail> helpPage = {});

private:
    void InitView(const View& view) override;
    void addStateArt(const View& view) const;
    void addButtons(const View& view);
    void addPin(const View& view);
    void showPin(bool pinned);
    void onClosed() override;

    void OnYes();
    void OnLink();
    void OnQuest();
    void OnHelp();
    void OnPriority(int pinnedId);

    QuestInfo data;
    Opener opener_ = Opener::List;
    Action onEnd_;
    Handle<WebViewBase> webViewHtmlText;
    Handle<Widget> priorityBtn, priorityInvalidBtn;
    Handle<HelpDetail> helpDetail_;
    Handle<HelpDetail> sceneHelp_;
};

} // namespace grelo
