#include <gmock/gmock.h>

#include "engine/audio/audio.h"
#include "engine/base/fault.h"
#include "engine/io/catalogue.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "engine/io/resources.h"
#include "engine/io/strings.h"
#include "engine/io/text_format.h"
#include "engine/io/zip_reader.h"
#include "engine/text/line_breaks.h"
#include "support/zip_files.h"

namespace grelo {
namespace {

namespace fs = std::filesystem;
using testing::SizeIs;

/// Little-endian 32-bit words, for the headers of binary files.
std::string words(std::initializer_list<std::uint32_t> values) {
    return {reinterpret_cast<const char*>(values.begin()), values.size() * sizeof(std::uint32_t)};
}

TEST(Strings, CountAndCutInUtf16UnitsWithoutHalvingACharacter) {
    const std::string text = "a農🌽b";
    EXPECT_EQ(utf16Length(text), 5);
    EXPECT_EQ(utf16Left(text, 3), "a農");
    EXPECT_EQ(utf16Left(text, -1), "");
    EXPECT_EQ(utf16Mid(text, 3, 99), "🌽b");
    // What a player sees as one character stays whole.
    EXPECT_EQ(utf16Left("a👩‍🌾", 4), "a");
    EXPECT_EQ(utf16Left("a👩‍🌾b", 6), "a👩‍🌾");
    EXPECT_EQ(utf16Left("🇹🇼🇹🇼", 6), "🇹🇼");
    EXPECT_EQ(utf16Left("ae\u0301", 2), "a");
    EXPECT_EQ(utf16Left("a\xFF\xFE"
                        "b",
                        2),
              "a\xFF");
    EXPECT_EQ(validUtf8("a\xFF"
                        "b\xE8\xBE"),
              "a\uFFFDb\uFFFD");
}

TEST(Strings, LinesBreakBetweenPhrasesBeforeWordsAndWordsStayWhole) {
    // "/" where a line may break between phrases, "|" between the content words of a phrase, "·" between a function
    // word and the word that it leans on.
    const auto marked = [](std::string_view text) {
        std::string result;
        for (const BreakableCharacter& place : lineBreakPlaces(text)) {
            if (place.begin > 0 && place.before == LineBreak::BetweenPhrases) result += "/";
            if (place.begin > 0 && place.before == LineBreak::BetweenWords) result += "|";
            if (place.begin > 0 && place.before == LineBreak::InPhrase) result += "·";
            result += text.substr(place.begin, place.end - place.begin);
        }
        return result;
    };
    const std::pair<const char*, const char*> cases[] = {
        // Phrases part after a mark, after a 的 that ends a modifier and before the function words that start a
        // phrase; an adverb, a negation or a preposition leads into what follows, a verb with 得 into its
        // complement, and content words in a row stay together.
        {"白白胖胖的好彩頭。一分鐘就能收成，最適合新手。", "白白胖胖的/好彩頭。/一分鐘/就·能·收成，/最適合·新手。"},
        {"閃閃發光的稻穗，連腳下的泥土都變得不一樣。", "閃閃發光的/稻穗，/連·腳下的/泥土/都·變得·不·一樣。"},
        {"一層包著一層，清晨採收的最清甜。", "一層·包·著/一層，/清晨|採收的/最·清甜。"},
        {"安裝在噴泉預定地，投入金幣許願就會產生許願幣。", "安裝/在·噴泉|預定|地，/投入|金幣|許願/就會·產生|許願幣。"},
        // A count starts a phrase with what it counts, and counts stay in a row; a pronoun goes with what follows,
        // and a 的 after it with what it owns; a verb of one character keeps its preposition.
        {"口袋裡裝得下三顆番茄。", "口袋·裡|裝得·下/三顆·番茄。"},
        {"一針一線織出來的心意。", "一針|一線·織·出來的/心意。"},
        {"在這裡說我願意。", "在·這裡·說|我·願意。"},
        {"我的農場", "我的|農場"},
        {"把春天穿在身上。", "把·春天|穿·在·身上。"},
        {"讀取留言板時發生錯誤，", "讀取|留言板·時/發生|錯誤，"},
        // A verb's aspect ends a phrase, and a share stays with what it is of.
        {"小小的白花，悄悄藏著說不出口的喜歡。", "小小的/白花，/悄悄|藏著/說不出口的/喜歡。"},
        {"恢復體力上限的50%。", "恢復|體力|上限的|50%。"},
        // A 的 of its own goes with the word before it, and the marks with their words.
        {"農場裡的鄰居都是虛構的角色。", "農場·裡的/鄰居/都是·虛構的/角色。"},
        // Words of the game that the dictionary parts stay whole.
        {"投入許願幣，打開禮物盒。", "投入|許願幣，/打開|禮物盒。"},
        {"通用轉蛋券和戀愛經驗值", "通用|轉蛋券/和·戀愛|經驗值"},
        // A number stays with its unit, in digits and in words.
        {"服飾的倉庫空間各增加10格", "服飾的/倉庫|空間/各·增加|10格"},
        {"歡迎來到 Grelo！「好」", "歡迎|來到· /Grelo！/「好」"},
        {"的確\n的", "的確\n/的"},
    };
    for (const auto& [text, broken] : cases) EXPECT_EQ(marked(text), broken) << text;
    EXPECT_EQ(lettersIn("「過了。」 \n"), 2);
}

TEST(Strings, TellsTextsThatShowNothingOrHideACharacter) {
    struct Case {
        std::string text;
        bool blank;
        bool hiding;
    };
    const Case cases[] = {
        {"", true, false},
        {" \u3000", true, false},
        // Line breaks of every kind and format characters, which lift a text onto a line of its own or steer it.
        {"\n", true, true},
        {"攻一\u2028", false, true},
        {"\u2029攻一", false, true},
        {"攻\u0085一", false, true},
        {"攻\uFFF9一", false, true},
        {"\u0600攻", false, true},
        {"\u200B\u200B", true, true},
        {"\u202E\u2066", true, true},
        {"\u3164", true, true},
        {"\u00A0\u2800", true, true},
        {"\uFEFF\u2028", true, true},
        {"小\u200B禾", false, true},
        {"小\u00A0禾", false, true},
        {"官\u200D方", false, true},
        {"小 禾", false, false},
        {"👩‍🌾小芽", false, false},
        {"❤️", false, false},
        {"👍🏽", false, false},
        {"\U0001F3F4\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F", false, false},
        {"\uFE0F", true, true},
        {"a\u200D", false, true},
        // Marks with nothing to be drawn on: Thai vowels, accents, Hebrew points, a virama, an enclosing circle.
        {"\u0E49\u0E4A\u0E31", true, false},
        {" \u0301\u0308", true, false},
        {"\u05B7\u05BC", true, false},
        {"\u094D\u20DD", true, false},
        {"\u0E01\u0E49", false, false},
        // Selectors of every range after a character that has no such form.
        {"官\uFE00方", false, true},
        {"小\uFE0F滿", false, true},
        {"官\U000E0100方", false, true},
        {"官\u180B方", false, true},
        {"\u2764\uFE0E", false, true},
        {"\u2764\uFE0F\uFE0F", false, true},
        {"\U0001F469\u200D\U0001F33E\u200D", false, true},
        // One mark twice on a character, drawn over itself, or two enclosures of it, in an order nobody sees; an
        // accent and an enclosure, or one enclosure on each character, are drawn.
        {"e\u0301\u0301", false, true},
        {"攻\u20DD\u20DD", false, true},
        {"攻\u20DD\u0301\u20DD", false, true},
        {"攻\u20DD\u20DE", false, true},
        {"攻\u20DE\u20DD", false, true},
        {"攻\u20DD\u0301\u20E4", false, true},
        {"攻\u0301\u20DD", false, false},
        {"攻\u20DD一\u20DD", false, false},
        {"1\uFE0F\u20E3", false, false},
        {"\U0001F3F3\uFE0F\u200D\U0001F308", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(looksBlank(c.text), c.blank) << c.text;
        EXPECT_EQ(hasHiddenCharacter(c.text), c.hiding) << c.text;
    }
}

TEST(Strings, FoldsCompatibilityCharactersAndTellsTheUndrawable) {
    EXPECT_EQ(foldCompatibility("\u2F29滿"), "小滿");     // a Kangxi radical
    EXPECT_EQ(foldCompatibility("管\uF9E4員"), "管理員"); // a compatibility ideograph
    EXPECT_EQ(foldCompatibility("Ｆａｒｍ１"), "Farm1");  // fullwidth forms
    EXPECT_EQ(foldCompatibility("e\u0301小"), "\u00E9小");
    const std::pair<std::string, bool> texts[] = {
        {"小滿🌽", false},
        {"\U0001F3F4\U000E0067\U000E0062\U000E0073\U000E0063\U000E0074\U000E007F", false},
        {"農\uE000", true},   // private use
        {"\U000F0000", true}, // private use, plane 15
        {"農\uFDD0", true},   // noncharacters
        {"\uFFFF", true},
        {"農\U000E0041", true},                   // a tag of no flag
        {"\U0001F3F4\U000E0067\U000E0062", true}, // a flag's tags without their end
        {"\U0001F3F4\U000E007F", true},
        {"\U0001F3F4", false},
    };
    for (const auto& [text, undrawable] : texts) EXPECT_EQ(hasUndrawableCharacter(text), undrawable) << text;
}

TEST(Strings, CountsTheMarksOnOneCharacter) {
    const std::pair<std::string, int> texts[] = {
        {"小滿", 0},
        {"\u1EC7", 2}, // two accents in one precomposed letter
        {"a\u0301\u0302\u0303\u0304b\u0301", 4},
        {"1\uFE0F\u20E3", 1},
        {"\u0E01\u0E31\u0E48", 2},
        {"攻\u20DD\u20DE\u0301\u20DF", 4}, // enclosing marks are marks
    };
    for (const auto& [text, marks] : texts) EXPECT_EQ(mostStackedMarks(text), marks) << text;
}

TEST(Strings, TextsThatLookAlikeShareAKey) {
    const std::pair<std::string, std::string> alike[] = {
        {"官\uFE00方", "官方"},
        {"小\U000E0100滿", "小滿"},
        {"Ｆａｒｍ１", "Farml"},
        {"ロロ", "口口"},
        {"\u2F29滿", "小滿"},
        {"\u2764\uFE0F", "\u2764"},
        {"博士", "博土"},
        // Marks typed twice, and breaks and format characters, change nothing of the look.
        {"攻\u20DD\u20DD", "攻\u20DD"},
        {"e\u0301\u0301", "\u00E9"},
        {"攻一\u2028", "攻一"},
        {"攻\uFFF9一", "攻一"},
    };
    for (const auto& [one, other] : alike) EXPECT_EQ(lookAlikeKey(one), lookAlikeKey(other)) << one;
    // Traditional and simplified forms, and characters told apart by one stroke, are other names.
    const std::pair<std::string, std::string> apart[] = {
        {"小滿", "小满"},
        {"千", "干"},
        {"己", "已"},
        {"Farm", "farm"},
        {"王小明", "王小朋"},
        {"攻\u20DD", "攻"},
        {"攻\u20DD一\u20DD", "攻\u20DD一"},
    };
    for (const auto& [one, other] : apart) EXPECT_NE(lookAlikeKey(one), lookAlikeKey(other)) << one;
}

TEST(Strings, SearchIgnoresCaseKanaTypeAndWidth) {
    EXPECT_TRUE(containsFolded("大きなＴｏｍａｔｏ", "tOMA"));
    EXPECT_TRUE(containsFolded("バナナの木", "ばな"));
    EXPECT_TRUE(containsFolded("バナナの木", "ﾊﾞﾅ"));
    EXPECT_FALSE(containsFolded("バナナの木", "はな"));
}

TEST(TextFormat, FillsPlaces) {
    EXPECT_EQ(formatText("{1}{0}{{{1}}}", "{1}", 2), "2{1}{2}");
    EXPECT_EQ(formatText("{0} {1} {2}", 1.5f, 2.0f, 0.1f), "1.5 2 0.1");
    EXPECT_EQ(formatText("{0:F1}% {1:#,0} {2:N0} {3:D2} {3:000}", 0.25f, -123456, 1234567.5, 7),
              "0.3% -123,456 1,234,568 07 007");
    EXPECT_EQ(formatText("{0}{1}{", 1), "1{1}{");
    EXPECT_THAT(takeFaults(), SizeIs(1));
}

class FilesTest : public testing::Test {
protected:
    TemporaryFolder temporary;
    const fs::path& root = temporary.path();
};

TEST_F(FilesTest, AWriteReplacesWholeAndAFailedOneLeavesNothing) {
    writeFile(root / "a/b", "first, and longer");
    writeFile(root / "a/b", "second");
    EXPECT_EQ(readFile(root / "a/b"), "second");
    EXPECT_THROW(writeFile(root / "a", "over a folder"), Fault);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(root), {}), 2);
    EXPECT_FALSE(tryReadFile(root / "a"));
}

TEST_F(FilesTest, TheDataFolderIsForItsOwnerOnly) {
    EXPECT_EQ(fs::status(Folders(root / "game").data()).permissions(), fs::perms::owner_all);
    writeFile(root / "file", "");
    EXPECT_THROW(Folders(root / "file"), Fault);
}

TEST_F(FilesTest, ResourcesStayInsideTheirFolder) {
    writeFile(root / "secret", "x");
    writeFile(root / "content/a..b", "y");
    const Resources content(root / "content");
    EXPECT_EQ(content.read("a..b"), "y");
    EXPECT_FALSE(content.exists("../secret"));
    EXPECT_THROW(content.read((root / "secret").string()), Fault);
}

TEST_F(FilesTest, ZipFilesAreBounded) {
    writeZip(root / "a.zip", {{"one", "12345"}, {"empty", ""}, {"two", "678"}});
    const ZipReader package(root / "a.zip");
    EXPECT_EQ(package.read(package.entries().at(1)), "");
    EXPECT_EQ(package.read(package.entries().at(2)), "678");
    for (const ZipLimits limits : {ZipLimits{.entries = 2}, ZipLimits{.entryBytes = 4}, ZipLimits{.totalBytes = 7}}) {
        EXPECT_THROW(ZipReader(root / "a.zip", limits), Fault);
    }
}

TEST_F(FilesTest, TheCatalogueFallsBackToTheLanguageAndThenToTheKey) {
    const std::string header = "Content-Type: text/plain; charset=UTF-8\n";
    const std::string tables = words({0x950412DE, 0, 2, 28, 44, 0, 0, 0, 60, 3, 61, 40, 65, 3, 106});
    writeFile(root / "Locale/zh/LC_MESSAGES/game.mo", tables + '\0' + "A#1" + '\0' + header + '\0' + "米" + '\0');
    Catalogue texts;
    texts.load(Resources(root), "zh-TW", "game");
    EXPECT_EQ(texts.text("A#1"), "米");
    EXPECT_EQ(texts.text("A#2"), "A#2");
    EXPECT_THAT(takeFaults(), SizeIs(1));

    writeFile(root / "Locale/zh-TW/LC_MESSAGES/game.mo", "damaged");
    texts.load(Resources(root), "zh-TW", "game");
    EXPECT_FALSE(texts.contains("A#1"));
    EXPECT_THAT(takeFaults(), SizeIs(1));
}

TEST_F(FilesTest, AudioBehavesAlikeWithAndWithoutADevice) {
    constexpr std::uint32_t bytes = 88200;
    writeFile(root / "tune.wav", "RIFF" + words({36 + bytes}) + "WAVEfmt " +
                                     words({16, 0x00010001, 44100, bytes, 0x00100002}) + "data" + words({bytes}) +
                                     std::string(bytes, '\0'));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const Resources content(root);
    for (const Audio::Output output : {Audio::Output::Device, Audio::Output::Silent}) {
        Audio sound(content, output);
        EXPECT_FALSE(sound.playEffect("missing"));
        EXPECT_FALSE(sound.openTrack("missing"));
        // More effects than there are channels must leave room for the music.
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(sound.playEffect("tune"));
        const auto track = sound.openTrack("tune");
        track->play(true);
        sound.stopEffects();
        EXPECT_TRUE(track->isPlaying());
        track->pause();
        EXPECT_FALSE(track->isPlaying());
        track->play(true);
        EXPECT_TRUE(track->isPlaying());
    }
}

TEST(Png, RoundTripsAndRefusesWhatIsDamagedOrHuge) {
    Image image(2, 3);
    std::ranges::copy(std::array{10, 20, 30, 40}, image.pixel(1, 2));
    const std::string png = encodePng(image);
    EXPECT_EQ(decodePng(png).value().pixels, image.pixels);

    const Image opaque = decodePng(encodePng(image, PngAlpha::Drop)).value();
    EXPECT_THAT(std::vector(opaque.pixel(1, 2), opaque.pixel(1, 2) + 4), testing::ElementsAre(10, 20, 30, 255));

    EXPECT_FALSE(decodePng(""));
    EXPECT_FALSE(decodePng(png.substr(0, 45)));
    EXPECT_FALSE(decodePng(encodePng(Image(Image::maxSide + 1, 1))));
}

} // namespace
} // namespace grelo
