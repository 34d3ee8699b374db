/*
 * Plays a scripted first day against the local server, either to record the first reply to each
 * command or to see how the game copes with one mishap. In the second case a Witness notes when
 * the struck command is sent and then watches each frame for messages and faults. Once the mishap
 * has had its effect, it breaks off the script by an exception. The same session then has to find
 * its way back to the farm, and what the Witness saw decides the verdict.
 */
#include "robustness/first_day.h"

#include <algorithm>
#include <mutex>
#include <sstream>

#include "app/root_wiring.h"
#include "drive/failure.h"
#include "drive/find_farm.h"
#include "drive/script.h"
#include "engine/base/fault.h"
#include "engine/input/touches.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "game/ui/app_manager.h"
#include "game/ui/windows/mini_message_window.h"
#include "support/folders.h"

namespace grelo {
namespace {

using server::Mishap;

constexpr const char* firstDay = R"(
    include common/newcomer.steps
    include common/register.steps
    wait scene MainFarm
    include common/first-quests.steps
)";

/// Game seconds for which the day goes on after a mishap that the game has taken in silence.
constexpr double aftermath = 10;

void playFirstDay(drive::Session& session) {
    std::istringstream script(firstDay);
    drive::ScriptPlayer(session, shotsFolder()).play(script, "first day", journeysFolder());
}

// Early in a start the manager or its small window may not exist yet; that counts as no message.
bool showsMessage() {
    if (!AppManager::isActiveObject() || !appManager().miniMesWnd) return false;
    const AppManager& root = appManager();
    return root.isActiveErrorWnd() || root.isActiveNetworkErrorWnd() || root.miniMesWnd->node().activeSelf();
}

/// Watches each frame of a day with a mishap in it.
class Witness {
public:
    /// Not a `std::exception`, so that it passes through the script.
    struct SeenEnough {};

    // Both hooks hold `this`, so the witness must stay in place while the session runs. The
    // session comes first, because its frame function is replaced here.
    Witness(drive::Session& session, std::string api) {
        http().observe([this, api = std::move(api)](const HttpCall& call) {
            const HttpFields::value_type name{"api", api};
            if (!struckAt && call.form && std::ranges::count(*call.form, name) > 0) struckAt = world().time();
        });
        session.runFrame = [this] { watchFrame(); };
    }

    // Empty until the command is first sent; later calls do not move it.
    std::optional<double> struckAt;
    bool told = false;
    /// Whether the script is to be broken off once the mishap has had its effect.
    bool interrupts = true;
    std::vector<std::string> untoldFaults;

private:
    void watchFrame() {
        world().runFrame();
        const bool shows = showsMessage();
        // The faults are taken in every frame, but only the first batch is kept until a message
        // clears it. Clearing comes second, so a message in the same frame as the fault counts.
        if (const auto faults = takeFaults(); untoldFaults.empty()) untoldFaults = faults;
        if (shows) untoldFaults.clear();
        if (!struckAt || !interrupts) return;
        told |= shows;
        const bool answered = http().inFlight() == 0;
        // A message ends the watch at once. Silence ends it only when no call is in flight: struck
        // at 30, that is the first frame past 40, or later if a call still hangs.
        if (told || (answered && world().time() > *struckAt + aftermath)) throw SeenEnough();
    }
};

} // namespace

std::vector<FirstDayCommand> recordFirstDay() {
    std::mutex mutex;
    std::vector<FirstDayCommand> commands;
    const auto record = [&](const std::string& api, std::string& reply) {
        const std::scoped_lock lock(mutex);
        // The reply is only copied, never changed, so this patch leaves the day undisturbed.
        if (std::ranges::count(commands, api, &FirstDayCommand::api) == 0) commands.push_back({api, reply});
    };
    drive::Session session({.start = startGame});
    session.server().inject("*", {.kind = Mishap::Kind::Patch, .times = Mishap::always, .edit = record});
    playFirstDay(session);
    const std::scoped_lock lock(mutex);
    return commands;
}

std::string surviveMishap(const std::string& api, const Mishap& mishap, bool mustTell) {
    drive::Session session({.start = startGame});
    Witness witness(session, api);
    session.server().inject(api, mishap);
    try {
        playFirstDay(session);
    } catch (const Witness::SeenEnough&) {
        touches().cancelAll();
    } catch (const drive::Failure& failure) {
        // After the strike the script may well miss what it waits for; the search for the farm
        // decides then. Before it, the failure is the script's own and the mishap went untested.
        if (!witness.struckAt) return failure.what();
    }

    // Nothing catches SeenEnough from here on, so the watch must not throw any more. It still
    // gathers faults and lets messages clear them.
    witness.interrupts = false;
    try {
        drive::findFarm(session);
    } catch (const drive::Failure& failure) {
        return failure.what();
    }
    if (!witness.untoldFaults.empty()) return "a fault without a message: " + join(witness.untoldFaults, "; ");
    return mustTell && !witness.told ? "the player was told nothing" : "";
}

} // namespace grelo
