#pragma once

#include <vector>

#include "engine/io/json.h"
#include "game/data/records/couple.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class LivingBase;

/// A tapped message again, with what the viewer may do with it: delete or see the good marks of an own message,
/// mark the spouse's good, report it.
class LivingChatListPop final : public Popup {
public:
    /// Who looks at the message.
    enum Kind { Own = 0, Spouse = 1, Visitor = 2 };

    explicit LivingChatListPop(LivingBase& base);

    void openFor(const CoupleChatLog& message, const CoupleChatUserData& writer,
                 const std::vector<CoupleChatUserData>& users, int kind);
    /// Comes back as it was left, after the good list.
    void comeBack() { node().setActive(true); }

private:
    void InitView(const View& view) override;
    void OnReport();
    void OnDelete();
    void OnGoodOwn();
    void OnGoodOther();
    void getRequestChatGood(const Json& reply);

    LivingBase& parentBase;
    CoupleChatLog chatLog;
    CoupleChatUserData userData;
    std::vector<CoupleChatUserData> userDataList;
    int kind_ = Own;
};

/// The names of those who may have marked the player's message good: the chat's users other than the player.
class LivingChatGoodPop final : public Popup {
public:
    explicit LivingChatGoodPop(LivingBase& base);

    void openFor(const std::vector<CoupleChatUserData>& users);

private:
    void InitView(const View& view) override;
    void OnNo();

    LivingBase& parentBase;
    std::vector<CoupleChatUserData> userDatas;
};

/// Asks before the player's own message is deleted, and says when it is.
class LivingChatDelete final : public Popup {
public:
    explicit LivingChatDelete(LivingBase& base);

    void openFor(const CoupleChatLog& message, const CoupleChatUserData& writer);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestDeleteChat(const Json& reply);
    void afterRefusal();

    LivingBase& parentBase;
    CoupleChatLog chatLog;
    std::string writerName_;
    Handle<GUI3DTextureBase> yesBtn, noBtn, endBtn;
    Handle<GUI3DTextBase> explainText, explainText1;
};

/// Explains the couple chat on a couple's first visit on this device.
class LivingChatFirstPop final : public Popup {
public:
    LivingChatFirstPop();

private:
    void InitView(const View& view) override;
};

/// "MM/dd HH:mm" of a message's time.
std::string messageTime(const CoupleChatLog& message);

} // namespace grelo
