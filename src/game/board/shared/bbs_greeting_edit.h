#pragma once

#include <string>

#include "engine/base/callback.h"
#include "engine/io/json.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class KeyboardInput;

/// A user's greeting in full, in its colour. The player's own may be retyped, given another of the ten colours and
/// saved; another user's is only shown.
///
///     greeting->setInfo(user.id, user.comment, 0, user.commentColor);
///     greeting->open();
class BBSGreetingEdit final : public Popup {
public:
    struct Host {
        /// The player's greeting has been saved, with this text and colour number.
        Callback<const std::string&, int> updated = {};
        /// False over a screen that keeps the menu hidden itself, such as the user card.
        bool menuReturns = true;
    };

    /// In UTF-16 units; a longer entry is cut without a word.
    static constexpr int commentMax = 150;

    BBSGreetingEdit() : BBSGreetingEdit(Host{}) {}
    explicit BBSGreetingEdit(Host host);

    /// `sceneView` is the opener's screen: 0 the personal board, 2 the home profile and the user card.
    void setInfo(int ouid, std::string commentText, int sceneView, int commentColor);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return host_.menuReturns; }
    void setComment(const std::string& text, int colour);
    void OnEdit();
    void takeComment(const std::string& text);
    void OnChangeColor(int colour);
    void OnChange();
    void getRequestGreetingEdit(const Json& reply);

    Host host_;
    int ouid = 0;
    int sceneView = 0;
    std::string commentDefault;
    std::string tempComment;
    int commentColor = 0;

    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextBase> comment;
    Handle<GUI3DTextureBase> commentBG;
};

} // namespace grelo
