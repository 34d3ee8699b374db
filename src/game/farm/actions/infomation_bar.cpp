/*
 * Builds and runs the bar at the top of the farm that accompanies a batch. The constructor lays it
 * out once and leaves it inactive; Rise shows it for a batch and Hide puts it away. Cancel and OK
 * go to the farm's ActionBatch, while the bulk button starts a bulk action with the setting that
 * Rise loaded. The text and tint are set from outside.
 */
#include "game/farm/actions/infomation_bar.h"

#include "game/core/file_controler.h"
#include "game/core/layers.h"
#include "game/core/screen_geometry.h"
#include "game/farm/actions/batch_guide.h"
#include "game/farm/actions/bulk_action.h"
#include "game/farm/actions/panel_style.h"
#include "game/farm/controller/action_batch.h"
#include "game/farm/controller/main_farm_base.h"

namespace grelo {
namespace {

constexpr const char* bulkActionSettingPath = "bulkActionSetting";
/// Of the design rectangle's height; the bulk button may hang below it.
constexpr float plateShare = 0.23125f;
// Moved per frame, not per second, so the slide's duration depends on the frame rate.
constexpr float slideStep = 200;

BulkActionSetting loadBulkActionSetting() {
    FileControler<BulkActionSetting> file;
    // When nothing can be loaded, the default setting is written, so the file exists from then on.
    if (!file.load(bulkActionSettingPath)) file.save(bulkActionSettingPath);
    return file.container;
}

} // namespace

InfomationBar::InfomationBar(MainFarmBase& farm) : parentFarm(farm) {
    node().layer = LayerName::GUI;
    node().setWorldPosition({0, 0, PanelStyle::depth});
    InitView();
    node().setActive(false);
}

void InfomationBar::InitView() {
    const Rect design = screenGeometry().designRect();
    const float plateHeight = plateShare * design.height;
    const View bar(node(), {design.x, design.yMax() - plateHeight, design.width, plateHeight});
    // The plate reaches the screen's edges, whatever its shape.
    const Vec2 corner = screenGeometry().screenSize() / 2.0f;
    // Coordinates have their origin at the screen's centre. With a screen 1200 high and a design
    // rectangle from -500 to 500, the bar starts at 500 - 231.25 = 268.75, and the frame is 600 -
    // 268.75 = 331.25 high, filling the strip above the design rectangle.
    popBG = bar.frame("parentPopBG", "window_003_0", {-corner.x, bar.box().y, 2 * corner.x, corner.y - bar.box().y});

    constexpr float rowY = 0.55f;
    explain = bar.text("explain", "No set explain", 44).at(0.5f, 0.65f).spaced(1.15f);
    explain->fitted(0.68f * bar.width(), 0.8f * bar.height());

    ActionBatch& batch = parentFarm.batch;
    auto& cancelBtn = bar.button("cancelBtn", "button_329", batch.bind(&ActionBatch::OnActionCancel)).at(0.0732f, rowY);
    auto& endBtn = bar.button("endBtn", "button_018", batch.bind(&ActionBatch::OnActionEnd)).at(0.9255f, rowY);
    // A finger on either marks no cell on its way; a press that ends the batch hides the bar, which hears no release.
    for (GUI3DTextureBase* button : {&cancelBtn, &endBtn}) {
        button->onMouse.onDown = bind(&InfomationBar::setFarmTouch, false);
        button->onMouse.onUp = bind(&InfomationBar::setFarmTouch, true);
    }
    bulkBtn = bar.button("bulkBtn", "button_398", bind(&InfomationBar::OnBulk)).below(endBtn).sound("tap");
    guide_ = bar.add<BatchGuide>("guide", parentFarm, endBtn);
}

void InfomationBar::Rise() {
    node().setActive(true);
    // A slide still under way is stopped first, or two tasks would both set the node's height.
    slide_.stop();
    slide_ = start(slideIn());
    // Read again for each batch, so a setting saved in the meantime takes effect at the next Rise.
    bulkActionSetting = loadBulkActionSetting();
    // Depends on the batch's action, so the batch has to be set up before Rise is called.
    bulkBtn->show(hasBulkForm(parentFarm.batch));
    guide_->begin();
}

Task InfomationBar::slideIn() {
    // Starts one plate height above the resting place. With a design height of 1000, y is 231.25,
    // then 31.25, and the next step would be negative, so the loop ends.
    for (float y = plateShare * screenGeometry().designRect().height; y > 0; y -= slideStep) {
        node().position.y = y;
        co_await nextFrame();
    }
    // The steps seldom land on 0, so the resting place is set outright.
    node().position.y = 0;
}

void InfomationBar::Hide() {
    node().setActive(false);
    guide_->end();
}

// The size is set on each call, so a message with a special size does not affect the next one,
// which gets 44 by default.
void InfomationBar::ChangeExplain(std::string text, int fontSize) {
    explain->ChangeFontSize(fontSize);
    explain->ChangeText(std::move(text));
}

void InfomationBar::changeColor(Tone tone) {
    constexpr Color yellow{1, 0.9215686f, 0.0156863f, 1};
    constexpr Color red{1, 0, 0, 1};
    popBG->tinted(tone == Tone::Red ? red : tone == Tone::Yellow ? yellow : Palette::white);
}

void InfomationBar::setFarmTouch(bool enable) {
    parentFarm.SetTouchEnable(enable);
}

// Uses the animation choice read at Rise, and turns off touch on the farm once the bulk task has
// been started.
void InfomationBar::OnBulk() {
    start(bulkAction(parentFarm, bulkActionSetting.animation));
    parentFarm.SetTouchEnable(false);
}

} // namespace grelo
