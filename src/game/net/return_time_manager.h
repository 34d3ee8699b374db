#pragma once

#include "engine/scene/node.h"
#include "game/data/records/notices.h"

namespace grelo {

class Json;

/// Asks the server at the full and the half hour whether a come-back or harvest-up window is open, and switches the
/// global menu's two buttons for them.
class ReturnTimeManager final : public Component {
public:
    /// What it needs of the global menu.
    struct Menu {
        /// Each carries a `Blink`.
        Handle<Node> returnTimeBtn;
        Handle<Node> harvestAmountUpTimeBtn;
        /// Picks the come-back button's picture by the window's `effect`.
        Action refreshReturnTimeBtn;
        Callback<const NoticeInfo&> showNotice;
        /// Gives the farm or the room its touches back when a notice could not be fetched.
        Action restoreTouch;
    };

    /// Seconds without a poll after one has failed and its pop-up has closed.
    static constexpr double pauseAfterFailure = 60;

    void setShortMenu(Menu menu);
    /// Polls when it is due. The menu calls it in every frame in which it is at rest.
    void check();

    /// Fetch and show the notice that describes a window.
    void requestNoticeInfo();
    void requestHarvestNoticeInfo();

    /// Whether a window is open; a menu that is built later shows its buttons by these.
    bool btnReturnTimeActive = false;
    bool btnHarvestAmountUpTimeActive = false;

private:
    void requestReturnTime();
    void getReturnTime(const Json& reply);
    void getHarvestAmountUpTime(const Json& reply);
    void pollAnswered();
    void requestNotice(int id);
    void getNotice(const Json& reply);
    void noticeRefused(const Json& reply);

    Menu menu_;
    bool hasMenu_ = false;
    NoticeInfo noticeInfo_;
    /// Half hours of the server's clock: that of the last poll that was answered, and that of the last one sent.
    std::int64_t answeredSlot_ = -1;
    std::int64_t askedSlot_ = -1;
    double quietUntil_ = 0;
};

} // namespace grelo
