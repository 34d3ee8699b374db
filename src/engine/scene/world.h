#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/base/callback.h"
#include "engine/scene/node.h"
#include "engine/scene/task.h"

namespace grelo {

/// Something that the world has one of, for its whole life: the clock, the pictures, the HTTP client.
class Service : public Object {
public:
    /// Before anything is stepped, in the order in which the services were provided.
    virtual void beginFrame() {}
};

/// Everything that runs: the scene tree, the tasks and the services. There is one at a time, and `world()` is it.
///
/// A frame: services, `onStart`, `onStep`, tasks, `onLateStep`, drawing, end-of-frame tasks, destruction, scene swap.
/// A frame that swaps the scene once its late steps are done draws nothing.
class World {
public:
    World();
    /// Destroys the scene, then the persistent nodes, then the services from the last provided to the first.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frames

    void runFrame(const std::function<void()>& draw = {});
    void setPaused(bool paused);

    /// Frames a second. Every frame takes exactly one such step of game time.
    int targetFrameRate = 30;
    float deltaTime() const { return 1.0f / static_cast<float>(targetFrameRate); }
    /// Seconds of game time.
    double time() const { return time_; }
    std::int64_t frameCount() const { return frameCount_; }
    Scheduler& tasks() { return tasks_; }

    // Scenes

    /// The parent of everything that ends with the scene.
    Node& scene() { return *scene_; }
    /// The parent of everything that outlives scenes.
    Node& persistent() { return *persistent_; }
    /// The first active node of that name, persistent ones first.
    Node* find(std::string_view name);

    const std::string& sceneName() const { return sceneName_; }
    /// Fills a new scene's empty root, given the scene's name.
    std::function<void(const std::string& name, Node& root)> buildScene;
    /// Swaps the scene at the end of the frame, also for the same one again. A later request replaces an earlier.
    /// A held load waits for `releaseScene`.
    void loadScene(std::string name, bool held = false);
    void releaseScene() { sceneHeld_ = false; }
    bool loadingScene() const { return !nextScene_.empty(); }
    /// Whether the scene is swapped as this frame ends.
    bool swapsScene() const { return loadingScene() && !sceneHeld_; }
    /// Emptied nodes of old scenes, freed a share a frame from the frame after the swap on.
    std::size_t nodesToFree() const { return shells_.size(); }
    /// Called with the old scene's name, after its nodes are gone and before the new scene is built.
    void onSceneUnloaded(Callback<const std::string&> listener) { unloadListeners_.push_back(std::move(listener)); }

    // Services

    /// `provide<Clock, ManualClock>(start)` makes the `Clock` service; with one type, it is its own implementation.
    template <class Interface, class Implementation = Interface, class... Args>
    Implementation& provide(Args&&... args) {
        auto made = std::make_unique<Implementation>(std::forward<Args>(args)...);
        Implementation& result = *made;
        services_.push_back({&typeid(Interface), std::move(made)});
        return result;
    }

    template <class Interface>
    Interface* findService() const {
        return static_cast<Interface*>(findService(typeid(Interface)));
    }

    /// A service that was not provided is made on first use if it needs no arguments, and is otherwise a Fault.
    template <class Interface>
    Interface& service() {
        if (auto* found = findService<Interface>()) return *found;
        if constexpr (std::is_default_constructible_v<Interface>) {
            return provide<Interface>();
        } else {
            throwMissingService(typeid(Interface));
        }
    }

private:
    friend class Component;
    friend class Node;

    struct ProvidedService {
        const std::type_info* type;
        std::unique_ptr<Service> service;
    };

    Service* findService(const std::type_info& type) const;
    [[noreturn]] static void throwMissingService(const std::type_info& type);

    Node& takeConstructionSite();
    void destroyAtEndOfFrame(std::unique_ptr<Node> node) { doomed_.push_back(std::move(node)); }
    void startComponents();
    void stepComponents(bool Component::*wanted, void (Component::*step)());
    void destroyDoomed();
    void clear(std::unique_ptr<Node>& root);
    void freeShells();
    void swapScene();

    std::vector<ProvidedService> services_;
    Scheduler tasks_;
    std::unique_ptr<Node> persistent_;
    std::unique_ptr<Node> scene_;
    std::vector<std::unique_ptr<Node>> doomed_;
    std::vector<std::unique_ptr<Node>> shells_;
    std::vector<Handle<Component>> stepping_;
    Node* constructionSite_ = nullptr;

    std::string sceneName_;
    std::string nextScene_;
    bool sceneHeld_ = false;
    std::vector<Callback<const std::string&>> unloadListeners_;

    std::int64_t frameCount_ = 0;
    double time_ = 0;
    bool paused_ = false;
};

/// A Fault when there is none.
World& world();
bool hasWorld();

} // namespace grelo
