#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/handle.h"

namespace grelo {

class RunningTask;

namespace detail {

struct PromiseBase {
    RunningTask* running = nullptr;
    std::coroutine_handle<> caller = std::noop_coroutine();
    std::exception_ptr error;

    struct ReturnToCaller : std::suspend_always {
        std::coroutine_handle<> caller;
        std::coroutine_handle<> await_suspend(std::coroutine_handle<>) const noexcept { return caller; }
    };

    std::suspend_always initial_suspend() noexcept { return {}; }
    ReturnToCaller final_suspend() noexcept { return {{}, caller}; }
    void unhandled_exception() { error = std::current_exception(); }
};

template <class Result>
struct Promise : PromiseBase {
    std::optional<Result> result;
    void return_value(Result value) { result = std::move(value); }
};

template <>
struct Promise<void> : PromiseBase {
    void return_void() {}
};

} // namespace detail

/// A coroutine spread over frames. It does nothing until it is awaited by another one or started (`Component::start`).
/// Take parameters by value and never make one from a capturing lambda: both would be gone after the first wait.
template <class Result>
class [[nodiscard]] TaskOf {
public:
    struct promise_type : detail::Promise<Result> {
        TaskOf get_return_object() { return TaskOf(std::coroutine_handle<promise_type>::from_promise(*this)); }
    };

    TaskOf(TaskOf&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    ~TaskOf() {
        if (frame_) frame_.destroy();
    }

    bool await_ready() const { return false; }

    template <class Caller>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Caller> caller) {
        frame_.promise().running = caller.promise().running;
        frame_.promise().caller = caller;
        return frame_;
    }

    Result await_resume() {
        if (frame_.promise().error) std::rethrow_exception(frame_.promise().error);
        if constexpr (!std::is_void_v<Result>) return std::move(*frame_.promise().result);
    }

private:
    friend class RunningTask;
    explicit TaskOf(std::coroutine_handle<promise_type> frame) : frame_(frame) {}

    std::coroutine_handle<promise_type> frame_;
};

using Task = TaskOf<void>;

/// The two moments of a frame at which tasks go on.
enum class TaskPhase { Step, EndOfFrame };

/// What a task waits for. The functions below make one.
struct Wait {
    TaskPhase phase = TaskPhase::Step;
    int frames = 0;
    std::function<bool()> condition;
    /// Runs if a Fault ends the task between this wait and its next one.
    std::function<void()> onFault;
    bool stops = false;

    bool await_ready() const {
        return !stops && phase == TaskPhase::Step && frames <= 0 && (!condition || condition());
    }
    void await_resume() const {}

    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> frame) {
        suspend(*frame.promise().running, frame);
    }

private:
    void suspend(RunningTask& task, std::coroutine_handle<> frame);
};

Wait nextFrame();
Wait frames(int count);
/// Game time, which stands still while the game is in the background.
Wait seconds(float duration);
/// After this frame has been drawn.
Wait endOfFrame();
/// Tested at once, then once a frame.
Wait until(std::function<bool()> condition);
/// Never goes on: ends the task, together with the tasks that are awaiting it.
Wait stopTask();

/// Watches or stops a started task. Dropping it leaves the task running.
class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<RunningTask> task) : task_(std::move(task)) {}

    bool running() const;
    /// Destroys the task's local variables. A task that stops itself runs on to its next wait.
    void stop();

private:
    std::weak_ptr<RunningTask> task_;
};

/// Steps the started tasks, in the order of their start.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Runs the task up to its first wait before returning. It stops when `owner` is destroyed.
    TaskHandle start(const Object& owner, Task task);
    void stopAllOf(const Object& owner);
    void stopAll();
    void run(TaskPhase phase);

private:
    std::vector<std::shared_ptr<RunningTask>> tasks_;
};

} // namespace grelo
