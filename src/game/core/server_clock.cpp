/*
 * Stamps each reply's time with both the game clock and the device clock, so that m_localDttm can
 * add the game time since then and replyAge can measure real time.
 */
#include "game/core/server_clock.h"

#include "engine/scene/clock.h"
#include "game/core/dates.h"
#include "game/core/singleton.h"

namespace grelo {

void ServerClock::setServerRequestDttm(std::string text) {
    // Parsed before anything is stored, so a Fault leaves the previous reply whole.
    time_ = CommonFunc::setDateTime(text);
    text_ = std::move(text);
    received_ = true;
    gameTimeAtReply_ = world().time();
    deviceTimeAtReply_ = deviceClock().now();
}

DateTime ServerClock::replyTime() const {
    return received_ && text_.empty() ? DateTime::now() : time_;
}

DateTime ServerClock::m_localDttm() const {
    if (!hasReply()) return DateTime::now();
    // The cast drops the fraction: 12.9 seconds add 12.
    return time_.addSeconds(static_cast<std::int64_t>(world().time() - gameTimeAtReply_));
}

std::chrono::duration<double> ServerClock::replyAge() const {
    return deviceClock().now() - deviceTimeAtReply_;
}

ServerClock& serverClock() {
    return Singleton<ServerClock>::Instance();
}

} // namespace grelo
