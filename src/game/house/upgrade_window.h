#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/ui/kit/popup.h"

namespace grelo {

/// What an upgrade window says and does at one opening.
struct UpgradeOffer {
    std::string price;
    std::string note = {};
    /// The warehouse window's third line.
    std::string more = {};
    /// Nothing more can be bought, so the headline would mislead.
    bool maxed = false;
    /// Without it there is only a button that closes.
    Action onYes = {};
    /// After the window has begun to leave.
    Action onEnd = {};

    void sell(Action buy);
    /// Yes leads to the gold shop instead.
    void sendToShop(std::string shortage, std::string more = {});
    void soldOut(std::string text);
};

/// Where one window's lines stand: heights are of their tops, in fractions of the window.
struct UpgradeLayout {
    int headlineSize = 54;
    int lineSize = 54;
    float line1 = 0.6f, line2 = 0.4f, line3 = 0.3f;
    float buttonY = 0.15f;
    /// A lone button stands in the middle rather than at its own side.
    bool centresLoneButton = false;
};

/// The question before one of the house's paid extensions. It knows only what one purchase adds.
class UpgradeWindow : public Popup {
public:
    void present(UpgradeOffer offer);

protected:
    UpgradeWindow(float width, std::string title, UpgradeLayout layout = {}, bool hidesMenu = false);

    virtual std::string headline() const = 0;
    /// The price line, the note and any further line as they stand before an offer fills them.
    virtual std::vector<std::string> blanks() const = 0;
    void InitView(const View& view) override;
    /// Yes, when the offer asks, and the button that closes.
    void addButtons(const View& view);
    const UpgradeOffer& offer() const { return offer_; }

    std::string title_;
    UpgradeLayout layout_;

private:
    void OnEnd();

    UpgradeOffer offer_;
};

/// The screens that sell warehouse room each have their own wording and way on.
struct WarehouseOffer {
    /// Message keys, with what fills them.
    struct Keys {
        const char* price; ///< the price and the gold's name
        const char* question;
        const char* levelShort; ///< the level's name and the level needed
        const char* maxed;
        const char* goldShort; ///< the gold's name
        /// For the codes 1, 2 (the level's name), 3 (the gold's name) and any other.
        std::array<const char*, 4> refusals;
        /// A further line for short gold, also with the gold's name; none when null.
        const char* goldShortMore = nullptr;
    };

    Keys keys;
    /// The player has declined.
    Action onEnd;
    /// The new step is in the store and the window is leaving.
    Action onBought;
    /// After a refusal's error pop-up, with the window gone. Without it the farm is loaded anew.
    Action afterRefusal = {};
};

class AddWarehouseWnd final : public UpgradeWindow {
public:
    /// In the home scene it hides the menu's buttons while open; on the farm it leaves the menu to its opener.
    explicit AddWarehouseWnd(bool inHome = false)
        : UpgradeWindow(0.425f, "parts_075",
                        {.headlineSize = 52, .lineSize = 50, .line1 = 0.53f, .line2 = 0.38f, .centresLoneButton = true},
                        inHome) {}

    /// Offers the next step and, on Yes, buys it. A low level is only noted, and short of gold Yes leads to the gold
    /// shop. A refusal runs the offer's own way on, or loads the farm anew.
    void offer(const WarehouseOffer& offer);

private:
    std::string headline() const override;
    std::vector<std::string> blanks() const override;
    void buy(const WarehouseOffer& offer);
    void refused(const Action& then);
};

class AddFieldWnd final : public UpgradeWindow {
public:
    AddFieldWnd() : UpgradeWindow(0.40375f, "parts_076") {}

private:
    std::string headline() const override;
    std::vector<std::string> blanks() const override;
};

class AddFieldLevelWnd final : public UpgradeWindow {
public:
    AddFieldLevelWnd() : UpgradeWindow(0.40375f, "parts_150", {.buttonY = 0.13f}) {}

private:
    std::string headline() const override;
    std::vector<std::string> blanks() const override;
};

/// The next grade of the house. The farm keeps one, which nothing opens yet.
class AddHouseWnd final : public UpgradeWindow {
public:
    AddHouseWnd() : UpgradeWindow(0.40375f, "parts_074") {}

private:
    std::string headline() const override;
    std::vector<std::string> blanks() const override;
    /// The next house stands where the other windows have their headline.
    void InitView(const View& view) override;
};

} // namespace grelo
