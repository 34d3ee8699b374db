#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class Json;
class ShortMenuMain;

/// Shows when AP will be full, and offers to refill it now: for gold, with an item, or by way of the gold shop.
class ShortMenuApRecover final : public Popup {
public:
    explicit ShortMenuApRecover(ShortMenuMain& menu);

private:
    void InitView(const View& view) override;
    static float fromCentre(const View& view, float widths);
    void buildChoices(const View& page, const View& grid);
    void buildConfirmation(const View& page);
    void showConfirmation(bool shown);

    void OnGold();
    void OnItem();
    void OnYes();
    void getRequestGoldRecover(const Json& reply);
    void close();

    ShortMenuMain& parentBase_;
    View GUIFirst_;
    View GUISecond_;
};

} // namespace grelo
