#include "game/farm/entry/typhoon_popup.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"

namespace grelo {
namespace {

/// The result with which the server spares a beginner's farm.
constexpr int sparedBeginner = 2;

std::string explanationOf(const TyphoonInfo& report) {
    const std::string crop = AppDefine::ITEM_KIND_CROP_NAME();
    if (report.result == sparedBeginner) {
        return T::_("CheckFarmPopup#1185", AppDefine::LEVEL_FARM_NAME(), AppDefine::tunables().PLAYER_BEGINNER_LEVEL,
                    crop);
    }
    if (AppFunc::getUserData().m_putCrop.empty()) return T::_("CheckFarmPopup#1198", crop);
    if (report.use >= report.num) return T::_("CheckFarmPopup#1206");
    return report.use <= 0 ? T::_("CheckFarmPopup#1214", crop) : T::_("CheckFarmPopup#1223", crop);
}

/// `blank` stands until the report's count fills it.
void addCount(const View& view, const std::string& key, std::string label, std::string blank, std::string count,
              float y) {
    const View row = view.within(view.part({0.64f, y}, {0.56f, 0.1f}));
    row.frame(key + "Plate", "parts_066");
    row.text(key + "Text", std::move(label), 50).at(0.06f, 0.5f, Anchor::MiddleLeft);
    row.text(key + "Obj", std::move(blank), 50)
        .at(0.94f, 0.5f, Anchor::MiddleRight)
        .bold()
        .ChangeText(std::move(count));
}

} // namespace

TyphoonPopup::TyphoonPopup()
    : Popup({.size = {0.55375f, 0.82f}, .frame = "window_002_4", .layer = LayerName::GUI, .centre = {0.5f, 0.545f}}) {}

void TyphoonPopup::show(const TyphoonInfo& report) {
    report_ = report;
    open();
}

void TyphoonPopup::InitView(const View& view) {
    view.text("title", T::_("TyphoonPopup#198"), 62).at(0.5f, 0.9f).bold();
    view.picture("emblem", "entry_typhoon").at(0.2f, 0.69f);
    addCount(view, "num", T::_("TyphoonPopup#214"), T::_("TyphoonPopup#227"), T::_("TyphoonPopup#314", report_.num),
             0.75f);
    addCount(view, "guard", T::_("TyphoonPopup#241"), T::_("TyphoonPopup#255"), T::_("TyphoonPopup#317", report_.use),
             0.63f);
    view.text("explainText", explanationOf(report_), report_.result == sparedBeginner ? 46 : 50)
        .at(0.5f, 0.37f)
        .spaced(1.3f)
        .wrapped(0.9f * view.width());
    view.button("endBtn", "button_118", bind(&Popup::Hide)).at(0.5f, 0.13f).sound("tap");
}

} // namespace grelo
