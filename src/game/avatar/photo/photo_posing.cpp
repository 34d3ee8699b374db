/*
 * Poses one or two avatars with touches: a drag moves or turns one by the current mode, and a
 * pinch resizes the selected one. Drags arrive through handlers on the avatars and the rotation
 * area, pass the gate in dragActs and are measured by dragStep, while pinches are polled once a
 * step. Both work on the selection in selectCtrlAvaId_. A slot takes part in turning and scaling
 * only once its picture has arrived.
 */
#include "game/avatar/photo/photo_posing.h"

#include <algorithm>
#include <numbers>

#include "engine/input/touches.h"
#include "game/core/layers.h"
#include "game/core/main_camera.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

constexpr Vec2 initAvaScale{400, 450};
constexpr float kSmallest = 0.5f;
constexpr float kLargest = 2;
/// Units of width for each unit by which two fingers part.
constexpr float kPinchGain = 2.5f;
constexpr int TouchActiveFrame = 2;

// The lower z is nearer the viewer, so the player's own avatar starts in front.
constexpr float kOwnDepth = -2;
constexpr float kPartnerDepth = -1;
constexpr Color selectColor{1, 1, 1, 1};
constexpr Color unselectColor{0.8f, 0.8f, 0.8f, 0.8f};

Vec2 pointerInWorld() {
    return MainCamera::GetMainCamera().screenToWorld(touches().pointer());
}

float bearing(Vec2 direction) {
    return std::atan2(direction.y, direction.x) * 180 / std::numbers::pi_v<float>;
}

} // namespace

PhotoPosing::PhotoPosing(View view, const Setup& setup) : couple_(setup.couple), initAvaRotate_(setup.turn) {
    rotateCollision_ = view.touchArea("rotateCollision", setup.rotationArea);
    rotateCollision_->SetOnMouseFunc(
        {.onDown = bind(&PhotoPosing::OnTouchStart), .onDrag = bind(&PhotoPosing::OnRotate)});
    for (const CoupleChatUserData& user : setup.users) addAvatar(view, user);
    ctrlGuideIcon_ = view.faces("ctrlGuideIcon", {"parts_camera_02", "parts_camera_01"}).layer(LayerName::GUI).hidden();
}

void PhotoPosing::addAvatar(const View& view, const CoupleChatUserData& user) {
    // In a couple, whoever is not the husband takes slot 1. A second user for a filled slot is
    // ignored.
    const int id = couple_ && user.part != PartEnum::Husband ? 1 : 0;
    Slot& slot = slots_[id];
    if (slot.avatar) return;
    const bool own = user.userId == AppFunc::getUserData().m_user.id;
    if (own) selfCouplePart_ = id;

    const float height = !couple_ ? 0.5f : id == 0 ? 0.25f : 0.75f;
    slot.initPosition = Vec3(view.at(0.5f, height), own ? kOwnDepth : kPartnerDepth);
    slot.avatar = view.picture(!couple_ ? "self" : id == 0 ? "husband" : "wife", "Image/null").hidden();
    slot.avatar->SetOnMouseFunc({.onDown = bind(&PhotoPosing::OnTouchStart),
                                 .onDrag = bind(&PhotoPosing::OnAvatarDrag, id),
                                 .onUpAsButton = bind(&PhotoPosing::OnSelectAvatar, id)});
    // The handler is in place before the load starts, so no finish can come ahead of it.
    slot.avatar->dlFinish = bind(&PhotoPosing::dlFinish, id);
    slot.avatar->setUserAvatarTexture(user.userId, user.avatar.hash, TextureSizeKind::M, user.sex);
}

// Until this has run, turning, pinching, OnReset and the couple actions pass the slot over.
void PhotoPosing::dlFinish(int id) {
    slots_[id].arrived = true;
    slots_[id].avatar->show();
    initAvatarTransform(slots_[id]);
}

void PhotoPosing::initAvatarTransform(const Slot& slot) const {
    slot.avatar->sprite().size = initAvaScale;
    slot.avatar->node().position = slot.initPosition;
    slot.avatar->node().rotation = initAvaRotate_;
}

void PhotoPosing::setMode(Mode mode) {
    // Stored first, because SelectAvatar reads it to decide whether the rotation area shows.
    mode_ = mode;
    ctrlGuideIcon_->ChangeTexture(mode == Mode::Rotation ? 1 : 0);
    // In Rotation a lone avatar is selected at once, while a couple has to wait for a tap on one
    // of them.
    SelectAvatar(couple_ || mode == Mode::Shoot ? kNone : 0);
}

void PhotoPosing::SelectAvatar(int id) {
    selectCtrlAvaId_ = id;
    rotateCollision_->show(mode_ == Mode::Rotation && id != kNone);
    for (int other = 0; other < std::ssize(slots_); ++other) {
        if (slots_[other].avatar)
            slots_[other].avatar->tinted(id == kNone || id == other ? selectColor : unselectColor);
    }
}

// The first position includes the depth, so this also undoes OnCoupleZPosReplace. Mode and
// selection stay as they are.
void PhotoPosing::OnReset() {
    for (const Slot& slot : slots_) {
        if (slot.arrived) initAvatarTransform(slot);
    }
}

void PhotoPosing::OnCoupleScaleSync() {
    if (!bothArrived()) return;
    // If neither avatar is the player's, kNone gives 1 here, and slot 0 takes the size of slot 1.
    const int own = selfCouplePart_ == 0 ? 0 : 1;
    slots_[1 - own].avatar->sprite().size = slots_[own].avatar->sprite().size;
}

void PhotoPosing::OnCoupleZPosReplace() {
    if (bothArrived()) std::swap(slots_[0].avatar->node().position.z, slots_[1].avatar->node().position.z);
}

void PhotoPosing::OnTouchStart() {
    prevTouchPos_ = pointerInWorld();
}

void PhotoPosing::OnAvatarDrag(int id) {
    if (mode_ == Mode::Move) OnMove(id);
    // A drag that starts on the other avatar turns nothing; a tap must select that one first.
    if (mode_ == Mode::Rotation && id == selectCtrlAvaId_) OnRotate();
}

void PhotoPosing::OnSelectAvatar(int id) {
    if (mode_ == Mode::Rotation) SelectAvatar(id);
}

bool PhotoPosing::dragActs() {
    if (!isAvaCtrl) return false;
    if (touches().all().size() >= 2) {
        delayNextDrag();
        // What the finger travels during a pinch is no part of the drag.
        OnTouchStart();
        return false;
    }
    // The calls that find 0, 1 and 2 here are swallowed and the fourth acts. prevTouchPos_ is left
    // alone meanwhile, so the first step that acts makes up the distance travelled during the
    // wait.
    if (touchFrame_ > TouchActiveFrame) return true;
    ++touchFrame_;
    return false;
}

std::pair<Vec2, Vec2> PhotoPosing::dragStep() {
    const Vec2 from = std::exchange(prevTouchPos_, pointerInWorld());
    ctrlGuideIcon_->atPoint(from).show();
    return {from, prevTouchPos_};
}

void PhotoPosing::OnMove(int id) {
    if (!dragActs()) return;
    // This call only selects. The movement is kept for the next call, since dragStep has not run.
    if (id != selectCtrlAvaId_) return SelectAvatar(id);
    const auto [from, to] = dragStep();
    slots_[id].avatar->node().moveBy(to - from);
}

void PhotoPosing::OnRotate() {
    // dragActs comes last because it counts calls: a drag with nothing to turn must not use up the
    // wait.
    if (selectCtrlAvaId_ == kNone || !slots_[selectCtrlAvaId_].arrived || !dragActs()) return;
    Node& avatar = slots_[selectCtrlAvaId_].avatar->node();
    const Vec2 centre = avatar.worldPosition();
    const auto [from, to] = dragStep();
    // Going from right of the centre to straight above it gives 90 - 0 = 90 degrees. Crossing the
    // left side, from 179 to -179, gives -358, which looks the same as a turn by 2.
    avatar.rotation += bearing(to - centre) - bearing(from - centre);
}

void PhotoPosing::PinchCtrl() {
    const std::vector<Touch>& fingers = touches().all();
    if (!isAvaCtrl || fingers.size() != 2 || selectCtrlAvaId_ == kNone || !slots_[selectCtrlAvaId_].arrived) return;
    const Vec2 gap = fingers[0].position - fingers[1].position;
    // Taking off this frame's finger movement gives the gap of the frame before.
    const Vec2 gapBefore = gap - (fingers[0].deltaPosition - fingers[1].deltaPosition);
    Vec2& size = slots_[selectCtrlAvaId_].avatar->sprite().size;
    const float width = size.x + (glm::length(gap) - glm::length(gapBefore)) * kPinchGain;
    // A gap growing from 180 to 200 adds 20 * 2.5 = 50, so a width of 400 becomes 450 and the
    // factor 1.125. Scaling initAvaScale by it keeps the proportions, and the limits hold the
    // width between 200 and 800.
    size = initAvaScale * std::clamp(width / initAvaScale.x, kSmallest, kLargest);
}

void PhotoPosing::onStep() {
    PinchCtrl();
    if (touches().all().empty()) ctrlGuideIcon_->hide();
}

} // namespace grelo
