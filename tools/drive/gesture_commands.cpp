/*
 * Turns the script's lines for the player's hands into touches and key presses. A command first
 * reads its target, which for a node or a text means playing frames until it can be touched and
 * holds still, and then passes screen points to the functions of gestures.h. Arguments are
 * consumed from the line in order, so each must be read in the order in which the script writes
 * it. Typing commands wait for an open keyboard instead of a target.
 */
#include <algorithm>
#include <map>

#include "drive/commands.h"
#include "drive/find_farm.h"
#include "drive/gestures.h"
#include "drive/inspect.h"
#include "drive/monkey.h"
#include "engine/input/keys.h"
#include "engine/input/touches.h"
#include "engine/io/parse.h"
#include "engine/io/strings.h"

namespace grelo::drive {
namespace {

constexpr int usualGestureFrames = 10;
/// Something that never rests, such as a hopping icon, is tapped on the move after this many frames.
constexpr int mostRestlessFrames = 45;

/// Waits until what `find` gives can be touched and has stopped moving.
Vec2 awaitTarget(Session& session, const std::string& name, const std::function<std::vector<Node*>()>& find) {
    // The point from the look before. A target is accepted when two looks in a row give the same
    // one, so its first appearance always counts as a move.
    std::optional<Vec2> point;
    int restless = 0;
    const auto obstacle = [&]() -> std::string {
        const std::vector<Node*> nodes = find();
        const Aim aim = nodes.empty() ? Aim{.obstacle = "there is no " + name} : aimAt(nodes);
        const bool still = std::exchange(point, aim.point) == aim.point;
        if (!point) return aim.obstacle;
        // The count rises only on looks that found a new point, so the 46th such look is accepted
        // as it is.
        return still || ++restless > mostRestlessFrames ? "" : name + " is moving";
    };
    session.waitFor(obstacle, longWait);
    // Holds a value because the obstacle is empty only when a point was found; this relies on
    // waitFor not returning before that.
    return *point;
}

/// "X Y", "text TEXT" or "PATH".
Vec2 readTarget(Session& session, Words& words) {
    // The braces guarantee that X is read before Y. A bare position is used at once, with no wait
    // for anything to be there.
    if (words.nextIsNumber()) return fromScreenshot({words.number(), words.number()});
    if (words.accept("text")) {
        // One word, not the rest of the line, since a frame count or a second target may follow.
        const std::string text = words.word();
        return awaitTarget(session, fmt::format("text \"{}\"", text), [&] { return findTexts(text); });
    }
    const std::string path = words.word();
    return awaitTarget(session, "node " + path, [&] { return findNodes(path); });
}

int readFrames(Words& words) {
    // At least one frame, because drag and pinch would otherwise make no move between press and
    // release.
    return words.empty() ? usualGestureFrames : std::max(1, words.integer());
}

/// Taps each of the paths whenever it can be touched, until the scene has come.
void reach(Session& session, Words& words) {
    const std::string scene = words.word();
    if (!words.accept("tapping")) fail("\"tapping\" must follow the scene's name");
    // Each path with its point at the last look. The map sorts the paths, so they are tried in
    // alphabetical order and a repeated one counts once.
    std::map<std::string, std::optional<Vec2>> targets;
    while (!words.empty()) targets[words.word()] = std::nullopt;

    const auto obstacle = [&]() -> std::string {
        for (auto& [path, lastPoint] : targets) {
            // A tap plays frames, so the scene may arrive halfway through the list; the remaining
            // paths must not be tapped in it.
            if (world().sceneName() == scene) break;
            const std::vector<Node*> nodes = findNodes(path);
            const std::optional<Vec2> point = nodes.empty() ? std::nullopt : aimAt(nodes).point;
            // Taps only a point that was the same at the last look. The point stays stored, so a
            // control that remains is tapped again at the next look.
            if (std::exchange(lastPoint, point) != point || !point) continue;
            tap(session, *point);
        }
        return world().sceneName() == scene ? "" : "the scene " + scene + " has not come";
    };
    session.waitFor(obstacle, longWait);
}

void hold(Session& session, Words& words) {
    const Vec2 point = readTarget(session, words);
    const int frames = words.integer();
    press(session, point);
    // The press has already played one frame, so hold with 30 keeps the finger down for 31.
    session.step(frames);
    release(session, point);
}

void dragCommand(Session& session, Words& words) {
    const Vec2 from = readTarget(session, words);
    Vec2 to = from;
    if (words.accept("by")) {
        // Subtracting the converted origin cancels the offset of the flipped y axis. With 2 pixels
        // to a point and a height of 500, by 0 100 gives 450 - 500, which is 50 points down.
        to += fromScreenshot({words.number(), words.number()}) - fromScreenshot({0, 0});
    } else {
        // The word to may be left out, so the answer is ignored.
        words.accept("to");
        to = readTarget(session, words);
    }
    drag(session, from, to, readFrames(words));
}

void pinchCommand(Session& session, Words& words) {
    const Vec2 centre = readTarget(session, words);
    // Only x is used, because a distance needs the pixel scale but not the flip of y.
    const float from = fromScreenshot({words.number(), 0}).x;
    const float to = fromScreenshot({words.number(), 0}).x;
    pinch(session, centre, from, to, readFrames(words));
}

void awaitKeyboard(Session& session) {
    session.waitFor([] { return keys().textInputArea ? "" : "the keyboard is not open"; }, shortWait);
}

/// "type TEXT times N" types TEXT N times over, for texts far too long to write out.
void typeCommand(Session& session, Words& words) {
    std::vector<std::string> parts;
    while (!words.empty()) parts.push_back(words.word());
    int repeats = 1;
    // Three words are needed, so type times 3 types just that. With a b times 2 the text is a ba
    // b: nothing is put between the copies.
    if (parts.size() >= 3 && parts[parts.size() - 2] == "times") {
        const std::optional<int> count = parseInt(parts.back());
        if (!count || *count < 1) fail("\"{}\" is no count", parts.back());
        repeats = *count;
        parts.resize(parts.size() - 2);
    }
    std::string text;
    for (int i = 0; i < repeats; ++i) text += join(parts, " ");
    awaitKeyboard(session);
    type(session, text);
}

void key(Session& session, Words& words) {
    using enum KeyEvent::Kind;
    const std::map<std::string, KeyEvent::Kind> kinds{
        {"enter", Enter}, {"escape", Escape}, {"backspace", Backspace}, {"paste", Paste}, {"text", Text}};
    const std::string name = words.word();
    if (!kinds.contains(name)) fail("there is no key \"{}\"", name);
    awaitKeyboard(session);
    // Only text carries characters. Unlike the type command, this neither clears what is there nor
    // presses Enter.
    keys().onKey({kinds.at(name), name == "text" ? words.rest() : ""});
    session.step(2);
}

void monkey(Session& session, Words& words) {
    // Read in a statement of its own, because the order in which function arguments are evaluated
    // is not fixed.
    const int seed = words.integer();
    playAtRandom(session, seed, words.integer());
}

constexpr Command commands[] = {
    {"tap", [](Session& session, Words& words) { tap(session, readTarget(session, words)); }},
    {"reach", reach},
    {"hold", hold},
    {"drag", dragCommand},
    {"pinch", pinchCommand},
    {"press", [](Session& session, Words& words) { press(session, readTarget(session, words)); }},
    {"release", [](Session& session, Words&) { release(session, touches().pointer()); }},
    {"type", typeCommand},
    {"key", key},
    {"monkey", monkey},
    {"find farm", [](Session& session, Words&) { findFarm(session); }},
};

} // namespace

std::span<const Command> gestureCommands() {
    return commands;
}

} // namespace grelo::drive
