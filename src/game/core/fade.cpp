/*
 * Drives transparency by counting frames, for one node or for a whole set. Both fades are armed
 * first and then move one step with each update, until their counter stops them.
 */
#include "game/core/fade.h"

#include <algorithm>

#include "engine/scene/node.h"

namespace grelo {

void Fade::ready(bool fadeIn, int frame) {
    auto* drawable = node().get<Drawable>();
    if (!drawable) return;
    fadeIn_ = fadeIn;
    // At least one frame, because `update` divides by this number.
    frames_ = framesLeft_ = std::max(frame, 1);
    drawable->color.a = fadeIn ? 0.0f : 1.0f;
    if (fadeIn) node().setActive(true);
}

bool Fade::update() {
    if (!isFade()) return false;
    const float left = static_cast<float>(--framesLeft_) / static_cast<float>(frames_);
    const bool vanished = !fadeIn_ && framesLeft_ == 0;
    // A fade-out over 10 frames goes 0.9, 0.8 and so on; its last step writes 1 instead of 0, so
    // the node is opaque when it is next shown.
    node().get<Drawable>()->color.a = fadeIn_ || vanished ? 1 - left : left;
    if (framesLeft_ == 0) node().setActive(fadeIn_);
    return vanished;
}

float Fade::getAlpha() const {
    const auto* drawable = node().get<Drawable>();
    return drawable ? drawable->color.a : 0;
}

void FadeMaterial::AddMaterialList(Handle<Drawable> material) {
    if (material && std::ranges::count(materials_, material) == 0) materials_.push_back(std::move(material));
}

void FadeMaterial::addAllUnder(const Node& node) {
    AddMaterialList(node.get<Drawable>());
    for (const auto& child : node.children()) addAllUnder(*child);
}

void FadeMaterial::Start(bool fadein) {
    // With true the level runs from 30 down to 0, so alpha falls from 1 to 0.
    level_ = fadein ? FADE_FRAME : 0;
    direction_ = fadein ? -1 : 1;
}

void FadeMaterial::Update() {
    if (direction_ == 0) return;
    level_ += direction_;
    if (level_ == 0 || level_ == FADE_FRAME) direction_ = 0;
    // Drawables that are gone must leave the list before the loop dereferences the handles.
    std::erase_if(materials_, [](const Handle<Drawable>& material) { return !material; });
    for (const Handle<Drawable>& material : materials_) material->color.a = alpha();
}

} // namespace grelo
