/*
 * Edits the pending search in the scene's root and hands it to the topic list to send. setInfo
 * loads the committed search into the root and the widgets; from then on each tap or finished
 * entry changes the root first and the widgets after it. OK makes BBSAllThread send the search,
 * opening that list first when the first view is showing. Cancel just hides the pop-up.
 */
#include "game/board/common/topic_search.h"

#include <charconv>

#include "engine/gfx/pictures.h"
#include "engine/io/strings.h"
#include "game/board/common/genre_grid.h"
#include "game/board/common/topic_list_base.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/kit/on_off_switch.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

// Parses the trimmed text as a 32-bit number and demands that the parser used up the whole of it.
// " +12 " and "-5" pass; "12a" fails because parsing stops at the letter, and "2147483648" because
// it overflows.
bool isTopicCode(std::string_view text) {
    std::string_view digits = trim(text);
    // from_chars takes a minus sign but no plus.
    if (digits.starts_with('+')) {
        digits.remove_prefix(1);
        // Without this check "+-5" would pass, since the rest after the plus is a valid negative
        // number.
        if (digits.empty() || digits.front() < '0' || digits.front() > '9') return false;
    }
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

BBSAllSearch::BBSAllSearch(BBSScreen& base)
    : Popup({.size = {0.6162f, 0.84f},
             .frame = "wnd_thread_004",
             .entrance = Entrance::InPlace,
             .hidesMenu = true,
             .centre = {0.5f, 0.5f}}),
      parentBase(base) {}

void BBSAllSearch::InitView(const View& view) {
    CommonFunc::loadScreenIndicator(false);
    view.text("genreTitle", T::_("BBSAllSearch#genre"), 38).at(0.5f, 0.93f);
    grid_ =
        view.add<GenreGrid>("genres", view.part({0.5f, 0.7232f}, {0.8686f, 0.3571f}), bind(&BBSAllSearch::OnListTap));

    // The fields are three quarters of their picture's height; our window carries no labels beside them, so they
    // stand centred at three quarters of its width.
    const Vec2 fieldSize{0.75f * view.size().x, 0.75f * pictures().get("parts_cmn_002").size().y};
    const auto field = [&view, &fieldSize, this](const char* name, float y, const char* hint, BtnEnum which,
                                                 bool numbers) {
        auto& made = view.add<KeyboardField>(
            name, KeyboardFieldStyle{.area = Rect::around(view.at(0.5f, y), fieldSize),
                                     .hint = T::_(hint),
                                     .rules = {.layout = numbers ? platform::KeyboardLayout::NumberPad
                                                                 : platform::KeyboardLayout::Default,
                                               .keepsCancelled = true},
                                     .fontSize = 50,
                                     .picture = "parts_cmn_002"});
        // The handles are looked up when the entry arrives, because they are assigned only after
        // this lambda has returned.
        made.onChange = bind([this, which] {
            KeyboardField& edited = which == BtnEnum::Title ? *titleField_ : *codeField_;
            setSearchText(which, edited.text());
        });
        return Handle<KeyboardField>(made);
    };
    titleField_ = field("titleBG", 0.4625f, "BBSAllSearch#91", BtnEnum::Title, false);
    codeField_ = field("codeBG", 0.3625f, "BBSAllSearch#92", BtnEnum::Code, true);
    // Has the place and size of the code field and blocks touches to it while shown.
    codeCover = view.picture("codeCover", "black_alpha").sized(fieldSize).at(0.5f, 0.3625f).blocking().hidden();

    auto& own = view.picture("ownBG", "parts_cmn_004").at(0.5f, 0.2631f);
    view.text("ownText", T::_("BBSAllSearch#own"), 40).on(own, 0.08f, 0.5f, Anchor::MiddleLeft);
    const View ownArea = view.within(own.bounds());
    ownBtn = ownArea.add<OnOffSwitch>("ownBtn", Vec2{0.85f, 0.5f}, false, bind(&BBSAllSearch::OnOwn), 0.85f);

    view.button("yesBtn", "button_cmd_007", bind(&BBSAllSearch::OnYes)).at(0.6f, 0.14f).silent();
    view.button("endBtn", "button_cmd_015", bind(&BBSAllSearch::OnNo)).at(0.4f, 0.14f).sound("back");
}

// Drops edits that were not searched for. The root is reset even while the pop-up is closed; the
// widgets are touched only when it is open, as InitView creates them.
void BBSAllSearch::setInfo() {
    const SelectionState& game = AppFunc::getGameData();
    parentBase.m_related = game.m_bbsSearchRelated;
    parentBase.m_code = game.m_bbsSearchCode;
    parentBase.m_genre = game.m_bbsSearchGenre;
    parentBase.m_text = game.m_bbsSearchText;
    if (!isOpen()) return;
    titleField_->setText(parentBase.m_text);
    codeField_->setText(parentBase.m_code);
    setOwnBtn();
    grid_->setList(parentBase.m_genre);
}

// Cuts the entry to 12 units and writes the cut text back, so field and pending search agree. An
// empty code is accepted and means no code; an invalid one clears both the field and the pending
// code before the refusal.
void BBSAllSearch::setSearchText(BtnEnum field, const std::string& text) {
    const std::string cut = utf16Left(text, textMax);
    if (field == BtnEnum::Title) {
        parentBase.m_text = cut;
        if (titleField_) titleField_->setText(cut);
        return;
    }
    if (!cut.empty() && !isTopicCode(cut)) {
        parentBase.m_code.clear();
        if (codeField_) codeField_->setText("");
        return refuse(T::_("BBSAllSearch#1100"));
    }
    parentBase.m_code = cut;
    if (codeField_) codeField_->setText(cut);
}

// A tap on the chosen genre takes the choice back: with 4 chosen, 4 gives -1 and 7 gives 7.
void BBSAllSearch::OnListTap(int genre) {
    parentBase.m_genre = parentBase.m_genre == genre ? -1 : genre;
    grid_->choose(parentBase.m_genre);
}

void BBSAllSearch::OnOwn(bool own) {
    playSE("tap");
    parentBase.m_related = own ? BBSRelatedKind::Own : BBSRelatedKind::All;
    setOwnBtn();
}

// Draws from the pending search, so setInfo and OnOwn can share it.
void BBSAllSearch::setOwnBtn() {
    const bool own = parentBase.m_related == BBSRelatedKind::Own;
    ownBtn->set(own);
    codeCover->show(own);
}

// The thread list is made active before it sends, as the reply fills its rows, and the first view
// goes only after that. With neither list open nothing is sent.
void BBSAllSearch::OnYes() {
    BBSAllThread& list = *parentBase.bbsAllThread;
    if (list.isOpen()) return list.SetListSearch();
    BBSALLFirstList& first = *parentBase.bbsAllFirstList;
    if (!first.isOpen()) return;
    list.setActive(true);
    list.SetListSearch();
    first.setActive(false);
}

// Edits stay in the root, but page requests read the committed search, and the next setInfo
// overwrites them.
void BBSAllSearch::OnNo() {
    Hide();
}

} // namespace grelo
