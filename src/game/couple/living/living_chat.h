#pragma once

#include <string>
#include <vector>

#include "engine/io/json.h"
#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/data/records/couple.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class ChatList;
class KeyboardInput;
class LivingBase;

/// The upright write bar's size: its width follows the screen's proportions in lowest terms, so screens of one shape
/// get one bar whatever their pixels.
Vec2 portraitWriteBarSize(Vec2 pixels, float scaleGUI);

/// The couple's private chat over their room: the messages, the anniversary board and the ways to the couple's
/// other places. It turns to portrait and back on request.
class LivingChat final : public Popup {
public:
    enum class Scene {
        ChatLog,
        ChatAddLog,
        ChatLogWait,
        UpdateMsk,
        Update,
        ChangeOrientation,
        WaitChangeOrientation,
        OpenFirstPop,
        WaitFirstPop
    };
    enum class OrientationState { Landscape, Portrait };
    /// What caused the reload under way; it decides whether the anniversary show plays.
    enum class AnniversaryUpdateState { None, External, Button, Chat };

    explicit LivingChat(LivingBase& base);

    /// Builds the view and fetches the newest messages.
    void openChat();
    /// Fetches the newest messages again, as after a good mark or a deletion.
    void reload();

    Scene scene = Scene::Update;
    OrientationState nowOrientationState = OrientationState::Landscape;

    const std::vector<CoupleChatLog>& chatLogList() const { return chatLogList_; }
    const std::vector<CoupleChatUserData>& coupleUserList() const { return coupleUserList_; }
    /// The player is one of this couple.
    bool isMember() const;

    static OrientationState getOrientationState();

private:
    void InitView(const View& view) override;
    void onClosed() override;
    void onStep() override;

    void buildLandscape(const View& view);
    void buildPortrait(const View& view);
    void sendChat(bool older, const std::string& message = {});
    void getRequestCoupleChat(const Json& reply);
    void onChatRefused(const Json& reply);
    void showGains(const Json& reply);
    void setList();
    void setBtn();
    void setWeddingAnniversaryData();
    void DisplayAnimation();
    static const char* anniversaryAnimationPath();
    void playAnniversaryAnimation();
    void hideAnniversaryAnimation();
    void setAvatar();
    void avatarPositionSwapSetting();
    void waitTurn();
    void finishTurn();
    void OnListTap(int row);
    void OnOlderPage();

    void OnFarm();
    void OnUpdate();
    void OnWrite();
    void OnWritten(const std::string& text);
    void OnFixedPhrase();
    void OnPresent();
    void ShowPresentView();
    void OnClothes();
    void OnInterior();
    void OnPositionSwap();
    void OnAnniversaryPresent();
    void getRequestAnniversaryPresent(const Json& reply);
    void OnChangeOrientation();
    void OnAvatarPreview();
    void OnPhoto();

    LivingBase& parentBase;
    std::vector<CoupleChatLog> chatLogList_;
    std::vector<CoupleChatUserData> coupleUserList_;
    std::string presentDttm;
    int presentStatus = 0;
    bool addReadLogFlag = false;
    bool listAddFlag = false;
    /// The row count before an older page came in.
    std::size_t shownRows_ = 0;
    std::string m_interior_dttm;
    AnniversaryUpdateState anniversaryUpdateState = AnniversaryUpdateState::External;
    /// The present waits for the screen to lie on its side again.
    bool presentAfterTurn_ = false;
    int turnFrames_ = 0;

    FileControler<ChatSetting> chatSetting_;
    ChatSetting working_;
    bool isLoadFile = false;

    Handle<ChatList> list_;
    Handle<KeyboardInput> keyboard_;
    Handle<GUI3DTextureBase> farmBtn, updateBtn, writeBtn, defineTextBtn, presentBtn, interiorBtn, matchingBtn,
        photoBtn, changeOrientationBtn, posSwapBtn, weddingAnniversaryPresentBtn, logSumFrame, weddingAnniversary;
    Handle<GUI3DTextBase> logSumText, weddingAnniversaryText;
    Handle<Node> weddingAnniversaryAnimation;
    /// While its animation is read on the worker.
    bool anniversaryAnimationWanted_ = false;
};

} // namespace grelo
