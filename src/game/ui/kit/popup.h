#pragma once

#include <string>

#include "game/core/layers.h"
#include "game/ui/kit/view.h"

namespace grelo {

enum class Curtain {
    Dim,
    Clear, ///< unseen, but it keeps touches from the screen behind
    None,
    /// The alerts' two: "LoadBG3D" as large as the farm's, and "LoadBG3DShort" just past the design rectangle as
    /// `Dim` is, so that what lies behind an alert is darker than behind any other pop-up.
    Double,
};

enum class Entrance {
    Slide,   ///< up from below the screen, and down again
    InPlace, ///< at once, both ways
    PopIn,   ///< grows with a bounce, and slides down
};

/// Everything in which one pop-up's shell differs from another's.
struct PopupStyle {
    /// In fractions of the design rectangle.
    Vec2 size{1, 1};
    /// Empty for none.
    std::string frame = "window_008";
    int layer = LayerName::PopUp;
    float depth = -5;
    Curtain curtain = Curtain::Dim;
    /// The curtain is as large as the farm's, which outlasts its camera's zoom, rather than just past the design
    /// rectangle.
    bool farmCurtain = false;
    Entrance entrance = Entrance::Slide;
    /// The global menu's buttons are hidden while it is open; they come back when the last such pop-up closes and
    /// `menuReturns` allows it.
    bool hidesMenu = false;
    /// The whole menu, status panel included, is hidden while it is open, for a window that reaches the bottom.
    bool hidesMenuView = false;
    /// The global menu's buttons are shown as it opens and as it closes, unless a pop-up keeps them hidden.
    bool showsMenu = false;
    /// In fractions of the design rectangle.
    Vec2 centre{0.5f, 0.5f};
    /// Takes the place of `size` on a turned screen.
    Vec2 portraitSize{0, 0};
};

/// The full-height window of settings, help and web pages, which a `TitlePlate` heads.
inline PopupStyle tallWindow(PopupStyle style) {
    style.size = {0.59859f, 1};
    style.frame = "window_023";
    return style;
}

/// The base of every pop-up. Its owner makes it once, hidden; each opening builds the view anew and each closing
/// destroys it:
///
///     result = gui.spawn<HarvstResult>("HarvstResult", farm);
///     result->setActive(true);   // builds
///     result->setInfo(sum);      // fills
///     result->Rise();            // slides in; `open()` is both steps at once
///
/// To step aside for another pop-up and come back unchanged, switch the node: `node().setActive(false)`.
class Popup : public Component {
public:
    /// True builds the view, in place of any earlier one, and shows it. False ends the pop-up at once.
    void setActive(bool isActive);
    /// Starts the entrance and takes the load mask down. It builds the view if there is none.
    void Rise();
    void open();
    /// Starts the way out. However often and whenever it is called, the pop-up ends exactly once.
    void Hide();

    /// From the building of the view to the start of the way out.
    bool isOpen() const { return view_ && !leaving_; }
    /// On its way in or out.
    bool isAnime() const { return motion_.running(); }

    /// Called once, when the view is gone, and then forgotten.
    Action afterClose;

protected:
    explicit Popup(PopupStyle style);
    ~Popup() override;

    /// Fills the window. `view`'s box is the window.
    virtual void InitView(const View& view) = 0;
    /// The entrance has ended.
    virtual void onOpened() {}
    /// The way out has begun; the view is still there.
    virtual void onLeaving() {}
    /// The view has just been destroyed. It is not called at the end of the scene.
    virtual void onClosed() {}
    /// Asked as the view of a pop-up that hides the menu is destroyed: false leaves the menu hidden, for the screen
    /// that takes this one's place.
    virtual bool menuReturns() const { return true; }

    /// The window, for what is added after `InitView`.
    const View& view() const { return view_; }
    /// The design rectangle, for what stands beside the window and moves with it.
    View screenView() const { return View(view_.node()); }
    /// A box of the window's size centred on the screen, for the rows that a layout measures from there while the
    /// window stands off the centre. It moves with the window.
    View screenCentred() const { return view_.within(Rect::around(screenView().box().centre(), view_.size())); }

    /// Read at each opening.
    PopupStyle style;

private:
    void build();
    void tearDown();
    float offscreenY() const;
    void hideMenu();
    void releaseMenu();
    static void offerMenu();
    Task slideIn();
    Task popIn();
    Task slideOut();

    View view_;
    Handle<GUI3DTextureBase> curtain_;
    Handle<GUI3DTextureBase> nearCurtain_;
    TaskHandle motion_;
    bool leaving_ = false;
};

} // namespace grelo
