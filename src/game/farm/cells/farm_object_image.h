#pragma once

#include <string>
#include <string_view>

#include "engine/anim/animations.h"
#include "engine/scene/node.h"
#include "game/farm/cells/farm_art.h"

namespace grelo {

struct FarmViewer;
struct UserPutCrop;
struct UserPutObject;

class AnimationPlayer;
class Sprite;

/// One picture on a cell: an animation, or a still picture when farm animation is off. Its node stands on the cell's
/// centre and counts in the units of farm animations. Asking for what it already shows costs nothing.
class FarmObjectImage final : public Component {
public:
    /// The name of a decoration's or a house's picture.
    static std::string artName(int objectId);
    /// Reads the decorations' files ahead of their showing.
    static Task preloadObjects(const std::vector<UserPutObject>& objects, bool animated);
    /// Reads the crops' files, each at the stage that it will show.
    static Task preloadCrops(const std::vector<UserPutCrop>& crops, const FarmViewer& viewer, bool animated);

    explicit FarmObjectImage(bool animated) : animated_(animated) {}

    /// `stage` runs from 0 (sown) to 3 (ripe).
    void setImage(int cropId, int stage);
    void showObject(int objectId, bool reversed);
    /// Asks again for a crop's, decoration's or house's picture that was missing, as one that a download has brought.
    void showMissing();
    /// A grade without a picture shows grade 0.
    void showHouse(bool womans, int grade);
    /// Ploughed soil, dry at first. Special crops have their own.
    void showField(bool special);
    /// From 0 (dry) to 1. Still pictures do not show it.
    void setMoisture(float share);
    /// A status mark, such as "dry_icon".
    void showIcon(std::string_view icon);
    /// An animation of the effects folder, also when farm animation is off.
    void playEffect(std::string_view effect, bool once, int clip = 0);

    /// What it shows, such as "crop_0000001_3", "field_2" or "dry_icon"; empty while it shows nothing.
    const std::string& name() const { return name_; }
    /// False once an effect that plays once has ended, and for whatever is no animation.
    bool isPlaying() const;
    void show(bool shown) { node().setActive(shown); }
    void setTint(Color tint);

private:
    void showArt(FarmArt::Kind kind, std::string name);
    void replace(std::string_view name, const AnimationRef& animation);
    void replace(std::string_view name, Picture picture, Vec2 pivot, Vec2 place);

    bool animated_;
    std::string name_;
    /// The crop, decoration or house asked for last, shown or not.
    FarmArt::Kind artKind_ = FarmArt::Kind::Object;
    std::string artName_;
    int cropId_ = 0;
    int stage_ = 0;
    Handle<AnimationPlayer> player_;
    Handle<Sprite> sprite_;
};

} // namespace grelo
