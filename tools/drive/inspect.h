#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.h"

namespace grelo {
class Node;
}

/// What a script can see of the world.
namespace grelo::drive {

/// The active nodes that a path leads to, in tree order. Levels may be left out; "row[2]" is the third "row" there.
std::vector<Node*> findNodes(std::string_view path);

/// The nodes of the labels on the screen that hold this text. A message key stands for its message.
std::vector<Node*> findTexts(const std::string& text);

/// Where a finger reaches one of some nodes.
struct Aim {
    std::optional<Vec2> point;
    /// Why there is no such point.
    std::string obstacle;
};

/// The touch must go to the node or one under it; for a node without any touch area, such as a caption, to whatever
/// lies right behind it.
Aim aimAt(const std::vector<Node*>& nodes);

/// A touch area that answers a finger, and a point where it is on top.
struct Control {
    std::string path;
    Vec2 point;

    bool operator==(const Control&) const = default;
};

/// All that can be tapped now. Masks, which only swallow touches, are left out.
std::vector<Control> findControls();

/// The screen rectangles of all touch areas, to tell whether anything is sliding.
std::vector<Rect> touchAreas();

/// The part of the screen that the touch area of this node takes, when it has one that is shown.
std::optional<Rect> touchAreaOf(const Node& node);

/// The scene's name, then each visible text and tappable node with its path and rectangle.
std::string describeScreen();

/// From a screenshot's pixels to screen points.
Vec2 fromScreenshot(Vec2 pixel);

} // namespace grelo::drive
