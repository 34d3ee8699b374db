#pragma once

#include <any>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/base/callback.h"
#include "engine/scene/world.h"

namespace grelo {

/// One thread for the work that would stall a frame, such as decoding a picture. A job runs there and must touch
/// nothing of the world: it gets what it needs by value and gives back a value. That value is handed to its callback
/// on the main thread, at the start of a later frame, in the order the jobs were posted; a callback whose owner is
/// gone is not called. What a job throws is logged as a fault at the handover.
class Worker final : public Service {
public:
    Worker();
    /// Finishes the job that is running and drops the rest, with their callbacks.
    ~Worker() override;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    template <class Result>
    void post(std::function<Result()> job, Callback<Result> done) {
        postErased([job = std::move(job)] { return std::any(job()); },
                   [done = std::move(done)](std::any& result) { done(std::any_cast<Result>(std::move(result))); });
    }

    /// Hands over what has finished.
    void beginFrame() override;
    /// Jobs posted whose results have not been handed over.
    std::size_t inFlight() const { return handovers_.size(); }
    /// Until every job posted so far has run, so that the next frame hands them all over. For runs that must repeat
    /// exactly.
    void wait();

private:
    struct Job {
        std::uint64_t id;
        std::function<std::any()> work;
    };
    struct Finished {
        std::any result;
        std::exception_ptr fault;
    };

    void postErased(std::function<std::any()> work, std::function<void(std::any&)> handover);
    void run(const std::stop_token& stop);

    // Both threads, under the lock.
    std::mutex lock_;
    std::condition_variable_any wake_;
    std::condition_variable drained_;
    std::deque<Job> queue_;
    std::map<std::uint64_t, Finished> finished_;
    bool running_ = false;

    // The main thread alone.
    std::map<std::uint64_t, std::function<void(std::any&)>> handovers_;
    std::uint64_t nextId_ = 0;

    std::jthread thread_;
};

inline Worker& worker() {
    return world().service<Worker>();
}

} // namespace grelo
