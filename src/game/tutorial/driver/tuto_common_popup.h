#pragma once

#include <array>
#include <string>

#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class TutorialBase;

/// One thing the guide says: the lesson and its step (three digits), its text and the heights of its four lines.
struct TutoDialogueRow {
    TutorialKind kind;
    int step;
    const char* key;
    /// In fractions of the window's height, from its lower edge.
    std::array<float, 4> heights;
};

/// Null for a step at which the guide says nothing.
const TutoDialogueRow* findDialogue(TutorialKind kind, int step);

/// The guide's window: four centred lines and a Yes that carries the arrow and moves the lesson on.
class TutoCommonPopup final : public Popup {
public:
    explicit TutoCommonPopup(TutorialBase& base);

    /// Fills the lines for this row and arms the Yes: its tap writes `next` into the lesson of the row's kind.
    void setChangeScenePro(const TutoDialogueRow& row, int next, const std::array<std::string, 4>& texts);

private:
    void InitView(const View& view) override;

    TutorialBase& parentBase;
    std::array<Handle<GUI3DTextBase>, 4> explain;
    Handle<GUI3DTextureBase> yesBtn;
};

/// Asks whether to end the running lesson at once. Yes reports it as done; No leaves it where it was.
class TutoSkipPop final : public Popup {
public:
    explicit TutoSkipPop(TutorialBase& base);

    /// Which lesson's end Yes runs.
    void setInfo(TutorialKind kind);

private:
    void InitView(const View& view) override;
    void OnYes();

    TutorialBase& parentBase;
    TutorialKind kind_ = TutorialKind::Tuto_None;
};

} // namespace grelo
