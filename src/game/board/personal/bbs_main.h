#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/task.h"
#include "game/avatar/avatar_dl_finish.h"
#include "game/board/bbs_screen.h"
#include "game/core/anim_control.h"
#include "game/data/records/boards.h"
#include "game/data/records/outfit.h"
#include "game/data/records/users.h"
#include "game/data/user_status.h"

namespace grelo {

class InteriorPreview;
namespace AvatarPreview {
class PopupProfile;
}
class KeyboardInput;
class Scroller;

/// A player's board: the owner's figure, name and greeting, and the topics written there over the owner's room,
/// page by page. From it the player writes a topic, watches one, or opens one in the topic pop-up.
///
/// The board shown is `SelectionState::m_selectUserId`'s; 0 or the player's own id is the player's own board.
class BBSMain final : public BBSPage {
public:
    enum class Scene { SetList, SetAddList, Update };
    /// Widget ids of the header's buttons.
    enum class ButtonKind { Update, Write, Profile, Edit, MyFarm, Friend, Fixed, Greeting, AllBoard };

    static constexpr int commentFontSize = 44;
    /// No page is asked for once this many topics are held, whatever the server says.
    static constexpr int listCap = 100;

    explicit BBSMain(BBSScreen& base);

    /// A board that the server does not hold, for a lesson: nothing is fetched or sent, and a topic written stays on
    /// the device, first in the list.
    struct Sample {
        UserStatus owner;
        UserWearAvatar outfit;
        std::vector<BoardTopicListInfo> topics;
        std::vector<OtherUserData> writers;
        /// The owner's built-in face and figure, for a user who has no pictures on the server.
        std::string ownerFace;
        std::string ownerFigure;
        /// A topic has been written.
        Action posted = {};
        /// The keyboard gave an empty topic, and its error pop-up has closed.
        Action empty = {};
    };
    /// Opens on the sample, as a friend's board.
    void showSample(Sample sample);
    bool isSample() const { return sample_.has_value(); }

    /// Loads the first page again, in place of what is shown.
    void reload() override;
    /// Opens the keyboard for a new topic.
    void OnWrite();

    GUI3DTextureBase* writeButton() const { return writeBtn.get(); }
    GUI3DTextureBase* friendButton() const { return friendBtn.get(); }

    /// The relation of the player to a topic of this board and to its writer.
    int getTopicKind(const BoardTopicListInfo& topic, const OtherUserData& writer) const;

    /// Redraws the watch button of the row last tapped from its record; with `flip` the record changes first.
    void setWatchUpdate(bool flip);
    /// Shows a greeting in the colour of that number of the greeting colours.
    void setComment(const std::string& text, int colour);

    /// The row last tapped, which a watch change in the topic pop-up redraws.
    int m_watchSelectIdx = -1;
    /// The topics loaded so far, in the server's order. The topic pop-up flips a watch flag here by index.
    std::vector<BoardTopicListInfo> BBSInfoList;
    std::vector<OtherUserData> bbListUser;
    /// The board owner, as the last reply had them; the greeting editor writes an edited greeting back.
    UserStatus userStatus;
    UserWearAvatar wearAvatar;
    int ouid = 0;
    bool isFriendFlag = false;
    std::string OUserComment;
    std::string tempComment;
    /// Typed before the keyboard was cancelled, offered at the next write.
    std::string keptText_;

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void buildHeader(const View& view);

    Task load(bool addPage);
    void getRequestBBList(const Json& reply, bool addPage);
    void setBtn();
    void setList(bool addPage);
    void buildRow(int index);
    void OnReachEnd();
    void showRoom();

    void OnUpdate();
    void takeWrite(const std::string& text);
    void postSample(const std::string& text);
    bool ownBoard() const { return !sample_ && parentBase.isOwnBoard(); }
    void getRequestBBWrite(const Json& reply);
    void OnFixedPhrase();
    void OnGreeting();
    void OnProfile();
    void OnFriend();
    void OnAvatarTap();
    void OnListReportTap(int index);
    void OnListWatchTap(int index);
    void getRequestWatch(const Json& reply, bool added);
    void OnLongTap(int index, int frames);

    BBSScreen& parentBase;
    std::optional<Sample> sample_;
    int page = 0;
    bool addReadLogFlag = false;
    int commonBBSNewReply = 0;
    /// The row whose text a long press has copied; its release opens nothing.
    int copiedRow_ = -1;
    TaskHandle loading_;

    Handle<Scroller> list_;
    Handle<KeyboardInput> keyBoard;
    Handle<GUI3DTextureBase> avatarBG, avatar, plate;
    /// What the owner wears behind and in front of the figure, shown together once both have loaded.
    Handle<AnimControl> avatarObjBG, avatarObjFT;
    std::unique_ptr<AvatarDLFinish> avatarDLFinish;
    Handle<GUI3DTextureBase> updateBtn, writeBtn, fixedPhraseBtn, friendBtn, profileBtn0, greetingBtn, bbsThreadIcon;
    Handle<GUI3DTextBase> plateName, comment, commentContinue, explainListText;
    std::vector<Handle<GUI3DTextureBase>> watchList;
    std::vector<Handle<GUI3DTextBase>> commentText;
    Handle<InteriorPreview> interiorPreview;
    Handle<AvatarPreview::PopupProfile> avaPrevPopup;
};

} // namespace grelo
