#pragma once

#include <string>
#include <vector>

#include "engine/base/callback.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "game/data/records/couple.h"

namespace grelo {

class BBSDefineText;
class BBSReport;
class CoupleLog;
class FriendPresent;
class InteriorManager;
class LivingChat;
class LivingChatDelete;
class LivingChatFirstPop;
class LivingChatGoodPop;
class LivingChatListPop;
class MarriageLevelUpPop;
class PresentIntervalSend;
struct UserStatus;
namespace AvatarPreview {
class PopupContestCouple;
}

/// The root of the scene "Living", the couple's room. It makes the chat, the history and every pop-up of the scene
/// once, hidden, and on its first frame opens the one that `SelectionState::m_livingKind` names. The screens reach
/// each other only through it.
///
class LivingBase final : public Component {
public:
    /// The root of the running couple room, or null in any other scene.
    static LivingBase* current();

    enum class Scene { Update, Wait };

    LivingChat& livingChat() { return *livingChat_; }
    CoupleLog& coupleLog() { return *coupleLog_; }
    LivingChatListPop& chatListPop() { return *chatListPop_; }
    LivingChatGoodPop& chatGood() { return *chatGood_; }
    LivingChatDelete& chatDelete() { return *chatDelete_; }
    LivingChatFirstPop& chatFirstPop() { return *chatFirstPop_; }
    PresentIntervalSend& presentIntervalSend() { return *presentIntervalSend_; }

    /// Raises the marriage level-up that waits in the game data.
    void showLevelUp();
    /// Hides the chat and opens the present chooser for the spouse; its way back reopens the chat.
    void openPresent(const UserStatus& spouse);
    /// The board's report of a message.
    void openReport(const CoupleChatLog& message, const std::string& writerName);
    /// The board's fixed phrases, which write into the chat.
    void openFixedPhrase();
    /// Both spouses side by side, to look at closely.
    void openCouplePreview(const std::vector<CoupleChatUserData>& users);

    /// Who stands in the room: the first is the player in the own room, else the wife.
    struct CoupleInRoom {
        int first = 0;
        SexEnum firstSex = SexEnum::Man;
        bool firstPresent = false;
        int second = 0;
        SexEnum secondSex = SexEnum::Woman;
        bool secondPresent = false;
        bool swapped = false;
    };
    void showCouple(const CoupleInRoom& couple);
    /// The room has changed on the server.
    void reloadRoom();
    /// The room's editor over the couple's room, in place of the chat.
    void setRoomEditing(bool editing);
    /// The room fills the screen's height, whichever way the screen lies.
    void fitRoom(bool portrait);

private:
    void onStart() override;
    void onStep() override;
    void chatAgain();
    void endRoomEditing();

    Scene scene = Scene::Update;
    Handle<LivingChat> livingChat_;
    Handle<CoupleLog> coupleLog_;
    Handle<LivingChatListPop> chatListPop_;
    Handle<LivingChatGoodPop> chatGood_;
    Handle<LivingChatDelete> chatDelete_;
    Handle<LivingChatFirstPop> chatFirstPop_;
    Handle<MarriageLevelUpPop> marriageLevelUpPop_;
    Handle<FriendPresent> livingPresent_;
    Handle<PresentIntervalSend> presentIntervalSend_;
    Handle<AvatarPreview::PopupContestCouple> coupleAvaPreview_;
    Handle<InteriorManager> interiorManager_;
    Handle<BBSReport> report_;
    Handle<BBSDefineText> phrases_;
    /// Where the room first put the couple's two figures, for the swap.
    Vec3 leftAvatarPos{}, rightAvatarPos{};
    bool setInitPos = false;
};

} // namespace grelo
