#include "drive/find_farm.h"

#include <algorithm>
#include <sstream>

#include "drive/failure.h"
#include "drive/gestures.h"
#include "drive/inspect.h"
#include "drive/script.h"

namespace grelo::drive {
namespace {

constexpr int framesBetweenLooks = 10;
/// Pop-ups follow each other with gaps, so one look at an open farm is not enough.
constexpr int looksAtOpenFarm = 6;
constexpr int mostAnswers = 60;
/// In game seconds; longer than a request takes to time out.
constexpr double longestSilence = 100;

/// What to do about a control whose path holds `window` and ends in `control`: tap it, or play some lines.
struct Answer {
    std::string_view window, control;
    const char* lines = nullptr;
};

constexpr Answer answers[] = {
    // The menu's own close button would come first.
    {"MENU", "/mainFarmBtn"},
    {"ErrorWnd", "/btn"},
    {"InputBar", "/cancelBtn"},
    {"UserEntryAgreement", "/nextBtn"},
    {"UserEntryAgreement", "/consentBtn"},
    {"UserEntryInputName", "/nextBtn", "tap nameBG\ntype 小芽\ntap nextBtn"},
    {"UserEntrySexSelect", "/wmnBtn"},
    {"UserEntryBirthday", "/nextBtn", "tap yearBG\ntype 1998\ntap monthBG\ntype 3\ntap dayBG\ntype 21\ntap nextBtn"},
    {"", "/endBtn"},
    {"", "/closeBtn"},
    {"", "/CloseButton(GUI2DSprite)"},
    {"", "/okBtn"},
    {"", "/yesBtn"},
    {"", "/farmBtn"},
    {"", "/logoMask"},
    {"", "/startRange"},
    {"GachaResult", "/receiveBtn"},
    {"", "/backBtn"},
    // The later scenes have no button to the farm of their own, but the menu is always there.
    {"", "/menuBtn"},
};

bool isOpenFarm(const std::vector<Control>& controls) {
    const auto isCell = [](const Control& control) { return control.path.find("Collider_") != std::string::npos; };
    return world().sceneName() == "MainFarm" && std::ranges::any_of(controls, isCell);
}

/// False when it knows none of the controls.
bool answer(Session& session, const std::vector<Control>& controls) {
    for (const Answer& known : answers) {
        for (const Control& control : controls) {
            if (!control.path.ends_with(known.control) || control.path.find(known.window) == std::string::npos)
                continue;
            if (known.lines) {
                std::istringstream lines(known.lines);
                ScriptPlayer(session, {}).play(lines, "registration", {});
            } else {
                tap(session, control.point);
            }
            return true;
        }
    }
    return false;
}

/// Trying again cannot help when the server has named a file that does not exist, so every few answers it says No.
bool giveUpRetrying(Session& session, const std::vector<Control>& controls, int answered) {
    constexpr int patience = 8;
    if (answered % patience != patience - 1) return false;
    const auto no = std::ranges::find_if(controls, [](const Control& control) {
        return control.path.find("NetworkErrorWnd") != std::string::npos && control.path.ends_with("/noBtn");
    });
    if (no != controls.end()) tap(session, no->point);
    return no != controls.end();
}

} // namespace

void findFarm(Session& session) {
    std::vector<Control> controls;
    int answered = 0;
    double lastAnswer = world().time();
    for (int openLooks = 0; openLooks < looksAtOpenFarm; session.step(framesBetweenLooks)) {
        const std::vector<Control> before = std::exchange(controls, findControls());
        openLooks = isOpenFarm(controls) ? openLooks + 1 : 0;
        // A bobbing button moves, but the screen has settled once the same controls stay.
        const bool settled = std::ranges::equal(controls, before, {}, &Control::path, &Control::path);
        if (openLooks == 0 && settled && (giveUpRetrying(session, controls, answered) || answer(session, controls))) {
            lastAnswer = world().time();
            if (++answered > mostAnswers) fail("the way to the farm goes round in a circle:\n{}", describeScreen());
        }
        if (world().time() > lastAnswer + longestSilence) fail("no way leads on from here:\n{}", describeScreen());
    }
}

} // namespace grelo::drive
