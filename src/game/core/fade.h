#pragma once

#include <vector>

#include "engine/gfx/drawable.h"

namespace grelo {

/// Fades the sprite or label of its node in or out. The owner calls `update` once a frame.
class Fade final : public Component {
public:
    static constexpr int DEFAULT_FRAME = 10;

    /// A fade-in shows the node at once, fully transparent.
    void ready(bool fadeIn, int frame = DEFAULT_FRAME);
    /// True in the frame in which a fade-out ends. The node is then hidden, and opaque again.
    bool update();

    float getAlpha() const;
    bool isFade() const { return framesLeft_ > 0; }
    bool isFadingOut() const { return isFade() && !fadeIn_; }

private:
    bool fadeIn_ = false;
    int frames_ = DEFAULT_FRAME;
    int framesLeft_ = 0;
};

/// Fades a set of sprites and labels together, over one second. The owner calls `Update` once a frame.
class FadeMaterial {
public:
    static constexpr int FADE_FRAME = 30;

    void ClearMaterials() { materials_.clear(); }
    void AddMaterialList(Handle<Drawable> material);
    /// Adds everything that is drawn at or under the node.
    void addAllUnder(const Node& node);

    /// With true the set vanishes, as if a veil were faded in; with false it appears.
    void Start(bool fadein);
    void Update();
    float alpha() const { return static_cast<float>(level_) / FADE_FRAME; }

private:
    std::vector<Handle<Drawable>> materials_;
    int level_ = 0;
    int direction_ = 0;
};

} // namespace grelo
