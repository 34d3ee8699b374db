#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

enum class Axis { Horizontal, Vertical };

struct ScrollerStyle {
    /// In the units of the view that it is added to.
    Rect area;
    Axis axis = Axis::Vertical;
    /// Stretched over the area; empty for none.
    std::string background = {};
    /// The arrows that tell of more, and the bar.
    bool marks = true;
    /// Above 0, a sideways list's marks stand centred this many units beyond its ends rather than just inside them.
    float marksBeyond = 0;
    /// Whether the marks come with the bar that shows how far the list has gone.
    bool bar = true;
    /// A mark shows once more than this many units of the list lie beyond its edge; below 0, 5 % of the area.
    float markSlack = -1;
    /// Units a frame that a glide loses in each frame.
    float friction = 1;
    /// Above 0, a press that has left the tap zone is a tap again once it rests within this many units of where it went
    /// down; otherwise one that has left the zone never is.
    float tapReach = 0;
    /// The list keeps to its end while it is there, so a long one opens at its end and rows added at the end stay in
    /// sight, while a short one still starts at the top: threads and chats, the newest at the bottom.
    bool anchorEnd = false;
    /// The bar's centre rests on the area's corner and travels from corner to corner, rather than keeping the whole bar
    /// inside the area.
    bool barOnCorners = false;
};

/// A window onto a longer list that the finger drags and flings. Whatever stands in `content` is clipped, drags the
/// list, and takes a press for a tap only while the list has not been dragged.
///
///     list = view.add<Scroller>("list", ScrollerStyle{.area = view.part({0.5f, 0.5f}, {0.9f, 0.7f})});
///     for (const auto& item : items) list->append(item.name, 80).text("name", item.name, 44);
class Scroller final : public Component {
public:
    Scroller(const View& view, ScrollerStyle style);

    /// Its box is the area, so the list starts at the box's top or left edge. Say how far it goes with `setLength`.
    const View& content() const { return content_; }
    /// Adds a row (or column) of that extent to the end of the list.
    View append(std::string name, float extent);
    /// Adds a row (or column) before the first one; what is seen stays where it is.
    View prepend(std::string name, float extent);
    void setLength(float length);
    float length() const { return length_; }
    /// Empties the list and goes back to its start.
    void clear();

    /// How far the list has moved from its start, within what its length allows.
    float offset() const { return offset_; }
    /// It also ends a glide.
    void scrollTo(float offset);
    void scrollToEnd() { scrollTo(maxOffset()); }
    float maxOffset() const;

    /// The present or latest press is a drag, not a tap.
    bool isDraged() const { return isDraged_; }

    /// Empty without a background picture.
    Handle<GUI3DTextureBase> background;
    /// Called whenever the offset has changed.
    Action onScroll;
    /// Called once when a drag or glide pushes the list against that edge, to fetch another page there. It is armed
    /// again by the next press or once the list has left the edge.
    Action onReachStart;
    Action onReachEnd;

private:
    void onStep() override;
    void onWheel(float notches);
    void buildMarks(const View& view);
    bool isPressed() const;
    float along(Vec2 vector) const;
    float pointer() const;
    void drag();
    void glide();
    /// A move that the finger made, which may reach an edge.
    void push(float impact);
    void moveTo(float offset);
    Rect rowBox(float start, float extent) const;
    void updateMarks();

    ScrollerStyle style_;
    View content_;
    Handle<GUI3DTextureBase> scrollUpMark_;
    Handle<GUI3DTextureBase> scrollDownMark_;
    Handle<GUI3DTextureBase> scrollBarList_;

    float length_ = 0;
    float offset_ = 0;
    /// Units a frame.
    float impact_ = 0;
    float initTouchPos_ = 0;
    float pastTouchPos_ = 0;
    bool holding_ = false;
    bool isDraged_ = false;
    bool leftTapZone_ = false;
    bool reachedStart_ = false;
    bool reachedEnd_ = false;
};

} // namespace grelo
