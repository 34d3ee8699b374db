/*
 * Turns the waiting and checking lines of a script into questions about the running game. Readers
 * such as scene and node take their arguments once and return a Check, which wait or expect hands
 * to the session's waitFor with a long or a short limit. An empty answer means satisfied; other
 * text says what is still wrong. The commands about requests and sounds work on records that the
 * session keeps, which the forget commands reset. checkCommands gives out the table that ties each
 * phrase to its function.
 */
#include <algorithm>

#include "drive/commands.h"
#include "drive/inspect.h"
#include "engine/io/folders.h"
#include "engine/io/strings.h"
#include "engine/net/http_client.h"
#include "game/ui/app_manager.h"
#include "game/ui/sound_player.h"
#include "platform/web_view.h"

namespace grelo::drive {
namespace {

/// Reads the rest of a line and gives what to ask each frame: it says what is still wrong, or nothing.
using Check = std::function<std::string()>;

Check scene(Words& words) {
    // The name is read here, once, and kept by value, because the check outlives this call and is
    // asked again and again. A matching name is not enough while a scene is still loading.
    return [name = words.word()] {
        return world().sceneName() == name && !world().loadingScene() ? "" : "the scene is not " + name;
    };
}

Check node(Words& words) {
    // The search runs afresh at each look, so a node that appears later counts and no pointer is
    // kept between frames.
    return [path = words.rest()] { return findNodes(path).empty() ? "there is no node " + path : ""; };
}

Check noNode(Words& words) {
    return [path = words.rest()] {
        const std::vector<Node*> found = findNodes(path);
        return found.empty() ? "" : found.front()->path() + " is there";
    };
}

bool isShown(const std::string& text) {
    // A catalogue key is turned into its message only for labels; the web page is searched for the
    // words as written. A text that leaves nothing to look for ends in a Failure from findTexts
    // before the page is asked.
    return !findTexts(text).empty() || platform::visiblePageText().find(text) != std::string::npos;
}

Check text(Words& words) {
    return [wanted = words.rest()] { return isShown(wanted) ? "" : "no text on the screen holds " + wanted; };
}

Check noText(Words& words) {
    return [unwanted = words.rest()] { return isShown(unwanted) ? "a text on the screen holds " + unwanted : ""; };
}

Check tappable(Words& words) {
    return [path = words.rest()] { return aimAt(findNodes(path)).obstacle; };
}

Check notTappable(Words& words) {
    return [path = words.rest()]() -> std::string {
        const std::vector<Node*> found = findNodes(path);
        // A missing node is an obstacle too, so a misspelt path does not pass as one that cannot
        // be tapped.
        if (found.empty()) return "there is no node " + path;
        return aimAt(found).point ? path + " can be tapped" : "";
    };
}

Check file(Words& words) {
    const std::string name = words.word();
    // Without a second argument the part is empty, and an empty string is found in every text, so
    // the file only has to exist. The file is read again at each look, so one written during the
    // wait counts.
    return [name, part = words.empty() ? "" : words.rest()]() -> std::string {
        const std::optional<std::string> contents = tryReadFile(folders().data() / name);
        if (!contents) return "there is no file " + name;
        return contents->find(part) == std::string::npos ? name + " holds " + *contents : "";
    };
}

Check noFile(Words& words) {
    return [name = words.word()] { return exists(folders().data() / name) ? name + " is there" : ""; };
}

// The reader is a template argument, so each use in the table is a plain function of the type that
// Command::run needs.
template <Check (*read)(Words&)>
void wait(Session& session, Words& words) {
    session.waitFor(read(words), longWait);
}

template <Check (*read)(Words&)>
void expect(Session& session, Words& words) {
    session.waitFor(read(words), shortWait);
}

// Gives the first reason that holds, or an empty string. The manager is asked only after
// isActiveObject has said yes; otherwise just requests and scene loading count.
std::string whatIsBusy() {
    if (http().inFlight() > 0) return "a request is under way";
    if (world().loadingScene()) return "a scene is loading";
    if (!AppManager::isActiveObject()) return "";
    const AppManager& root = appManager();
    if (root.isActiveLoadAndServerObj() || root.isActiveParallelRequestMask()) return "the game waits for the server";
    return root.m_asynCount() > 0 ? "pictures are loading" : "";
}

// Done after six looks in a row that are not busy and find the touch areas unchanged. If nothing
// is busy and the screen stands still with some controls on it, the first look only stores the
// areas, looks two to seven count, and the seventh passes.
void waitIdle(Session& session, Words&) {
    constexpr int quietFrames = 6;
    // Some things never rest, so movement only counts for this long.
    constexpr int mostRestlessFrames = 60;
    int quiet = 0, restless = 0;
    std::vector<Rect> areas;
    const auto obstacle = [&]() -> std::string {
        const std::string busy = whatIsBusy();
        // Taken while busy as well, so the first calm look has fresh areas to compare with.
        const std::vector<Rect> before = std::exchange(areas, touchAreas());
        // Counts the looks since the game was last busy. Above 60 a moving screen counts as quiet
        // too, so under endless movement looks 61 to 66 fill the six.
        restless = busy.empty() ? restless + 1 : 0;
        quiet = busy.empty() && (before == areas || restless > mostRestlessFrames) ? quiet + 1 : 0;
        if (quiet >= quietFrames) return "";
        return busy.empty() ? "the screen is moving" : busy;
    };
    session.waitFor(obstacle, longWait);
}

/// A command's name with conditions on its form: FIELD=VALUE, or FIELD~PART of the value.
class SentPattern {
public:
    explicit SentPattern(Words& words) : api_(words.word()) {
        while (!words.empty()) {
            const std::string word = words.word();
            // Splits at whichever sign comes first, so the value may hold either sign: name~a=b
            // asks for a=b somewhere in the field name.
            const std::size_t sign = word.find_first_of("=~");
            if (sign == std::string::npos) fail("\"{}\" is neither FIELD=VALUE nor FIELD~PART", word);
            conditions_.push_back({word.substr(0, sign), word.substr(sign + 1), word[sign] == '='});
        }
    }

    const std::string& api() const { return api_; }

    bool operator()(const HttpFields& form) const {
        // A form without an api field never matches, since an empty optional equals no string. An
        // absent field fails its condition, even one with an empty part, which any present value
        // would meet.
        return valueOf(form, "api") == api_ && std::ranges::all_of(conditions_, [&](const Condition& condition) {
                   const std::optional<std::string> value = valueOf(form, condition.field);
                   return value && (condition.whole ? *value == condition.value
                                                    : value->find(condition.value) != std::string::npos);
               });
    }

    /// Names only the fields that were asked about: the others may be secrets.
    std::string describeMisses(const std::vector<HttpFields>& sent) const {
        std::vector<std::string> names;
        for (const HttpFields& form : sent) {
            names.push_back(valueOf(form, "api").value_or("?"));
            // A form of another command adds only its name. For the pattern buy id=5, the forms
            // buy id=7 and sell are listed as: buy id=7, sell.
            if (names.back() != api_) continue;
            for (const Condition& condition : conditions_) {
                names.back() +=
                    fmt::format(" {}={}", condition.field, valueOf(form, condition.field).value_or("(none)"));
            }
        }
        return fmt::format("no such {} among those sent: {}", api_, join(names, ", "));
    }

private:
    struct Condition {
        std::string field, value;
        bool whole;
    };

    static std::optional<std::string> valueOf(const HttpFields& form, const std::string& field) {
        const auto found = std::ranges::find(form, field, &HttpFields::value_type::first);
        return found == form.end() ? std::nullopt : std::optional(found->second);
    }

    std::string api_;
    std::vector<Condition> conditions_;
};

void takeSent(Session& session, Words& words, float seconds) {
    const SentPattern pattern(words);
    // A reference to the session's own list, so forms added during the wait are seen and the erase
    // below changes the real record.
    std::vector<HttpFields>& sent = session.sent();
    session.waitFor([&] { return std::ranges::any_of(sent, pattern) ? "" : pattern.describeMisses(sent); }, seconds);
    // Takes out just the first match, so the same command sent twice can satisfy two lines. The
    // erase needs an element, so it relies on waitFor returning only once a match is there.
    sent.erase(std::ranges::find_if(sent, pattern));
}

void expectNotSent(Session& session, Words& words) {
    const SentPattern pattern(words);
    // Looks once, without waiting. A form that an earlier line took out no longer counts.
    if (std::ranges::any_of(session.sent(), pattern)) fail("{} was sent", pattern.api());
}

void expectHeard(Session& session, Words& words) {
    const std::string sound = words.word();
    const int times = words.integer();
    const auto count = [&sound](const std::map<std::string, int, std::less<>>& counts) {
        const auto found = counts.find(sound);
        return found == counts.end() ? 0 : found->second;
    };
    // The difference is what was asked for since the baseline, which forget heard moves to the
    // present: 5 now and 3 then make 2. The number must match exactly and is checked at once.
    const int heard = count(soundPlayer().timesAsked()) - count(session.heardBefore());
    if (heard != times) fail("{} was heard {} times, not {}", sound, heard, times);
}

void waitSeconds(Session& session, Words& words) {
    // Measured in game time, so it passes only as frames are played; zero or less plays none.
    const double end = world().time() + words.number();
    while (world().time() < end) session.step();
}

// Lambdas without captures turn into the plain function pointers that Command holds. No phrase in
// this table starts another, so its order is free until one does.
constexpr Command commands[] = {
    {"wait scene", wait<scene>},
    {"wait node", wait<node>},
    {"wait no node", wait<noNode>},
    {"wait text", wait<text>},
    {"wait no text", wait<noText>},
    {"wait tappable", wait<tappable>},
    {"wait sent", [](Session& session, Words& words) { takeSent(session, words, longWait); }},
    {"wait frames", [](Session& session, Words& words) { session.step(words.integer()); }},
    {"wait seconds", waitSeconds},
    {"wait idle", waitIdle},
    {"expect scene", expect<scene>},
    {"expect node", expect<node>},
    {"expect no node", expect<noNode>},
    {"expect text", expect<text>},
    {"expect no text", expect<noText>},
    {"expect tappable", expect<tappable>},
    {"expect not tappable", expect<notTappable>},
    {"expect file", expect<file>},
    {"expect no file", expect<noFile>},
    {"expect sent", [](Session& session, Words& words) { takeSent(session, words, shortWait); }},
    {"expect not sent", expectNotSent},
    {"forget sent", [](Session& session, Words&) { session.sent().clear(); }},
    {"expect heard", expectHeard},
    {"forget heard", [](Session& session, Words&) { session.heardBefore() = soundPlayer().timesAsked(); }},
    {"expect unread", [](Session& session, Words& words) { session.expectUnread(words.word()); }},
};

} // namespace

std::span<const Command> checkCommands() {
    return commands;
}

} // namespace grelo::drive
