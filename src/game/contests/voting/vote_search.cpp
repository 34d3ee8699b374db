/*
 * Asks for a name or a player code and hands both texts to the callback given at construction. The
 * code is checked twice: when the field changes, where a bad one is wiped, and again on
 * confirming. The popup does not close itself after a search, so whoever supplied the callback has
 * to hide it.
 */
#include "game/contests/voting/vote_search.h"

#include <charconv>
#include <cstdint>

#include "engine/gfx/pictures.h"
#include "game/core/text.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {

// The parse must succeed and also use up the whole text, so "12a" fails at the "a". "2147483647"
// passes and "2147483648" is out of range. A leading minus is accepted; a plus or a space is not.
bool isPlayerCode(const std::string& text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

RankingVoteSearchUser::RankingVoteSearchUser(Callback<const std::string&, const std::string&> search)
    : Popup({.size = {0.47535f, 0.87291f}, .frame = "window_008", .hidesMenu = true}), search_(std::move(search)) {}

void RankingVoteSearchUser::InitView(const View& view) {
    view.text("title", T::_("RankingVoteSearchUser#229"), 60).at(0.5f, 0.92f);
    // The boxes are their picture narrowed to four fifths.
    const Vec2 box = pictures().get("parts_024").size() * Vec2(0.8f, 1);
    view.text("nameTitle", T::_("RankingVoteSearchUser#244"), 54).at(0.2f, 0.75f);
    nameObj = view.add<KeyboardField>("nameBG", KeyboardFieldStyle{.area = Rect::around(view.at(0.6f, 0.75f), box),
                                                                   .hint = T::_("RankingVoteSearchUser#66"),
                                                                   .rules = {.maxLength = kNameUnits},
                                                                   .fontSize = 50});
    view.text("idTitle", "ID", 54).at(0.2f, 0.6f);
    // The length limit does not replace the range check: 9999999999 fits the field but not 32
    // bits.
    idObj = view.add<KeyboardField>(
        "idBG", KeyboardFieldStyle{.area = Rect::around(view.at(0.6f, 0.6f), box),
                                   .hint = T::_("RankingVoteSearchUser#67"),
                                   .rules = {.layout = platform::KeyboardLayout::NumberPad, .maxLength = kCodeUnits},
                                   .fontSize = 50});
    idObj->onChange = bind(&RankingVoteSearchUser::OnCodeTyped);
    view.text("explainObj", T::_("RankingVoteSearchUser#323"), 52)
        .wrapped(0.85f * view.width())
        .at(0.5f, 0.45f, Anchor::UpperCenter);
    view.button("yesBtn", "button_230", bind(&RankingVoteSearchUser::OnYes)).at(0.75f, 0.13f);
    view.button("noBtn", "button_023", bind(&RankingVoteSearchUser::Hide)).at(0.25f, 0.13f).sound("back");
}

void RankingVoteSearchUser::OnCodeTyped() {
    // An empty field is fine, since a name alone is enough to search by.
    if (idObj->text().empty() || isPlayerCode(idObj->text())) return;
    idObj->setText("");
    playSE("error");
    showWarning(T::_(idObj->tookCancelled() ? "RankingVoteSearchUser#676" : "RankingVoteSearchUser#622"));
}

void RankingVoteSearchUser::OnYes() {
    const std::string& name = nameObj->text();
    const std::string& code = idObj->text();
    if (name.empty() && code.empty()) return refuse(T::_("RankingVoteSearchUser#453"));
    // A bad code stops the search even when a name is given too.
    if (!code.empty() && !isPlayerCode(code)) {
        playSE("error");
        return showMessage(T::_("RankingVoteSearchUser#436"));
    }
    // If both fields are filled, both go out; the receiver decides which one counts.
    playSE("ok");
    search_(name, code);
}

} // namespace grelo
