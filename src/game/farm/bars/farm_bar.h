#pragma once

#include <string>
#include <string_view>

#include "game/ui/kit/view.h"

namespace grelo {

class MainFarmBase;

/// One of the four bars around the farm. It is built anew whenever it rises, slides in, and hides at once.
class FarmBar : public Component {
public:
    /// A bar that is up already is only refreshed.
    void Rise();
    void Hide();

protected:
    /// `slideFrom` is how far from its place the bar starts.
    FarmBar(MainFarmBase& farm, Vec2 slideFrom);

    /// `view`'s box is the design rectangle.
    virtual void InitView(const View& view) = 0;
    /// Brings the view up to date, at the end of every `Rise`.
    virtual void refresh() {}

    /// A button that is deaf while the load mask is up. A push plays "tap" and clears the land's level-up marks.
    GUI3DTextureBase& barButton(const View& view, std::string name, std::string_view picture, Action action);
    /// Leaves what is on the screen there, but has the next `Rise` start afresh.
    void markDown() { up_ = false; }

    MainFarmBase& parentFarm;

private:
    void push(const Action& action);
    Task slideIn();

    Vec2 slideFrom_;
    TaskHandle slide_;
    bool up_ = false;
};

} // namespace grelo
