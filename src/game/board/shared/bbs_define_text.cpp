/*
 * Shows the fixed phrases of one category at a time and copies a tapped one to the clipboard.
 * InitView resets the choice, picks the first category, builds the tabs and the list, and calls
 * setList to fill the list. The category in view is held in the shared game data as m_fixTextKind:
 * OnTabTap writes it and setList reads it, so a change of tab is a write followed by a rebuild.
 * Both ways out hide the picker first and then hand sceneView to the host, so setInfo comes before
 * open().
 */
#include "game/board/shared/bbs_define_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/ui/device_messages.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/kit/tab_strip.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// The bit of the boards among the places that offer a phrase.
constexpr int boardPlace = 2;
constexpr float headingHeight = 54;
constexpr float rowHeight = 64;
constexpr float tabHeight = 84;

// The result points into the shared phrase list, so it is for use at once and not for keeping; it
// is null when no phrase has the id.
const AppFixedPhrase* phraseOf(int id) {
    const auto& phrases = AppFunc::getGameData().m_appFixedPhrase;
    const auto found = std::ranges::find(phrases, id, &AppFixedPhrase::id);
    return found == phrases.end() ? nullptr : &*found;
}

} // namespace

// Full screen, over the calling screen, which steps aside; the menu stays.
BBSDefineText::BBSDefineText(Host host)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 8, .curtain = Curtain::Clear, .entrance = Entrance::InPlace}),
      host_(std::move(host)) {}

// scene is a set of bits, with 0 meaning every place: 2 and 3 contain the boards' bit and are
// offered, 1 and 4 are not.
bool BBSDefineText::isOffered(const AppFixedPhrase& phrase) {
    return phrase.scene == 0 || (phrase.scene & boardPlace) != 0;
}

void BBSDefineText::setInfo(BBSScene scene, int owner, int topicIdx) {
    sceneView = scene;
    ouid = owner;
    topic = topicIdx;
}

void BBSDefineText::InitView(const View& view) {
    // A choice from an earlier opening is dropped, so the list starts with no row marked.
    tempText.clear();
    selectId = -1;
    AppGameData& game = AppFunc::getGameData();
    game.m_fixTextKind = game.m_appFixedPhraseCategory.empty() ? 0 : game.m_appFixedPhraseCategory.front().id;

    auto& tabArea = view.add<Scroller>("Tab", ScrollerStyle{.area = view.part({0.1593f, 0.4734f}, {0.21309f, 0.73425f}),
                                                            .background = "parts_060",
                                                            .barOnCorners = true});
    std::vector<Tab> tabs;
    for (const AppFixedPhraseCategory& category : game.m_appFixedPhraseCategory) {
        tabs.push_back({fmt::format("listTab{}", category.id), "tab_054"});
    }
    const View column = tabArea.content();
    tabs_ = column.add<TabStrip>("tabs", tabs, column.at(1, 1), bind(&BBSDefineText::OnTabTap), TabFlow::Down);
    // The strip holds the tabs in category order, so one index names both the tab and its
    // category, here and in OnTabTap.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        column.text(fmt::format("listTabName{}", i), game.m_appFixedPhraseCategory[i].name, 56)
            .on(tabs_->tab(static_cast<int>(i)))
            .verbatim()
            .fitted(0.9f * tabs_->tab(static_cast<int>(i)).width());
    }
    // Three tabs, for example, make the column 252 long.
    tabArea.setLength(tabHeight * static_cast<float>(tabs.size()));

    list_ = view.add<Scroller>("List", ScrollerStyle{.area = view.part({0.6016f, 0.4734f}, {0.66966f, 0.71966f}),
                                                     .background = "parts_066",
                                                     .barOnCorners = true});
    view.picture("background", "window_027").at(0.5f, 0.5f);
    view.button("backBtn", "button_332", bind(&BBSDefineText::OnBBS)).at(1, 1, Anchor::UpperRight).sound("tap");
    setList();
}

void BBSDefineText::setList() {
    const AppGameData& game = AppFunc::getGameData();
    // Rows and their recorded plates are cleared together, since OnListTap goes through rowBases_
    // to repaint what is on screen.
    list_->clear();
    rowBases_.clear();
    const float width = list_->content().width();
    for (const AppFixedPhraseSubCategory& heading : game.m_appFixedPhraseSubCategory) {
        if (heading.cid != game.m_fixTextKind) continue;
        const View head = list_->append(fmt::format("listHead{}", heading.id), headingHeight);
        auto& plate = head.picture("listBase", "parts_071").sized(width, headingHeight).at(0.5f, 0.5f);
        head.text("listName", heading.name, 56).on(plate).verbatim();
        for (const AppFixedPhrase& phrase : game.m_appFixedPhrase) {
            if (phrase.scid != heading.id || !isOffered(phrase)) continue;
            // The callbacks hold the id by value, and the phrase is looked up again when its row
            // is tapped.
            const int id = phrase.id;
            const View row = list_->append(fmt::format("listRow{}", id), rowHeight);
            auto& base = row.faces("listBase", {"parts_072_0", "parts_072_1"})
                             .sized(width, rowHeight)
                             .at(0.5f, 0.5f)
                             .onTap(bind([this, id] { OnListTap(id); }));
            // selectId outlives a change of tab, so a chosen phrase is marked again, with its
            // write button, when its category returns.
            if (id == selectId) base.ChangeTexture(1);
            rowBases_.emplace_back(id, base);
            row.text("listName", phrase.text, 52).at(0.09f, 0.5f, Anchor::MiddleLeft).verbatim();
            auto& write = row.button("listWriteBtn", "button_056", bind([this, id] { OnListWriteTap(id); }))
                              .at(1, 0.5f, Anchor::MiddleRight);
            write.show(id == selectId);
        }
    }
}

void BBSDefineText::OnTabTap(int index) {
    const auto& categories = AppFunc::getGameData().m_appFixedPhraseCategory;
    if (index < 0 || index >= std::ssize(categories)) return;
    AppFunc::getGameData().m_fixTextKind = categories[static_cast<std::size_t>(index)].id;
    setList();
}

void BBSDefineText::OnListTap(int id) {
    // While the list counts as dragged, a tap chooses nothing.
    if (list_->isDraged()) return;
    playSE("tap");
    selectId = id;
    for (auto& [rowId, base] : rowBases_) {
        if (base) base->ChangeTexture(rowId == selectId ? 1 : 0);
    }
    OnListWriteTap(id);
}

void BBSDefineText::OnListWriteTap(int id) {
    const AppFixedPhrase* phrase = phraseOf(id);
    // An unknown id and a phrase without text both end as an empty string and take the error path,
    // which leaves the picker open and the clipboard untouched.
    tempText = phrase ? phrase->text : "";
    if (tempText.empty()) {
        playSE("error");
        // It stays chosen where it stands; its write button shows when the list is built again.
        return showError(T::_("BBSDefineText#1162"));
    }
    playSE("ok");
    CommonFunc::setClipBoard(tempText, false);
    Hide();
    if (host_.copied) host_.copied(sceneView);
    showMessage(T::_("BBSDefineText#1151", tempText));
}

void BBSDefineText::OnBBS() {
    Hide();
    if (host_.back) host_.back(sceneView);
}

} // namespace grelo
