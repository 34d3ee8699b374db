/*
 * Holds the script commands that act on the session, its local server and the game world, rather
 * than on what is tapped. A table pairs each command's name with a handler, and worldCommands()
 * hands that table out. A handler takes its arguments from the front of the words, so the order in
 * which it reads them is the command's grammar. Commands that change the scene return only once
 * loading is over, so the next line of a script meets the new scene.
 */
#include "drive/commands.h"
#include "drive/inspect.h"
#include "engine/io/folders.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"
#include "localserver/test_control.h"

namespace grelo::drive {
namespace {

using server::Mishap;

// The target comes first and, for a refusal alone, its code; options then follow in any order.
// "server refuse T 503 skip 2 times 3" gives code 503, skip 2 and times 3. A repeated option
// overwrites the earlier one.
template <Mishap::Kind kind>
void inject(Session& session, Words& words) {
    const std::string target = words.word();
    Mishap mishap{.kind = kind};
    if (kind == Mishap::Kind::Refuse) mishap.code = words.integer();
    while (!words.empty()) {
        if (words.accept("always")) {
            mishap.times = Mishap::always;
        } else if (words.accept("times")) {
            mishap.times = words.integer();
        } else if (words.accept("skip")) {
            mishap.skip = words.integer();
        } else {
            // A word that is no option is taken for the patch, so a misspelt option fails here
            // instead of being passed over.
            mishap.patch = words.word();
            if (!mishap.patch.starts_with('{')) fail("\"{}\" is no JSON object", mishap.patch);
        }
    }
    session.server().inject(target, mishap);
    // A mishap of another kind can carry a patch too, so the text is checked as well as the kind.
    if (kind == Mishap::Kind::Patch || kind == Mishap::Kind::Garble || !mishap.patch.empty()) {
        session.excuseUnread(target);
    }
}

void setUp(Session& session, Words& words) {
    const std::string key = words.word();
    // With no words left the key is set with an empty list.
    std::vector<std::string> arguments;
    while (!words.empty()) arguments.push_back(words.word());
    session.server().set(key, arguments);
}

void awaitScene(Session& session) {
    // The step comes before the first look at loadingScene(), so that a change just asked for can
    // begin; the wait could otherwise end before it had.
    session.step();
    session.waitFor([] { return world().loadingScene() ? "the scene is still loading" : ""; }, longWait);
}

void changeScene(Session& session, Words& words) {
    CommonFunc::changeScene(words.word());
    awaitScene(session);
}

void goToResort(Session& session, Words&) {
    goToOwnFarm(FarmType::Resort);
    awaitScene(session);
}

void putFile(Session&, Words& words) {
    const std::string name = words.word();
    // The name must be taken first, since rest() empties the words.
    writeFile(folders().data() / name, words.rest(), Flush::Later);
}

constexpr Command commands[] = {
    {"pause", [](Session& session, Words&) { session.setPaused(true); }},
    {"resume", [](Session& session, Words&) { session.setPaused(false); }},
    {"restart", [](Session& session, Words&) { session.restart(); }},
    {"player", [](Session& session, Words& words) { session.becomePlayer(words.word()); }},
    {"new device", [](Session& session, Words&) { session.changeDevice(); }},
    {"file", putFile},
    {"clock", [](Session& session, Words& words) { session.advanceClock(std::chrono::seconds(words.integer())); }},
    {"pace", [](Session& session, Words& words) { session.pace = std::chrono::milliseconds(words.integer()); }},
    {"scene", changeScene},
    {"resort", goToResort},
    {"dump", [](Session&, Words&) { fmt::print("{}", describeScreen()); }},
    {"server refuse", inject<Mishap::Kind::Refuse>},
    {"server drop", inject<Mishap::Kind::Drop>},
    {"server lose", inject<Mishap::Kind::Lose>},
    {"server stall", inject<Mishap::Kind::Stall>},
    {"server garble", inject<Mishap::Kind::Garble>},
    {"server patch", inject<Mishap::Kind::Patch>},
    {"server heal", [](Session& session, Words&) { session.server().heal(); }},
    {"server set", setUp},
};

} // namespace

std::span<const Command> worldCommands() {
    return commands;
}

} // namespace grelo::drive
