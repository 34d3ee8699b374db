/*
 * Answers what is on the screen and where it can be touched. findShown walks the active components
 * and gives the visible part of each label or collider, and the text searches, control lists and
 * screen description build on it. Paths are resolved separately by findNodes, and aimAt turns the
 * nodes into a touch point or a reason why there is none. Everything is worked out from the
 * present frame, so results should be used before the game steps on.
 */
#include "drive/inspect.h"

#include <algorithm>

#include "drive/failure.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/scene_walk.h"
#include "engine/input/collider.h"
#include "engine/input/touch_map.h"
#include "engine/input/touches.h"
#include "engine/io/catalogue.h"
#include "engine/io/parse.h"
#include "engine/io/strings.h"
#include "engine/scene/screen.h"
#include "engine/text/label.h"
#include "engine/text/markup.h"

namespace grelo::drive {
namespace {

/// A label or a touch area, and the part of the screen that it takes.
struct Shown {
    // Borrowed from the scene, not owned.
    Component* component;
    Rect area;
};

// For the Drawable role only labels get bounds; other drawables keep the empty rectangle and drop
// out. Callers rely on this when they cast the component to Label without a check.
std::vector<Shown> findShown(Component::Role role) {
    const std::vector<const Camera*> cameras = activeCameras();
    std::vector<Shown> shown;
    walkActive([&](Component& component, const Placement& placement) {
        if (component.role() != role) return;
        Rect local;
        if (const auto* label = dynamic_cast<Label*>(&component); label && label->visible && label->color.a > 0) {
            local = label->localBounds();
        } else if (const auto* collider = dynamic_cast<Collider*>(&component); collider && collider->enabled) {
            local = collider->localBounds();
        }
        const auto sees = [&](const Camera* camera) { return camera->sees(component.node().layer); };
        // Searches from the back, so of several cameras that see the layer the last active one is
        // used.
        const auto camera = std::find_if(cameras.rbegin(), cameras.rend(), sees);
        if (local.empty() || camera == cameras.rend()) return;

        Rect inWorld = placement.toWorld.apply(local);
        // The clip is in world coordinates, so it has to be applied before the projection. The
        // result is then cut to the camera's view, which leaves only the part on the screen.
        if (placement.clip) inWorld = inWorld.intersection(*placement.clip);
        const Rect view = (*camera)->screenRect();
        const Rect area = (*camera)->projection(view).apply(inWorld).intersection(view);
        if (!area.empty()) shown.push_back({&component, area});
    });
    return shown;
}

// Climbs the parents; a node counts as within itself.
bool isWithin(const Node& node, const Node& top) {
    return &node == &top || (node.parent() && isWithin(*node.parent(), top));
}

// Does not ask whether a collider is enabled, so a control that is switched off still goes to
// aimAtTouchArea, which can say so.
bool hasTouchArea(const Node& node) {
    return node.get<Collider>() ||
           std::ranges::any_of(node.children(), [](const auto& child) { return hasTouchArea(*child); });
}

// Searches at any depth, not just among direct children, and skips whatever lies under an inactive
// node. Cell matches Cell and Cell(Clone), but not Cell2.
void collectNamed(const Node& parent, std::string_view name, std::vector<Node*>& found) {
    for (const auto& child : parent.children()) {
        if (!child->activeSelf()) continue;
        const std::string_view own = child->name;
        const bool named = own == name || (own.starts_with(name) && own.substr(name.size()) == "(Clone)");
        // Parents found at one level may lie inside each other, so the same node can be reached
        // twice.
        if (named && std::ranges::find(found, child.get()) == found.end()) found.push_back(child.get());
        collectNamed(*child, name, found);
    }
}

/// The longest stretch of a message that has no "{0}" in it.
std::string fixedPartOf(const std::string& message) {
    std::string longest;
    for (const std::string& piece : split(message, '{')) {
        // Without a closing brace find gives npos, and adding 1 wraps it to 0, so the whole piece
        // is kept. "You got {0} coins" gives "You got " and " coins", of which the first is
        // longer.
        const std::string fixed = piece.substr(piece.find('}') + 1);
        if (fixed.size() > longest.size()) longest = fixed;
    }
    return longest;
}

// Takes line breaks out without putting a space in, so a wrapped label can match a text written on
// one line.
std::string oneLine(std::string_view text) {
    return replaceAll(text, "\n", "");
}

/// The centre first; then a grid, for something that is partly covered or not a box.
template <class Accept>
std::optional<Vec2> findPoint(const Rect& area, Accept accept) {
    // The middle row is tried first, from its centre outwards. After 25 refusals the area counts
    // as unreachable, even if a gap between these points is free.
    constexpr std::array fractions{0.5f, 0.3f, 0.7f, 0.1f, 0.9f};
    for (float y : fractions) {
        for (float x : fractions) {
            if (accept(area.at({x, y}))) return area.at({x, y});
        }
    }
    return std::nullopt;
}

std::optional<Vec2> pointOn(const Shown& touchArea, const TouchMap& map) {
    // A control that the touch gate refuses takes no tap, wherever it is.
    const auto& gate = touches().gate;
    if (gate && !gate(static_cast<const Collider&>(*touchArea.component))) return std::nullopt;
    // A point counts only if this very collider is in front there, not merely somewhere below.
    return findPoint(touchArea.area, [&](Vec2 point) { return map.front(point) == touchArea.component; });
}

/// A small area without handlers is no mask: the farm finds its cells by a hit test of its own.
bool isMask(const Shown& touchArea) {
    constexpr float largestCell = 0.1f;
    const TouchHandlers& on = static_cast<const Collider&>(*touchArea.component).handlers;
    // The share of the whole screen: half the width by 0.3 of the height is 0.15, which is a mask
    // if no handler is set.
    const Vec2 share = touchArea.area.size() / screen().size;
    return !on.onDown && !on.onDrag && !on.onUp && !on.onUpAsButton && share.x * share.y > largestCell;
}

Aim aimAtTouchArea(const Node& node, const std::vector<Shown>& areas, const TouchMap& map) {
    // This reason stands when no shown area belongs to the node, because findShown leaves out
    // disabled colliders and those off the screen.
    Aim aim{.obstacle = fmt::format("{} is switched off or not on the screen", node.path())};
    for (const Shown& shown : areas) {
        if (!isWithin(shown.component->node(), node)) continue;
        if (const auto point = pointOn(shown, map)) return {point};
        if (const Collider* cover = map.front(shown.area.centre())) {
            aim.obstacle = fmt::format("{} is covered by {}", node.path(), cover->node().path());
        }
    }
    return aim;
}

// For a node with no collider in it or below it, whose touch must be taken by something else. Only
// the centre is tried: that of its drawable, or else the node's own position.
Aim aimBehind(const Node& node, const TouchMap& map) {
    const auto* drawable = node.get<Drawable>();
    const Vec2 centre = drawable ? drawable->bounds().centre() : Vec2(node.worldPosition());
    const std::vector<const Camera*> cameras = activeCameras();
    const auto camera =
        std::find_if(cameras.rbegin(), cameras.rend(), [&](auto* each) { return each->sees(node.layer); });
    if (camera == cameras.rend()) return {.obstacle = fmt::format("no camera sees {}", node.path())};

    const Vec2 point = (*camera)->worldToScreen(centre);
    const Collider* hit = map.front(point);
    if (!hit) return {.obstacle = fmt::format("nothing takes a touch at {}", node.path())};
    if (touches().gate && !touches().gate(*hit)) return {.obstacle = fmt::format("{} is not armed", node.path())};
    const Node& taker = hit->node();
    // A larger z lies further back. Depths are compared only if the same camera sees both; a
    // collider on the node's own parents is accepted at any depth.
    const bool behind = (*camera)->sees(taker.layer) && taker.worldPosition().z >= node.worldPosition().z;
    if (behind || isWithin(node, taker)) return {point};
    return {.obstacle = fmt::format("{} is covered by {}", node.path(), taker.path())};
}

// Gives screenshot pixels with y counted from the top, the same form that fromScreenshot reads, so
// a printed centre can be used as a target in a script.
std::string describeArea(const Rect& area) {
    const Vec2 centre = Vec2(area.centre().x, screen().size.y - area.centre().y) * screen().density;
    const Vec2 size = area.size() * screen().density;
    return fmt::format("at {:.0f} {:.0f}, {:.0f}x{:.0f}", centre.x, centre.y, size.x, size.y);
}

} // namespace

std::vector<Node*> findNodes(std::string_view path) {
    // The two roots are only starting points and never match a name themselves.
    std::vector<Node*> found{&world().scene(), &world().persistent()};
    for (const std::string& level : split(path, '/')) {
        std::string_view name = level;
        std::optional<int> index;
        if (const auto bracket = name.rfind('['); name.ends_with(']') && bracket != std::string_view::npos) {
            // For Cell[12] the number starts after the bracket and is 8 - 4 - 2 = 2 characters
            // long. If it does not parse, the brackets stay part of the name.
            index = parseInt(name.substr(bracket + 1, name.size() - bracket - 2));
            if (index) name = name.substr(0, bracket);
        }
        std::vector<Node*> below;
        for (const Node* parent : found) collectNamed(*parent, name, below);
        // The index starts at 0 and counts the matches under all parents together, not under each
        // one. Out of range it leaves nothing, and the path finds no node.
        if (index)
            below = *index >= 0 && *index < std::ssize(below) ? std::vector{below[*index]} : std::vector<Node*>();
        found = std::move(below);
    }
    return found;
}

std::vector<Node*> findTexts(const std::string& text) {
    const bool isKey = catalogue().contains(text);
    // A catalogue message is searched for by its longest fixed stretch, since the label shows
    // other words where the placeholders stand.
    const std::string wanted = oneLine(isKey ? fixedPartOf(stripColorTags(catalogue().text(text))) : text);
    // An empty text would be found in every label.
    if (wanted.empty()) fail("\"{}\" gives no text to look for", text);
    std::vector<Node*> found;
    for (const Shown& shown : findShown(Component::Role::Drawable)) {
        const auto& label = static_cast<const Label&>(*shown.component);
        if (oneLine(label.plainText()).find(wanted) != std::string::npos) found.push_back(&label.node());
    }
    return found;
}

// The first node that gives a point wins; if none does, the obstacle of the last one tried is
// returned. Areas and map are built once and shared by all the nodes.
Aim aimAt(const std::vector<Node*>& nodes) {
    const std::vector<Shown> areas = findShown(Component::Role::Collider);
    const TouchMap map;
    Aim aim{.obstacle = "there is no such thing"};
    for (const Node* node : nodes) {
        aim = hasTouchArea(*node) ? aimAtTouchArea(*node, areas, map) : aimBehind(*node, map);
        if (aim.point) break;
    }
    return aim;
}

std::vector<Control> findControls() {
    const TouchMap map;
    std::vector<Control> controls;
    for (const Shown& shown : findShown(Component::Role::Collider)) {
        // Masks are left out here but still cover others, because the touch map knows nothing of
        // this test.
        if (isMask(shown)) continue;
        if (const auto point = pointOn(shown, map)) controls.push_back({shown.component->node().path(), *point});
    }
    return controls;
}

// Includes masks and covered areas, so a change in any of them shows up when two results are
// compared.
std::vector<Rect> touchAreas() {
    std::vector<Rect> areas;
    for (const Shown& shown : findShown(Component::Role::Collider)) areas.push_back(shown.area);
    return areas;
}

std::optional<Rect> touchAreaOf(const Node& node) {
    for (const Shown& shown : findShown(Component::Role::Collider)) {
        // Asks for a collider on the node itself; those of its children do not count.
        if (&shown.component->node() == &node) return shown.area;
    }
    return std::nullopt;
}

std::string describeScreen() {
    std::string lines = fmt::format("scene {}\n", world().sceneName());
    for (const Shown& shown : findShown(Component::Role::Drawable)) {
        const auto& label = static_cast<const Label&>(*shown.component);
        // Line breaks are written out as \n so that each label keeps to one line.
        lines += fmt::format("text  {}  {}  \"{}\"\n", label.node().path(), describeArea(shown.area),
                             replaceAll(label.plainText(), "\n", "\\n"));
    }
    const TouchMap map;
    for (const Shown& shown : findShown(Component::Role::Collider)) {
        if (pointOn(shown, map))
            lines += fmt::format("tap   {}  {}\n", shown.component->node().path(), describeArea(shown.area));
    }
    return lines;
}

// Screenshot pixels count y from the top, screen points from the bottom. With 2 pixels to a point
// and a height of 500, pixel y 100 becomes 500 - 50 = 450.
Vec2 fromScreenshot(Vec2 pixel) {
    const Vec2 point = pixel / screen().density;
    return {point.x, screen().size.y - point.y};
}

} // namespace grelo::drive
