/*
 * Decides whether a download is large enough to warn about, and stores the flags that suppress the
 * warning.
 */
#include "game/net/download/dl_alert_hide_controller.h"

#include "game/core/file_controler.h"
#include "game/core/singleton.h"

namespace grelo {
namespace {

constexpr const char* FILE_NAME = "dlAlertHideElement";
constexpr int manyPackages = 100;
constexpr int manyPackagesWhenDebugging = 10;

} // namespace

void DLAlertHideElement::describe(Fields& f) {
    f("beginer", beginer)("takeOver", takeOver)("reDownloadImage", reDownloadImage);
}

DLAlertHideController::DLAlertHideController() {
    FileControler<DLAlertHideElement> file;
    // A failed load writes out hideElement, whose flags are all still false at this point.
    if (!file.load(FILE_NAME, true)) save();
    hideElement = file.container;
}

bool DLAlertHideController::save() const {
    return FileControler<DLAlertHideElement>{hideElement}.save(FILE_NAME);
}

bool DLAlertHideController::shouldWarn(int packages) const {
    const bool expected = hideElement.beginer || hideElement.takeOver || hideElement.reDownloadImage;
    // One raised flag is enough to silence the warning. The threshold itself counts: 100 packages
    // warn and 99 do not, or 10 and 9 with debug set.
    return !expected && packages >= (debug ? manyPackagesWhenDebugging : manyPackages);
}

DLAlertHideController& dlAlertHideCtrl() {
    return Singleton<DLAlertHideController>::Instance();
}

} // namespace grelo
