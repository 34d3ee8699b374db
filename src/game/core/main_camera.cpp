/*
 * Builds a stack of cameras from a fixed table and hands them out by name. The first use of the
 * service spawns them under one persistent node; from then on each scene unload puts them back at
 * rest, which undoes any move or zoom the scene made. GetMainCamera, named and the two resets all
 * go through that one service, so they act on the same cameras.
 */
#include "game/core/main_camera.h"

#include <array>

#include "engine/base/fault.h"
#include "engine/scene/world.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"

namespace grelo::MainCamera {
namespace {

using namespace LayerName;

struct CameraPlan {
    const char* name;
    std::uint32_t layers;
};

constexpr const char* mainName = "Main Camera";
constexpr Vec3 restPosition{0, 0, -50};
constexpr Color backdrop = Color::fromHex(0x3A2614);

/// From the back to the front. It is the order of the layer numbers, except that tips lie over the transition picture.
constexpr std::array<CameraPlan, 14> plans = {{
    {mainName, DefaultMask | TransparentFXMask | IgnoreRaycastMask | WaterMask},
    {"InteriorCamera", InteriorMask},
    {"GUICamera", UIMask | GUIMask},
    {"PopupCamera", PopUpMask},
    {"ShortMenuCamera", ShortMenuMask},
    {"EffCamera", ListSelectMask},
    {"BackCurtainCamera", BackCurtainMask},
    {"LoadMaskCamera", LoadMaskMask},
    {"DLViewCamera", DLViewMask},
    {"FadeCamera", FadeMask},
    {"TipsCamera", TipsMask},
    {"ErrorCamera", ErrorMask},
    {"LoadingCamera", LoadingMask},
    {"AspectCamera", AspectCurtainMask},
}};

void putAtRest(Camera& camera) {
    camera.node().position = restPosition;
    camera.node().rotation = 0;
    camera.viewport = {0, 0, 1, 1};
    // Half the height, because the view reaches this far above and below its centre: a screen 640
    // units high gives 320.
    camera.halfHeight = screenGeometry().m_screen_height * 0.5f;
}

class CameraRig final : public Service {
public:
    CameraRig() {
        int order = 0;
        // The order counts up from 0 along the table, so moving a row changes what is drawn over
        // what.
        for (const CameraPlan& plan : plans) putAtRest(root_->spawn<Camera>(plan.name, plan.layers, order++));
        camera(mainName).clearColor = backdrop;
        world().onSceneUnloaded(bindTo(*this, &CameraRig::putAllAtRest));
    }

    Camera& camera(std::string_view name) const {
        const Node* node = root_->child(name);
        require(node != nullptr, "there is no camera of that name");
        return *node->get<Camera>();
    }

    void putAllAtRest() const {
        for (const CameraPlan& plan : plans) putAtRest(camera(plan.name));
    }

private:
    // Initialised before the constructor body runs, which already spawns cameras under it.
    Handle<Node> root_ = world().persistent().addChild("GameCamera");
};

} // namespace

Camera& named(std::string_view name) {
    return world().service<CameraRig>().camera(name);
}

Camera& GetMainCamera() {
    return named(mainName);
}

void setCameras() {
    world().service<CameraRig>().putAllAtRest();
}

void setUpdate() {
    putAtRest(GetMainCamera());
}

} // namespace grelo::MainCamera
