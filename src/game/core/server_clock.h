#pragma once

#include <chrono>
#include <string>

#include "game/core/date_time.h"

namespace grelo {

/// What the game knows of the server's time, which every reply carries.
class ServerClock {
public:
    /// A reply has just arrived with this time. An unreadable text is a Fault and changes nothing.
    void setServerRequestDttm(std::string text);

    bool hasReply() const { return !text_.empty(); }
    /// The last reply's time as it was sent; empty before the first.
    const std::string& m_serverRequestDttm() const { return text_; }
    /// The same as a value: 1970-01-01 01:01:00 before the first reply, and the device's time after a reply whose
    /// time was empty.
    DateTime replyTime() const;
    /// The estimated time on the server now. It stands still while the game is in the background.
    DateTime m_localDttm() const;
    /// How long ago the last reply arrived, background time included.
    std::chrono::duration<double> replyAge() const;

private:
    std::string text_;
    bool received_ = false;
    DateTime time_{1970, 1, 1, 1, 1, 0};
    double gameTimeAtReply_ = 0;
    std::chrono::sys_time<std::chrono::milliseconds> deviceTimeAtReply_;
};

ServerClock& serverClock();

} // namespace grelo
