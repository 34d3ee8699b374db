#pragma once

#include <string_view>

#include "engine/gfx/camera.h"

/// The game's cameras, one above the other over the same world. They outlive the scenes, are made on first use, and
/// return to their places with every new scene.
namespace grelo::MainCamera {

/// Draws the layers below `Interior`. The farm moves and zooms it.
Camera& GetMainCamera();
/// "PopupCamera", "LoadingCamera" and so on, as listed in main_camera.cpp. Any other name is a Fault.
Camera& named(std::string_view name);

/// Puts every camera at the centre, one unit to a point.
void setCameras();
/// The same for the main camera alone.
void setUpdate();

} // namespace grelo::MainCamera
