/*
 * Sets up the tutorial scene and carries one lesson from start to report. onStart builds the
 * arming, the screens, the lessons and the pop-ups under one GUI node; the first onStep then picks
 * the first open task and sets its lesson to step 0. From there the lesson drives itself through
 * its own `scene` field and calls gerServerTutoEnd at its end, whose reply updates the tasks and
 * leads back to the farm. The base's `scene` is a separate field that only guards the one-time
 * start.
 */
#include "game/tutorial/driver/tutorial_base.h"

#include <algorithm>
#include <cmath>

#include "engine/base/fault.h"
#include "engine/scene/world.h"
#include "game/core/dates.h"
#include "game/core/layers.h"
#include "game/core/text.h"
#include "game/couple/proposal/engage_show.h"
#include "game/data/app_game_data.h"
#include "game/friends/card/user_card.h"
#include "game/friends/friend_apply.h"
#include "game/friends/presents/friend_present.h"
#include "game/friends/requests/friend_apply_request.h"
#include "game/friends/search/friend_search_entry.h"
#include "game/menu/short_menu_main.h"
#include "game/net/command.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tuto_common_popup.h"
#include "game/tutorial/lessons/tutorial_friend_entry.h"
#include "game/tutorial/lessons/tutorial_present.h"
#include "game/tutorial/lessons/tutorial_propose.h"
#include "game/tutorial/lessons/tutorial_write_comment.h"
#include "game/tutorial/quest_rules.h"
#include "game/tutorial/screens/tuto_board.h"
#include "game/tutorial/screens/tuto_friend_list.h"
#include "game/tutorial/screens/tuto_present_confirm.h"
#include "game/tutorial/screens/tuto_propose_list.h"
#include "game/tutorial/screens/tuto_propose_popups.h"
#include "game/tutorial/screens/tuto_user_lists.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/ui_hooks.h"
#include "game/ui/loading.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

void toOwnFarm() {
    goToOwnFarm(FarmType::Single);
}

/// The present lesson's holdings: the newest first, and the last one a crop that the master does not know.
std::vector<UserHaveCrop> sampleCrops() {
    struct Stock {
        int cropId;
        int seeds;
        const char* updated;
    };
    // Crop 19 is stamped one second after the other three, which share one time and so tie when
    // compared by date.
    static constexpr Stock stocks[] = {{2, 29, "2017-01-01 00:00:00"},
                                       {1, 8, "2017-01-01 00:00:00"},
                                       {19, 5, "2017-01-01 00:00:01"},
                                       {0, 10, "2017-01-01 00:00:00"}};
    std::vector<UserHaveCrop> crops;
    for (const Stock& stock : stocks) {
        // Their sort time stays 0, so that the crop's id orders them.
        UserHaveCrop& crop = crops.emplace_back();
        crop.cropId = stock.cropId;
        crop.seedNum = stock.seeds;
        crop.updateDttm = stock.updated;
    }
    return crops;
}

} // namespace

// Looks the root up by its node name on each call and caches nothing, so the node in onStart's
// scene must go on being called "Base".
TutorialBase* TutorialBase::current() {
    const Node* root = world().scene().child("Base");
    return root ? root->get<TutorialBase>() : nullptr;
}

// Both are defined here because the unique_ptr members need the full types of Arming and
// TutoBoardScreen to destroy them, and the header only declares those.
TutorialBase::TutorialBase() = default;
TutorialBase::~TutorialBase() = default;

// Dereferences the lesson's handle, so it may be called only after onStart has spawned the
// lessons. Tuto_None, like a value outside the enum, ends in the throw, so callers that may run
// before a lesson is chosen must check tutoKind first.
TutorialScript& TutorialBase::script(TutorialKind kind) const {
    switch (kind) {
    case TutorialKind::Tuto_Friend_Entry: return *tutorialFriendEntry;
    case TutorialKind::Tuto_BBS_Comment: return *tutorialWriteComment;
    case TutorialKind::Tuto_Present: return *tutorialPresent;
    case TutorialKind::Tuto_Propose: return *tutorialPropose;
    case TutorialKind::Tuto_None: break;
    }
    throw Fault("no lesson runs");
}

void TutorialBase::onStart() {
    appManager().changeSceneFarmBGIsActive(world().sceneName());
    playBGM("marriage", 0.00001f);
    Node& gui = node().addChild("GUI");
    gui.layer = LayerName::GUI;
    gui_ = gui;
    // Made before the screens, because they arm their controls through arming().
    arming_ = std::make_unique<Arming>(gui);
    // Screens first and pop-ups after them, so that each stands in front of what opens it; the guide and the skip
    // question in front of all.
    tutoFriendList = gui.spawn<TutoFriendList>("TutoFriendList", *this);
    tutoFriendSearch = gui.spawn<TutoFriendSearch>("TutoFriendSearch", *this);
    tutoFriendApplyReply = gui.spawn<TutoFriendApplyReply>("TutoFriendApplyReply", *this);
    // The friend scene's pop-ups, in the lesson's own words and with nothing to go on to.
    tutoFriendSearchEntry = gui.spawn<FriendSearchEntry>(
        "TutoFriendSearchEntry",
        FriendSearchEntry::Host{
            .notes = {"TutoFriendSearchEntry#512", "TutoFriendSearchEntry#641", "TutoFriendSearchEntry#535",
                      "TutoFriendSearchEntry#667", "TutoFriendSearchEntry#598", "TutoFriendSearchEntry#577",
                      "TutoFriendSearchEntry#619"},
            .hidesMenuView = true});
    tutoFriendListPopup = gui.spawn<UserCard>("TutoFriendListPopup", UserCard::Host{});
    tutoFriendApply =
        gui.spawn<FriendApply>("TutoFriendApply", FriendApply::Host{.words = {.title = "TutoFriendApply#196",
                                                                              .question = nullptr,
                                                                              .who = "TutoFriendApply#226",
                                                                              .about = "TutoFriendApply#244",
                                                                              .linesEndWithBreak = true}});
    tutoFriendApplyRequest = gui.spawn<FriendApplyRequest>(
        "TutoFriendApplyRequest", FriendApplyRequest::Host{.words = {.title = "TutoFriendApplyRequest#198",
                                                                     .who = "TutoFriendApplyRequest#213",
                                                                     .about = "TutoFriendApplyRequest#231",
                                                                     .linesEndWithBreak = true}});
    tutorialFriendEntry = gui.spawn<TutorialFriendEntry>("TutorialFriendEntry", *this);
    tutorialWriteComment = gui.spawn<TutorialWriteComment>("TutorialWriteComment", *this);
    tutorialPresent = gui.spawn<TutorialPresent>("TutorialPresent", *this);
    tutorialPropose = gui.spawn<TutorialPropose>("TutorialPropose", *this);
    tutoFriendPresent = gui.spawn<FriendPresent>(
        "TutoFriendPresent",
        FriendPresent::Host{.sample = sampleCrops(), .subjectKey = "TutoFriendPresent#76", .showsMenu = true});
    tutoFriendPresentConfirm = gui.spawn<TutoFriendPresentConfirm>("TutoFriendPresentConfirm");
    tutoPresentConfirm = gui.spawn<TutoPresentConfirm>("TutoPresentConfirm", *this);
    // Must exist before the board below, which is handed a reference to it; the base owns it.
    boardScreen_ = std::make_unique<TutoBoardScreen>(gui);
    tutoBBS = gui.spawn<BBSMain>("TutoBBS", *boardScreen_);
    tutoFriendProposeList = gui.spawn<TutoFriendProposeList>("TutoFriendProposeList", *this);
    tutoProposeApply = gui.spawn<TutoProposeApply>("TutoProposeApply", *this);
    tutoProposeRequest = gui.spawn<TutoProposeRequest>("TutoProposeRequest", *this);
    engageShow = gui.spawn<EngageShow>("EngageShow");
    tutoPopup = gui.spawn<TutoCommonPopup>("TutoCommonPopup", *this);
    tutoSkipPop = gui.spawn<TutoSkipPop>("TutoSkipPop", *this);
    // Without this the gate would swallow the question's Yes and No while another control is
    // armed.
    arming_->setFree(tutoSkipPop->node());

    shortMenu = ShortMenuMain::Instantiate();
    shortMenu->setActive(true);
    shortMenu->shortMenuActive(false, false);
    // Hooked up last because showMenuButtons dereferences shortMenu.
    uiHooks().showMenuButtons = bind(&TutorialBase::showMenuButtons);
    CommonFunc::destroyLoadingView();
}

void TutorialBase::onStep() {
    if (scene != Scene::Update) return;
    // Set before the search, so that the way without an open task asks for the farm once and not
    // again on each frame.
    scene = Scene::Wait;
    const std::vector<TutorialKind>& open = AppFunc::getGameData().m_tutoKinds;
    // The range test relies on the enum's order: the lessons' kinds must stay together, from
    // Tuto_Friend_Entry to Tuto_Propose. Kinds outside it are passed over, and among several open
    // lessons the list's order decides.
    const auto first = std::ranges::find_if(open, [](TutorialKind kind) {
        return kind >= TutorialKind::Tuto_Friend_Entry && kind <= TutorialKind::Tuto_Propose;
    });
    // The scene opens only while a task is open; should it come up without one, it must not rest on a blank screen.
    if (first == open.end()) return toOwnFarm();
    tutoKind = *first;
    TutorialScript& lesson = script(tutoKind);
    // Builds the lesson's table and first screen while its step field still rests on `wait`; the 0
    // written after it sets the loop going.
    lesson.setActive(true);
    lesson.scene = 0;
}

void TutorialBase::showMenuButtons(bool shown) {
    // The lessons are the way out: only over the present chooser do the menu's buttons come back.
    const bool bar = shown && tutoFriendPresent && tutoFriendPresent->isOpen();
    shortMenu->shortMenuActive(bar);
    // Both stand in the lower right corner; the skip button steps up so that neither hides the other.
    if (tutoKind != TutorialKind::Tuto_None) script(tutoKind).liftSkip(bar ? shortMenu->menuBtn->height() : 0);
}

// The task's id is the enum's numeric value, so renumbering TutorialKind would change which task
// is reported. It reads tutoKind, which onStep must have set.
void TutorialBase::gerServerTutoEnd() {
    command("quest.report", {{"id", static_cast<int>(tutoKind)}})
        .otherwise(T::_("TutorialBase#307"), toOwnFarm)
        .send(bind(&TutorialBase::getRequestTutoEnd));
}

// Takes the reply's tasks in before leaving, so that the farm is not entered with the old ones.
void TutorialBase::getRequestTutoEnd(const Json& reply) {
    takeTutorialTasks(reply);
    toOwnFarm();
}

// Counts whole hours and whole minutes and drops the seconds. With 5430 seconds left, 5430 / 3600
// gives 1 hour, and the remaining 1830 / 60 gives 30 minutes. Days are not split off: 90000
// seconds read as 25 hours and 0 minutes. Less than a minute reads as 0 and 0, just like a limit
// that has passed.
std::string TutorialBase::GetRequestTime(const std::string& limitTime) {
    int hours = 0;
    int minutes = 0;
    if (!limitTime.empty()) {
        const auto left = static_cast<std::int32_t>(
            (CommonFunc::setDateTime(limitTime) - CommonFunc::getServerRequestTime()).totalSeconds);
        // A passed limit keeps both zeros instead of showing negative numbers.
        if (left >= 0) {
            hours = static_cast<int>(std::trunc(static_cast<float>(left) / 3600.0f));
            minutes = (left - hours * 3600) / 60;
        }
    }
    return T::_("TutorialBase#324", hours, minutes);
}

} // namespace grelo
