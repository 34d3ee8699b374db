#pragma once

#include <cstdint>

#include "game/data/records/sweepstakes.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Asks to confirm an entry: the currency, what the player holds, the price of one entry and, where more are
/// possible, of the largest batch. Either entry button closes it and hands the entry to `apply`.
class SweepstakesConfirm final : public Popup {
public:
    explicit SweepstakesConfirm(Callback<int, std::int64_t> apply);

    void show(const SweepInfo& sweep, std::int64_t offered);

private:
    void InitView(const View& view) override;
    void OnApply(std::int64_t num);

    Callback<int, std::int64_t> apply_;
    SweepInfo sweepInfo;
    std::int64_t count_ = 0;
};

} // namespace grelo
