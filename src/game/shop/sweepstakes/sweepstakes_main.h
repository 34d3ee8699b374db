#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/io/json.h"
#include "game/data/records/sweepstakes.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

/// The open sweepstakes side by side, each with its prizes, price, limit, the player's entries and one button. The
/// counts and buttons always come from the server: every entry fetches the list again.
class SweepstakesMain final : public Component {
public:
    struct Host {
        /// The confirmation of an entry, which offers one or `offered` entries.
        Callback<const SweepInfo&, std::int64_t> openConfirm = {};
        Action openHowToUse = {};
    };

    SweepstakesMain(const View& view, Host host);

    /// True builds the screen and fetches the list; false throws the screen away.
    void setActive(bool isActive);
    void requestSweepstakes(int id, std::int64_t num);

    const std::vector<SweepInfo>& sweepInfoList() const { return sweepInfoList_; }

private:
    void InitView();
    void requestSweepstakesInfoList();
    void getRequestSweepstakesInfoList(const Json& reply);
    void getRequestSweepstakes(const Json& reply);
    void setSweepstakesList();
    void buildCard(const View& card, const SweepInfo& sweep);
    void OnApply(int id);

    View view_;
    Host host_;
    View GUI;
    Handle<Scroller> list_;
    std::vector<SweepInfo> sweepInfoList_;
    /// Sweepstakes id to the entries one action offers.
    std::map<int, std::int64_t> applyableNumbers;
    /// Where the list stood when the confirmation opened, for the rebuild after the entry.
    std::optional<float> beforeApplyListPos;
    /// The entry's reply, whose come-back win waits for the rebuilt list.
    Json winReply_;
};

} // namespace grelo
