#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

/// One kind that a filter can list or leave out.
struct FilterToggle {
    std::string name;
    int flag;
    /// In fractions of the window.
    Vec2 place;
    std::string chosen;
    std::string notChosen;
};

struct FlagFilterForm {
    std::vector<FilterToggle> toggles;
    /// In fractions of the design rectangle.
    Vec2 size;
    /// The heights of OK and Cancel, and of the all and clear buttons.
    float answerY;
    float bulkY;
    /// The frame's size over the base size, by which the offsets from the centre shrink.
    float frameScale;
    /// In the gacha lesson's last step an arrow points at OK.
    bool lessonArrow = false;
};

/// A pop-up of toggles that chooses which kinds a list shows. All chosen and none chosen both show everything, and
/// are kept as the flags `AllRise` and `AllHide`. The value is kept for the life of the scene; Cancel restores the
/// last confirmed one.
class FlagFilter final : public Popup {
public:
    static constexpr int AllRise = 1;
    static constexpr int AllHide = 2;

    explicit FlagFilter(FlagFilterForm form);

    /// The avatar items for men, for women and for both.
    static FlagFilterForm avatarForm();
    /// The eight kinds of presents.
    static FlagFilterForm giftForm();

    /// Whether the list shows everything.
    bool showsAll() const { return (value & (AllRise | AllHide)) != 0; }
    bool passes(int flag) const { return showsAll() || (value & flag) != 0; }
    bool isChosen(int flag) const { return (value & flag) != 0; }

    /// Writes the whole value for all on or all off, as the toggles will show it.
    void setInfo();

    /// The confirmed value; while open, the one being edited.
    int value = AllRise;
    int prevValue = AllRise;
    /// After OK, once the value is confirmed.
    Action onConfirmed;
    /// After Cancel.
    Action onCancelled;

private:
    void InitView(const View& view) override;
    int kindFlags() const;
    int allOn() const { return AllRise | kindFlags(); }
    void OnToggle(int index);
    void OnALL();
    void OnDelete();
    void OnYes();
    void OnNo();
    void showToggles();

    FlagFilterForm form_;
    std::vector<Handle<GUI3DTextureBase>> toggles_;
};

/// The avatar option filter of the avatar form's choice; nothing chosen keeps the stored one.
int avatarOptFilter(int chosen, int stored);

} // namespace grelo
