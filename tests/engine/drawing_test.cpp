/*
 * Draws small scenes and checks the result pixel by pixel, along with the steps behind it:
 * batching, texture upload, reduced levels, text layout and the choice of a window context. The
 * fixture holds a world with one camera, and its helpers leave each picture in shot, which the
 * pixel readers look at. A capture waits for whatever it needs, while a live frame leaves out what
 * the worker has not finished. Live tests therefore count frames: one asks the worker, a later one
 * takes over and uploads the result. Tests without the fixture work on plain data.
 */
#include <gtest/gtest.h>

#include "engine/gfx/camera.h"
#include "engine/gfx/draw_list.h"
#include "engine/gfx/gl_context.h"
#include "engine/gfx/gl_device.h"
#include "engine/gfx/levels.h"
#include "engine/gfx/mask.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sorting_group.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/texture.h"
#include "engine/io/files.h"
#include "engine/io/image.h"
#include "engine/scene/screen.h"
#include "engine/scene/worker.h"
#include "engine/text/label.h"

namespace grelo {
namespace {

// Without alpha, in the form that at() returns. Pictures take 0xRRGGBBAA instead, hence color << 8
// | 0xFF further down.
constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, red = 0xFF0000, green = 0x00FF00, blue = 0x0000FF;

/// Rows from the top, as 0xRRGGBBAA.
Picture pictureOf(const std::vector<std::vector<std::uint32_t>>& rows, float density = 1) {
    // The first row gives the width, so there must be one, and the others must be at least as
    // long.
    Image image(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            for (int i = 0; i < 4; ++i) image.pixel(x, y)[i] = static_cast<std::uint8_t>(rows[y][x] >> (24 - 8 * i));
        }
    }
    // Density is texels per unit: at 0.25 one texel covers 4 units.
    return Picture::fromImage(std::move(image), density);
}

class Drawing : public testing::Test {
protected:
    Drawing() {
        // On this screen one unit is one pixel, so x runs from -100 to 100 and y from -50 to 50,
        // with the origin in the middle.
        screen().size = {200, 100};
        camera.clearColor = Color::fromHex(black);
    }

    Sprite& square(std::uint32_t color, Vec3 position, float side = 20, Node* parent = nullptr) {
        Sprite& sprite = (parent ? *parent : scene).spawn<Sprite>("square", Picture::white(), Vec2(side));
        sprite.color = Color::fromHex(color);
        sprite.node().position = position;
        return sprite;
    }

    void draw() { shot = renderer().screenshot(); }

    /// The pixel right of and above a point, counted from the centre.
    std::uint32_t at(int x, int y) const {
        // Image rows count from the top while y counts upwards: of 100 rows, y = 0 is row 49, just
        // above the centre.
        const std::uint8_t* pixel = shot.pixel(shot.width / 2 + x, shot.height / 2 - 1 - y);
        return static_cast<std::uint32_t>(pixel[0] << 16 | pixel[1] << 8 | pixel[2]);
    }

    /// The box around the pixels that have anything of a colour's channels.
    Rect extentOf(std::uint32_t channels) const {
        // One shared channel is enough, so asking for red finds white pixels too. The box includes
        // the far side of its last pixel, and is empty when nothing matches.
        std::optional<Rect> box;
        for (int y = -shot.height / 2; y < shot.height / 2; ++y) {
            for (int x = -shot.width / 2; x < shot.width / 2; ++x) {
                const Rect pixel = Rect::between(Vec2(x, y), Vec2(x + 1, y + 1));
                if (at(x, y) & channels) box = box ? box->united(pixel) : pixel;
            }
        }
        return box.value_or(Rect{});
    }

    /// Before the pictures of a test that draws live frames, which a capture would upload.
    void openSurface() {
        draw(); // opens the context
        surface.emplace(200, 100);
    }

    /// A frame as the game draws it, which leaves out what is not ready yet; what the worker read comes with the next.
    void liveFrame() {
        // The order matters: running the frame first hands over what the worker finished, and
        // drawing asks it for more. Waiting at the end makes the number of frames until something
        // shows independent of the worker's speed.
        game.runFrame();
        renderer().draw(200, 100, {0, 0, 200, 100});
        shot = surface->read();
        worker().wait();
    }

    World game;
    Node& scene = game.scene();
    // The mask 1u takes in layer 0 alone, where nodes are unless a test moves them.
    Camera& camera = scene.spawn<Camera>("camera", 1u);
    Image shot;
    std::optional<RenderTarget> surface;
};

TEST_F(Drawing, SortsByCameraThenDepthThenTree) {
    // The smaller z is in front, even by this little. At equal depth the later node in the tree
    // wins, as the green square at x = 0 does.
    square(red, {-60, 0, -5.00001f});
    square(green, {-60, 0, -5});
    square(red, {0, 0, 1});
    square(green, {0, 0, 1});
    square(blue, {60, 0, 500}).node().layer = 31;
    square(red, {60, 0, -9});
    square(white, {0, 30, 0}).node().layer = 7;
    // This camera draws layer 31 after the first one, so the blue square at depth 500 covers the
    // red one at -9. Layer 7 is seen by neither camera.
    scene.spawn<Camera>("front", 1u << 31, 1);
    draw();
    EXPECT_EQ(at(-60, 0), red);
    EXPECT_EQ(at(0, 0), green);
    EXPECT_EQ(at(60, 0), blue);
    EXPECT_EQ(at(0, 30), black);

    // Half the size puts the square from x = 60 at 30. It is red, since only this camera's layers
    // are in the capture.
    shot = camera.capture(100, 50);
    EXPECT_EQ(at(30, 0), red);
}

TEST_F(Drawing, NothingComesBetweenTheMembersOfAGroup) {
    Node& group = scene.spawn<SortingGroup>("group").node();
    square(red, {0, 0, -10}, 20, &group);
    square(green, {0, 0, 10}, 60, &group);
    // Its depth of -1 lies between the members at -10 and 10, but the group is sorted as one thing
    // at its own depth of 0. Blue thus covers red at x = 7 though red's own z is smaller.
    square(blue, {15, 0, -1});
    draw();
    EXPECT_EQ(at(0, 0), red);
    EXPECT_EQ(at(7, 0), blue);
    EXPECT_EQ(at(-20, 0), green);
}

TEST_F(Drawing, BatchesAcrossTexturesOnlyWhereNothingOverlaps) {
    const Picture other = pictureOf({{0x00FF00FF}});
    // Nine columns of three squares make 27 quads. Columns are 20 apart and at most 12 wide, so
    // squares of different columns may change order unseen; within a column they overlap, so red,
    // green and blue need a draw call each.
    for (float x = -90; x < 90; x += 20) {
        square(red, {x, 0, 0}, 12);
        square(white, {x, 0, 0}, 8).picture = other;
        square(blue, {x, 0, 0}, 4);
    }
    // Hidden, fully transparent and off the screen: none of the three may count as a quad or a
    // draw call.
    square(white, {0, 0, 0}).visible = false;
    square(white, {0, 0, 0}).color.a = 0;
    square(white, {500, 0, 0});
    draw();
    EXPECT_EQ(renderer().stats().drawCalls, 3u);
    EXPECT_EQ(renderer().stats().quads, 27u);
    EXPECT_EQ(at(70, 0), blue);
    EXPECT_EQ(at(73, 0), green);
    EXPECT_EQ(at(75, 0), red);
}

TEST_F(Drawing, MasksCutInsideAndOutsideWithinTheirGroup) {
    Node& group = scene.spawn<SortingGroup>("group").node();
    group.spawn<Mask>("mask", Vec2(20, 10));
    // The masks cover x from -10 to 10 and from 0 to 20, together 30 wide. Where they overlap, the
    // half-transparent red must be no stronger than elsewhere, which x = 5 against x = -5 shows.
    group.spawn<Mask>("overlapping", Vec2(20, 10)).node().position.x = 10;
    Sprite& inside = square(red, {0, 0, 0}, 80, &group);
    inside.maskMode = MaskMode::Inside;
    inside.color.a = 0.5f;
    square(green, {0, 0, 0}, 80, &group).maskMode = MaskMode::Outside;
    // Outside the group no mask applies to it, and an Inside sprite without a mask shows nothing.
    square(blue, {0, 0, -1}, 80).maskMode = MaskMode::Inside;
    draw();
    EXPECT_EQ(extentOf(red), (Rect{-10, -5, 30, 10}));
    EXPECT_EQ(at(5, 0), at(-5, 0));
    EXPECT_EQ(at(5, 0) & green, 0u);
    EXPECT_EQ(at(-11, 0), green);
    EXPECT_TRUE(extentOf(blue).empty());
}

TEST_F(Drawing, MasksAndClipsCutText) {
    Node& list = scene.addChild("list");
    Label& label = list.spawn<Label>("label", "███", 100);
    list.add<Clip>(Rect{-30, -10, 50, 15});
    draw();
    EXPECT_EQ(extentOf(white), (Rect{-30, -10, 50, 15}));

    scene.spawn<Mask>("mask", Vec2(10, 100));
    // Mask and clip both apply: the mask leaves x from -5 to 5, the clip y from -10 to 5.
    label.maskMode = MaskMode::Inside;
    draw();
    EXPECT_EQ(extentOf(white), (Rect{-5, -10, 10, 15}));
}

TEST_F(Drawing, SlicesTilesTurnsAndMirrors) {
    constexpr std::uint32_t r = 0xFF0000FF, g = 0x00FF00FF, b = 0x0000FFFF;
    Sprite& sprite = square(white, {0, 0, 0}, 40);
    sprite.material.filter = Filter::Point;
    // Three texels at this density make 12 units, so each border of 4 units is one texel: red is
    // the upper left corner and blue the whole middle.
    sprite.picture = pictureOf({{r, g, g}, {g, b, g}, {g, g, g}}, 0.25f).withBorders({4, 4, 4, 4});

    sprite.drawMode = DrawMode::Sliced;
    draw();
    // Corners keep their 4 units, and the middle stretches to 40 - 8 = 32.
    EXPECT_EQ(extentOf(red), (Rect{-20, 16, 4, 4}));
    EXPECT_EQ(extentOf(blue), (Rect{-16, -16, 32, 32}));

    // The mirror comes before the turn: the corner goes from the upper left to the upper right,
    // then clockwise to the lower right.
    sprite.node().scale.x = -1;
    sprite.node().rotation = -90;
    draw();
    EXPECT_EQ(extentOf(red), (Rect{16, -20, 4, 4}));

    sprite.node().scale.x = 1;
    sprite.node().rotation = 0;
    sprite.drawMode = DrawMode::Tiled;
    draw();
    // The whole picture repeats every 12 units from the lower left. Blue begins at -16, -4 and 8
    // and so ends at 12; the fourth tile is cut after 4 units, before its blue.
    EXPECT_EQ(extentOf(blue), (Rect{-16, -16, 28, 28}));
    EXPECT_EQ(extentOf(white), (Rect{-20, -20, 40, 40}));

    // The region counts in units from the lower left, so this is the red texel alone, and its
    // green neighbours must not bleed in.
    sprite.show(sprite.picture.region({0, 8, 4, 4}));
    draw();
    EXPECT_EQ(at(0, 0), red);
    EXPECT_TRUE(extentOf(green).empty());
}

// A stretched picture may cover only part of its sprite, which keeps its bounds; a mirror takes that part along.
TEST_F(Drawing, AStretchedPictureCoversOnlyItsPartOfTheSprite) {
    Sprite& sprite = square(red, {0, 0, 0}, 40);
    // The area is in fractions of the sprite: the right half and the lowest quarter of 40 units
    // give 20 by 10.
    sprite.pictureArea = {0.5f, 0, 0.5f, 0.25f};
    draw();
    EXPECT_EQ(extentOf(red), (Rect{0, -20, 20, 10}));
    EXPECT_EQ(sprite.localBounds(), (Rect{-20, -20, 40, 40}));

    sprite.flipX = true;
    draw();
    EXPECT_EQ(extentOf(red), (Rect{-20, -20, 20, 10}));

    sprite.pictureArea = {0.5f, 0, 0, 1};
    draw();
    EXPECT_TRUE(extentOf(red).empty());
}

TEST_F(Drawing, TransparentTexelsLeaveNoFringe) {
    camera.clearColor = Color::fromHex(white);
    // The clear texel is black underneath. If its colour were mixed in by filtering, a grey edge
    // would show on the white ground.
    square(white, {0, 0, 0}, 40).picture = pictureOf({{0xFFFFFFFF, 0x00000000}});
    draw();
    for (int x = -20; x < 20; ++x) EXPECT_GE(at(x, 0) & blue, 0xFEu) << x;
}

TEST_F(Drawing, MaterialsRecolourOneSpriteEach) {
    const auto sample = [&](float x, const Material& material) {
        Sprite& sprite = square(white, {x, 0, 0});
        sprite.picture = pictureOf({{0xFF0000FF}});
        sprite.material = material;
    };
    square(blue, {60, 0, 1});
    // With no saturation, red becomes the grey of its brightness: 0.299 of 255 is about 76, or
    // 0x4C.
    sample(-60, Material::hsv(0, 0, 1));
    sample(-30, Material::hsv(120, 1, 1));
    sample(0, {});
    sample(30, {.shader = shaderNamed("Custom/BetaMask"), .maskColor = Color::fromHex(green)});
    // Added to the blue square that lies one unit behind it, red gives red | blue; plain blending
    // would hide the blue.
    sample(60, {.blend = Blend::Additive});
    draw();
    EXPECT_EQ(at(-60, 0), 0x4C4C4Cu);
    EXPECT_GT(at(-30, 0) & green, 0x8000u);
    EXPECT_EQ(at(-30, 0) & (red | blue), 0u);
    EXPECT_EQ(at(0, 0), red);
    EXPECT_EQ(at(30, 0), green);
    EXPECT_EQ(at(60, 0), red | blue);
}

TEST_F(Drawing, ATextureGoesWithItsLastPicture) {
    Sprite& sprite = square(white, {0, 0, 0});
    for (std::uint32_t color : {red, green, blue}) {
        sprite.picture = pictureOf({{color << 8 | 0xFF}});
        draw();
        EXPECT_EQ(at(0, 0), color);
        // The count staying at 1 shows that the texture of each replaced picture was let go.
        EXPECT_EQ(renderer().stats().textures, 1u);
    }
}

TEST_F(Drawing, APageKeepsWhatWasPastedWhileItGrows) {
    const auto page = std::make_shared<Texture>(4, 1000);
    const auto paste = [&](std::uint32_t color, int top, float x) {
        // Three texels square, so that filtering the middle one meets only its own colour.
        Image image(3, 3);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) {
            image.pixels[i] = static_cast<std::uint8_t>((color << 8 | 0xFF) >> (24 - 8 * (i % 4)));
        }
        page->paste({image, 1, top});
        // The image lies in columns 1 to 3 of the page, so column 2 and row top + 1 are its middle
        // texel.
        square(white, {x, 0, 0}).picture = Picture(page, {2, static_cast<float>(top + 1), 1, 1}, {1, 1});
    };
    paste(red, 0, -30);
    // This draw uploads the page while it is still short. The later pastes make it grow, and red
    // has to survive that.
    draw();
    paste(green, 700, 0);
    paste(blue, 997, 30);
    draw();
    // The last paste ends at 997 + 3 = 1000, the full height of the page.
    EXPECT_EQ(page->pageRows(), 1000);
    EXPECT_EQ(at(-30, 0), red);
    EXPECT_EQ(at(0, 0), green);
    EXPECT_EQ(at(30, 0), blue);
}

TEST_F(Drawing, APageDrawnReducedShowsTheMeanOfItsTexelsAndOfWhatIsPastedOnItLater) {
    const auto filled = [](int side, const auto& colorOfColumn) {
        Image image(side, side);
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const std::uint32_t color = colorOfColumn(x);
                for (int i = 0; i < 3; ++i) image.pixel(x, y)[i] = static_cast<std::uint8_t>(color >> (16 - 8 * i));
                image.pixel(x, y)[3] = 0xFF;
            }
        }
        return image;
    };
    const auto page = std::make_shared<Texture>(16, 16);
    // Three columns of red to one of blue: no one texel shows what four of them average to.
    page->paste({filled(16, [](int x) { return x % 4 == 3 ? blue : red; }), 0, 0});
    const auto reduced = [&](float x, Rect texels) {
        // Eight texels drawn on two units are a reduction by four, the period of the columns.
        square(white, {x, 0, 0}, 2).picture = Picture(page, texels, {1, 1});
    };
    reduced(-30, {0, 0, 8, 8});
    draw();
    const auto isTheMean = [this](int x) {
        const std::uint32_t pixel = at(x, 0);
        // Three parts of red to one of blue average to about 0xC0 and 0x40, with 2 allowed for
        // rounding.
        return std::abs(static_cast<int>(pixel >> 16) - 0xC0) <= 2 && (pixel & green) == 0 &&
               std::abs(static_cast<int>(pixel & blue) - 0x40) <= 2;
    };
    EXPECT_TRUE(isTheMean(-30)) << std::hex << at(-30, 0);

    // Pasted after the first draw, so the reduced form must be made anew here, without disturbing
    // the first quarter's mean.
    page->paste({filled(8, [](int) { return green; }), 8, 8});
    reduced(30, {8, 8, 8, 8});
    draw();
    EXPECT_EQ(at(30, 0), green);
    EXPECT_TRUE(isTheMean(-30)) << std::hex << at(-30, 0);
}

TEST_F(Drawing, ALiveFrameLeavesOutAFileUntilTheWorkerHasReadItAndACaptureNever) {
    const auto squareFromFile = [&](const char* name, float x) {
        Image image(4, 4);
        for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = i % 4 == 0 || i % 4 == 3 ? 0xFF : 0;
        const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / name;
        writeFile(file, encodePng(image));
        square(white, {x, 0, 0}).picture = Picture(std::make_shared<Texture>(file), {0, 0, 4, 4}, {20, 20});
    };
    draw(); // opens the context
    const RenderTarget surface(200, 100);
    // Stands in for the fixture's function of the same name, without its running of the world and
    // its waiting, so that the test can look between those steps.
    const auto liveFrame = [&] {
        renderer().draw(200, 100, {0, 0, 200, 100});
        shot = surface.read();
    };

    squareFromFile("live.png", -30);
    liveFrame();
    EXPECT_EQ(at(-30, 0), black);
    worker().wait();
    game.runFrame(); // hands the pixels over
    liveFrame();
    EXPECT_EQ(at(-30, 0), red);

    squareFromFile("captured.png", 30);
    draw();
    EXPECT_EQ(at(30, 0), red);
}

/// Of one colour throughout, as 0xRRGGBBAA.
Image filledImage(int width, int height, std::uint32_t color) {
    Image image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        image.pixels[i] = static_cast<std::uint8_t>(color >> (24 - 8 * (i % 4)));
    }
    return image;
}

TEST_F(Drawing, ALiveFrameHasTheWorkerPrepareDecodedPixelsButDrawsThoseMadeInMemoryAtOnce) {
    openSurface();
    // Its pixels need no reading or decoding, yet it still goes through the worker; the other
    // picture is drawn in the first frame.
    square(white, {-30, 0, 0}).picture = Picture::fromDecoded(filledImage(4, 4, 0xFF0000FF));
    square(white, {30, 0, 0}).picture = Picture::fromImage(filledImage(4, 4, 0x0000FFFF));
    liveFrame();
    EXPECT_EQ(std::pair(at(-30, 0), at(30, 0)), std::pair(black, blue));
    liveFrame();
    EXPECT_EQ(at(-30, 0), red);
}

TEST_F(Drawing, ALargePictureArrivesAShareAFrameAndIsDrawnOnlyWhole) {
    // More than a frame copies, even into room the worker set aside.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "large.png";
    // 2600 x 2048 texels of 4 bytes are about 21.3 million bytes.
    writeFile(file, encodePng(filledImage(2600, 2048, 0xFF0000FF)));
    openSurface();
    square(white, {0, 0, 0}).picture = Picture(std::make_shared<Texture>(file), {0, 0, 2600, 2048}, {20, 20});
    liveFrame();
    liveFrame();
    EXPECT_EQ(at(0, 0), black) << "more than a frame's share, so not there yet";
    int frames = 0;
    // Stops as soon as the picture shows. It must need at least one frame more than the two above,
    // and no more than three.
    for (; at(0, 0) != red && frames < 3; ++frames) liveFrame();
    EXPECT_EQ(at(0, 0), red);
    EXPECT_GE(frames, 1);

    // A capture does not wait for the rest.
    square(white, {30, 0, 0}).picture = Picture(std::make_shared<Texture>(file), {0, 0, 2600, 2048}, {20, 20});
    liveFrame();
    liveFrame();
    draw();
    EXPECT_EQ(at(30, 0), red);
}

TEST_F(Drawing, APictureReadAheadBeforeAnyDrawingIsHandedOverAndDrawn) {
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "ahead.png";
    writeFile(file, encodePng(filledImage(1024, 512, 0xFF0000FF)));
    const Picture picture(std::make_shared<Texture>(file), {0, 0, 1024, 512}, {20, 20});
    // Nothing has been drawn in this test yet, and the picture is in no sprite, so the reading
    // starts from this call alone.
    renderer().readAhead({picture});
    worker().wait();
    game.runFrame(); // hands it over with nothing drawn yet
    square(white, {0, 0, 0}).picture = picture;
    draw();
    EXPECT_EQ(at(0, 0), red);
}

TEST_F(Drawing, ALiveFrameCopiesALargePictureIntoRoomTheWorkerSetAsideWithIt) {
    // A full-screen window: its room alone would be three frames' share.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) / "window.png";
    // About 11.6 million bytes, which arrive within one frame, unlike the 21.3 million of the
    // larger picture above.
    writeFile(file, encodePng(filledImage(2272, 1280, 0xFF0000FF)));
    openSurface();
    square(white, {-30, 0, 0}).picture = Picture(std::make_shared<Texture>(file), {0, 0, 2272, 1280}, {20, 20});
    liveFrame();
    EXPECT_EQ(at(-30, 0), black);
    liveFrame();
    EXPECT_EQ(at(-30, 0), red) << "drawn in the frame after the worker read it";
    EXPECT_EQ(renderer().picturesOnTheWay(), 0u);
}

TEST_F(Drawing, ALargePictureHeldInMemoryIsCopiedIntoRoomSetAsideBesideItsReadingAsOneFromAFileIs) {
    // The scene change's picture: set aside in the frame, its room alone would take a frame of its own.
    openSurface();
    square(white, {-30, 0, 0}).picture = Picture::fromDecoded(filledImage(64, 64, 0x0000FFFF));
    square(white, {30, 0, 0}).picture = Picture::fromDecoded(filledImage(1704, 960, 0xFF0000FF));
    liveFrame();
    liveFrame();
    EXPECT_EQ(std::pair(at(-30, 0), at(30, 0)), std::pair(blue, red)) << "both in the frame after the worker read them";
    EXPECT_EQ(renderer().picturesOnTheWay(), 0u);
}

// The scene change's picture over the whole screen: what lies under it is not drawn, and is kept for when it shows.
TEST_F(Drawing, NothingUnderAnOpaquePictureOverTheWholeFrameIsDrawnButItIsKept) {
    const std::filesystem::path folder = testing::TempDir();
    writeFile(folder / "cover.png", encodePng(filledImage(200, 100, 0x0000FFFF)));
    Image holed = filledImage(200, 100, 0x0000FFFF);
    // A single texel of alpha 254 is enough to make the whole picture count as not opaque.
    holed.pixel(100, 50)[3] = 254;
    writeFile(folder / "holed.png", encodePng(holed));
    openSurface();
    // Made from decoded pixels, which go through the worker: had its copy been dropped, a new one
    // would show among the pictures on the way.
    square(white, {0, 0, 0}).picture = Picture::fromDecoded(filledImage(20, 20, 0xFF0000FF));
    Sprite& cover = square(white, {0, 0, -1}, 0);
    cover.size = {200, 100};
    const auto covered = [&](const char* file) {
        cover.picture = Picture(std::make_shared<Texture>(folder / file), {0, 0, 200, 100}, {200, 100});
        // The first frame has the worker read the picture, the second draws it; only then is it
        // known whether it is opaque.
        liveFrame();
        liveFrame();
        return cover.picture.texture()->opaque();
    };
    EXPECT_TRUE(covered("cover.png"));
    EXPECT_EQ(std::pair(at(0, 0), renderer().stats().drawCalls), std::pair(blue, std::size_t{1}));
    EXPECT_FALSE(covered("holed.png")) << "one texel short of opaque";
    EXPECT_EQ(renderer().stats().drawCalls, 2u);

    // Longer than a copy that is not drawn is kept: dropped, it would be read again at once.
    EXPECT_TRUE(covered("cover.png"));
    int reading = 0;
    for (int frame = 0; frame < 700; ++frame) {
        liveFrame();
        reading += renderer().picturesOnTheWay() > 0;
    }
    EXPECT_EQ(reading, 0) << "what lies under it is kept";
}

// Corners run round the rectangle from (x, y), which a quad needs to cover it all. The alpha fills
// the colour channels too, as in premultiplied white.
Quad quadOver(const Rect& area, std::uint8_t alpha = 255) {
    const auto corner = [&](float x, float y) { return Vertex{x, y, 0, 0, {alpha, alpha, alpha, alpha}}; };
    return {corner(area.x, area.y), corner(area.xMax(), area.y), corner(area.xMax(), area.yMax()),
            corner(area.x, area.yMax())};
}

TEST(DrawListCover, OnlyAnOpaqueSquareQuadOverEverythingHidesWhatIsUnderIt) {
    const PixelBox surface{0, 0, 200, 100};
    const auto opaque = std::make_shared<Texture>(Image(2, 2), Texture::lasting);
    opaque->keepOpaque(true);
    const auto translucent = std::make_shared<Texture>(Image(2, 2), Texture::lasting);
    const auto page = std::make_shared<Texture>(64, 64);
    page->keepOpaque(true);
    const Quad whole = quadOver({0, 0, 200, 100});
    Quad turned = whole;
    // With these two corners exchanged the outline crosses itself, so the quad no longer covers
    // its rectangle although its corners are the same four points.
    std::swap(turned[1], turned[2]);
    struct Case {
        const char* what;
        const Texture* texture;
        Quad quad;
        PixelBox scissor;
        int colorMatrix = DrawState::noMatrix;
        bool drawn = true;
        std::size_t firstShown;
    };
    const Case cases[] = {
        {"opaque over everything", opaque.get(), whole, surface, DrawState::noMatrix, true, 1},
        {"faded", opaque.get(), quadOver({0, 0, 200, 100}, 254), surface, DrawState::noMatrix, true, 0},
        {"short of the quad under it", opaque.get(), quadOver({20, 0, 180, 100}), surface, DrawState::noMatrix, true,
         0},
        {"cut by its scissor", opaque.get(), whole, {0, 0, 100, 100}, DrawState::noMatrix, true, 0},
        {"recoloured", opaque.get(), whole, surface, 0, true, 0},
        {"not yet uploaded", opaque.get(), whole, surface, DrawState::noMatrix, false, 0},
        {"its triangles a bow", opaque.get(), turned, surface, DrawState::noMatrix, true, 0},
        {"a translucent texture", translucent.get(), whole, surface, DrawState::noMatrix, true, 0},
        {"a page, which may change", page.get(), whole, surface, DrawState::noMatrix, true, 0},
    };
    for (const Case& each : cases) {
        DrawList list;
        list.reset(200, 100);
        const DrawState under{.texture = translucent.get(), .scissor = surface};
        // Two small quads in opposite corners share one state and so make one entry. A result of 1
        // therefore means that drawing starts at the covering quad, and 0 that nothing is skipped.
        list.add(under, quadOver({0, 0, 20, 20}), {0, 0, 20, 20});
        list.add(under, quadOver({180, 80, 20, 20}), {180, 80, 200, 100});
        // The recoloured case refers to matrix 0, so the list needs one before the state is added.
        if (each.colorMatrix != DrawState::noMatrix) list.addColorMatrix({});
        const DrawState state{.texture = each.texture, .colorMatrix = each.colorMatrix, .scissor = each.scissor};
        list.add(state, each.quad, surface.intersection(each.scissor));
        EXPECT_EQ(list.firstShown([&](const Texture&) { return each.drawn; }), each.firstShown) << each.what;
    }
}

TEST_F(Drawing, ALiveFrameDrawsAPictureReducedWithTheLevelsBakedBesideItOnceTheWorkerHasReadThem) {
    const std::filesystem::path folder = testing::TempDir();
    writeFile(folder / "reduced.png", encodePng(filledImage(512, 256, 0xFF0000FF)));
    // Not what the picture's own pixels average to, so that it shows which levels were drawn.
    writeFile(folder / "reduced.levels.png", encodePng(filledImage(256, 192, 0x00FF00FF)));
    openSurface();
    const auto fromFile = [&](float x, float side) -> Sprite& {
        Sprite& sprite = square(white, {x, 0, 0}, side);
        sprite.picture = Picture(std::make_shared<Texture>(folder / "reduced.png"), {0, 0, 512, 256}, {20, 10});
        return sprite;
    };

    // Reduced from the first: its levels come with it.
    fromFile(-30, 10);
    liveFrame();
    liveFrame();
    EXPECT_EQ(at(-30, 0), green);

    // Reduced later: from its full size until they are read.
    Sprite& later = fromFile(30, 256);
    liveFrame();
    liveFrame();
    EXPECT_EQ(at(30, 0), red);
    later.size = Vec2(10);
    // The first reduced frame only asks for the levels, and still has to show the picture instead
    // of leaving it out.
    liveFrame();
    EXPECT_EQ(at(30, 0), red);
    liveFrame();
    liveFrame();
    EXPECT_EQ(at(30, 0), green);
    // Moved into room for its levels, it keeps its own.
    later.size = Vec2(256);
    liveFrame();
    EXPECT_EQ(at(30, 0), red);
}

TEST(Levels, AreStackedInOneFileAndReadBackForThePictureTheyFit) {
    const auto texels = [](int width, int height) {
        Texels made{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
        // Neighbouring bytes differ, so a level that is shifted or has its rows mixed up does not
        // compare equal by chance.
        for (std::size_t i = 0; i < made.bytes.size(); ++i) made.bytes[i] = static_cast<std::uint8_t>(i * 37 % 251);
        return made;
    };
    struct Case {
        int width, height;
        std::size_t levels;
    };
    // Odd sides and sides of one texel are the delicate ones: 2 x 1 has a single level of 1 x 1,
    // and 1 x 1 below has none.
    for (const auto& [width, height, count] : {Case{16, 16, 2}, {15, 9, 2}, {1, 7, 2}, {2, 1, 1}}) {
        const Texels picture = texels(width, height);
        const std::vector<Texels> levels = unstackLevels(stackedLevels(picture), width, height);
        ASSERT_FALSE(levels.empty()) << width << "x" << height;
        Texels expected = halved(picture.bytes, width, height);
        for (const Texels& level : levels) {
            EXPECT_EQ(std::tuple(level.width, level.height, level.bytes),
                      std::tuple(expected.width, expected.height, expected.bytes))
                << width << "x" << height;
            // Each level is the half of the one before it, so the expected one is halved along
            // with the loop.
            expected = halved(expected.bytes, expected.width, expected.height);
        }
        EXPECT_EQ(levels.size(), count) << width << "x" << height;
        // The same stack offered for a width of, say, 34 instead of 16 must give nothing, not
        // wrongly cut levels.
        EXPECT_TRUE(unstackLevels(stackedLevels(picture), width * 2 + 2, height).empty()) << "of another picture";
    }
    EXPECT_TRUE(unstackLevels(stackedLevels(texels(1, 1)), 1, 1).empty());
}

TEST(Levels, AreMadeFromThePictureWhereTheirFileIsMissingDamagedOrOfAnotherPicture) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "levels";
    std::filesystem::create_directories(folder);
    Image picture = filledImage(6, 4, 0xFF000080);
    // With half-transparent texels and a clear one, averages differ before and after multiplying
    // by alpha; the expected levels are made from the multiplied pixels.
    picture.pixel(5, 3)[3] = 0;
    writeFile(folder / "a.png", encodePng(picture));
    Image premultiplied = picture;
    premultiplyAlpha(premultiplied.pixels);
    const std::vector<Texels> made = unstackLevels(stackedLevels({6, 4, premultiplied.pixels}), 6, 4);
    const auto bytesOf = [](const std::vector<Texels>& levels) {
        std::vector<std::vector<std::uint8_t>> bytes;
        for (const Texels& level : levels) bytes.push_back(level.bytes);
        return bytes;
    };
    const auto levelsOf = [&](const Texture& texture) { return bytesOf(texture.levelsForUpload(6, 4).value()); };

    const Texture fromFile(folder / "a.png");
    EXPECT_EQ(levelsOf(fromFile), bytesOf(made)) << "no file beside it";
    // The first is no image at all; the second is a proper one, but of a size that levels for 6 x
    // 4 do not have.
    const std::vector<std::string> unfit = {"not a picture", encodePng(filledImage(2, 2, 0xFFFFFFFF))};
    for (const std::string& levelsFile : unfit) {
        writeFile(folder / "a.levels.png", levelsFile);
        EXPECT_EQ(levelsOf(fromFile), bytesOf(made));
    }
    EXPECT_EQ(levelsOf(Texture(picture)), bytesOf(made)) << "pixels in memory";
    // With neither picture nor levels there is no value, which is different from an empty list of
    // levels.
    EXPECT_FALSE(Texture(folder / "missing.png").levelsForUpload(6, 4)) << "nothing to read";
}

TEST_F(Drawing, TextFillsItsBoundsInItsColoursAtAnyDensity) {
    Label& label = scene.spawn<Label>("label", "國<color=#00ff00>國</color>\n國", 40);
    label.color = Color::fromHex(red);
    label.anchor = Anchor::UpperLeft;
    label.style.alignment = TextAlignment::Right;
    // Two characters of 20 units make the width, and two lines of 21.6 the height. Anchored at its
    // upper left, the label lies below the origin, so y is negative.
    EXPECT_FLOAT_EQ(label.bounds().width, 40);
    EXPECT_FLOAT_EQ(label.bounds().y, -43.2f);

    for (float density : {1.0f, 3.0f}) {
        screen().density = density;
        draw();
        const Rect tagged = extentOf(green);
        // The green character is the second of the first line: from 20 to 40 across, and half a
        // line down. Dividing by the density turns pixels back into units.
        EXPECT_NEAR(tagged.centre().x / density, 30, 1);
        EXPECT_NEAR(tagged.centre().y / density, -10.8, 1.5);
        EXPECT_NEAR(tagged.width / density, 18, 2);
        // Red in the first line ends by 20, so a right edge near 39 proves that the second line is
        // aligned to the right.
        EXPECT_NEAR(extentOf(red).xMax() / density, 39, 1.5);
        EXPECT_NEAR(extentOf(red).y / density, -42, 2);
    }
}

TEST_F(Drawing, ALiveFrameLeavesOutANewLabelWholeUntilTheWorkerHasMadeItsGlyphsAndACaptureNever) {
    openSurface();
    Label& label = scene.spawn<Label>("label", "國", 40);
    label.color = Color::fromHex(green);
    label.anchor = Anchor::UpperLeft;
    label.node().position = {-60, 30, 0};
    game.runFrame();
    draw();
    EXPECT_NEAR(extentOf(green).width, 18, 2) << "a capture makes its glyphs at once";

    // One glyph is there from the capture and one is new. The label must wait as a whole, as half
    // a word would show otherwise.
    label.text = "國田";
    liveFrame();
    EXPECT_EQ(extentOf(green).width, 0) << "not even the glyph it has";
    EXPECT_EQ(renderer().picturesOnTheWay(), 1u);
    liveFrame();
    EXPECT_NEAR(extentOf(green).width, 38, 3);
    EXPECT_EQ(renderer().picturesOnTheWay(), 0u);

    label.text = "田國";
    label.style.fontSize = 30;
    liveFrame();
    // New size, new glyphs, but the label is drawn in this very frame: two characters of 15 units,
    // less their margins.
    EXPECT_NEAR(extentOf(green).width, 28, 3) << "once shown, it never waits again";
}

TEST(TextLayout, MeasuresWithoutAWorld) {
    const TextStyle style{.fontSize = 44};
    float sum = 0;
    for (char32_t character : std::u32string(U"AVfi 農場，🌱")) sum += characterAdvance(character, style);
    // The tag takes no width and does not split the measuring, so the text is as wide as its
    // characters' advances together.
    EXPECT_NEAR(measureText("AVfi <color=#ff000080>農場</color>，🌱", style).x, sum, 0.01);
    // Two breaks make three lines, even without a character; an empty text measures nothing, not
    // one line.
    EXPECT_FLOAT_EQ(measureText("\n\n", style).y, 3 * style.lineHeight());
    EXPECT_EQ(measureText("", style), Vec2(0));
    EXPECT_EQ(measureText("字", {.fontSize = 0}), Vec2(0));
    // A colour that does not parse leaves the tag as text, all 11 characters of it. Broken UTF-8
    // must also give something to draw.
    EXPECT_EQ(layOutText("<color=#12>", style).glyphs.size(), 11u);
    EXPECT_FALSE(layOutText("a\xED\xA0", style).glyphs.empty());
}

TEST(TextLayout, DrawsAwkwardCharactersFromAFontThatHasThemAndBreaksAtTheSeparators) {
    const TextStyle style{.fontSize = 44};
    struct Case {
        const char* text;
        std::size_t glyphs;
    };
    const Case cases[] = {
        {"\uFFFD", 1}, {"a\xFF", 2}, {"🏳️‍🌈", 1}, {"🇹🇼", 1}, {"👩‍🌾", 1}, {"❤️", 1},
    };
    for (const Case& c : cases) {
        const TextLayout layout = layOutText(c.text, style);
        EXPECT_EQ(layout.glyphs.size(), c.glyphs) << c.text;
        // Glyph 0 is a font's box for what it lacks.
        for (const PlacedGlyph& glyph : layout.glyphs) EXPECT_NE(glyph.index, 0u) << c.text;
    }
    EXPECT_FLOAT_EQ(measureText("a\u2028b\u2029c", style).y, 3 * style.lineHeight());
}

TEST(TextLayout, DrawsAFewMarksOnACharacterAndNoMore) {
    const TextStyle style{.fontSize = 44};
    std::string marked = "e";
    // 120 marks in all, above and below in turn. At most six glyphs may remain, with e and f among
    // them, and the line must not grow.
    for (int i = 0; i < 60; ++i) marked += "\u0301\u0316";
    const TextLayout layout = layOutText(marked + "f", style);
    EXPECT_LE(layout.glyphs.size(), 6u);
    EXPECT_EQ(layout.size.y, style.lineHeight());
    for (const PlacedGlyph& glyph : layout.glyphs) EXPECT_NE(glyph.index, 0u);
}

TEST(WindowContext, AsksForEglFirstOnlyWhereSdlWouldChooseGlxAndFallsBackToIt) {
    using Kind = GlContext::Kind;
    const std::vector<std::pair<const char*, std::vector<Kind>>> cases{
        {"x11", {Kind::Egl, Kind::Glx}},
        {"wayland", {Kind::Default}},
        {"offscreen", {Kind::Default}},
        {"", {Kind::Default}},
    };
    // Only x11 gets two attempts, in this order; other drivers, and a driver without a name, are
    // left to the default alone.
    for (const auto& [driver, kinds] : cases) EXPECT_EQ(GlContext::kindsToTry(driver), kinds) << driver;
}

} // namespace
} // namespace grelo
