#pragma once

#include <string>

#include "game/core/settings_records.h"
#include "game/ui/kit/view.h"

namespace grelo {

class BatchGuide;
class MainFarmBase;

/// The bar across the top of the farm while a batch runs: what a tap does, OK, Cancel and the bulk button.
class InfomationBar final : public Component {
public:
    enum class Tone { White, Yellow, Red };

    explicit InfomationBar(MainFarmBase& farm);

    /// Slides in for the batch that has just begun.
    void Rise();
    void Hide();
    void ChangeExplain(std::string text, int fontSize = 44);
    /// White for work, yellow for items, red for a refusal.
    void changeColor(Tone tone);

private:
    void InitView();
    Task slideIn();
    void setFarmTouch(bool enable);
    void OnBulk();

    MainFarmBase& parentFarm;
    BulkActionSetting bulkActionSetting;
    Handle<GUI3DTextureBase> popBG;
    Handle<GUI3DTextBase> explain;
    Handle<GUI3DTextureBase> bulkBtn;
    Handle<BatchGuide> guide_;
    TaskHandle slide_;
};

} // namespace grelo
