#pragma once

#include <ctime>
#include <iomanip>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "localserver/server_fixture.h"

namespace grelo::server {

/// Unix seconds of a reply's local "yyyy-MM-dd HH:mm:ss".
inline std::int64_t timeOf(const std::string& text) {
    std::tm parts{};
    std::istringstream(text) >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

/// A server of its own with farmers 1001, 1002, ..., whose clock the test turns.
class Town {
public:
    /// `options` set the machine's clock at the world's first start.
    explicit Town(int players, ServerOptions options = ServerTest::options()) : server_(options), now_(*options.time) {
        for (int i = 0; i < players; ++i) {
            Device& device = *players_.emplace_back(std::make_unique<Device>(server_.port()));
            device.uuid = server_.control().preparePlayer("farmer");
            device.login();
        }
    }

    Json send(int user, const std::string& api, Fields fields = {}, int code = 0) {
        Json reply = players_.at(user - 1001)->send(api, std::move(fields));
        EXPECT_EQ(reply.at("res_code"), code) << user << " " << api;
        return reply;
    }
    /// The device of `user`, for a command whose refusal the test reads.
    Device& players(int user) { return *players_.at(user - 1001); }
    /// A command of a device that has no session.
    Json sendWithoutSession(const std::string& api) { return Device(server_.port()).send(api); }
    /// A set-up, for `user` where it asks for a player.
    void set(int user, const std::string& words) {
        send(user, "user.return");
        const std::vector<std::string> all = split(words, ' ');
        server_.control().set(all.front(), {all.begin() + 1, all.end()});
    }
    void turnTo(std::int64_t time) { server_.control().setTime(now_ = time); }
    /// The machine's steady clock, which tells the time passed whatever its calendar reads.
    void steadyAt(std::int64_t seconds) { server_.control().setSteady(seconds, 1); }
    std::int64_t now() const { return now_; }
    TestControl& control() { return server_.control(); }

    /// Each opening of the ranking's result by `user` until nothing more is owed.
    template <typename Each>
    void eachPaid(int user, const char* field, const char* ranking, Each each) {
        for (int open = 0; open < 12; ++open) {
            const Json reply = send(user, "ranking.result", {{field, ranking}, {"invit", "126"}});
            if (reply.at("receive") != 1) break;
            each(reply);
        }
    }

private:
    LocalServer server_;
    std::vector<std::unique_ptr<Device>> players_;
    std::int64_t now_;
};

} // namespace grelo::server
