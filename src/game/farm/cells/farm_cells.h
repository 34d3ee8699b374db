#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "game/data/records/farm.h"
#include "game/data/records/farm_cells.h"
#include "game/farm/cells/farm_collider.h"
#include "game/farm/cells/farm_crop_action.h"
#include "game/farm/cells/farm_layout.h"
#include "game/farm/cells/farm_object_image.h"

namespace grelo {

class FountainIcon;
class TroutObject;

/// Everything that one grid position holds.
struct FarmCell {
    Handle<FarmCollider> collider;
    Handle<FarmObjectImage> fieldImage;
    /// A crop, or the decoration, fixed object or house whose base cell this is.
    Handle<FarmObjectImage> objImage;
    Handle<FarmObjectImage> statusIcon;
    Handle<FarmObjectImage> actionEffect;
    /// Left by an item until the farm is built again.
    Handle<FarmObjectImage> actionIcon;
    Handle<FarmObjectImage> gridMark;
    /// Only land has one.
    Handle<TroutObject> trout;
    FarmCropAction projection;
    /// Set by the drawing order.
    float iconDepth = 60;

    /// True while an action's effect is still to be waited for.
    bool effectPlaying() const { return actionEffect && actionEffect->isPlaying(); }
};

/// The grid of the farm on show: its cells and their pictures, kept in step with the user store.
/// It projects the crops in every frame while `isActiveUpdateFlag` is set. Its node must stand on the origin.
class FarmCells final : public Component {
public:
    /// Adds the cell's behaviour to its new node.
    using ColliderFactory = std::function<FarmCollider&(Node&, const FarmCollider::Identity&)>;

    /// Takes the kind of farm and the animation setting from the game store. Without a factory, cells ignore taps.
    explicit FarmCells(ColliderFactory factory = {});

    // Kept up to date by the farm screen
    std::vector<FarmOwnerUser> farmOwnerList;
    bool isFriend = false;
    bool isSpouse = false;
    WeatherEnum weather = WeatherEnum::Sunny;
    int elapsedUnixTime = 0;
    bool isActiveUpdateFlag = false;
    /// A tap on the mark above the fountain.
    Action onFountainTapped;

    const FarmLayout& layout() const { return layout_; }
    bool animated() const { return animated_; }
    FarmViewer viewer() const;
    /// A Fault for an id outside the farm.
    FarmCell& operator[](int fieldId);
    /// By field id.
    std::vector<FarmCell>& all() { return cells_; }

    // Building

    /// After a fetch: new cells, and new pictures wherever the store differs from what is shown.
    void setData();
    /// After a cancelled batch has put the store back: the same, with the crops at their projected state.
    void restore();
    /// The decorations as they stood at the last `setData`.
    const std::vector<UserPutObject>& prevPutObject() const { return prevPutObject_; }
    /// Writes the drawing order into the pictures' depths. Call it after adding, moving or removing one.
    void calcFarmObjectSort();
    /// Replaces the cell's collider. The old one lasts until the end of the frame.
    FarmCollider& setCollider(const FarmCollider::Identity& identity);
    /// Puts every cell in or out of the reach of touches.
    void setTouchEnable(bool enable);

    // Single cells. Each `show` makes the picture if it is missing.

    FarmObjectImage& showField(int fieldId, bool special = false);
    /// Also gives the field below it the soil of the crop's category.
    FarmObjectImage& showCrop(int fieldId, int cropId, int stage);
    FarmObjectImage& showObject(const UserPutObject& object);
    /// Shows the crops, decorations and houses whose pictures had not been downloaded when they were asked for.
    void showMissingPictures();
    /// Removes the crop's picture and leaves its field plain and dry.
    void clearCrop(int fieldId);
    /// `water` is in seconds.
    void setWater(int fieldId, float water);
    /// An empty name removes it.
    void showStatusIcon(int fieldId, std::string_view icon);
    void showActionIcon(int fieldId, std::string_view icon);
    /// Plays "hoe", "rain", ... once, as the cell's `actionEffect`.
    void playActionEffect(int fieldId, std::string_view effect);
    /// Hides or shows all status marks.
    void cropEffectsIsActive(bool active);

    // Placement marks

    void showGridMark(int fieldId, bool allowed);
    void clearObjectGrid();

    // Land levels

    bool isTroutViewFlag() const { return troutView_; }
    /// Switches the view of land levels.
    void setTroutAnimatioIsActive(bool active);
    void updateAllTroutsEmptyFlag();
    /// Plays the level-up of these cells.
    void setTroutLevelUp(const std::vector<int>& fieldIds);
    void troutLevelUpAnimationClear();

    /// The anchor of the fountain; 0 until one has been built.
    int fountainFieldNum = 0;
    /// Empty where the fountain has no mark.
    Handle<FountainIcon> fountainIcon;

private:
    friend class FarmBuilder;

    void onStep() override;
    void projectCrops();
    void showLook(const UserPutCrop& crop, const FarmCropAction::Look& look);
    /// The picture in `slot`, made anew unless it is there under that name prefix.
    FarmObjectImage& ensure(Handle<FarmObjectImage>& slot, Node& parent, std::string_view prefix, int fieldId,
                            float depth);

    ColliderFactory factory_;
    FarmLayout layout_;
    bool animated_;
    bool troutView_ = false;
    std::vector<FarmCell> cells_;
    std::vector<UserPutObject> prevPutObject_;
    Node& parentColliders_;
    Node& parentField_;
    Node& parentObject_;
    Node& parentEffect_;
    Node& baseTrout_;
};

} // namespace grelo
