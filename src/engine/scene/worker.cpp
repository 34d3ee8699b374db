/*
 * Runs queued jobs one at a time on a second thread and brings their results back to the main
 * thread. Posting splits a job in two: the work enters the locked queue, while its callback stays
 * in a map that the main thread keeps to itself. The id they share joins them again when a frame
 * begins.
 */
#include "engine/scene/worker.h"

#include "engine/base/fault.h"

namespace grelo {

// The thread is the last member, so all that `run` touches exists before it starts.
Worker::Worker() : thread_([this](const std::stop_token& stop) { run(stop); }) {}

Worker::~Worker() {
    thread_.request_stop();
    std::deque<Job> dropped;
    {
        const std::scoped_lock locked(lock_);
        dropped.swap(queue_);
    }
    // Their captures end now, off the lock, rather than after the running job.
    dropped.clear();
    if (thread_.joinable()) thread_.join();
}

void Worker::postErased(std::function<std::any()> work, std::function<void(std::any&)> handover) {
    const std::uint64_t id = nextId_++;
    handovers_.emplace(id, std::move(handover));
    {
        const std::scoped_lock locked(lock_);
        queue_.push_back({id, std::move(work)});
    }
    wake_.notify_one();
}

void Worker::run(const std::stop_token& stop) {
    std::unique_lock locked(lock_);
    // On a stop request the wait still returns true if jobs are queued, so the second test is what
    // leaves them unrun.
    while (wake_.wait(locked, stop, [this] { return !queue_.empty(); }) && !stop.stop_requested()) {
        Job job = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;
        locked.unlock();
        Finished finished;
        try {
            finished.result = job.work();
        } catch (...) {
            finished.fault = std::current_exception();
        }
        // The job's captures go here, off the lock and before the main thread can see that it is done.
        job.work = nullptr;
        locked.lock();
        running_ = false;
        finished_.emplace(job.id, std::move(finished));
        drained_.notify_all();
    }
}

void Worker::beginFrame() {
    std::map<std::uint64_t, Finished> finished;
    {
        const std::scoped_lock locked(lock_);
        // Swapped out so that the callbacks run without the lock, which posting a further job
        // would take again.
        finished.swap(finished_);
    }
    for (auto& [id, result] : finished) {
        const auto handover = handovers_.extract(id);
        if (handover.empty()) continue;
        guarded([&] {
            if (result.fault) std::rethrow_exception(result.fault);
            handover.mapped()(result.result);
        });
    }
}

void Worker::wait() {
    std::unique_lock locked(lock_);
    // The running job has already left the queue, so an empty queue alone does not mean that the
    // thread is idle.
    drained_.wait(locked, [this] { return queue_.empty() && !running_; });
}

} // namespace grelo
