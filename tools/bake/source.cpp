/*
 * Expands a small macro language into plain lines of words. A file is cut into raw lines, `expand`
 * splits those into statements, and `run` either carries out a statement or adds it to `lines`;
 * loops, macros and included files lead back into `expand` with an inner scope. Variables belong
 * to a scope and are copied inward, while macros and the counts behind the random seeds belong to
 * the `Expander` and are shared by all the files it reads.
 */
#include "bake/source.h"

#include <algorithm>
#include <span>

#include "bake/expression.h"

namespace grelo::bake {

namespace {

// Stops a macro that uses itself or a file that includes itself.
constexpr int kMaxNesting = 24;
constexpr int kMaxRange = 10000;

struct RawLine {
    std::string place;
    std::string text;
    // The first word before substitution, so that blocks can be matched up without knowing the
    // variables.
    std::string command;
};
using Block = std::span<const RawLine>;

// The body is kept as raw lines and is expanded anew at each use, with that use's arguments.
struct Macro {
    std::vector<std::string> parameters;
    Variables defaults;
    std::vector<RawLine> body;
};

struct Scope {
    Variables variables;
    fs::path folder;
    /// The outermost `use` that led here, for error messages.
    std::string usedAt;
    int depth = 0;

    // Copies the variables, so that a `set` inside a loop or a macro ends with it. `include` is
    // the exception and copies them back.
    Scope inner() const {
        if (depth == kMaxNesting) throw Error("nested too deeply");
        return {variables, folder, usedAt, depth + 1};
    }
};

// A '#' starts a comment only outside quotes and with a space or the end of the text on both
// sides: "fill #FFF # red" keeps its colour and loses "# red".
std::string_view withoutComment(std::string_view text) {
    bool inQuotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        inQuotes ^= text[i] == '"';
        const bool alone = (i == 0 || text[i - 1] == ' ') && (i + 1 == text.size() || text[i + 1] == ' ');
        if (!inQuotes && text[i] == '#' && alone) return text.substr(0, i);
    }
    return text;
}

std::vector<RawLine> rawLines(const fs::path& file) {
    std::vector<RawLine> lines;
    int number = 0;
    for (const std::string& whole : split(readFile(file), '\n')) {
        // Blank and comment lines are counted too, so that the reported places match the file.
        ++number;
        const std::string text(withoutComment(whole));
        const std::size_t start = text.find_first_not_of(" \t\r");
        if (start == std::string::npos) continue;
        const std::string command = text.substr(start, text.find_first_of(" \t\r", start) - start);
        lines.push_back({fmt::format("{}:{}", file.string(), number), text, command});
    }
    return lines;
}

/// The number of lines in the statement that starts `block`, with its `end`; 0 when that is missing.
std::size_t statementLength(Block block) {
    int open = 0;
    for (std::size_t i = 0; i < block.size(); ++i) {
        // Only `for` and `define` need an `end`. For the commands for, define, end, end the count
        // goes 1, 2, 1, 0, and the length is 4. A plain line stays at 0 and a stray `end` falls to
        // -1; both return 1, and `run` reports the stray one.
        open += (block[i].command == "for" || block[i].command == "define") - (block[i].command == "end");
        if (open <= 0) return i + 1;
    }
    return 0;
}

/// The words, with each `first..last` spelt out.
std::vector<std::string> loopValues(std::span<const Word> words) {
    std::vector<std::string> values;
    for (const Word& word : words) {
        // Quoting a word keeps its dots as they are.
        const std::size_t dots = word.quoted ? std::string::npos : word.text.find("..");
        if (dots == std::string::npos) {
            values.push_back(word.text);
            continue;
        }
        const double first = parseNumber(word.text.substr(0, dots));
        const double last = parseNumber(word.text.substr(dots + 2));
        if (last - first > kMaxRange) throw Error("the range {} is too long", word.text);
        // Goes up in steps of one from `first`: "0.5..3" gives 0.5, 1.5 and 2.5. A range that runs
        // downward gives no values.
        for (int step = 0; first + step <= last; ++step) values.push_back(fmt::format("{}", first + step));
    }
    return values;
}

class Expander {
public:
    explicit Expander(Report& report) : report_(report) {}

    void include(const fs::path& file, Scope& scope) {
        Scope inner = scope.inner();
        // Paths inside the included file are relative to that file's own folder.
        inner.folder = file.parent_path();
        expand(rawLines(file), inner);
        // Hands the file's variables back to the one that includes it, so a shared file can hold
        // settings.
        scope.variables = std::move(inner.variables);
    }

    std::vector<Line> lines;

private:
    // Each statement is attempted by itself, so an error drops that statement and the next one
    // still runs. When an `end` is missing there is no telling where the statement stops, so the
    // rest of the block is given up.
    void expand(Block block, Scope& scope) {
        while (!block.empty()) {
            const std::size_t length = statementLength(block);
            report_.attempt(placeOf(block.front(), scope), [&] {
                if (length == 0) throw Error("'end' is missing");
                run(block.first(length), scope);
            });
            block = length == 0 ? Block() : block.subspan(length);
        }
    }

    void run(Block statement, Scope& scope) {
        // The command is the word as written; a keyword that only appears through substitution is
        // not recognised.
        const std::string& command = statement.front().command;
        Line line = resolve(statement.front(), scope);
        if (command == "for") {
            // Leaves out the head and the `end`. The length is at least 2 here, since a `for`
            // without its `end` never reaches `run`.
            loop(line, statement.subspan(1, statement.size() - 2), scope);
        } else if (command == "define") {
            define(line, statement.subspan(1, statement.size() - 2));
        } else if (command == "use") {
            use(line, scope);
        } else if (command == "set") {
            scope.variables[line.word(1, "the name")] = line.word(2, "the value");
        } else if (command == "include") {
            include(scope.folder / line.word(1, "the file"), scope);
        } else if (command == "end") {
            throw Error("'end' closes nothing");
        } else if (!line.words.empty()) {
            // Substitution can leave a line with no words, and such a line is dropped.
            lines.push_back(std::move(line));
        }
    }

    static std::string placeOf(const RawLine& raw, const Scope& scope) {
        return scope.usedAt.empty() ? raw.place : fmt::format("{} (used at {})", raw.place, scope.usedAt);
    }

    // Counts how often the same text has been seen, so a line repeated by a loop gets a new seed
    // on each pass. Resolving a line twice therefore changes its random numbers.
    Line resolve(const RawLine& raw, const Scope& scope) {
        // Seeding by the line's own text keeps its random numbers when other lines change.
        std::minstd_rand random(hashOf(raw.text + std::to_string(timesSeen_[raw.text]++)));
        return {placeOf(raw, scope), splitWords(substitute(raw.text, scope.variables, random))};
    }

    // The values are dealt out to the names in turn: "for x y in 1 2 3 4" runs the body with x =
    // 1, y = 2 and then with x = 3, y = 4.
    void loop(const Line& head, Block body, const Scope& scope) {
        std::vector<std::string> names;
        while (head.word(names.size() + 1, "'in'") != "in") names.push_back(head.words[names.size() + 1].text);
        std::vector<std::string> values = loopValues(std::span(head.words).subspan(names.size() + 2));
        // With nothing after `in`, the values come from a table at the top of the body.
        if (head.words.size() == names.size() + 2) values = takeTable(body, names.size(), scope);
        if (names.empty() || values.size() % names.size() != 0) throw Error("the values do not match the names");
        for (auto value = values.begin(); value != values.end();) {
            // A fresh scope for each pass, so nothing that one pass sets reaches the next.
            Scope inner = scope.inner();
            for (const std::string& name : names) inner.variables[name] = *value++;
            expand(body, inner);
        }
    }

    /// Takes the rows up to `do` off the front of `body`.
    std::vector<std::string> takeTable(Block& body, std::size_t columns, const Scope& scope) {
        std::vector<std::string> values;
        for (; !body.empty() && body.front().command != "do"; body = body.subspan(1)) {
            // Rows are resolved once, in the scope around the loop, so they cannot use the loop's
            // own names.
            const Line row = resolve(body.front(), scope);
            if (row.words.size() != columns) throw Error("the row at {} needs {} values", row.place, columns);
            for (const Word& word : row.words) values.push_back(word.text);
        }
        if (body.empty()) throw Error("'do' is missing after the table");
        body = body.subspan(1);
        return values;
    }

    void define(const Line& head, Block body) {
        // Replaces an earlier macro of the same name. The body has to be copied, because the block
        // only refers to the raw lines of a file, and those are gone once that file has been
        // expanded.
        Macro& macro = macros_[head.word(1, "the name")] = {{}, {}, {body.begin(), body.end()}};
        for (const Word& word : std::span(head.words).subspan(2)) {
            // "size=4" makes a parameter with a default; "size" alone makes one that each use must
            // supply.
            const std::size_t equals = word.text.find('=');
            macro.parameters.push_back(word.text.substr(0, equals));
            if (equals != std::string::npos) macro.defaults[macro.parameters.back()] = word.text.substr(equals + 1);
        }
    }

    // For the parameters a and b=2, the words "b=3 5" give a = 5 and b = 3, since named words do
    // not use up a position. A quoted word, or one whose part before '=' is no parameter, counts
    // as positional.
    static Variables arguments(const Macro& macro, std::span<const Word> words) {
        Variables values = macro.defaults;
        std::size_t position = 0;
        for (const Word& word : words) {
            const std::size_t equals = word.quoted ? std::string::npos : word.text.find('=');
            if (equals != std::string::npos && std::ranges::count(macro.parameters, word.text.substr(0, equals))) {
                values[word.text.substr(0, equals)] = word.text.substr(equals + 1);
            } else if (position < macro.parameters.size()) {
                values[macro.parameters[position++]] = word.text;
            } else {
                throw Error("'{}' is one argument too many", word.text);
            }
        }
        for (const std::string& parameter : macro.parameters) {
            if (!values.contains(parameter)) throw Error("the argument '{}' is missing", parameter);
        }
        return values;
    }

    void use(const Line& line, const Scope& scope) {
        const auto found = macros_.find(line.word(1, "the name"));
        if (found == macros_.end()) throw Error("nothing is defined as '{}'", line.words[1].text);
        const Macro macro = found->second; // Its body may define it anew.
        Scope inner = scope.inner();
        // Inner uses keep the outermost place.
        if (inner.usedAt.empty()) inner.usedAt = line.place;
        // The body sees the caller's variables as well, with the arguments taking precedence over
        // them.
        for (auto& [name, value] : arguments(macro, std::span(line.words).subspan(2))) inner.variables[name] = value;
        expand(macro.body, inner);
    }

    Report& report_;
    std::map<std::string, Macro> macros_;
    std::map<std::string, int> timesSeen_;
};

} // namespace

std::vector<Line> readSource(const fs::path& file, Report& report) {
    Expander expander(report);
    Scope scope;
    // Catches what goes wrong with the file as a whole, such as a failure to read it; errors in
    // single statements are caught in `expand`.
    report.attempt(file.string(), [&] { expander.include(file, scope); });
    return std::move(expander.lines);
}

} // namespace grelo::bake
