#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "localserver/test_control.h"

namespace grelo::server {

class Dispatcher;

/// The test control, and what the HTTP side asks of it.
class TestBench final : public TestControl {
public:
    TestBench(Dispatcher& dispatcher, bool keepsLog) : dispatcher_(dispatcher), keepsLog_(keepsLog) {}

    std::string preparePlayer(const std::string& preset) override;
    void set(const std::string& key, const std::vector<std::string>& args) override;
    void setTime(std::int64_t unixSeconds) override;
    void setSteady(std::int64_t seconds, std::int64_t boot) override;
    void inject(const std::string& target, const Mishap& mishap) override;
    void heal() override;
    int stalledRequests() const override;
    void awaitStalled(int count) override;
    std::vector<Received> takeReceived() override;
    Statements statements() override;
    std::vector<Work> takeWork() override;

    /// Notes a request, and tells what is to go wrong with it.
    std::optional<Mishap> receive(const Received& request);
    /// Notes what a request cost once it is answered.
    void worked(Work work);
    /// Blocks until the client has hung up, or until `heal`.
    void stall(const std::function<bool()>& isConnected);

private:
    struct Planned {
        std::string target;
        Mishap mishap;
    };

    Dispatcher& dispatcher_;
    const bool keepsLog_;
    mutable std::mutex mutex_;
    std::condition_variable healed_;
    std::condition_variable stalledMore_;
    std::vector<Planned> planned_;
    std::deque<Received> received_;
    std::deque<Work> worked_;
    int stalled_ = 0;
    int healings_ = 0;
};

} // namespace grelo::server
