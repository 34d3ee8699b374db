#pragma once

#include <string>
#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

/// A question of a few lines with Yes and No. A subclass gives the lines and overrides what the answers do;
/// or use it as it is, with `ask`.
class ConfirmPopup : public Popup {
public:
    /// A text in the middle of the window's width, wrapped to it.
    struct Line {
        std::string name;
        std::string text;
        int fontSize = 50;
        /// A fraction of the window's height.
        float y = 0.6f;
        Anchor anchor = Anchor::MiddleCenter;
        Color color = Palette::ink;
    };

    ConfirmPopup(PopupStyle style, std::vector<Line> lines, float buttonY = 0.15f);

    /// Opens it with these texts in its first lines. Either answer closes it, then runs its action.
    void ask(const std::vector<std::string>& texts, Action onYes, Action onNo = {});
    /// Fills the first lines of the view that is built.
    void setText(const std::vector<std::string>& texts);

    void ChangeYesBtnFunc(Action action) { buttons.yesBtn->setAction(std::move(action)); }
    void ChangeNoBtnFunc(Action action) { buttons.noBtn->setAction(std::move(action)); }

protected:
    void InitView(const View& view) override;
    /// The button's sound has been played. Both close the pop-up unless overridden.
    virtual void OnYes();
    virtual void OnNo();

    View::YesNo buttons;
    /// A line of the view that is built, to recolour it.
    GUI3DTextBase& line(std::size_t index) const;

private:
    std::vector<Line> lines_;
    float buttonY_;
    std::vector<Handle<GUI3DTextBase>> texts_;
    Action onYes_;
    Action onNo_;
};

} // namespace grelo
