/*
 * Lets the player choose one of three display modes for the farm and keeps the choice in a
 * settings file. A row's index is also the numeric value of its mode, which ties the table, the
 * switches and the enum together. A tap changes only the pending choice and the switches; closing
 * compares it with the mode read at the start, and stores and applies it if they differ.
 */
#include "game/menu/farm_show_mode_confirm.h"

#include "game/core/file_controler.h"
#include "game/core/text.h"
#include "game/farm/farm_screen.h"
#include "game/ui/config_file_setting.h"

namespace grelo {
namespace {

// The name is a text key, looked up when the view is built. The class has room for three switches,
// so a further row needs larger arrays there too.
struct Row {
    const char* name;
    const char* icon;
};

/// By FarmShowModeKind.
constexpr std::array rows{Row{"FarmShowModeConfirm#234", "show_mode_automatic"},
                          Row{"FarmShowModeConfirm#247", "show_mode_expansion"},
                          Row{"FarmShowModeConfirm#260", "show_mode_reduction"}};

} // namespace

FarmShowModeConfirm::FarmShowModeConfirm() : Popup({.size = {0.55535f, 0.98291f}, .layer = LayerName::ShortMenu}) {}

FarmShowMode FarmShowModeConfirm::getData() {
    FileControler<FarmShowMode> file;
    // When nothing can be loaded, the record held at that point is saved, so that a later call has
    // something to load. The caller gets that same record.
    if (!file.load(ConfigFileSetting::CFILE_FARM_SHOW_MODE, true)) file.save(ConfigFileSetting::CFILE_FARM_SHOW_MODE);
    return file.container;
}

void FarmShowModeConfirm::showDefineSetting() {
    ConfigFileSetting::farmShowModeDecision(getData());
}

void FarmShowModeConfirm::InitView(const View& view) {
    view.text("title", T::_("FarmShowModeConfirm#219"), 66).at(0.5f, 0.93f).bold();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string number = std::to_string(i);
        // Each row hangs from its line: the words and the switch share their top edge.
        const float top = 0.8f - 0.15f * static_cast<float>(i);
        // The tops are 0.8, 0.65 and 0.5. Text names count from 1, while the icons and switches
        // count from 0.
        auto& text = view.text("text" + std::to_string(i + 1), T::_(rows[i].name), 56)
                         .aligned(TextAlignment::Center)
                         .at(0.4f, top, Anchor::UpperCenter);
        view.picture("icon" + number, rows[i].icon).leftOf(text, 12);
        const auto choose = bind(&FarmShowModeConfirm::setActiveBtn, static_cast<FarmShowModeKind>(i));
        // Both pictures of a switch lie in the same place, and setActiveBtn shows one of them.
        // Only the off picture has an action, so a tap on the mode already chosen does nothing.
        onBtn[i] = view.picture("onBtn" + number, "button_087_0").at(0.6f, top, Anchor::UpperCenter);
        offBtn[i] =
            view.button("offBtn" + number, "button_088_0", choose).at(0.6f, top, Anchor::UpperCenter).sound("ok");
    }
    view.text("explain", T::_("FarmShowModeConfirm#273"), 48)
        .aligned(TextAlignment::Center)
        .wrapped(0.9f * view.width())
        .at(0.5f, 0.34f, Anchor::UpperCenter);
    view.button("closeBtn", "button_193", bind(&FarmShowModeConfirm::OnClose)).at(0.5f, 0.12f).sound("back");

    mode = getData().mode;
    // This also sets changeMode, so closing without a tap finds both values equal and writes
    // nothing.
    setActiveBtn(mode);
}

void FarmShowModeConfirm::setActiveBtn(FarmShowModeKind chosen) {
    changeMode = chosen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool isOn = static_cast<FarmShowModeKind>(i) == chosen;
        onBtn[i]->show(isOn);
        offBtn[i]->show(!isOn);
    }
}

void FarmShowModeConfirm::OnClose() {
    Hide();
    // Going from one mode to another and back again counts as no change.
    if (changeMode == mode) return;
    ConfigFileSetting::setFarmShowMode(changeMode);
    ConfigFileSetting::farmShowModeDecision({changeMode});
    // The zoom factors must be set by now, as the farm is fitted to them. Without a farm on screen
    // there is nothing to refit.
    if (FarmScreen* farm = FarmScreen::current()) farm->fitDisplayMode();
}

} // namespace grelo
