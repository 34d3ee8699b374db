/*
 * Receives up to a page of presents, or the ticked ones, with a single command. Either setInfo
 * fills m_giftIdxs and opens the pop-up, and Yes sends those ids. The reply handler then takes
 * what the server reports as received out of the local list, picks a message and refreshes the
 * Gift tab. The mode chooses the texts, and it decides whether a finished receipt may end the
 * selection.
 */
#include "game/home/gifts/present_bundle_popup.h"

#include "engine/io/strings.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/records/items.h"
#include "game/home/gifts/receive_epilogue.h"
#include "game/net/command.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {

// The texts in which the modes differ. keys_ refers to one of the two constant tables below, which
// live as long as the program.
struct PresentBundlePopup::Keys {
    const char *question, *allReceived, *over, *nothing, *refused;
};

namespace {

constexpr PresentBundlePopup::Keys pageKeys{"myHomeWarehouseMoveBundle#208", "myHomeWarehouseMoveBundle#486",
                                            "myHomeWarehouseMoveBundle#499", "myHomeWarehouseMoveBundle#512",
                                            "myHomeWarehouseMoveBundle#535"};
constexpr PresentBundlePopup::Keys chosenKeys{"myHomeWarehouseMoveChoose#205", "myHomeWarehouseMoveChoose#459",
                                              "myHomeWarehouseMoveChoose#475", "myHomeWarehouseMoveChoose#488",
                                              "myHomeWarehouseMoveChoose#511"};

// Has to agree with the page size in receive_epilogue.cpp, or the presents taken here would not be
// those that the tab's page numbers stand for.
constexpr std::size_t perPage = 10;

} // namespace

PresentBundlePopup::PresentBundlePopup(WarehouseLink& warehouse, Mode mode)
    : Popup({.size = {0.40375f, 0.47291f}, .frame = "window_002_0", .depth = 5, .hidesMenu = true}),
      warehouse_(warehouse),
      mode_(mode),
      keys_(mode == Mode::Page ? pageKeys : chosenKeys) {}

void PresentBundlePopup::setInfo(int pageNum) {
    m_giftIdxs.clear();
    const std::vector<UserGift> shown = warehouse_.shownGifts();
    // Page 2 covers entries 20 to 29 of the filtered list. A negative page counts as 0, a short
    // last page gives fewer ids, and a page past the end gives none.
    for (std::size_t i = static_cast<std::size_t>(std::max(pageNum, 0)) * perPage;
         i < shown.size() && m_giftIdxs.size() < perPage; ++i)
        m_giftIdxs.push_back(shown[i].idx);
    open();
}

void PresentBundlePopup::setInfo(std::vector<std::int64_t> giftIdxs) {
    m_giftIdxs = std::move(giftIdxs);
    open();
}

void PresentBundlePopup::InitView(const View& view) {
    view.text("explainObj", T::_(keys_.question), 54)
        .wrapped(0.85f * view.width())
        .at(0.5f, 0.75f, Anchor::UpperCenter);
    view.yesNo(0.25f, bind(&PresentBundlePopup::OnYes), bind(&Popup::Hide));
    // The gacha lesson ends by receiving what it gave: point at Yes.
    const AppGameData& game = AppFunc::getGameData();
    if (mode_ == Mode::Page && game.m_tutorialKindId == TutorialQuestKind::Gacha &&
        game.m_tutorialGacha == TutorialGacha::Finish) {
        Node& arrow =
            view.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node(), 0.91f, 0.025f);
        arrow.name = "tutoCursor";
        arrow.scale = Vec2(0.75f);
    }
}

void PresentBundlePopup::OnYes() {
    page_ = warehouse_.pageNum();
    std::vector<std::string> idx;
    for (const std::int64_t gift : m_giftIdxs) idx.push_back(std::to_string(gift));
    CommonFunc::loadScreenIndicator(true);
    // The ids travel as one string, such as "12,15,31".
    command("present.receive", {{"idx", join(idx, ",")}})
        .otherwise(T::_(keys_.refused), bind(&PresentBundlePopup::refetch))
        .send(bind(&PresentBundlePopup::getRequestMoveItem));
}

void PresentBundlePopup::getRequestMoveItem(const Json& reply) {
    Hide();
    // From here on the server's list counts, not m_giftIdxs, because it may have received only
    // some of what was asked for.
    const std::vector<std::int64_t> received = receivedIndexes(reply);
    // Done ahead of the branches, so that a partial receipt also leaves the local list and each
    // refresh below uses a page that still exists.
    page_ = removePresents(warehouse_, received);
    if (received.empty()) return showError(T::_(keys_.nothing), bind(&PresentBundlePopup::refresh));
    // Some presents came through but `over` is set: the player gets the other message, a selection
    // stays on, and queued staging is not started here.
    if (reply["over"].asBool(false)) {
        showMessage(T::_(keys_.over, AppDefine::PRESENT_NAME()));
        return refresh();
    }
    showMessage(T::_(keys_.allReceived, AppDefine::PRESENT_NAME(), received.size()));
    // The selection ends only if the tab has its whole list. Otherwise refresh() reloads and the
    // player can go on ticking.
    if (mode_ == Mode::Chosen && !warehouse_.moreListed()) warehouse_.leaveSelection();
    refresh();
    startQueuedStaging();
}

void PresentBundlePopup::refresh() {
    refreshGiftTab(warehouse_, page_);
}

// After a refusal the local list may no longer match the server's, so it is fetched again from the
// first page.
void PresentBundlePopup::refetch() {
    Hide();
    warehouse_.reloadPresents(0);
}

} // namespace grelo
