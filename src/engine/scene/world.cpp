#include "engine/scene/world.h"

#include <algorithm>

#include "engine/base/fault.h"

namespace grelo {
namespace {

World* currentWorld = nullptr;

Node* findActive(const Node& parent, std::string_view name) {
    for (const auto& child : parent.children()) {
        if (child->activeSelf() && child->name == name) return child.get();
    }
    for (const auto& child : parent.children()) {
        if (Node* found = child->activeSelf() ? findActive(*child, name) : nullptr) return found;
    }
    return nullptr;
}

void collectComponents(const Node& node, std::vector<Handle<Component>>& all) {
    for (const auto& component : node.components()) all.emplace_back(*component);
    for (const auto& child : node.children()) collectComponents(*child, all);
}

} // namespace

World& world() {
    require(currentWorld != nullptr, "there is no world");
    return *currentWorld;
}

bool hasWorld() {
    return currentWorld != nullptr;
}

World::World() : persistent_(new Node("Persistent")), scene_(new Node("Scene")) {
    require(currentWorld == nullptr, "there is a world already");
    currentWorld = this;
}

World::~World() {
    shells_.clear();
    clear(scene_);
    tasks_.stopAll();
    clear(persistent_);
    tasks_.stopAll();
    while (!services_.empty()) {
        const ProvidedService last = std::move(services_.back());
        services_.pop_back();
    }
    currentWorld = nullptr;
}

void World::runFrame(const std::function<void()>& draw) {
    ++frameCount_;
    time_ += deltaTime();

    for (std::size_t i = 0; i < services_.size(); ++i) guarded([&] { services_[i].service->beginFrame(); });
    startComponents();
    stepComponents(&Component::steps_, &Component::onStep);
    tasks_.run(TaskPhase::Step);
    startComponents();
    stepComponents(&Component::lateSteps_, &Component::onLateStep);
    // A scene torn down as the frame ends is not drawn: its drawing and its teardown would not fit in one frame, and
    // the screen keeps the frame before it until the new scene's first.
    const bool swaps = swapsScene();
    if (draw && !swaps) guarded(draw);
    tasks_.run(TaskPhase::EndOfFrame);

    destroyDoomed();
    freeShells();
    if (swapsScene()) swapScene();
    std::erase_if(stepping_, [](const Handle<Component>& handle) {
        const Component* component = handle.get();
        return !component || !(component->steps_ || component->lateSteps_);
    });
}

// Both loops count, because the list grows under them.
void World::startComponents() {
    for (std::size_t i = 0; i < stepping_.size(); ++i) {
        Component* component = stepping_[i].get();
        if (!component || component->started_ || !component->node().activeInTree()) continue;
        component->started_ = true;
        guarded([&] { component->onStart(); });
    }
}

void World::stepComponents(bool Component::*wanted, void (Component::*step)()) {
    for (std::size_t i = 0; i < stepping_.size(); ++i) {
        Component* component = stepping_[i].get();
        if (!component || !component->started_ || !(component->*wanted)) continue;
        if (component->node().activeInTree()) guarded([&] { (component->*step)(); });
    }
}

void World::setPaused(bool paused) {
    if (std::exchange(paused_, paused) == paused) return;
    std::vector<Handle<Component>> all;
    collectComponents(*persistent_, all);
    collectComponents(*scene_, all);
    for (const auto& component : all) guarded([&] { component->onPause(paused); });
}

void World::destroyDoomed() {
    // `onDestroy` may doom further nodes. All of them hear of their end before any is freed.
    while (!doomed_.empty()) {
        for (std::size_t i = 0; i < doomed_.size(); ++i) doomed_[i]->announceDestruction();
        const auto freed = std::exchange(doomed_, {});
    }
}

Node* World::find(std::string_view name) {
    Node* found = findActive(*persistent_, name);
    return found ? found : findActive(*scene_, name);
}

void World::loadScene(std::string name, bool held) {
    nextScene_ = std::move(name);
    sceneHeld_ = held;
}

void World::clear(std::unique_ptr<Node>& root) {
    // The tree is still whole here, so its nodes find each other in `onDestroy`.
    root->announceDestruction();
    destroyDoomed();
    std::exchange(root, std::unique_ptr<Node>(new Node(root->name))).reset();
    destroyDoomed();
}

void World::freeShells() {
    // Freeing a whole scene's nodes took a millisecond of the frame that swapped it, so they go a share a frame.
    constexpr std::ptrdiff_t share = 512;
    shells_.erase(shells_.begin(), shells_.begin() + std::min(share, std::ssize(shells_)));
}

void World::swapScene() {
    const std::string next = std::exchange(nextScene_, {});
    // As `clear`, but only what the nodes hold is destroyed now; the nodes themselves, emptied, are freed later.
    scene_->announceDestruction();
    destroyDoomed();
    std::unique_ptr<Node> old = std::exchange(scene_, std::unique_ptr<Node>(new Node(scene_->name)));
    old->strip(shells_);
    shells_.push_back(std::move(old));
    destroyDoomed();

    if (!sceneName_.empty()) {
        std::erase_if(unloadListeners_, [](const auto& listener) { return !listener; });
        for (const auto& listener : std::vector(unloadListeners_)) guarded([&] { listener(sceneName_); });
    }
    sceneName_ = next;
    if (buildScene) guarded([&] { buildScene(sceneName_, *scene_); });
}

Service* World::findService(const std::type_info& type) const {
    // From the back, so that a service provided again replaces the earlier one.
    for (auto each = services_.rbegin(); each != services_.rend(); ++each) {
        if (each->type == &type) return each->service.get();
    }
    return nullptr;
}

void World::throwMissingService(const std::type_info& type) {
    throw Fault(std::string("no service ") + type.name());
}

Node& World::takeConstructionSite() {
    require(constructionSite_ != nullptr, "a component is made with Node::add");
    return *std::exchange(constructionSite_, nullptr);
}

} // namespace grelo
