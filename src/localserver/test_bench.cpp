/*
 * Keeps the list of planned mishaps and picks the one that strikes a request, logs requests and
 * their work, and holds stalled requests. Tests plan through `inject` and clear through `heal`,
 * while the serving side calls `receive`, `stall` and `worked`; one mutex guards what they share.
 * The set-up calls and `statements` go straight to the dispatcher without taking it.
 */
#include "localserver/test_bench.h"

#include <iterator>
#include <utility>

#include "localserver/dispatcher.h"

namespace grelo::server {
namespace {

constexpr std::chrono::milliseconds kHangUpPollInterval{5};
/// A long run that never takes them, such as the monkey's, would otherwise keep every request it made.
constexpr std::size_t kMostKeptRequests = 4096;

bool matches(const std::string& target, const Received& request) {
    if (target == "*") return true;
    if (request.isCommand) return request.target == target;
    // The query of a web page may hold a command's name, which must not match.
    return request.target.substr(0, request.target.find('?')).find(target) != std::string::npos;
}

} // namespace

std::string TestBench::preparePlayer(const std::string& preset) {
    return dispatcher_.preparePlayer(preset);
}

void TestBench::set(const std::string& key, const std::vector<std::string>& args) {
    dispatcher_.setUp(key, args);
}

void TestBench::setTime(std::int64_t unixSeconds) {
    dispatcher_.setTime(unixSeconds);
}

void TestBench::setSteady(std::int64_t seconds, std::int64_t boot) {
    dispatcher_.setSteady(seconds, boot);
}

void TestBench::inject(const std::string& target, const Mishap& mishap) {
    // With exceptions off, text that does not parse yields a discarded value, which is no object
    // either, so one test turns down both broken JSON and an array.
    if (!mishap.patch.empty() && !Json::parse(mishap.patch, nullptr, false).is_object()) {
        throw std::runtime_error("A reply patch must be a JSON object, not " + mishap.patch + ".");
    }
    const std::scoped_lock lock(mutex_);
    planned_.push_back({target, mishap});
}

void TestBench::heal() {
    const std::scoped_lock lock(mutex_);
    planned_.clear();
    ++healings_;
    healed_.notify_all();
}

TestControl::Statements TestBench::statements() {
    return dispatcher_.statements();
}

int TestBench::stalledRequests() const {
    const std::scoped_lock lock(mutex_);
    return stalled_;
}

void TestBench::awaitStalled(int count) {
    std::unique_lock lock(mutex_);
    stalledMore_.wait(lock, [this, count] { return stalled_ >= count; });
}

std::vector<Received> TestBench::takeReceived() {
    const std::scoped_lock lock(mutex_);
    std::vector<Received> taken(std::make_move_iterator(received_.begin()), std::make_move_iterator(received_.end()));
    received_.clear();
    return taken;
}

std::vector<Work> TestBench::takeWork() {
    const std::scoped_lock lock(mutex_);
    std::vector<Work> taken(std::make_move_iterator(worked_.begin()), std::make_move_iterator(worked_.end()));
    worked_.clear();
    return taken;
}

void TestBench::worked(Work work) {
    if (!keepsLog_) return;
    const std::scoped_lock lock(mutex_);
    if (worked_.size() == kMostKeptRequests) worked_.pop_front();
    worked_.push_back(std::move(work));
}

std::optional<Mishap> TestBench::receive(const Received& request) {
    const std::scoped_lock lock(mutex_);
    if (keepsLog_) {
        if (received_.size() == kMostKeptRequests) received_.pop_front();
        received_.push_back(request);
    }
    // The first plan in order of injection that still applies wins. With `skip` 1 and `times` 2,
    // the first match passes on to later plans, the next two are struck, and from the fourth on
    // `times` is 0 and the plan is inert.
    for (auto& [target, mishap] : planned_) {
        if (mishap.times == 0 || !matches(target, request)) continue;
        if (mishap.skip > 0) {
            --mishap.skip;
            continue;
        }
        if (mishap.times != Mishap::always) --mishap.times;
        return mishap;
    }
    return std::nullopt;
}

void TestBench::stall(const std::function<bool()>& isConnected) {
    std::unique_lock lock(mutex_);
    // A count instead of a flag, so that a heal ends the stalls under way and leaves nothing to
    // reset for later ones. `isConnected` runs with the mutex held, so it must not call back into
    // the bench.
    const int healings = healings_;
    ++stalled_;
    stalledMore_.notify_all();
    while (healings_ == healings && isConnected()) healed_.wait_for(lock, kHangUpPollInterval);
    --stalled_;
}

} // namespace grelo::server
