#pragma once

#include <array>
#include <string>

#include "engine/base/callback.h"
#include "game/board/bbs_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

struct BoardTopicInfo;
struct BoardTopicListInfo;
struct BoardTopicReplyInfo;

/// Asks whether one post is to be deleted, and deletes it. After the deletion it stays open with a closing note and
/// an end button, while the screen behind loads again.
///
///     bbsDelete->setInfo(topic, BBSScene::BBS, BBSScene::BBS);
///     bbsDelete->open();
class BBSDelete final : public Popup {
public:
    struct Host {
        /// The post is gone. `post` is BBS for a topic, Reply for a reply; `from` is the screen that opened this.
        Callback<BBSScene, BBSScene> afterDelete;
        /// After a refusal: the scene anew, on that board.
        Callback<BBSKind> restart;
    };

    explicit BBSDelete(Host host);

    /// A personal board's topic. Each keeps a copy of the post.
    void setInfo(const BoardTopicListInfo& topic, BBSScene scene, BBSScene prevScene);
    void setInfo(const BoardTopicReplyInfo& reply, BBSScene scene, BBSScene prevScene);
    /// The topic of a common board's thread.
    void setInfo(const BoardTopicInfo& topic, BBSScene scene, BBSScene prevScene);

private:
    /// The same for every kind of post; the keys say who deleted one.
    template <class Post>
    void take(const Post& post, const std::array<const char*, 3>& deletedKeys, bool commonTopic, BBSScene scene,
              BBSScene prev);
    void InitView(const View& view) override;
    void OnYes();
    void getRequestDelete();
    void afterRefusal();

    Host host_;
    int idx_ = 0;
    std::string name_;
    std::string time_;
    /// As it is shown.
    std::string text_;
    bool commonTopic_ = false;
    BBSScene sceneView = BBSScene::BBS;
    BBSScene prevScene = BBSScene::BBS;

    Handle<GUI3DTextureBase> yesBtn, noBtn, endBtn;
    Handle<GUI3DTextBase> explainText, explainText1;
};

} // namespace grelo
