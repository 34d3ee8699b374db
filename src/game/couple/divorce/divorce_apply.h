#pragma once

#include "game/friends/card/user_card.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// What a scene gives its divorce pop-ups.
struct DivorceHost {
    /// The scene again after a request or its refusal: the friend list, or the home on the profile.
    Action sceneStep = {};
};

/// The last question before a divorce is asked for; its yes sends the request.
class DivorceConfirm final : public Popup {
public:
    explicit DivorceConfirm(DivorceHost host);

    /// `onNo` brings back what the explanation covered.
    void open(Action onNo);

    /// The scene steps, by the scene that hosts the pop-ups.
    static void toFriendList();
    static void toHomeProfile();

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestCoupleDivorce(const Json& reply);
    void afterRefusal();

    DivorceHost host_;
    Action onNo_;
};

/// Explains what a divorce brings with it, and hands over to the confirmation. The opener says what its No does.
class DivorceApply final : public Popup, public CardTarget {
public:
    explicit DivorceApply(Handle<DivorceConfirm> confirm);

    void open(Action onNo);
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return shortMenuActiveFlag; }
    void OnYes();
    void OnNo();

    Handle<DivorceConfirm> confirm_;
    Action onNo_;
    bool shortMenuActiveFlag = false;
};

/// A scene's divorce explanation and confirmation, under the node where the user card finds them by their names.
struct DivorcePopups {
    Handle<DivorceApply> apply;
    Handle<DivorceConfirm> confirm;

    static DivorcePopups spawn(Node& popups, DivorceHost host);
};

/// Lowers the divorce count by one for gold. Its yes asks the opener to send the request, which closes it.
class myHomeDivorceDecrease final : public Popup {
public:
    explicit myHomeDivorceDecrease(Action decrease);

    void open(int price, int divorceNum);

private:
    void InitView(const View& view) override;
    void OnYes();

    Action decrease_;
    int m_prize = 0;
    int divorceNum_ = 0;
};

} // namespace grelo
