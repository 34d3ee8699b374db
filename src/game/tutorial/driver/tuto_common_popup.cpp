/*
 * Keeps the guide's dialogue table and builds two windows: the guide's own and the question about
 * skipping. A row found by lesson and step supplies the heights of the four lines, and the caller
 * supplies their texts. Neither window runs a step itself; a Yes writes a step into the lesson's
 * `scene`, which the lesson's loop picks up when it next runs. The guide's Yes writes the step it
 * was given, while the skip question's Yes writes the lesson's own end.
 */
#include "game/tutorial/driver/tuto_common_popup.h"

#include <algorithm>

#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/tutorial/driver/arming.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/driver/tutorial_script.h"
#include "game/ui/widgets/palette.h"

namespace grelo {
namespace {

using enum TutorialKind;

// Steps are numbered per lesson, so a step such as 0 or 60 recurs and only kind and step together
// name a row. The four heights belong to lines one to four in that order, and each is where the
// line's upper edge hangs.
constexpr TutoDialogueRow dialogues[] = {
    {Tuto_Friend_Entry, 0, "TutorialFriendEntry#248", {0.85f, 0.5f, 0.5f, 0.5f}},
    {Tuto_Friend_Entry, 10, "TutorialFriendEntry#285", {0.85f, 0.6f, 0.4f, 0.5f}},
    {Tuto_Friend_Entry, 30, "TutorialFriendEntry#318", {0.8f, 0.65f, 0.45f, 0.5f}},
    {Tuto_Friend_Entry, 60, "TutorialFriendEntry#365", {0.85f, 0.65f, 0.4f, 0.5f}},
    {Tuto_Friend_Entry, 100, "TutorialFriendEntry#418", {0.75f, 0.65f, 0.4f, 0.5f}},
    {Tuto_Friend_Entry, 110, "TutorialFriendEntry#453", {0.55f, 0.5f, 0.5f, 0.5f}},
    {Tuto_Friend_Entry, 130, "TutorialFriendEntry#487", {0.82f, 0.7f, 0.6f, 0.4f}},
    {Tuto_Friend_Entry, 170, "TutorialFriendEntry#547", {0.65f, 0.45f, 0.45f, 0.3f}},
    {Tuto_Friend_Entry, 190, "TutorialFriendEntry#581", {0.88f, 0.65f, 0.45f, 0.3f}},
    {Tuto_BBS_Comment, 0, "TutorialWriteComment#223", {0.75f, 0.5f, 0.5f, 0.5f}},
    {Tuto_BBS_Comment, 30, "TutorialWriteComment#284", {0.88f, 0.5f, 0.5f, 0.5f}},
    {Tuto_BBS_Comment, 60, "TutorialWriteComment#325", {0.85f, 0.5f, 0.5f, 0.5f}},
    {Tuto_Present, 0, "TutorialPresent#228", {0.75f, 0.85f, 0.65f, 0.32f}},
    {Tuto_Present, 30, "TutorialPresent#291", {0.75f, 0.85f, 0.65f, 0.32f}},
    {Tuto_Present, 60, "TutorialPresent#340", {0.6f, 0.75f, 0.55f, 0.35f}},
    {Tuto_Propose, 0, "TutorialPropose#265", {0.75f, 0.65f, 0.4f, 0.35f}},
    {Tuto_Propose, 40, "TutorialPropose#316", {0.65f, 0.65f, 0.4f, 0.35f}},
    {Tuto_Propose, 60, "TutorialPropose#353", {0.8f, 0.65f, 0.4f, 0.35f}},
    {Tuto_Propose, 100, "TutorialPropose#403", {0.75f, 0.65f, 0.4f, 0.35f}},
};

/// The second line is the one that stands out.
constexpr Color lineColours[] = {Palette::ink, Palette::red, Palette::ink, Palette::ink};

} // namespace

// The pointer leads into the constant table, so a caller may keep it. Tuto_Present with 30 gives
// the row of "TutorialPresent#291"; Tuto_Present with 40 gives null.
const TutoDialogueRow* findDialogue(TutorialKind kind, int step) {
    const auto found = std::ranges::find_if(
        dialogues, [&](const TutoDialogueRow& row) { return row.kind == kind && row.step == step; });
    return found == std::end(dialogues) ? nullptr : found;
}

TutoCommonPopup::TutoCommonPopup(TutorialBase& base)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = -8, .hidesMenu = true}), parentBase(base) {}

// Texts and heights set here last only until setChangeScenePro replaces them, while the colours
// and the wrap width stay for every dialogue.
void TutoCommonPopup::InitView(const View& view) {
    constexpr float built[] = {0.95f, 0.85f, 0.75f, 0.30f};
    const std::string texts[] = {T::_("TutoCommonPopup#197"), T::_("TutoCommonPopup#212"),
                                 T::_("TutoCommonPopup#225", AppDefine::PRESENT_NAME()), T::_("TutoCommonPopup#238")};
    for (int line = 0; line < 4; ++line) {
        explain[line] = view.text("explain" + std::to_string(line + 1), texts[line], 48)
                            .at(0.5f, built[line], Anchor::UpperCenter)
                            .colored(lineColours[line])
                            .wrapped(0.88f * view.width());
    }
    // Dead until a lesson arms it.
    yesBtn = view.button("yesBtn", "button_022").at(0.5f, 0.12f);
}

void TutoCommonPopup::setChangeScenePro(const TutoDialogueRow& row, int next, const std::array<std::string, 4>& texts) {
    for (int line = 0; line < 4; ++line) {
        explain[line]->at(0.5f, row.heights[line], Anchor::UpperCenter);
        explain[line]->ChangeText(texts[line]);
    }
    // The callback copies the kind and the next step, so it needs nothing of `row` when the tap
    // comes, and it looks the lesson up only then.
    parentBase.arming().arm(*yesBtn, CursorPlace::Dialogue,
                            [&base = parentBase, kind = row.kind, next] { base.script(kind).scene = next; });
}

TutoSkipPop::TutoSkipPop(TutorialBase& base)
    : Popup({.size = {0.47535f, 0.87291f}, .depth = -9, .hidesMenu = true}), parentBase(base) {}

// Must run before Yes can be tapped: the initial Tuto_None has no lesson, and script() throws for
// it.
void TutoSkipPop::setInfo(TutorialKind kind) {
    kind_ = kind;
}

void TutoSkipPop::InitView(const View& view) {
    view.text("explain", T::_("TutoSkipPop#187"), 52).at(0.5f, 0.7f, Anchor::UpperCenter).wrapped(0.85f * view.width());
    view.yesNo(0.12f, bind(&TutoSkipPop::OnYes), bind([this] { Hide(); }));
}

// The question stays up until the report's reply leads away.
void TutoSkipPop::OnYes() {
    // Skipping takes the same way out as finishing: the end step runs beforeReport and then sends
    // the report.
    TutorialScript& lesson = parentBase.script(kind_);
    lesson.scene = lesson.end;
}

} // namespace grelo
