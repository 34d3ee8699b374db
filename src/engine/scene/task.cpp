/*
 * Runs coroutines as tasks that belong to an object. The scheduler starts a task at once and runs
 * it to its first wait, which reports the suspended frame and its terms back to the running task.
 * Each later run for a phase checks those terms and resumes what is due. Handles hold tasks
 * weakly, and a task ends when it finishes, is stopped or loses its owner.
 */
#include "engine/scene/task.h"

#include "engine/base/fault.h"
#include "engine/scene/handler_faults.h"
#include "engine/scene/world.h"

namespace grelo {

/// A started task with the chain of tasks that it is waiting on.
class RunningTask {
public:
    RunningTask(const Object& owner, Task task)
        : owner_(&owner), ownerLife_(owner.lifetime()), task_(std::move(task)), innermost_(task_->frame_) {
        // The promise keeps this address, so the object must not move; the scheduler holds it by
        // shared pointer.
        task_->frame_.promise().running = this;
    }

    bool running() const { return !stopped_; }
    bool belongsTo(const Object& owner) const { return owner_ == &owner; }

    void suspend(std::coroutine_handle<> frame, const Wait& wait) {
        // With nested tasks this is the deepest one, so that resuming goes straight to it and not
        // to the outer task.
        innermost_ = frame;
        wait_ = &wait;
        // One frame asked for in frame 10 makes the task due from frame 11.
        firstFrame_ = world().frameCount() + wait.frames;
        if (wait.stops) stop();
    }

    void resume() {
        // Copied first, because the wait may be gone once its coroutine goes on.
        const std::function<void()> onFault = wait_ ? wait_->onFault : nullptr;
        executing_ = true;
        innermost_.resume();
        executing_ = false;
        const bool faulted = task_->frame_.done() && !guarded([this] { task_->await_resume(); });
        if (task_->frame_.done() || stopped_) stop();
        if (!faulted) return;
        if (onFault) {
            guarded(onFault);
        } else {
            handlerFaults().failed();
        }
    }

    void resumeIfDue(TaskPhase phase) {
        if (ownerLife_.expired()) stop();
        // wait_ is set here: a task that is not stopped after its first stretch has suspended on a
        // wait.
        if (stopped_ || wait_->phase != phase || world().frameCount() < firstFrame_) return;
        bool due = true;
        // A condition that fails ends the task, so it is not asked again in the next frame.
        if (wait_->condition && !guarded([&] { due = wait_->condition(); })) {
            stop();
            handlerFaults().failed();
        }
        // The condition may itself have stopped this task.
        if (due && !stopped_) resume();
    }

    void stop() {
        stopped_ = true;
        // A coroutine cannot be destroyed while it runs, so here it is just marked, and resume()
        // calls stop() again once control is back.
        if (executing_) return;
        // The task's destructors may come back here, and must find it gone.
        const std::optional<Task> ending = std::move(task_);
        task_.reset();
    }

private:
    const Object* owner_;
    std::weak_ptr<const Object> ownerLife_;
    std::optional<Task> task_;
    std::coroutine_handle<> innermost_;
    const Wait* wait_ = nullptr; // lives in the suspended coroutine
    std::int64_t firstFrame_ = 0;
    bool executing_ = false;
    bool stopped_ = false;
};

void Wait::suspend(RunningTask& task, std::coroutine_handle<> frame) {
    task.suspend(frame, *this);
}

Wait nextFrame() {
    return frames(1);
}

Wait frames(int count) {
    return {.frames = count};
}

Wait seconds(float duration) {
    // The end is fixed when the wait is made, not when it is first checked.
    return until([end = world().time() + duration] { return world().time() >= end; });
}

Wait endOfFrame() {
    return {.phase = TaskPhase::EndOfFrame};
}

Wait until(std::function<bool()> condition) {
    return {.condition = std::move(condition)};
}

Wait stopTask() {
    return {.stops = true};
}

bool TaskHandle::running() const {
    const auto task = task_.lock();
    return task && task->running();
}

void TaskHandle::stop() {
    if (const auto task = task_.lock()) task->stop();
}

TaskHandle Scheduler::start(const Object& owner, Task task) {
    const auto running = std::make_shared<RunningTask>(owner, std::move(task));
    // Listed before it runs, so that stopAllOf() can find it even during its first stretch.
    tasks_.push_back(running);
    running->resume();
    return TaskHandle(running);
}

// The loops below count, because a task may start others and so grow the list.

void Scheduler::stopAllOf(const Object& owner) {
    for (std::size_t i = 0; i < tasks_.size(); ++i) {
        if (tasks_[i]->belongsTo(owner)) tasks_[i]->stop();
    }
}

void Scheduler::stopAll() {
    for (std::size_t i = 0; i < tasks_.size(); ++i) tasks_[i]->stop();
}

void Scheduler::run(TaskPhase phase) {
    // The count is taken once, so tasks started during this pass are first looked at in the next.
    for (std::size_t i = 0, count = tasks_.size(); i < count; ++i) tasks_[i]->resumeIfDue(phase);
    // Stopped tasks are removed after the loop, which keeps its indices valid.
    std::erase_if(tasks_, [](const auto& task) { return !task->running(); });
}

} // namespace grelo
