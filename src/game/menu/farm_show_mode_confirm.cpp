#include "game/menu/farm_show_mode_confirm.h"

#include "game/core/file_controler.h"
#include "game/core/text.h"
#include "game/farm/farm_screen.h"
#include "game/ui/config_file_setting.h"

namespace grelo {
namespace {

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
    if (!file.load(ConfigFileSetting::CFILE_FARM_SHOW_MODE, true)) file.save(ConfigFileSetting::CFILE_FARM_SHOW_MODE);
    return file.container;
}

void FarmShowModeConfirm::showDefineSetting() {
    ConfigFileSetting::farmShowModeDecision(getData());
}

void FarmShowModeConfirm::InitView(const View& view) {
    view.text("title", T::_("FarmShowModeConfirm#219"), 66).at(0.5f, 0.905f).bold();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string number = std::to_string(i);
        const View row = view.within(view.part({0.5f, 0.77f - 0.145f * static_cast<float>(i)}, {0.76f, 0.13f}));
        row.frame("row" + number, "parts_000_0");
        row.picture("icon" + number, rows[i].icon).at(0.11f, 0.5f);
        row.text("text" + std::to_string(i + 1), T::_(rows[i].name), 56).at(0.22f, 0.5f, Anchor::MiddleLeft);
        const auto choose = bind(&FarmShowModeConfirm::setActiveBtn, static_cast<FarmShowModeKind>(i));
        onBtn[i] = row.picture("onBtn" + number, "button_087_0").at(0.82f, 0.5f);
        offBtn[i] = row.button("offBtn" + number, "button_088_0", choose).at(0.82f, 0.5f).sound("ok");
    }
    view.text("explain", T::_("FarmShowModeConfirm#273"), 44)
        .at(0.5f, 0.295f)
        .spaced(1.2f)
        .wrapped(0.84f * view.width());
    view.button("closeBtn", "button_193", bind(&FarmShowModeConfirm::OnClose)).at(0.5f, 0.11f).sound("back");

    mode = getData().mode;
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
    if (changeMode == mode) return;
    ConfigFileSetting::setFarmShowMode(changeMode);
    ConfigFileSetting::farmShowModeDecision({changeMode});
    if (FarmScreen* farm = FarmScreen::current()) farm->fitDisplayMode();
}

} // namespace grelo
