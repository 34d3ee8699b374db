#pragma once

#include <functional>

#include "game/friends/card/user_card.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Offers a present while the interval toward that friend still runs, at an AP price. Each scene that sends presents
/// makes one; the opener has told the minutes left and says what Yes leads to.
class PresentIntervalSend final : public Popup, public CardTarget {
public:
    /// The user card of a scene finds its scene's one by this name.
    static constexpr const char* OBJECT_NAME = "PresentIntervalSend";

    struct Host {
        /// The scene's user card is open, so closing leaves the global menu hidden for it.
        std::function<bool()> cardIsOpen = [] { return false; };
    };

    explicit PresentIntervalSend(Host host);

    /// Whether forced presents are offered at all.
    static bool isOffered();
    /// Opens it, unless forced presents are not offered. Yes closes it and runs `onYes`.
    void offer(Action onYes);
    /// The same for a present to that user, as the scenes' hosts call it.
    void offerTo(int /*userId*/, Action onYes) { offer(std::move(onYes)); }
    /// From the user card: No brings the card back.
    void openFromCard(const Offer& offer) override;

private:
    void InitView(const View& view) override;
    void OnYes();
    void OnNo();
    bool menuReturns() const override { return !host_.cardIsOpen(); }

    Host host_;
    Action onYes_;
    Action onNo_;
};

} // namespace grelo
