/*
 * Shows a typhoon report as two counts and one explanation. The caller passes the report to show,
 * which stores it and opens the window; InitView then reads the stored copy and picks the
 * explanation from the result, the planted crops and the counts.
 */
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
    // The order of these tests matters: a spared farm and a farm without crops get their own
    // texts, whatever the counts say.
    if (report.result == sparedBeginner) {
        return T::_("CheckFarmPopup#1185", AppDefine::LEVEL_FARM_NAME(), AppDefine::tunables().PLAYER_BEGINNER_LEVEL,
                    crop);
    }
    if (AppFunc::getUserData().m_putCrop.empty()) return T::_("CheckFarmPopup#1198", crop);
    // With 3 typhoons, a use of 3 gives the first text, 0 the second, and 1 or 2 the third.
    if (report.use >= report.num) return T::_("CheckFarmPopup#1206");
    return report.use <= 0 ? T::_("CheckFarmPopup#1214", crop) : T::_("CheckFarmPopup#1223", crop);
}

} // namespace

TyphoonPopup::TyphoonPopup()
    : Popup({.size = {0.55375f, 0.92291f}, .frame = "window_002_4", .layer = LayerName::GUI}) {}

void TyphoonPopup::show(const TyphoonInfo& report) {
    // The report has to be stored before the window opens, because InitView builds the texts from
    // it.
    report_ = report;
    open();
}

void TyphoonPopup::InitView(const View& view) {
    view.text("title", T::_("TyphoonPopup#198"), 56).at(0.5f, 0.95f, Anchor::UpperCenter);
    view.text("numText", T::_("TyphoonPopup#214"), 50).at(0.15f, 0.85f, Anchor::UpperLeft);
    view.text("numObj", T::_("TyphoonPopup#227"), 50)
        .at(0.85f, 0.85f, Anchor::UpperRight)
        .ChangeText(T::_("TyphoonPopup#314", report_.num));
    view.text("guardText", T::_("TyphoonPopup#241"), 50).at(0.15f, 0.75f, Anchor::UpperLeft);
    view.text("guardObj", T::_("TyphoonPopup#255"), 50)
        .at(0.85f, 0.75f, Anchor::UpperRight)
        .ChangeText(T::_("TyphoonPopup#317", report_.use));
    view.text("explainText", explanationOf(report_), report_.result == sparedBeginner ? 46 : 50)
        .at(0.5f, 0.43f)
        .aligned(TextAlignment::Left)
        .wrapped(0.9f * view.width());
    view.button("endBtn", "button_118", bind(&Popup::Hide)).at(0.5f, 0.11f).sound("tap");
}

} // namespace grelo
