#pragma once

#include <string_view>

#include "engine/scene/node.h"
#include "game/data/kinds.h"

namespace grelo {

class FarmLayout;
struct AppField;

/// The part of a ground that follows the field level: lawn on the land opened so far and wild growth on the rest.
/// It is drawn from the layout, so the two cannot disagree. It also remembers what its ground was made for.
class GroundPiece final : public Component {
public:
    explicit GroundPiece(FarmType kind) : kind_(groundKind(kind)) {}

    bool suits(FarmType kind) const { return groundKind(kind) == kind_; }
    void showLevel(const FarmLayout& layout, int level);
    void setTint(Color tint);

private:
    static FarmType groundKind(FarmType kind) { return kind == FarmType::Friend ? FarmType::Single : kind; }

    void growWild(const FarmLayout& layout, const AppField& field);
    /// Whether something that covers `reach` cells behind this one would be drawn under a field or a house.
    bool hidesOpenLand(const FarmLayout& layout, const AppField& field, int reach) const;
    void add(std::string_view picture, Vec2 place, Vec2 pivot);

    FarmType kind_;
    int level_ = -1;
    Color tint_;
    Handle<Node> piece_;
};

} // namespace grelo
