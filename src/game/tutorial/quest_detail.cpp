/*
 * Shows one quest's server page in a pop-up whose frame, buttons, sounds and pin depend on the
 * quest's state and on who opened it. openFor stores the quest, the opener and the callbacks
 * before it activates the pop-up, because the view is built from those fields. Two readings of the
 * state are used side by side: isCleared goes by the status alone, while stateOf calls a quest new
 * until it has been started. Each button either leaves the pop-up or changes the pin, and onClosed
 * saves the pin.
 */
#include "game/tutorial/quest_detail.h"

#include "game/core/app_settings.h"
#include "game/data/quest_priority.h"
#include "game/menu/web_view_base.h"
#include "game/notices/help_detail.h"
#include "game/notices/links.h"
#include "game/tutorial/quest_rules.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/button_lock.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "platform/browser.h"

namespace grelo {
namespace {

struct StateArt {
    const char* window;
    /// Null for none.
    const char* kindIcon;
};

bool isCleared(const QuestInfo& quest) {
    return stateOfStatus(quest.status) == QuestState::Cleared;
}

// The cases are ranked: a cleared quest loses its kind icon, and a couple quest with a deadline
// still gets the couple frame, not the one for deadlines.
StateArt stateArtOf(const QuestInfo& quest) {
    if (isCleared(quest)) return {"wnd_quest_004", nullptr};
    if (quest.type == QuestKind::Couple) return {"wnd_quest_002", "icon_quest_002"};
    if (!quest.dttm.empty()) return {"wnd_quest_003", "icon_quest_003"};
    return {"wnd_quest_001", "icon_quest_001"};
}

// A quest in progress carries no "s" at all. Quest 7 with status 2, opened from the history, gives
// "quest.view&qid=7&history=1&s=1"; with status 0 and from the list it gives
// "quest.view&qid=7&s=0".
std::string pageOf(const QuestInfo& quest, bool history) {
    std::string page = fmt::format("{}&qid={}", "quest.view", quest.id);
    if (history) page += "&history=1";
    if (stateOfStatus(quest.status) != QuestState::InProgress) page += isCleared(quest) ? "&s=1" : "&s=0";
    return page;
}

// The quest list hands over the quest as it was before the server started or finished it, so New
// here also covers a quest started a moment ago.
void playOpeningSound(const QuestInfo& quest) {
    if (stateOf(quest) == QuestState::InProgress) return;
    if (stateOf(quest) == QuestState::Cleared) {
        playSE("clear");
    } else {
        playSE(quest.started == 0 && !quest.dttm.empty() ? Sound("notice") : Sound("present"));
    }
}

void askForReviewAt(QuestReviewKind moment, const QuestInfo& quest) {
    if (quest.review == moment || quest.review == QuestReviewKind::Both) {
        platform::browser().open(appSettings().storePage);
    }
}

bool leadsToCoupleFarm(const QuestInfo& quest) {
    return quest.link == LinkKind::Farm && quest.type == QuestKind::Couple;
}

} // namespace

QuestDetail::QuestDetail() : Popup({.layer = LayerName::GUI, .entrance = Entrance::InPlace, .hidesMenu = true}) {}

void QuestDetail::openFor(const QuestInfo& quest, Opener opener, Action onEnd, Handle<HelpDetail> helpPage) {
    data = quest;
    opener_ = opener;
    onEnd_ = std::move(onEnd);
    sceneHelp_ = std::move(helpPage);
    style.frame = stateArtOf(quest).window;
    // A quest that asks for no start page is shown from the farm and the present chooser without rising: over a
    // curtain that dims nothing but still keeps the screen behind from taps, and with no mask left over its buttons.
    const bool rises = opener == Opener::List || opener == Opener::History || quest.start_popup == 1;
    style.curtain = rises ? Curtain::Dim : Curtain::Clear;
    // Frame and curtain must be chosen by now, and so must data and opener_, which InitView reads.
    setActive(true);
    if (rises) {
        Rise();
    } else {
        appManager().loadMaskActive(false, false);
    }
    playOpeningSound(quest);
}

// The view

void QuestDetail::InitView(const View& view) {
    constexpr Rect page{0.00875f, 0.198f, 0.9825f, 0.6245f};
    view.frame("parentScrollBG", "parts_052", view.part({0.5f, 0.5468f}, {0.97717f, 0.69258f}));
    webViewHtmlText = WebViewBase::Instantiate(view.node(), page);
    webViewHtmlText->loadApiPage(pageOf(data, opener_ == Opener::History));
    webViewHtmlText->setActive(true);
    addStateArt(view);
    addButtons(view.add<ButtonLock>("buttons").btnParent);
    // By the status alone, so a quest with status 2 has no pin buttons even if its started field
    // is 0.
    if (!isCleared(data)) addPin(view);
}

// The backdrop goes by the status and the plate by stateOf. Status 2 with started 0 therefore gets
// the backdrop together with the ordinary plate.
void QuestDetail::addStateArt(const View& view) const {
    constexpr float y = 0.912f;
    if (isCleared(data)) view.picture("questStateBG", "parts_quest_003").at(0.5f, y);
    const bool celebrates = stateOf(data) == QuestState::Cleared;
    auto& plate = view.picture("questStateObj", celebrates ? "parts_quest_002" : "parts_quest_001").at(0.5f, y);
    if (const char* icon = stateArtOf(data).kindIcon) view.picture("questKindObj", icon).on(plate, 0.27f, 0.56f);
}

// Places the end button and at most one button to its left. The opener is tested before the link,
// so from the pin even a help quest gets the button to the quest list.
void QuestDetail::addButtons(const View& view) {
    // Between the page, which lies above the game's pictures, and the status panel.
    constexpr float y = 0.135f;
    view.button("endBtn", "button_118", bind(&QuestDetail::OnYes)).at(0.75f, y).sound("ok");
    if (stateOf(data) == QuestState::Cleared) return;

    const auto addLeft = [&](const char* name, std::string_view picture, void (QuestDetail::*handler)()) {
        view.button(name, picture, bind(handler)).at(0.25f, y).sound("tap");
    };
    // Must agree with OnLink, which sends the same quests to the couple farm.
    const std::string_view link = leadsToCoupleFarm(data) ? "button_couplefarm_m" : linkButtonPicture(data.link);
    if (opener_ == Opener::Pin) {
        addLeft("questBtn", "button_171", &QuestDetail::OnQuest);
    } else if (data.link == LinkKind::Help) {
        helpDetail_ = sceneHelp_;
        // OnHelp uses helpDetail_ without a check, so it has to be filled before its button
        // exists.
        if (!helpDetail_) helpDetail_ = view.node().spawn<HelpDetail>("HelpDetail");
        addLeft("helpBtn", link, &QuestDetail::OnHelp);
    } else if (!link.empty()) {
        addLeft("linkBtn", link, &QuestDetail::OnLink);
    }
}

// Both buttons lie on the same spot and showPin leaves one visible. Each carries the id that a tap
// will set: the one shown for a pinned quest carries NOT_PRIORITY_ID and so unpins it, the other
// carries the quest's own id.
void QuestDetail::addPin(const View& view) {
    const auto add = [&](const char* name, const char* picture, int pinnedId) -> Widget& {
        return view.button(name, picture, bind(&QuestDetail::OnPriority, pinnedId))
            .scaled(0.5f)
            .at(0.94f, 0.9f)
            .sound("ok");
    };
    priorityBtn = add("priorityBtn", "button_445", QuestPriority::NOT_PRIORITY_ID);
    priorityInvalidBtn = add("priorityInvalidBtn", "button_446", data.id);
    showPin(QuestPriority::savedId() == data.id);
}

void QuestDetail::showPin(bool pinned) {
    priorityBtn->show(pinned);
    priorityInvalidBtn->show(!pinned);
}

// The buttons

void QuestDetail::OnPriority(int pinnedId) {
    // Saving waits for onClosed, however often the pin is switched.
    questPriority().setId(pinnedId);
    showPin(pinnedId == data.id);
}

void QuestDetail::OnYes() {
    Hide();
    if (stateOf(data) == QuestState::Cleared) askForReviewAt(QuestReviewKind::Finish, data);
    if (stateOf(data) == QuestState::New) askForReviewAt(QuestReviewKind::Start, data);
    // The member is emptied before the callback runs, so a callback that opens this pop-up again
    // keeps the new onEnd_ it passes.
    std::exchange(onEnd_, {})();
}

// Leaves without running onEnd_. The button is missing on a cleared quest, so the Start moment is
// the one that fits here, also for a quest already in progress.
void QuestDetail::OnLink() {
    Hide();
    leadsToCoupleFarm(data) ? goToOwnFarm(FarmType::Couple) : goToLink(data.link, data.linkParam);
    askForReviewAt(QuestReviewKind::Start, data);
}

void QuestDetail::OnQuest() {
    Hide();
    CommonFunc::changeScene("Quest");
}

// Does not call Hide, unlike the other ways out: the pop-up stays open beneath the help page, and
// closing that page switches the web view on again.
void QuestDetail::OnHelp() {
    helpDetail_->show(data.linkParam);
    helpDetail_->afterClose = bindTo(*webViewHtmlText, &WebViewBase::setActive, true);
}

void QuestDetail::onClosed() {
    // A cleared quest has no pin buttons, so its pin has to be dropped here, before the save
    // below.
    if (isCleared(data) && QuestPriority::savedId() == data.id) questPriority().setId(QuestPriority::NOT_PRIORITY_ID);
    questPriority().saveData();
}

} // namespace grelo
