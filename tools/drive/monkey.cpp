/*
 * Plays at random until the steps are done or something goes wrong. Each step waits until
 * something can be tapped or a request is under way, notes the scene, checks that taps still
 * change the screen, makes one move and rests. The moves share the controls found at the start of
 * the step and one random generator, so an added draw or a changed order of draws gives another
 * run for the same seed. The trail of notes goes into the failure's message, the sets into the
 * summary.
 */
#include "drive/monkey.h"

#include <algorithm>
#include <deque>
#include <map>
#include <random>
#include <set>

#include "app/scene_table.h"
#include "drive/commands.h"
#include "drive/gestures.h"
#include "drive/inspect.h"
#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "engine/io/image.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "engine/scene/screen.h"

namespace grelo::drive {
namespace {

constexpr std::size_t rememberedSteps = 12;
/// Some faults only show when a frame is drawn, which is too slow to do each time.
constexpr int stepsBetweenPictures = 250;
/// Frames between looks at a screen that has nothing to tap.
constexpr int framesBetweenLooks = 5;

constexpr int minute = 60, hour = 60 * minute, day = 24 * hour;
// In seconds. A value that stands twice comes up twice as often: ten minutes in 2 of 8 draws.
constexpr int clockJumps[] = {10, 90, 10 * minute, 10 * minute, hour, 5 * hour, day, 9 * day};
constexpr int restFrames[] = {0, 0, 1, 3, 8, 15, 15, 30};
// Hard cases for fields and labels: empty and blank, a number beyond 64 bits, emoji joined from
// several signs, bytes that are not UTF-8, and scraps of format strings and markup.
constexpr const char* texts[] = {"",
                                 " ",
                                 "0",
                                 "1",
                                 "3",
                                 "12",
                                 "-1",
                                 "1998",
                                 "99999999999999999999",
                                 "小芽",
                                 "Mia",
                                 "🌱👩‍🌾",
                                 "{0}{",
                                 "%s%n",
                                 "[ff0000]紅[-]",
                                 "<b>&amp;</",
                                 "'\";--\\",
                                 "a\nb\tc",
                                 "\xff\xc3",
                                 "很長很長很長很長很長很長很長很長很長很長很長很長的名字"};

// One player for a whole run. Its counts, trail and zoom state live on when the game restarts.
class Monkey {
public:
    Monkey(Session& session, int seed) : session_(session), dice_(static_cast<std::uint32_t>(seed)) {}

    void step(int number) {
        awaitControls();
        // Noted before the move, so a scene that the very last move opens is not counted.
        scenes_.insert(world().sceneName());
        checkForChange();
        // The coin is thrown only while there is a text input area; otherwise no number is drawn
        // for it.
        const bool types = keys().textInputArea && below(2) == 0;
        (this->*(types ? &Monkey::typeSomething : pickMove()))();
        session_.step(pick(restFrames));
        // The picture itself is thrown away. A fault that drawing logs surfaces at the next check
        // for faults.
        if (number % stepsBetweenPictures == 0) renderer().screenshot();
        noteCommands();
    }

    std::string lastSteps() const { return join(std::vector(trail_.begin(), trail_.end()), "\n      "); }
    std::size_t controlsUsed() const { return uses_.size(); }
    const std::set<std::string>& scenesReached() const { return scenes_; }
    const std::set<std::string>& commandsSent() const { return commands_; }

private:
    using Move = void (Monkey::*)();

    /// Only the names are kept: a long run would otherwise hold every form it sent.
    void noteCommands() {
        // The exchange empties the session's list, so later commands of a script no longer find
        // these forms there.
        for (const HttpFields& form : std::exchange(session_.sent(), {})) {
            for (const auto& [field, value] : form) {
                if (field == "api") commands_.insert(value);
            }
        }
    }

    Move pickMove() {
        static constexpr std::pair<int, Move> perThousand[] = {
            {660, &Monkey::tapControl},  {80, &Monkey::doubleTap},      {50, &Monkey::tapTwoInARow},
            {20, &Monkey::tapTwoAtOnce}, {60, &Monkey::tapAnywhere},    {70, &Monkey::dragSomething},
            {20, &Monkey::holdControl},  {15, &Monkey::pinchSomewhere}, {10, &Monkey::linger},
            {8, &Monkey::pause},         {6, &Monkey::jumpClock},       {1, &Monkey::restart}};
        int roll = below(1000);
        // Takes shares off the roll until it drops below zero: 700 less 660 is 40, less 80 is -40,
        // which gives a double tap. The shares add up to 1000, so even the highest roll, 999,
        // lands on the last entry; keep that sum when changing one.
        for (const auto& [share, move] : perThousand) {
            if ((roll -= share) < 0) return move;
        }
        return &Monkey::tapControl;
    }

    void awaitControls() {
        // Called again after each frame of the wait, so it refreshes the controls every time, and
        // it plays on by itself. A request under way ends the wait with no controls at all; the
        // moves then fall back on a random point.
        const auto obstacle = [this]() -> std::string {
            controls_ = findControls();
            if (!controls_.empty()) return "";
            if (http().inFlight() > 0) return "";
            // An impatient player taps on while the screen is busy.
            below(4) == 0 ? tap(session_, anywhere()) : session_.step(framesBetweenLooks);
            return "the screen is stuck: nothing can be tapped";
        };
        session_.waitFor(obstacle, longWait);
    }

    /// A window without a way out is as stuck as a mask, although its frame takes taps.
    void checkForChange() {
        constexpr int enoughTries = 3;
        std::map<std::string, int> fresh;
        // Only paths are compared, so a control that merely moves is no change. Controls with the
        // same path share one count.
        for (const Control& control : controls_) fresh[control.path] = 0;
        const auto path = &std::pair<const std::string, int>::first;
        // A world time before changedAt_ means that time has begun anew. Without this test the
        // wait below would last until it had caught up.
        if (!std::ranges::equal(fresh, tries_, {}, path, path) || http().inFlight() > 0 ||
            world().time() < changedAt_) {
            tries_ = std::move(fresh);
            changedAt_ = world().time();
            zoomedOut_ = false;
        }
        const bool triedAll =
            std::ranges::all_of(tries_, [](const auto& tried) { return tried.second >= enoughTries; });
        // Both conditions are needed: three taps on each control may all fall into a slow
        // animation, and a long wait may pass without each having been tried.
        if (!triedAll || world().time() <= changedAt_ + longWait) return;
        // A zoomed view takes no taps until it is zoomed out again, as a player would do first.
        if (zoomedOut_) fail("the screen is stuck: no tap changes it, even once zoomed out");
        zoomOut();
        // The counts start again but changedAt_ stays, so if the screen remains the same, a second
        // round of three taps on each control is enough to fail.
        for (auto& tried : tries_) tried.second = 0;
        zoomedOut_ = true;
    }

    void zoomOut() {
        constexpr int pinches = 3, frames = 30;
        constexpr float wide = 600, narrow = 20;
        note("zoom out");
        const Vec2 centre = screen().size / 2.0f;
        // The fingers close from 600 to 20. It is done several times because one pinch may not
        // reach the end of the zoom.
        for (int i = 0; i < pinches; ++i) pinch(session_, centre, wide, narrow, frames);
    }

    /// Of a few controls it takes the least used, so that a farm full of cells does not hide the way to other screens.
    Vec2 aim(std::string_view verb) {
        constexpr int candidates = 3;
        // Happens while a request is under way. Nothing is counted or noted for such a point.
        if (controls_.empty()) return anywhere();
        const auto used = [this](const Control* control) {
            const auto found = uses_.find(kindOf(*control));
            return found == uses_.end() ? 0 : found->second;
        };
        const Control* chosen = &pick(controls_);
        // Draws zero to three rivals. With none, in a quarter of the cases, the first pick stands
        // however often it was used. A tie keeps the earlier one: for uses of 5, 2 and 2 the
        // second is taken.
        for (int i = below(candidates + 1); i > 0; --i) {
            if (const Control* other = &pick(controls_); used(other) < used(chosen)) chosen = other;
        }
        ++uses_[kindOf(*chosen)];
        note(fmt::format("{} {}", verb, chosen->path));
        return chosen->point;
    }

    // Entries of one list count as one kind: "row[2]" and "row[14]" both become "row[]".
    static std::string kindOf(const Control& control) {
        std::string path = control.path;
        std::erase_if(path, [](char c) { return c >= '0' && c <= '9'; });
        return path;
    }

    void tapControl() {
        const Vec2 point = aim("tap");
        // The aim returns only a point, so the control is found again by that point; the others
        // add 0. Of all moves this one alone counts tries.
        for (const Control& control : controls_) tries_[control.path] += control.point == point;
        tap(session_, point);
    }

    void doubleTap() {
        const Vec2 point = aim("double tap");
        tap(session_, point);
        // A gap of 0 to 5 frames, so the second tap may hit something that the first has just
        // opened.
        session_.step(below(6));
        tap(session_, point);
    }

    void tapTwoInARow() {
        tap(session_, aim("tap"));
        // Aims at the controls found before the first tap, which may have gone by now.
        tap(session_, aim("  and at once where there was"));
    }

    void tapTwoAtOnce() {
        // Aimed in a statement of its own: C++ leaves the order of evaluating arguments open, and
        // both aims draw numbers and write notes.
        const Vec2 first = aim("tap");
        tapBoth(session_, first, aim("  together with"));
    }

    void tapAnywhere() {
        const Vec2 point = anywhere();
        note(fmt::format("tap the point {} {}", point.x, point.y));
        tap(session_, point);
    }

    void dragSomething() {
        const Vec2 from = aim("drag");
        const Vec2 to = anywhere();
        drag(session_, from, to, 1 + below(15));
    }

    void holdControl() {
        const Vec2 point = aim("hold");
        // A drag that ends where it began, over 1 to 90 frames.
        drag(session_, point, point, 1 + below(90));
    }

    void pinchSomewhere() {
        constexpr int widest = 500;
        note("pinch");
        // It may have zoomed in again.
        zoomedOut_ = false;
        const Vec2 centre = anywhere();
        // Either distance may be the larger, so this can zoom in or out.
        const auto from = static_cast<float>(below(widest)), to = static_cast<float>(below(widest));
        pinch(session_, centre, from, to, 1 + below(10));
    }

    void typeSomething() {
        const std::string text = pick(texts);
        note(fmt::format("type {:?}", text));
        type(session_, text);
    }

    void linger() {
        note("linger");
        session_.step(below(300));
    }

    void pause() {
        note("pause");
        session_.setPaused(true);
        if (below(2) == 0) jumpClock();
        // Must come before the move ends: the session refuses to step while paused, so the rest
        // after the move would fail.
        session_.setPaused(false);
    }

    void jumpClock() {
        const int seconds = pick(clockJumps);
        note(fmt::format("clock +{}", seconds));
        session_.advanceClock(std::chrono::seconds(seconds));
    }

    void restart() {
        note("restart");
        session_.restart();
    }

    /// The standard distributions differ between libraries; the generator does not.
    int below(std::size_t limit) { return static_cast<int>(dice_() % limit); }

    template <class List>
    auto pick(const List& list) -> decltype(list[0]) {
        // The list must not be empty; the aim tests the controls for that before it picks one.
        return list[below(std::size(list))];
    }

    Vec2 anywhere() {
        const Vec2 size = screen().size;
        // A braced list is evaluated from left to right, so x is drawn before y with every
        // compiler.
        return {below(static_cast<std::size_t>(size.x)), below(static_cast<std::size_t>(size.y))};
    }

    void note(const std::string& step) {
        trail_.push_back(fmt::format("{:.2f} s: {}", world().time(), step));
        if (trail_.size() > rememberedSteps) trail_.pop_front();
    }

    Session& session_;
    std::mt19937 dice_;
    // As found at the start of the step; no move refreshes them, though the screen may change
    // under it.
    std::vector<Control> controls_;
    // How often each kind was aimed at during the whole run, keyed by the path without its digits.
    std::map<std::string, int> uses_;
    /// The taps on each control since the screen last offered others.
    std::map<std::string, int> tries_;
    // In world time, like the limit it is compared with.
    double changedAt_ = 0;
    /// Whether the screen has been zoomed out since it last changed or was pinched.
    bool zoomedOut_ = false;
    std::deque<std::string> trail_;
    std::set<std::string> scenes_;
    std::set<std::string> commands_;
};

/// Pages for developers, which no tap of a player leads to.
constexpr std::string_view developerScenes[] = {"Debug", "SandBox"};

/// The scenes of the table that were reached, and those a player could have reached but were not.
std::pair<std::vector<std::string>, std::vector<std::string>> splitScenes(const std::set<std::string>& reached) {
    std::pair<std::vector<std::string>, std::vector<std::string>> split;
    for (const std::string& name : sceneNames()) {
        // A developer page that was reached is listed like any other; one that was not is in
        // neither list.
        if (reached.contains(name)) {
            split.first.push_back(name);
        } else if (std::ranges::find(developerScenes, name) == std::end(developerScenes)) {
            split.second.push_back(name);
        }
    }
    return split;
}

/// Which scenes a run reached, and which of the table it did not, whether it ended or failed.
void printSummary(const Monkey& monkey, int seed, std::string_view outcome) {
    const std::set<std::string>& reached = monkey.scenesReached();
    fmt::print("monkey {}: {}, {} kinds of control, {} kinds of command, {} scenes\n", seed, outcome,
               monkey.controlsUsed(), monkey.commandsSent().size(), reached.size());
    const auto [seen, missed] = splitScenes(reached);
    fmt::print("  scenes reached: {}\n", join(seen, " "));
    if (!missed.empty()) fmt::print("  scenes not reached: {}\n", join(missed, " "));
}

} // namespace

void playAtRandom(Session& session, int seed, int steps) {
    Monkey monkey(session, seed);
    // Counting from 1 puts the first picture at step 250 instead of at the very start.
    for (int number = 1; number <= steps; ++number) {
        try {
            monkey.step(number);
        } catch (const std::exception& error) {
            // Printed before the failure is thrown, so a failed run still tells how far it got.
            printSummary(monkey, seed, fmt::format("failed at step {} of {}", number, steps));
            fail("step {}: {}\n    the last steps:\n      {}", number, error.what(), monkey.lastSteps());
        }
    }
    printSummary(monkey, seed, fmt::format("{} steps", steps));
}

} // namespace grelo::drive
