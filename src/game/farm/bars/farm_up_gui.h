#pragma once

#include <vector>

#include "game/data/records/farm.h"
#include "game/farm/bars/farm_bar.h"

namespace grelo {

class AnimControl;

/// The bar along the top of the farm, which leads to the other screens and farms.
class FarmUpGUI final : public FarmBar {
public:
    /// The kind of `Hide` that leaves the choice between the two boards on the screen.
    static constexpr int keepBoardSubBar = 2;

    explicit FarmUpGUI(MainFarmBase& farm);

    void Hide(int kind = -1);

private:
    enum class Layout { Empty, OwnSingle, OwnCouple, VisitedCouple, Visited };

    struct Face {
        Handle<GUI3DTextureBase> plate, picture;
    };

    void InitView(const View& view) override;
    Layout layout() const;
    void buildOwnSingle();
    void buildOwnCouple();
    void buildVisitedCouple();
    void buildVisited();
    /// Returns the first sign, under which the couple's plate stands.
    const Widget& buildSigns(std::string fifthName, std::string_view fifthPicture, Action fifthAction);
    void buildBoardSubBar();
    /// In a row after `after`, or at their own places when null.
    void buildOutings(const Widget* after);
    GUI3DTextureBase& buildNamePlate(Vec2 corner, int faceCount);
    GUI3DTextureBase& addFace(float side);

    void refresh() override;
    void showFaces(const std::vector<FarmOwnerUser>& owners);
    void refreshCouple();
    void refreshBadges();
    void refreshFriendsBadge();
    void refreshTutorialArrow();

    void openBoardSubBar();
    void OnPushBBS(const Action& action);

    View GUI;
    View GUIBBS;
    Layout layout_ = Layout::Empty;
    std::vector<Face> faces_;
    /// The friends' sign on the single farm, the couple room's on the couple farm.
    Handle<GUI3DTextureBase> fifthSign_, fifthIcon_;
    Handle<GUI3DTextureBase> gacha, shop, couple;
    Handle<GUI3DTextureBase> questIcon, shopIcon, myHomeIcon, mybbsIcon, bbsTopicIcon, bbsThreadIcon, gachaSpeech;
    Handle<GUI3DTextBase> profileBoardName;
    Handle<AnimControl> tutoCursor;
};

} // namespace grelo
