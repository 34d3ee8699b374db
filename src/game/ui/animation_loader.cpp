/*
 * Loads animations in tasks and puts each on its holder, unless a newer request has claimed that
 * holder meanwhile. Starting or destroying raises the holder's loadRequests, and a task carries
 * the number it drew and compares it again after waiting, so a late result cannot replace a newer
 * one. Asynchronous loads queue by name on a shared stack, and farm and built-in animations are
 * kept in a shared map.
 */
#include "game/ui/animation_loader.h"

#include <set>

#include "game/core/cached_files.h"
#include "game/core/singleton.h"

namespace grelo {
namespace {

constexpr std::size_t mostLoadsAtOnce = 2;

struct Loads {
    /// The names being loaded asynchronously.
    std::set<std::string> loadStack;
    std::map<std::string, AnimationRef> kept;
};

Loads& loads() {
    return Singleton<Loads>::Instance();
}

/// Holds a name in the load stack for as long as it lives.
class StackEntry {
public:
    // The name is always new here: mustWait has just found it absent, and nothing is awaited in
    // between. Two entries for one name would erase the same element twice.
    explicit StackEntry(const std::string& name) : stack_(loads().loadStack), entry_(stack_.insert(name).first) {}
    ~StackEntry() { stack_.erase(entry_); }
    StackEntry(const StackEntry&) = delete;
    StackEntry& operator=(const StackEntry&) = delete;

private:
    std::set<std::string>& stack_;
    std::set<std::string>::iterator entry_;
};

// With two loads running, a third ordinary one waits, but a farm object with another name goes
// ahead, so the stack can grow past mostLoadsAtOnce.
bool mustWait(const AnimationLoad& load) {
    const std::set<std::string>& stack = loads().loadStack;
    return load.isAsync && (stack.contains(load.itemName) || (!load.farmObject && stack.size() >= mostLoadsAtOnce));
}

bool isWanted(const AnimationLoad& load, int request) {
    return load.holder && load.holder->loadRequests == request;
}

void showAndKeep(const AnimationLoad& load, const AnimationRef& animation) {
    // An animation that the holder does not accept is not kept, so a later request tries to load
    // it again.
    if (!load.holder->Load(animation)) return;
    loads().kept.emplace(load.itemName, animation);
    load.holder->setHFlip(load.hFlip);
}

void openPackage(const AnimationLoad& load, const AnimationRef& animation) {
    if (!animation || load.itemName.empty()) return load.holder->DestroyAnimation();
    // A package holding another animation leaves the holder as it is, whereas a missing animation
    // or an empty name empties it.
    if (animation->name() != load.itemName) return;
    if (load.farmObject) return showAndKeep(load, animation);
    load.holder->Load(animation);
}

Task CacheAnimationLoad(AnimationLoad load, int request) {
    while (mustWait(load)) co_await nextFrame();
    // Tested after the wait, because a load of the same name may just have filled the map: of two
    // requests for one farm object, the second waits and then reuses the first one's animation.
    if (load.isAsync && load.farmObject && loads().kept.contains(load.itemName)) {
        if (isWanted(load, request)) showAndKeep(load, loads().kept[load.itemName]);
        co_return;
    }
    if (isWanted(load, request)) {
        // The count and the stack entry last until the end of this block. The name is thus still
        // taken while the package is opened, and free again before DLfinish runs, which may start
        // another load.
        const TaskRunner::CountedLoad counted;
        std::optional<StackEntry> entry;
        if (load.isAsync) entry.emplace(load.itemName);
        // Decoding its pictures would hold up the frame.
        const AnimationRef animation = co_await loadCachedAnimationLater(load.path);
        // The holder may have gone or been claimed again during the await, so the test before it
        // is not enough.
        if (isWanted(load, request)) openPackage(load, animation);
    }
    if (load.holder) load.DLfinish();
}

Task builtInAnimationLoad(AnimationLoad load, int request) {
    co_await nextFrame();
    if (isWanted(load, request)) showAndKeep(load, animations().find(load.path.string()));
    load.DLfinish();
}

int claim(const Handle<AnimControl>& holder) {
    return holder ? ++holder->loadRequests : 0;
}

} // namespace

std::map<std::string, AnimationRef>& m_recAnimeList() {
    return loads().kept;
}

namespace CommonFunc {

void startAnimationLoadTask(AnimationLoad load, TaskDefine::CKey ckey, TaskDefine::Key key) {
    // The number is drawn at the call and not in the task, so the last call wins whatever order
    // the tasks run in. It must also come before `load` is moved away.
    const int request = claim(load.holder);
    taskRunner().start(ckey, key, CacheAnimationLoad(std::move(load), request));
}

void AnimationLoadApp(AnimationLoad load) {
    const int request = claim(load.holder);
    taskRunner().start(TaskDefine::CKey::NONE, TaskDefine::Key::ALL, builtInAnimationLoad(std::move(load), request));
}

void DestroyAnimation(const Handle<AnimControl>& holder) {
    // Raising the number keeps a load that is still under way from filling the emptied holder
    // again.
    claim(holder);
    if (holder) holder->DestroyAnimation();
}

} // namespace CommonFunc
} // namespace grelo
