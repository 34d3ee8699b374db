#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/world.h"

namespace grelo {

namespace TaskDefine {

/// Who owns a task. A task of the group NONE outlives scenes; ALL is for `RunBulk` only.
enum class CKey { NONE, ALL, COMMON_FUNC, FARM_IMAGE_DATA, GUI2DSPRITE_BASE, GUI3DTEXTURE_BASE };

/// What a task loads.
enum class Key {
    ALL,
    AVATAR_BG_OBJ,
    INTERIOR,
    CROP,
    FARM_OBJECT,
    AVATAR_TEXTURE,
    SHOP_TEXTURE,
    ITEM_TEXTURE,
    BANNER_TEXTURE,
    NOTICE_ICON_TEXTURE,
    GACHA_TOP,
    GACHA_TOP_FONT,
    GACHA_TAB,
    GACHA_TICKET,
    GACHA_TICKET_BG,
    NAVI,
};

} // namespace TaskDefine

/// Runs the background loads of a scene, so that they can be stopped by group and key. A scene's end stops them all.
/// A stopped task's locals are destroyed, so it gives back what it holds by holding it in guards.
class TaskRunner final : public Service {
public:
    /// Counts as one running load for as long as it lives.
    class CountedLoad {
    public:
        CountedLoad();
        ~CountedLoad();
        CountedLoad(const CountedLoad&) = delete;
        CountedLoad& operator=(const CountedLoad&) = delete;

    private:
        TaskRunner& runner_;
    };

    TaskRunner();

    /// Runs the task up to its first wait.
    TaskHandle start(TaskDefine::CKey cKey, TaskDefine::Key key, Task task);
    /// Stops the tasks of a group and key.
    void RunBulk(TaskDefine::CKey cKey, TaskDefine::Key key = TaskDefine::Key::ALL);

    /// The number of running loads. Screens that need their pictures wait for 0.
    int m_asynCount() const { return loads_; }

    /// Waits until this frame has room for one more picture to be decoded, so that many pictures that arrive together
    /// are shown over a few frames instead of holding one up.
    Task decodingTurn();

private:
    struct TaskElement {
        TaskDefine::CKey cKey;
        TaskDefine::Key key;
        TaskHandle task;
    };

    std::vector<TaskElement> taskData_;
    int loads_ = 0;
    std::int64_t decodingFrame_ = -1;
    int decodings_ = 0;
};

inline TaskRunner& taskRunner() {
    return world().service<TaskRunner>();
}

} // namespace grelo
