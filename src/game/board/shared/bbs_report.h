#pragma once

#include <string>

#include "engine/base/callback.h"
#include "game/board/bbs_screen.h"
#include "game/data/kinds.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class KeyboardInput;

/// Reports one board post or couple-chat message with a short reason. After the report it stays open with a closing
/// note until it is closed.
///
///     bbsReport->setInfo(reply.idx, reply.name, reply.time, reply.text, reply.state, BBSScene::Reply,
///     BBSScene::Reply); bbsReport->open();
class BBSReport final : public Popup {
public:
    struct Host {
        /// Runs each time the pop-up has closed, for a scene that brings back what it covered.
        Action closed = {};
    };

    /// The reason, in UTF-16 units.
    static constexpr int reasonMax = 32;
    /// The post's text, in UTF-16 units, before it is cut.
    static constexpr int textMax = 48;

    BBSReport() : BBSReport(Host{}) {}
    explicit BBSReport(Host host);

    /// `scene` says what the item is and is sent; `prevScene` is where it was opened from.
    void setInfo(int idx, std::string uname, std::string utime, std::string ucomment, BBSStateKind ustate,
                 BBSScene scene, BBSScene prevScene);

    /// The text that a post of that state and text shows.
    static std::string shownText(const std::string& text, BBSStateKind state);

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void OnEdit();
    void takeReason(const std::string& text);
    void setComment(const std::string& text);
    void OnYes();
    void getRequestBBSReposrt();

    Host host_;
    int idx = 0;
    std::string name_;
    std::string time_;
    std::string text_;
    BBSScene sceneId = BBSScene::BBS;
    BBSScene prevScene = BBSScene::BBS;
    std::string tempComment;
    bool sent_ = false;

    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextureBase> yesBtn, noBtn, endBtn, reasonBG;
    Handle<GUI3DTextBase> explainText, explainText1, reasonText;
};

} // namespace grelo
