/*
 * Starts tasks under a pair of keys so that they can be stopped in groups, counts loads in
 * progress, and rations picture decoding. A scene unload stops every recorded task.
 */
#include "game/core/task_runner.h"

namespace grelo {

using TaskDefine::CKey;
using TaskDefine::Key;

TaskRunner::CountedLoad::CountedLoad() : runner_(taskRunner()) {
    ++runner_.loads_;
}

TaskRunner::CountedLoad::~CountedLoad() {
    --runner_.loads_;
}

TaskRunner::TaskRunner() {
    world().onSceneUnloaded(bindTo(*this, [this] { RunBulk(CKey::ALL); }));
}

TaskHandle TaskRunner::start(CKey cKey, Key key, Task task) {
    std::erase_if(taskData_, [](const TaskElement& element) { return !element.task.running(); });
    const TaskHandle started = world().tasks().start(*this, std::move(task));
    // A task under NONE is not recorded, so RunBulk never stops it.
    if (cKey != CKey::NONE) taskData_.push_back({cKey, key, started});
    return started;
}

void TaskRunner::RunBulk(CKey cKey, Key key) {
    // Walks a copy, so the list may change while tasks are being stopped.
    for (TaskElement& element : std::vector(taskData_)) {
        const bool keyMatches = key == Key::ALL || key == element.key;
        if (cKey == CKey::ALL || (cKey == element.cKey && keyMatches)) element.task.stop();
    }
}

Task TaskRunner::decodingTurn() {
    constexpr int decodingsInAFrame = 2;
    // Tries again after each wait, because others may have used up the new frame's two turns
    // first.
    while (true) {
        if (decodingFrame_ != world().frameCount()) {
            decodingFrame_ = world().frameCount();
            decodings_ = 0;
        }
        if (decodings_ < decodingsInAFrame) break;
        co_await nextFrame();
    }
    ++decodings_;
}

} // namespace grelo
