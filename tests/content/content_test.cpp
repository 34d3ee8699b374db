// Holds the names that stand in the code against the baked content.

#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "content/literals.h"
#include "engine/anim/animations.h"
#include "engine/gfx/picture_index.h"
#include "engine/gfx/pictures.h"
#include "engine/io/catalogue.h"
#include "engine/io/files.h"
#include "engine/io/image.h"
#include "engine/io/resources.h"
#include "engine/io/text_format.h"
#include "support/folders.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;
using Problems = std::vector<std::string>;

// Throws if the folder does not exist, so a wrong path fails the test instead of passing with
// nothing checked.
std::vector<fs::path> filesBelow(const fs::path& folder, std::set<std::string> extensions) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (extensions.contains(entry.path().extension())) files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the reports, and which file counts as
    // a text's first home, the same on each run.
    std::ranges::sort(files);
    return files;
}

// The names are made relative to the project folder, which both the localserver filter and the
// reported places depend on.
std::vector<Literal> literalsOfTheGame() {
    std::vector<Literal> all;
    for (const fs::path& file : filesBelow(projectFolder() / "src", {".cpp", ".h"})) {
        const std::string name = file.lexically_relative(projectFolder());
        if (!name.starts_with("src/localserver"))
            std::ranges::move(literalsIn(readFile(file), name), back_inserter(all));
    }
    return all;
}

// Joins the problems into one failure message, so a single run lists them all.
void expectNone(const Problems& problems) {
    EXPECT_TRUE(problems.empty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

// Collects the distinct numbered places of a format text: "{0} of {1:,}, {0}" gives 0 and 1.
std::set<int> placesIn(const std::string& text) {
    // The escaped brace comes first in the pattern so that it is consumed whole. Otherwise the
    // "{0}" inside "{{0}}" would be taken for a place.
    static const std::regex place(R"(\{\{|\{(\d+)(:[^}]*)?\})");
    std::set<int> places;
    for (std::sregex_iterator match(text.begin(), text.end(), place), end; match != end; ++match) {
        if ((*match)[1].matched) places.insert(std::stoi((*match)[1]));
    }
    return places;
}

// Tells whether a text's places agree with the arguments passed beside its key. It answers true
// where the call does not show them, as with a lone key wrapped in formatText.
bool placesFit(const Literal& key, const std::string& text) {
    // A key in a table, or a text that is filled in afterwards, meets its arguments out of sight.
    if (key.callee != "_" || key.argument != 0 || (key.argumentCount == 1 && key.outerCallee == "formatText"))
        return true;
    const std::set<int> places = placesIn(text);
    // The key is itself an argument. With two more passed, the places 0 and 1 are allowed and 2 is
    // not.
    const int passed = key.argumentCount - 1;
    // The emptiness test must come before rbegin, which needs an element. The set is sorted, so
    // rbegin is the highest place. When key.alone is set, the number of places must match as well,
    // so an argument the text ignores is also reported.
    return (places.empty() || *places.rbegin() < passed) && (!key.alone || std::ssize(places) == passed);
}

// A literal counts as a resource name by its shape, or by standing alone in an argument that takes
// one. The second way catches names without a telling shape, such as "nowhere" passed to picture.
bool namesAResource(const Literal& literal) {
    // Braces and colons are allowed because a name may hold format places. The second half asks
    // for a digit after the underscore, and for item_ just m or s, so ordinary words like
    // "item_kind" are left out.
    static const std::regex shape(R"((Image|Atlas|Animation|FBX|Sound)/.*|(button|btn|wnd|(b_)?parts)_[\w{}:]+|)"
                                  R"((icon|window|tab|num)_\d[\w{}:]*|item_[ms])");
    // Callee and zero-based argument: in picture("icon", "nowhere") the second argument is looked
    // up and "icon" is not.
    static const std::set<std::pair<std::string_view, int>> takers = {
        {"picture", 1}, {"button", 1}, {"frame", 1}, {"facesOf", 0}, {"changeFaces", 0}};
    return std::regex_match(literal.text, shape) ||
           (literal.alone && takers.contains({literal.callee, literal.argument}));
}

// Loads the baked content anew for each test and gathers the names it offers. The two problem
// finders compare literals with that content and return messages instead of failing, so the same
// code can run on the game's sources and on small samples.
class Content : public testing::Test {
protected:
    // Resources and Pictures are provided before the first call of resources(), which the
    // catalogue and the picture index are read through.
    Content() {
        world_.provide<Resources>(bakedContentFolder());
        world_.provide<Pictures>(bakedContentFolder());
        catalogue().load(resources(), "zh-TW", "messages");
        const auto index = PictureIndex::parse(resources().read(PictureIndex::kFileName));
        for (const PictureEntry& picture : index.value().entries()) {
            // Code may name a picture by its full path or by its bare name, so both go in.
            names_.insert({picture.path, std::string(PictureIndex::bareName(picture.path))});
        }
        for (const std::string& path : pathsOf(".vordex")) names_.insert({path, fs::path(path).filename()});
        // Sounds go in by path alone, since hasSound puts the folder in front. A sound's bare name
        // therefore cannot pass for a picture's.
        for (const std::string& path : pathsOf(".wav")) names_.insert(path);
    }

    // Gives paths relative to the baked folder and without extension, the form in which the code
    // names resources: Sound/se/ok.wav becomes Sound/se/ok.
    static std::vector<std::string> pathsOf(const std::string& extension) {
        std::vector<std::string> paths;
        for (const fs::path& file : filesBelow(bakedContentFolder(), {extension})) {
            paths.push_back(file.lexically_relative(bakedContentFolder()).replace_extension());
        }
        return paths;
    }

    // Reports keys that have no text and keys whose text does not fit the arguments of the call.
    Problems textProblems(const std::vector<Literal>& literals) const {
        // A key is a name, a # and digits, with an optional bracketed number after them. Literals
        // of another shape are passed over.
        static const std::regex keyShape(R"([A-Za-z_][\w.]*#\d+(\(\d+\))?)");
        Problems problems;
        for (const Literal& key : literals) {
            if (!std::regex_match(key.text, keyShape)) continue;
            if (!catalogue().contains(key.text)) {
                problems.push_back(fmt::format("{}: no text for {}", key.place, key.text));
            } else if (const std::string text = catalogue().text(key.text); !placesFit(key, text)) {
                problems.push_back(
                    fmt::format("{}: {} gets {} arguments for: {}", key.place, key.text, key.argumentCount - 1, text));
            }
        }
        return problems;
    }

    // Reports literals that name a sound, picture or animation which the baked content does not
    // hold.
    Problems resourceProblems(const std::vector<Literal>& literals) const {
        Problems problems;
        for (const Literal& literal : literals) {
            const bool isSound = (literal.callee == "playSE" || literal.callee == "playBGM") && literal.argument == 0;
            // The first argument of a play call is looked up whatever its shape, and just among
            // the sounds. Other literals must first look like a resource name, or each plain
            // string would be reported.
            if (isSound ? !hasSound(literal.text) : namesAResource(literal) && !hasResource(literal)) {
                problems.push_back(fmt::format("{}: nothing is called {}", literal.place, literal.text));
            }
        }
        return problems;
    }

private:
    // The caller gives no folder, so a match in one of the three is enough.
    bool hasSound(const std::string& name) const {
        const auto isIn = [&](const char* folder) { return names_.contains(folder + name); };
        return isIn("Sound/se/") || isIn("Sound/jingle/") || isIn("Sound/bgm/");
    }

    // Looks for the exact name first and falls back to a prefix search for names that are
    // completed at run time.
    bool hasResource(const Literal& literal) const {
        // An atlas path is reduced to its last part: "Atlas/A/B/null" is looked up as "null".
        const std::string name =
            literal.text.starts_with("Atlas/") ? fs::path(literal.text).filename().string() : literal.text;
        // A name may also stand for a numbered series, which is present if its member _0 is.
        if (names_.contains(name) || names_.contains(name + "_0")) return true;
        // Of a name that is completed at run time, only the beginning can be checked.
        const std::string start = name.substr(0, name.find('{'));
        // Without this test each truncated name would pass: ".../arro" must fail although
        // ".../arrow" begins with it. "Image/Nowhere/{}" is partial, with "Image/Nowhere/" as its
        // checkable start.
        const bool isPartial = literal.continued || start != name || name.ends_with('/') || name.ends_with('_') ||
                               names_.contains(name + "0");
        // In a sorted set the names with a given beginning stand together, and lower_bound lands
        // on the first of them. If that one does not start with the text, none does.
        const auto next = names_.lower_bound(start);
        return isPartial && next != names_.end() && next->starts_with(start);
    }

    World world_;
    // Paths and bare names together. It must stay an ordered set for the prefix search in
    // hasResource.
    std::set<std::string> names_;
};

TEST_F(Content, HasEveryTextThatTheCodeNames) {
    expectNone(textProblems(literalsOfTheGame()));
}

TEST_F(Content, HasEveryPictureAnimationAndSoundThatTheCodeNames) {
    expectNone(resourceProblems(literalsOfTheGame()));
}

// The two tests above pass when nothing is found, so this one shows that the finders do find
// something. Each number is the sum of text and resource problems.
TEST_F(Content, ChecksNoticeWhatIsWrong) {
    // In order: a key in a comment is ignored; a missing key; an argument the text has no place
    // for; names that exist or are no names; three missing names; adjacent literals read as one,
    // then a truncated name; both branches of a conditional, of which "oops" is missing.
    const std::pair<const char*, std::size_t> cases[] = {
        {R"x(T::_("AppDefine#1629"); // T::_("Nobody#1"))x", 0},
        {R"x(T::_("Nobody#1"))x", 1},
        {R"x(T::_("AppDefine#1629", f(1'000, ',')))x", 1},
        {R"x(view.button("ok", "button_022"); f("Image/GUI/Font/num_000_" + n, "Atlas/A/B/null", "item_kind"))x", 0},
        {R"x(view.picture("icon", "nowhere"); f("button_99999", "Image/Nowhere/{}"))x", 3},
        {R"x(load("Animation/arrow/" "PrefabAnimation/arrow"); load("Animation/arrow/PrefabAnimation/arro"))x", 1},
        {R"x(playSE(good ? "ok" : "oops"))x", 1},
    };
    for (const auto& [code, expected] : cases) {
        // The newline ends the trailing comment of the first sample, so that the semicolon after
        // it is code.
        const std::vector<Literal> literals = literalsIn(code + std::string("\n;"), "case");
        EXPECT_EQ(textProblems(literals).size() + resourceProblems(literals).size(), expected) << code;
    }
}

TEST_F(Content, DefinesEachTextOnce) {
    std::map<std::string, fs::path> homes;
    Problems problems;
    for (const fs::path& file : filesBelow(projectFolder() / "assets/texts", {".po"})) {
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            // The empty msgid is the header entry that .po files start with, so it may repeat.
            if (!line.starts_with("msgid ") || line == R"(msgid "")") continue;
            // A failed emplace leaves the first file in place, and home then points to it for the
            // message. A repeat within one file is reported too.
            const auto [home, isNew] = homes.emplace(line, file.filename());
            if (!isNew)
                problems.push_back(
                    fmt::format("{}: {} is also in {}", file.filename().string(), line, home->second.string()));
        }
    }
    expectNone(problems);
}

// The public code and the account's own number are two numbers; a player who mixes them up cannot move the account.
TEST_F(Content, NamesEachOfThePlayersTwoNumbersOneWay) {
    // A text must contain name and must not contain other. Forbidding "編號" in the first group also
    // rules out the longer "帳號編號".
    struct Number {
        const char* name;
        const char* other;
        std::vector<const char*> keys;
    };
    const Number numbers[] = {
        {"ID",
         "編號",
         {"myHomeProfile#L1", "FriendSearchEntry#1197", "RankingVoteSearchUser#67", "RankingVoteSearchUser#323",
          "RankingVoteSearchUser#453"}},
        {"帳號編號",
         "ID",
         {"TakeOverIssueConfirm#222", "TakeOverConfirm#240", "TakeOverInput#80", "TakeOverInput#266",
          "TakeOverInput#485", "TakeOverInput#502", "TakeOverInput#741", "TitleBase#paidToBuyer",
          "ShopGoldBuyConfirm#paidToBuyer"}},
    };
    for (const Number& number : numbers) {
        for (const char* key : number.keys) {
            const std::string text = catalogue().text(key);
            EXPECT_THAT(text, testing::HasSubstr(number.name)) << key;
            EXPECT_THAT(text, testing::Not(testing::HasSubstr(number.other))) << key;
        }
    }
}

// A name is turned down in the same words when it is first given and when it is changed.
TEST_F(Content, RefusesANameAlikeAtRegistrationAndInTheNameChange) {
    // The first key of each row sets the wording that the others are compared with.
    const std::vector<std::vector<const char*>> alike = {
        {"UserEntryInputName#454", "UserEntryConfirm#412", "ChangeConfirmName#749"},
        {"UserEntryInputName#457", "UserEntryConfirm#415", "ChangeConfirmName#752"},
        {"UserEntryInputName#460", "UserEntryConfirm#418", "ChangeConfirmName#755"},
        {"UserEntryInputName#466", "ChangeConfirmName#761"},
    };
    for (const auto& keys : alike) {
        for (const char* key : keys) EXPECT_EQ(catalogue().text(key), catalogue().text(keys.front())) << key;
    }
}

// What two screens say of one thing reads alike, so a player who meets it twice knows it again.
TEST_F(Content, SaysEachThingAlikeWhereverItStands) {
    const std::vector<std::vector<const char*>> alike = {
        // An item's sale value, in the warehouse's pop-ups, its sale pop-ups and a friend's warehouse.
        {"myHomeWarehouseConfirm#317", "myHomeWarehouseCrop#251", "myHomeWarehouseObject#257",
         "myHomeWarehouseAvatar#252", "myHomeWarehouseInterior#257", "myHomeWarehouseItem#664",
         "FriendWarehouseConfirm#296"},
        // No pinned quest, on the farm and in the present chooser.
        {"FarmRightGUI#999", "FriendPresent#882"},
        // A proposal received, and its lesson.
        {"ProposeRequest#257", "TutoProposeRequest#203"},
        // The gift box's receipts of several presents.
        {"myHomeWarehouseMoveBundle#486", "myHomeWarehouseMoveChoose#459"},
        // The held label beside its count; the two pop-ups that use an AP item: the AP gained and a full AP.
        {"ShortMenuApRecItemDetail#Held", "myHomeWarehouseItem#Held", "myHomeWarehouseConfirm#Held"},
        {"ShortMenuApRecItemDetail#480", "ShortMenuApRecItemDetail#741", "myHomeWarehouseItem#516",
         "myHomeWarehouseItem#784"},
        {"ShortMenuApRecItemDetail#518", "myHomeWarehouseItem#560"},
    };
    for (const auto& keys : alike) {
        for (const char* key : keys) EXPECT_EQ(catalogue().text(key), catalogue().text(keys.front())) << key;
    }

    // An ordinary gacha's plate joins an option's name, price and unit; the step-up plate and the confirmations
    // say the price as it does.
    const std::string join = "1次300金幣";
    // The test fills in the name, price and unit itself, so the comparison covers the order and
    // the characters between them, not just the raw texts.
    EXPECT_EQ(formatText(catalogue().text("GachaMain#2118"), "1次", "300", "金幣"), join);
    EXPECT_THAT(formatText(catalogue().text("GachaMain#2109"), "1次", "300", "金幣"), testing::StartsWith(join));
    // The confirmations have no place for the unit, so it is appended here before comparing.
    EXPECT_EQ(formatText(catalogue().text("GachaConfirm#775"), "1次", "300") + "金幣", join);
    EXPECT_EQ(formatText(catalogue().text("GachaConfirm#811"), "1次", "300") + "金幣", join);
    // A sweepstakes' entry too.
    EXPECT_EQ(formatText(catalogue().text("SweepstakesConfirm#240"), 300, "金幣"), "參加" + join);
    // The price is passed as a number and must come out with a thousands separator.
    EXPECT_EQ(formatText(catalogue().text("SweepstakesConfirm#253"), 10, 3000, "金幣"), "參加10次3,000金幣");

    // What is held after a purchase, as the name change says what is held before one.
    const std::string held = formatText(catalogue().text("ChangeConfirmName#440"), 200, "鑽石");
    // Fixing the result itself keeps the texts below from all drifting together unnoticed.
    EXPECT_EQ(held, "持有：200鑽石");
    // These texts take the unit before the amount, the reverse of the name change, yet must read
    // the same once filled in.
    for (const char* key :
         {"ShopGoldBuyConfirm#773", "ShopGoldBuyConfirm#640", "ShopTicketBuyConfirm#839", "ShopTicketBuyConfirm#695"})
        EXPECT_EQ(formatText(catalogue().text(key), "鑽石", 200), held) << key;

    // The sharing pop-up's lines end alike, whatever is shared.
    const std::string share = "分享給朋友吧！";
    EXPECT_THAT(catalogue().text("GachaMain#4059"), testing::EndsWith(share));
    EXPECT_THAT(formatText(catalogue().text("RankingResult#1311"), "每週收成王"), testing::EndsWith(share));

    // The multi-present's first present is free in the same words on the chooser and its confirmation.
    const std::string firstFree = "第一個禮物免費，";
    EXPECT_THAT(formatText(catalogue().text("FriendPresent#1243"), "禮物"), testing::StartsWith(firstFree));
    EXPECT_THAT(catalogue().text("FriendPresentConfirm#1130"), testing::StartsWith(firstFree));
}

// A frame keeps its corners and stretches what lies between them, so a wrong cut would distort its
// border on screen.
TEST_F(Content, SharedFramesAreCutIntoTheirCornersEdgesAndMiddles) {
    struct Cut {
        std::vector<const char*> names;
        // Widths from left to right, then heights from bottom to top. The middle and between parts
        // are what the borders leave over.
        float left, middle, right, bottom, between, top;
    };
    const std::vector<Cut> cuts = {
        {{"window_000"}, 220, 10, 80, 40, 4, 126},
        {{"window_002_0", "window_002_1", "window_002_4", "window_009"}, 40, 40, 40, 40, 40, 40},
        {{"window_008", "window_016", "window_029"}, 50, 20, 50, 50, 20, 50},
        {{"window_023", "window_023_1", "window_023_2"}, 50, 20, 50, 110, 20, 70},
        {{"window_032"}, 70, 30, 40, 70, 40, 40},
        {{"parts_148_1"}, 12, 103, 12, 0, 22, 0},
        {{"parts_182"}, 20, 22, 20, 20, 22, 20},
        {{"wnd_quest_001", "wnd_quest_002", "wnd_quest_003", "wnd_quest_004"}, 25, 10, 25, 110, 10, 100},
        {{"wnd_chat_001", "wnd_chat_006", "wnd_chat_008", "wnd_chat_009"}, 32, 16, 24, 32, 16, 16},
        {{"wnd_chat_002", "wnd_chat_005", "wnd_chat_007", "wnd_chat_010", "wnd_chat_011"}, 16, 16, 40, 32, 16, 16},
        {{"wnd_flame"}, 16, 16, 16, 16, 16, 16},
        {{"wnd_calendar_back"}, 4, 8, 4, 4, 8, 4},
        {{"greetingCommentBG"}, 12, 8, 12, 12, 8, 12},
        {{"parts_023_select"}, 14, 4, 14, 14, 4, 14},
    };
    for (const Cut& cut : cuts) {
        for (const char* name : cut.names) {
            const Picture frame = pictures().get(name);
            // The three parts must add up to the whole picture: window_000 is 220 + 10 + 80 = 310
            // wide and 40 + 4 + 126 = 170 high.
            EXPECT_EQ(frame.size(), Vec2(cut.left + cut.middle + cut.right, cut.bottom + cut.between + cut.top))
                << name;
            // Borders takes left, bottom, right, top, which is not the order of Cut's fields. For
            // parts_148_1 bottom and top are 0, so it is cut into columns alone.
            EXPECT_EQ(frame.borders(), (Borders{cut.left, cut.bottom, cut.right, cut.top})) << name;
        }
    }
}

// A topic's row is a notebook page over the owner's room, which must not show through behind the row's words.
TEST_F(Content, TheBoardsTopicPageHidesTheRoom) {
    const PictureIndex index = PictureIndex::parse(resources().read(PictureIndex::kFileName)).value();
    const PictureEntry& row = *index.find("parts_193");
    const Image page = decodePng(resources().read(row.page)).value();
    // Within the outline, clear of the rounded corners, in design units of the 716 x 136 picture.
    const float density = static_cast<float>(row.pixelWidth) / row.width;
    int seeThrough = 0;
    for (int y = static_cast<int>(4 * density); y < static_cast<int>(130 * density); ++y) {
        for (int x = static_cast<int>(20 * density); x < static_cast<int>(696 * density); ++x) {
            // The picture is a part of a larger page, so its own offset is added. Channel 3 is
            // alpha, and anything below 255 lets the room through.
            if (page.pixel(row.x + x, row.y + y)[3] != 255) ++seeThrough;
        }
    }
    // Counting first gives one failure with the number of pixels instead of one for each pixel.
    EXPECT_EQ(seeThrough, 0);
}

TEST_F(Content, EveryBakedAnimationLoads) {
    for (const std::string& path : pathsOf(".vordex")) {
        // pathsOf drops the extension, so it is added again for reading. EXPECT goes on after a
        // failure, so each bundle that does not load is named.
        EXPECT_TRUE(AnimationTemplate::fromBundle(resources().read(path + ".vordex"))) << path;
    }
}

} // namespace
} // namespace grelo
