/*
 * A popup in which the player switches item kinds on and off, held as bits of `value`. setInfo
 * brings the value into a plain form, InitView builds the buttons, and the tap handlers change
 * bits and redraw the faces through showToggles. Nothing counts until OnYes, which sets the
 * AllRise and AllHide marks to match the bits and copies the value to prevValue; OnNo goes back to
 * that copy. avatarOptFilter turns the avatar form's bits into the stored filter option.
 */
#include "game/ui/item_grid/flag_filter.h"

#include "engine/base/fault.h"
#include "game/core/anim_control.h"
#include "game/core/animation_paths.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/item_idx_list.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// From the window's centre, in its base size, which the frame exceeds by `frameScale`.
Vec2 placeIn(float x, float y, float frameScale) {
    // With x = -0.35 and a frame scale of 1.2 the place is 0.5 - 0.29 = 0.21 of the frame's width.
    return {0.5f + x / frameScale, 0.5f + y / frameScale};
}

constexpr float toggleWidth = 130;

} // namespace

// The base is built before form_, so form.size is read while the form is still whole, before the
// move.
FlagFilter::FlagFilter(FlagFilterForm form)
    : Popup({.size = form.size, .frame = "window_002_0", .layer = LayerName::GUI, .depth = -6, .hidesMenu = true}),
      form_(std::move(form)) {}

// avatarOptFilter reads the flags 4, 8 and 16 as man, woman and common, so a change here has to be
// made there too.
FlagFilterForm FlagFilter::avatarForm() {
    constexpr float frame = 1.2f;
    return {.toggles = {{"manBtn", 4, placeIn(-0.35f, 0.35f, frame), "button_387_0", "button_387_2"},
                        {"womanBtn", 8, placeIn(0, 0.35f, frame), "button_386_0", "button_386_2"},
                        {"commonBtn", 16, placeIn(0.35f, 0.35f, frame), "button_450_2", "button_450_3"}},
            .size = {0.4845f, 0.567492f},
            .answerY = placeIn(0, -0.28f, frame).y,
            .bulkY = placeIn(0, 0.05f, frame).y,
            .frameScale = frame};
}

// Each toggle needs a bit of its own, since OnToggle flips by flag and OnYes compares the sum of
// them, here 4 + 8 + ... + 512 = 1020.
FlagFilterForm FlagFilter::giftForm() {
    constexpr float frame = 1.5f;
    return {.toggles = {{"avatarBtn", 4, placeIn(-0.35f, 0.5f, frame), "button_434_0", "button_434_2"},
                        {"objBtn", 8, placeIn(0, 0.5f, frame), "button_435_0", "button_435_2"},
                        {"interiorBtn", 16, placeIn(0.35f, 0.5f, frame), "button_436_0", "button_436_2"},
                        {"cropBtn", 32, placeIn(-0.35f, 0.3f, frame), "button_432_0", "button_432_2"},
                        {"goldBtn", 64, placeIn(0, 0.3f, frame), "button_437_0", "button_437_2"},
                        {"ticketBtn", 128, placeIn(0.35f, 0.3f, frame), "button_438_0", "button_438_2"},
                        {"itemBtn", 256, placeIn(-0.35f, 0.1f, frame), "button_439_0", "button_439_2"},
                        {"moneyByn", 512, placeIn(0, 0.1f, frame), "button_442_0", "button_442_2"}},
            .size = {0.605625f, 0.709365f},
            .answerY = placeIn(0, -0.47f, frame).y,
            .bulkY = placeIn(0, -0.2f, frame).y,
            .frameScale = frame};
}

int FlagFilter::kindFlags() const {
    int flags = 0;
    for (const FilterToggle& toggle : form_.toggles) flags |= toggle.flag;
    return flags;
}

void FlagFilter::setInfo() {
    // AllRise wins if both marks are set. prevValue is left alone, so OnNo does not return to a
    // value that was only set up here.
    if (value & AllRise) {
        value = allOn();
    } else if (value & AllHide) {
        value = ~allOn();
    }
    showToggles();
}

void FlagFilter::InitView(const View& view) {
    // The handles belong to the buttons of an earlier view, and showToggles matches buttons to
    // form entries by index.
    toggles_.clear();
    for (std::size_t i = 0; i < form_.toggles.size(); ++i) {
        const FilterToggle& toggle = form_.toggles[i];
        // The chosen face is only a start; showToggles at the end puts the right one on.
        auto& button = view.picture(toggle.name, toggle.chosen).at(toggle.place.x, toggle.place.y);
        // Toggles that are also tools elsewhere are smaller; here they stand as large as the others.
        button.scaled(toggleWidth / button.width());
        button.onTap(bind(&FlagFilter::OnToggle, static_cast<int>(i))).silent();
        toggles_.emplace_back(button);
    }
    const float left = placeIn(-0.25f, 0, form_.frameScale).x;
    const float right = placeIn(0.25f, 0, form_.frameScale).x;
    view.button("deleteBtn", "button_440", bind(&FlagFilter::OnDelete)).at(left, form_.bulkY).silent();
    view.button("allBtn", "button_433", bind(&FlagFilter::OnALL)).at(right, form_.bulkY).silent();
    view.button("noBtn", "button_023", bind(&FlagFilter::OnNo)).at(left, form_.answerY).sound("back");
    view.button("yesBtn", "button_022", bind(&FlagFilter::OnYes)).at(right, form_.answerY).sound("ok");
    const AppGameData& game = AppFunc::getGameData();
    // The arrow needs both the form's consent and the gacha lesson at its Finish step. It stands
    // to the right of the yes button.
    if (form_.lessonArrow && game.m_tutorialKindId == TutorialQuestKind::Gacha &&
        game.m_tutorialGacha == TutorialGacha::Finish) {
        const Vec2 place = placeIn(0.41f, -0.475f, form_.frameScale);
        Node& arrow =
            view.adopt(AnimControl::InstantiateAnimation(PathDefine::ANIM_ARROW, view.node()).node(), place.x, place.y);
        arrow.name = "tutorialCursor";
        arrow.scale = Vec2(0.75f);
    }
    showToggles();
}

void FlagFilter::showToggles() {
    // Before InitView has filled toggles_ the loop does nothing, so setInfo may be called earlier.
    for (std::size_t i = 0; i < toggles_.size() && i < form_.toggles.size(); ++i) {
        const FilterToggle& toggle = form_.toggles[i];
        const bool chosen = isChosen(toggle.flag);
        toggles_[i]->changeFaces(chosen ? toggle.chosen : toggle.notChosen);
    }
}

void FlagFilter::OnToggle(int index) {
    // Flips one bit: 12 with flag 8 becomes 4. The marks may disagree with the bits until OnYes.
    value ^= grelo::at(form_.toggles, index).flag;
    showToggles();
}

void FlagFilter::OnALL() {
    value = allOn();
    showToggles();
}

void FlagFilter::OnDelete() {
    value = ~allOn();
    showToggles();
}

void FlagFilter::OnYes() {
    const int kinds = kindFlags();
    // With the avatar form's 28, a value holding all three bits gets AllRise, one holding none
    // gets AllHide, and 12 gets neither. Bits outside the kinds and marks are kept.
    if ((value & kinds) == kinds) {
        value = (value & ~AllHide) | AllRise;
    } else if ((value & kinds) == 0) {
        value = (value & ~AllRise) | AllHide;
    } else {
        value &= ~(AllRise | AllHide);
    }
    // The value is settled and copied before onConfirmed runs, so the callback can read the final
    // state.
    prevValue = value;
    Hide();
    onConfirmed();
}

void FlagFilter::OnNo() {
    // Restored before onCancelled runs, so the callback does not see the dropped choice.
    value = prevValue;
    Hide();
    onCancelled();
}

int avatarOptFilter(int chosen, int stored) {
    using IdxList::AvaOptFilter;
    // No kind chosen, marked by AllHide, gives the same option as all of them.
    if (chosen & (FlagFilter::AllRise | FlagFilter::AllHide)) return int(AvaOptFilter::All);
    const bool man = chosen & 4, woman = chosen & 8, common = chosen & 16;
    // The order matters: three kinds also satisfy the tests for two, and two those for one. A
    // value of 20 is 4 + 16 and gives ManCommon.
    if (man && woman && common) return int(AvaOptFilter::All);
    if (man && woman) return int(AvaOptFilter::ManWoman);
    if (man && common) return int(AvaOptFilter::ManCommon);
    if (woman && common) return int(AvaOptFilter::WomanCommon);
    if (man) return int(AvaOptFilter::Man);
    if (woman) return int(AvaOptFilter::Woman);
    if (common) return int(AvaOptFilter::Common);
    // Reached only without a mark and without any of the three bits. OnYes on the avatar form
    // leaves no such value, since it sets AllHide then.
    return stored;
}

} // namespace grelo
