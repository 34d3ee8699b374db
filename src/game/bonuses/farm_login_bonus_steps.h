#pragma once

#include <cstddef>

#include "game/bonuses/login_bonus_popup.h"

namespace grelo {

/// The bonus for days in a row: five of its steps, from today's on.
class FarmLoginBonusSeries final : public LoginBonusPopup {
public:
    /// Indexes into the record's steps; `last` is one past the end.
    struct Span {
        std::size_t first = 0, last = 0, today = 0;

        bool operator==(const Span&) const = default;
    };

    FarmLoginBonusSeries();

    /// Near the end of the list it is the last five. A day that no step names counts as the last step.
    static Span spanOf(const LoginBonusInfo& record);

private:
    void InitView(const View& view) override;
    void addSteps(const View& view);
};

/// The bonus for the total of days: this time's reward and the next.
class FarmLoginBonusTotal final : public LoginBonusPopup {
public:
    FarmLoginBonusTotal();

private:
    void InitView(const View& view) override;
    void addCell(const View& view, const LoginBonusItemInfo& step, const char* label, float x);
};

} // namespace grelo
