#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

class Json;
class FarmScreen;

/// The farm's shortcut to the pinned quest: an icon in the right bar, and a call-out for when there is none to show.
class PinnedQuest final : public Component {
public:
    explicit PinnedQuest(FarmScreen& farm) : parentFarm(farm) {}

    /// Takes over the bar's button, whose action is `OnPush`. The bar makes a new one whenever it rises.
    void InitView(const View& view, GUI3DTextureBase& icon);
    void OnPush();
    void hideCallOut();

private:
    void showIcon();
    void getRequestQuestList(const Json& reply);
    void dropPin(std::string reason);
    void questPriorityExplanation(std::string text);
    void afterDetail();

    FarmScreen& parentFarm;
    Handle<GUI3DTextureBase> icon_;
    Handle<GUI3DTextureBase> clipExplainObj;
    Handle<GUI3DTextBase> clipExplainText;
};

} // namespace grelo
