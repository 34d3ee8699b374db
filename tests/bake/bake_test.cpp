/*
 * Writes small source files into a temporary workshop, bakes them and reads the results back as an
 * index, pages, packages and error lines. The fixture's helpers share that workshop, so a later
 * bake sees the output and cache of the earlier ones, which the tests on repeated runs rely on.
 * The error set is replaced on each run and holds the latest run's messages alone.
 */
#include "bake/bake.h"

#include <gmock/gmock.h>

#include <cstring>

#include "bake/bitmap.h"
#include "bake/source.h"
#include "engine/anim/animation_data.h"
#include "engine/gfx/levels.h"
#include "engine/gfx/picture_index.h"
#include "engine/io/files.h"

namespace grelo::bake {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Bake : public testing::Test {
protected:
    void put(const std::string& file, std::string_view text) { writeFile(workshop_.assets / file, text); }

    /// Returns how many files it wrote.
    std::size_t bake() {
        Report report;
        const std::size_t written = bakeContent(workshop_, report);
        errors = report.errors();
        return written;
    }

    std::vector<std::string> expand(std::string_view text) {
        put("source", text);
        Report report;
        std::vector<std::string> lines;
        for (const Line& line : readSource(workshop_.assets / "source", report)) {
            lines.emplace_back();
            // The bar after each word keeps a quoted word with a space apart from two words.
            for (const Word& word : line.words) lines.back() += word.text + '|';
        }
        errors = report.errors();
        return lines;
    }

    bool has(const std::string& file) const { return fs::exists(workshop_.content / file); }
    std::string output(const std::string& file) const { return readFile(workshop_.content / file); }
    PictureIndex index() const { return PictureIndex::parse(output("pictures.index")).value(); }

    /// As 0xRRGGBBAA, counted from the picture's top left pixel.
    std::uint32_t pixel(std::string_view picture, int x, int y) const {
        // Requires the picture to be in the index. The coordinates are added to its place on the
        // page, so -1 reads the border just outside it.
        const PictureEntry entry = *index().find(picture);
        const Pixel p = Bitmap::fromPng(output(entry.page)).at(entry.x + x, entry.y + y);
        // The red byte is widened before the shift; as a plain int, a value of 128 or more would
        // run into the sign bit. Opaque red gives 0xFF0000FF.
        return std::uint32_t{p.r} << 24 | p.g << 16 | p.b << 8 | p.a;
    }

    // A set, so messages are compared in text order and repeated ones count once.
    std::set<std::string> errors;

private:
    // Must be declared before the workshop, whose paths are built from it; members are initialised
    // in this order.
    TemporaryFolder folder_;
    Workshop workshop_{folder_.path() / "assets", folder_.path() / "content", folder_.path() / "cache"};
};

TEST_F(Bake, ExpandsLoopsTablesMacrosAndArithmetic) {
    put("shared.inc", "set base 10\ndefine pair a b=x\n  {a} \"{b}\"\nend\n");
    // With base 10, n = 1 gives 10 + 2 = 12, padded to 012. Id 7 + 5 = 12 is c in hexadecimal. The
    // last call leaves out b, so its default x is used.
    EXPECT_THAT(expand(R"(include shared.inc
        for n in 1..2   # a comment with a {brace
          item_{base+n*2:3} #fff
        end
        for id name in
          7 "two words"
        do
          use pair {id+5:x} "{name}"
        end
        use pair {-(1+2)/2})"),
                ElementsAre("item_012|#fff|", "item_014|#fff|", "c|two words|", "-1.5|x|"));
    EXPECT_THAT(errors, IsEmpty());

    // Two of these refer to themselves: the macro uses itself, and "source" is the very file that
    // expand() writes. Both must end in one error instead of running on.
    for (const char* bad :
         {"for n in 1..2", "x {nobody}", "x {1/0}", "x \"open", "define a\nuse a\nend\nuse a", "include source"}) {
        expand(bad);
        EXPECT_EQ(errors.size(), 1u) << bad;
    }
}

TEST_F(Bake, ReportsEachBadLineAndBakesTheRest) {
    put("pictures/a.pictures", R"(Image/GUI/A/good 10x10 fill
        Image/GUI/B/good 10x10 fill
        Image/style 10x10 nonsense
        Image/option 10x10 fill colour=red
        Image/colour 10x10 fill color=reddish
        Image/file 10x10 svg file=none.svg
        Image/last 10x10 fill
        dir Image/GUI/C/
          + fill color=red)");
    // The second run finds the output and cache of the first and must still report the same lines.
    for (int run = 0; run < 2; ++run) {
        bake();
        EXPECT_THAT(errors,
                    ElementsAre(HasSubstr("a.pictures:2: error: 'good' is already"), HasSubstr(":3:"), HasSubstr(":4:"),
                                HasSubstr(":5:"), HasSubstr(":6:"), HasSubstr(":9: error: there is no picture above")));
        // The first good and last survive. The second good is refused despite its other folder,
        // because the final part of the path has to be unique.
        EXPECT_EQ(index().entries().size(), 2u);
    }
}

TEST_F(Bake, PacksPicturesWithTheirStatesBordersAndBleed) {
    put("art/a.svg", R"svg(<svg viewBox="0 0 100 100"><rect id="unit" width="1" height="1" fill="#F00"/>
        <use id="dot" href="#unit" transform="translate(70 20) scale(9)"/><rect width="100" height="100"/></svg>)svg");
    put("pictures/a.pictures", R"(dir Image/GUI/Parts
        key 20x10 fill color=#00f states=0,2 border=1,2,3,4
        dot 10x10 svg file=a.svg id=dot recolor=#f00>#0f0)");
    bake();
    ASSERT_THAT(errors, IsEmpty());
    const PictureEntry key = *index().find("Atlas/Any/key_0");
    // Pages hold two pixels per unit, so a width of 20 takes 40 pixels.
    EXPECT_EQ(std::tuple(key.width, key.pixelWidth, key.borderBottom, key.borderTop), std::tuple(20, 40, 2, 4));
    // The colour continues beyond the corner, so that smoothing at the edge does not mix in a
    // neighbour or empty space.
    EXPECT_EQ(pixel("key_0", -1, -1), 0x0000FFFFu);
    EXPECT_NE(pixel("key_2", 5, 5), 0x0000FFFFu);
    // The dot is drawn by its id alone and fills its 20 pixels from corner to corner; the black
    // rectangle covering the whole drawing must not show. Its red comes from the referenced unit,
    // so recolouring has to follow the reference.
    EXPECT_EQ(pixel("dot", 1, 1), 0x00FF00FFu);
    EXPECT_EQ(pixel("dot", 18, 18), 0x00FF00FFu);
}

TEST_F(Bake, GroupsPicturesThatShowTogetherOnPagesOfTheirOwn) {
    put("pictures/a.pictures", "Image/a 10x10 fill page=hud\nImage/b 10x10 fill\nImage/bad 10x10 fill page=../x");
    put("pictures/c.pictures", "Image/c 10x10 fill page=hud\nImage/wide 600x10 fill page=hud\nImage/lone 600x10 fill");
    bake();
    EXPECT_THAT(errors, ElementsAre(HasSubstr("a.pictures:3:")));
    // A named page gathers pictures from several source files, even the wide one. Without a name,
    // b goes on its source file's page and the equally wide lone gets a page to itself.
    for (const char* grouped : {"a", "c", "wide"}) EXPECT_EQ(index().find(grouped)->page, "pages/hud-0.png") << grouped;
    EXPECT_EQ(index().find("b")->page, "pages/a-0.png");
    EXPECT_EQ(index().find("lone")->page, "pages/Image/lone.png");
}

TEST_F(Bake, WritesEachPagesSmallerLevelsBesideIt) {
    put("pictures/a.pictures", "Image/a 30x14 fill color=#ff000088\nImage/lone 600x11 fill color=#0f0");
    bake();
    ASSERT_THAT(errors, IsEmpty());
    for (const char* name : {"a", "lone"}) {
        const std::string page = index().find(name)->page;
        const Bitmap bitmap = Bitmap::fromPng(output(page));
        Texels premultiplied{bitmap.width, bitmap.height, std::vector<std::uint8_t>(bitmap.pixels.size() * 4)};
        std::memcpy(premultiplied.bytes.data(), bitmap.pixels.data(), premultiplied.bytes.size());
        // Colours are multiplied by alpha before the levels are made, so transparent pixels do not
        // tint the smaller ones. The half-transparent red picture is what makes this step matter.
        premultiplyTexels(premultiplied.bytes);
        const Bitmap levels = Bitmap::fromPng(output(levelsFileOf(page)));
        // The expected levels come from the engine's own function, so baked files and engine must
        // agree byte for byte.
        const Texels expected = stackedLevels(premultiplied);
        EXPECT_EQ(std::pair(levels.width, levels.height), std::pair(expected.width, expected.height)) << name;
        EXPECT_EQ(std::memcmp(levels.pixels.data(), expected.bytes.data(), expected.bytes.size()), 0) << name;
    }
}

TEST_F(Bake, FitsEachDigitToItsInkWithoutCuttingIt) {
    put("pictures/a.pictures", R"(dir Image/GUI/Font/
        d_ 26x36 digits pad=1
        barred_ 26x36 digits pad=1
          + fill color=#f00 box=0,0,2,36)");
    bake();
    ASSERT_THAT(errors, IsEmpty());
    const auto blankEdges = [&](const std::string& name) {
        const PictureEntry entry = *index().find(name);
        for (int y = 0; y < entry.pixelHeight; ++y) {
            // Ink in the first or last column would mean that the fitting had cut into the digit.
            // Just the width is fitted; the height has to stay 36.
            if ((pixel(name, 0, y) & 0xFF) != 0 || (pixel(name, entry.pixelWidth - 1, y) & 0xFF) != 0) return false;
        }
        return entry.height == 36;
    };
    for (const char digit : std::string_view("0123456789")) EXPECT_TRUE(blankEdges(fmt::format("d_{}", digit)));
    EXPECT_EQ(index().find("d_0")->width, 26);
    EXPECT_LT(index().find("d_1")->width, index().find("d_4")->width);

    // A layer added below the line is fitted with the rest.
    EXPECT_TRUE(blankEdges("barred_1"));
    const PictureEntry barred = *index().find("barred_1");
    // The bar at the left edge belongs to the ink, so the barred 1 must be wider than the plain
    // one.
    EXPECT_GT(barred.width, index().find("d_1")->width);
    int firstRed = 0;
    // Scans the middle row. If there is no red, the scan ends at the full width and the check
    // below fails.
    while (firstRed < barred.pixelWidth && pixel("barred_1", firstRed, barred.pixelHeight / 2) != 0xFF0000FFu)
        ++firstRed;
    EXPECT_LT(firstRed, barred.pixelWidth / 2);
}

TEST_F(Bake, RewritesOnlyWhatChangedAndRemovesWhatIsGone) {
    put("pictures/a.pictures", "Image/a 10x10 fill color=red\nSERVER/image/banner 10x10 fill");
    put("pictures/b.pictures", "Image/b 10x10 fill color=red");
    bake();
    EXPECT_TRUE(has("server/image/banner.png"));
    EXPECT_EQ(bake(), 0u);

    put("pictures/a.pictures", "Image/a 10x10 fill color=#123");
    // The page of b is not rewritten, and removing the banner does not count as writing.
    EXPECT_EQ(bake(), 2u) << "the page and its smaller levels";
    EXPECT_EQ(pixel("a", 0, 0), 0x112233FFu);
    EXPECT_FALSE(has("server/image/banner.png"));
}

TEST_F(Bake, DownloadsAreSelfContainedAndVersioned) {
    const auto bakeWithColour = [&](const std::string& colour) {
        put("pictures/crops.pictures", "CACHE/CROP/M/leaf 10x10 fill tutorial color=" + colour);
        bake();
        return output("packages/index.json");
    };
    // Stays the same for both bakes, so the colour of the leaf is the one thing that differs
    // between the two indexes.
    put("animations/crops.anim", "animation CACHE/CROP/ANIM/plant tutorial\npart leaf picture=CACHE/CROP/M/leaf");
    const std::string before = bakeWithColour("leaf");
    ASSERT_THAT(errors, IsEmpty());
    EXPECT_THAT(before, testing::AllOf(HasSubstr("\"M/leaf.png\""), HasSubstr("\"ANIM/plant.vordex\"")));
    // Finding the picture's bytes unchanged inside the archive means it is stored without
    // compression.
    EXPECT_THAT(output("packages/CROP/crops.zip"), HasSubstr(output("download/CROP/M/leaf.png")));
    // The animation carries its own copy of the picture, so it can be shown without fetching
    // another file.
    EXPECT_EQ(anim::decode(output("download/CROP/ANIM/plant.vordex"))->materials.at(0).png,
              output("download/CROP/M/leaf.png"));
    // The word tutorial also puts a copy of the picture and of the animation into the content
    // under Image/Tutorial.
    EXPECT_TRUE(index().find("Image/Tutorial/CROP/M/leaf"));
    EXPECT_TRUE(has("Image/Tutorial/CROP/ANIM/plant/PrefabAnimation/plant.vordex"));
    // A new colour has to change the package index, which is how a changed download can be told
    // from the old one.
    EXPECT_NE(bakeWithColour("coral"), before);
}

} // namespace
} // namespace grelo::bake
