#pragma once

#include <string>

#include "engine/io/json.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class HomeScreen;
class KeyboardField;
struct SerialCampaign;

/// One campaign: its rewards, period and redemptions left, and the field for a code, which "serial.input" sends.
/// A campaign that the player cannot redeem says why and offers only the way back.
class SerialInputWindow final : public Popup {
public:
    explicit SerialInputWindow(HomeScreen& home);

    /// Opens for the scene's campaign of that id.
    void show(int id);

    /// The code as it will be sent.
    const std::string& code() const { return serialCodeText; }

    /// The reason the campaign takes no code, or nothing when it is open. Empty with `closed` for none left.
    struct Closing {
        bool closed = false;
        std::string reason;
    };
    static Closing closingOf(const SerialCampaign& campaign);

private:
    void InitView(const View& view) override;
    void setInfo(const SerialCampaign& campaign);
    void takeCode();
    void OnSend();
    void OnNo();
    void getRequestSerialCode(const Json& reply);
    void refused(const Json& reply);

    HomeScreen& parentBase;
    int campaignId = 0;
    int codeLength = 0;
    std::string serialCodeText;
    /// From the send until its reply.
    bool sending_ = false;

    Handle<GUI3DTextBase> title;
    Handle<GUI3DTextBase> explainText0;
    Handle<GUI3DTextBase> explainText1;
    Handle<KeyboardField> editBtn;
    Handle<GUI3DTextBase> errorExplain;
    Handle<GUI3DTextBase> receiptNum;
    Handle<GUI3DTextureBase> sendBtn;
    Handle<GUI3DTextureBase> endBtn;
    Handle<GUI3DTextureBase> noBtn;
};

} // namespace grelo
