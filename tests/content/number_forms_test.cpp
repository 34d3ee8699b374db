// Holds the catalogues to the forms of numbers that docs/glossary.md settles.

#include <gmock/gmock.h>

#include <fstream>
#include <regex>

#include "support/folders.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;

struct Form {
    const char* says;
    std::regex wrong;
};

// A number is a digit or a placeholder; a unit is one of the words the catalogues count with.
const std::vector<Form>& forms() {
    static const std::string number = R"((?:\d|\}))";
    static const std::string blank = "(?: |\u3000)";
    static const std::vector<Form> all = {
        {"a unit stands against its number",
         std::regex(number + blank +
                    "+(?:分鐘|小時|天|次|個|件|名|位|顆|枚|格|級|鑽|金幣|分|秒|張|人|字|倍|點|週|對)")},
        {"diamonds follow their amount", std::regex("鑽" + blank + R"(*(?:\d|\{))")},
        {"a name and its count are parted by a half-width space", std::regex("\\}\u3000\\{")},
        {"a count of a total has no spaces around its slash",
         std::regex(number + blank + "+/|/" + blank + R"(+(?:\d|\{))")},
    };
    return all;
}

std::vector<std::string> breaches(const std::string& text) {
    std::vector<std::string> found;
    for (const Form& form : forms())
        if (std::regex_search(text, form.wrong)) found.emplace_back(form.says);
    return found;
}

TEST(NumberForms, TellTheSettledFormsFromTheirVariants) {
    const std::pair<const char*, bool> cases[] = {
        {"還要再等60分鐘喔！", true},
        {"再過 60 分鐘", false},
        {"還要再等{2} 分鐘", false},
        {"稻草人 1個", true},
        {"稻草人　{1}", true},
        {"{0}　{1}", false},
        {"5鑽", true},
        {"{3} 鑽", false},
        {"恢復體力：鑽 5", false},
        {"{0}顆{1}", true},
        {"鑽石不夠", true},
        {"戀愛經驗值 +5、親密度 +2！", true},
        {"農地等級 {0}/{1}", true},
        {"{0}　{1} / {2}", false},
        {"第{0}名", true},
        {"{0} 向你送了禮物", true},
    };
    for (const auto& [text, settled] : cases) EXPECT_EQ(breaches(text).empty(), settled) << text;
}

TEST(NumberForms, EveryCatalogueFollowsThem) {
    std::vector<std::string> problems;
    for (const auto& entry : fs::directory_iterator(projectFolder() / "assets/texts")) {
        if (entry.path().extension() != ".po") continue;
        std::ifstream in(entry.path());
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            if (!line.starts_with("msgstr ")) continue;
            for (const std::string& says : breaches(line))
                problems.push_back(fmt::format("{}:{}: {}: {}", entry.path().filename().string(), number, says, line));
        }
    }
    EXPECT_THAT(problems, testing::IsEmpty()) << fmt::format("{}", fmt::join(problems, "\n"));
}

} // namespace
} // namespace grelo
