/*
 * Plays taps, drags and pinches on the photo screen and checks the saved pictures, the poses and
 * the turning of the screen. A test enters alone or as a couple through the fixture, then reads
 * nodes, game data or the platform's recording. Positions in the world have their origin at the
 * centre with y upwards, while picture pixels count from the top left, so the tests convert
 * between the two.
 */
#include <cstring>

#include "avatar/avatar_test.h"
#include "engine/io/folders.h"
#include "engine/scene/screen.h"
#include "game/avatar/photo/photo_file.h"
#include "game/ui/widgets/widget.h"

namespace grelo {
namespace {

using Mode = AppGameData::PhotoCtrlMode;

class Photo : public AvatarTest {
protected:
    void enterAsCouple() {
        AppFunc::getGameData().m_photoViewMode = AppGameData::PhotoViewMode::Couple;
        // Stops once the request is sent, because the tests differ in what follows: both pictures
        // come, one is late, or the couple is refused.
        play("scene Photo\nwait sent couple.photo");
    }

    void enterAlone() { play("scene Photo\nwait node avatars/self\nwait idle"); }

    Image takePhoto() {
        // The button becomes tappable again when the shot is over. Reading the newest announced
        // file before that could find none, and at() would throw.
        play("hold shootBtn 15\nwait tappable shootBtn");
        return decodePng(readFile(photos().at(photos().size() - 1))).value();
    }

    static const std::vector<std::filesystem::path>& photos() { return platform::recording().announcedPictures; }

    static bool isWhite(const Image& image, int x, int y) {
        // Compares three bytes, so alpha plays no part.
        return std::memcmp(image.pixel(x, y), "\xff\xff\xff", 3) == 0;
    }
};

TEST_F(Photo, IsAnUprightPngWithoutTheControls) {
    enterAlone();
    EXPECT_TRUE(screen().portrait());
    const Image wide = takePhoto();
    ASSERT_EQ(Vec2(wide.width, wide.height), Vec2(1136, 640));
    // The wide head is at the top, and the narrow legs at the bottom.
    EXPECT_FALSE(isWhite(wide, 568 - 75, 235));
    // Both points lie 75 pixels left of the centre. An upside-down picture would have the
    // background at y 235 and the head lower down.
    EXPECT_TRUE(isWhite(wide, 568 - 75, 520));

    play("tap uiChangeBtn");
    const Image tall = takePhoto();
    ASSERT_EQ(Vec2(tall.width, tall.height), Vec2(640, 1136));
    EXPECT_FALSE(isWhite(tall, 320, 568));
    for (const char* control : {"shootBtn", "backBtn", "resetBtn", "helpWindow"}) {
        const Node& node = find(control);
        // Bounds are relative to the parent, so the parent's transform takes them to the world. On
        // the 640x1136 picture a centre at (100, -400) becomes pixel (420, 968), which must show
        // background instead of the control.
        const Vec2 place = node.parent()->worldTransform().apply(node.get<Widget>()->bounds().centre());
        EXPECT_TRUE(isWhite(tall, static_cast<int>(320 + place.x), static_cast<int>(568 - place.y))) << control;
    }
    EXPECT_EQ(photos().size(), 2u);
    EXPECT_EQ(platform::recording().shutterSounds, 2);

    play("tap backBtn\nwait scene myHome");
    EXPECT_FALSE(screen().portrait());
    EXPECT_EQ(AppFunc::getGameData().m_homeKind, HomeKind::Clothes);
}

TEST_F(Photo, NeverTakesTheNameOfAnEarlierOne) {
    int firstVisit = 0;
    const std::filesystem::path first = nextPhotoFile(firstVisit);
    // Occupies the first name. The second visit counts from 0 again, so it has to notice the file
    // on disk and move on to 1.
    writeFile(first, "earlier");
    int secondVisit = 0;
    const std::filesystem::path second = nextPhotoFile(secondVisit);
    EXPECT_THAT(first.string(), testing::MatchesRegex(".*/Grelo/capture_2025514[0-9]+_0.png"));
    // Cutting five characters removes "0.png", so everything before the counter must be equal.
    EXPECT_EQ(second.string(), first.string().substr(0, first.string().size() - 5) + "1.png");
}

TEST_F(Photo, ALongPressLeavesShootModeEvenWhenNothingCanBeSaved) {
    // A plain file under the folder's name makes saving impossible, so it has to be there before
    // the shot.
    writeFile(folders().pictures() / "Grelo", "a file in the folder's place");
    enterAlone();
    play("tap rotateCtrlChangeBtn\ntap shootBtn\nhold shootBtn 15\nwait tappable shootBtn");
    // The mode chosen before shooting comes back although no picture was saved.
    EXPECT_EQ(AppFunc::getGameData().m_photoCtrlMode, Mode::Rotation);
    EXPECT_TRUE(photos().empty());

    remove(folders().pictures() / "Grelo");
    play("tap shootBtn\ntap shootBtn\nwait tappable shootBtn");
    EXPECT_EQ(photos().size(), 1u);
}

TEST_F(Photo, TheViewIsMirroredOnlyWhenTheFacingChanges) {
    platform::recording().cameras = {{"back", false}, {"front", true}, {"second front", true}};
    enterAlone();
    for (const bool mirrored : {true, true, false}) {
        play("tap camChangeBtn");
        // The taps pass through the two front cameras and return to the back one, so the second
        // tap must leave the flip as it is.
        EXPECT_EQ(sprite("cameraView").flipY, mirrored);
    }
}

TEST_F(Photo, ACoupleIsPosedAndPutBack) {
    enterAsCouple();
    play("wait node avatars/husband\nwait node avatars/wife\nwait idle\nshot photo_couple");
    Node& husband = find("avatars/husband");
    Node& wife = find("avatars/wife");
    const Vec3 place = wife.position;
    const Vec2 size = sprite("avatars/wife").size;
    EXPECT_LT(place.z, husband.position.z) << "the player stands in front";

    // The fingers spread tenfold, from 40 to 400, but the size stops at twice the original. The
    // husband is never pinched; he gets his size from coupleSizeSync.
    play("drag avatars/wife by 0 100 20\npinch avatars/wife 40 400 20\ntap coupleSizeSync\ntap coupleZPosReplace");
    EXPECT_NEAR(wife.position.y, place.y - 100, 1);
    EXPECT_EQ(sprite("avatars/husband").size, size * 2.0f);
    EXPECT_GT(wife.position.z, husband.position.z);

    // The reset comes first, as it would undo the turn as well. The drag goes from 200 right of
    // (320, 852) to 200 above it, a quarter turn anticlockwise, and moves just the husband, who
    // was tapped before it.
    play(
        "tap resetBtn\ntap rotateCtrlChangeBtn\ntap avatars/husband\ndrag 520 852 to 320 652 20\nshot "
        "photo_couple_turned");
    EXPECT_NEAR(husband.rotation, wife.rotation + 90, 1);
    EXPECT_EQ(wife.position, place);
    EXPECT_EQ(sprite("avatars/husband").size, size);

    play("tap backBtn\nwait scene Living");
}

TEST_F(Photo, TheShutterAndTheSideButtonsAreHalfAgainTheirPicturesAndStayOnTheScreen) {
    enterAsCouple();
    play("wait node avatars/wife\nwait idle");
    const Rect shown = Rect::around({0, 0}, screen().size);
    const std::pair<const char*, float> controls[] = {
        {"shootBtn", 1.5f},     {"moveCtrlChangeBtn", 1.5f}, {"rotateCtrlChangeBtn", 1.5f}, {"resetBtn", 1.5f},
        {"camChangeBtn", 1.5f}, {"uiChangeBtn", 1.5f},       {"coupleSizeSync", 1.5f},      {"coupleZPosReplace", 1.5f},
        {"backBtn", 1.0f},      {"helpCloseBtn", 1.0f},
    };
    for (const auto& [name, scale] : controls) {
        const Node& node = find(name);
        EXPECT_LT(glm::distance(node.get<Widget>()->size(), sprite(name).picture.size() * scale), 0.01f) << name;
        const Rect drawn = node.parent()->worldTransform().apply(node.get<Widget>()->bounds());
        // Two opposite corners are enough, since both shapes are upright rectangles.
        EXPECT_TRUE(shown.contains(drawn.at({0, 0})) && shown.contains(drawn.at({1, 1}))) << name;
    }
}

TEST_F(Photo, PosingBeforeAPictureHasComeDoesNotSpoilIt) {
    // Holds back one picture, so the wife can be posed while the husband has no node yet.
    play("server stall avatar/l/1002");
    enterAsCouple();
    play("wait node avatars/wife");
    const Vec2 size = sprite("avatars/wife").size;
    play("tap resetBtn\ndrag avatars/wife by 0 20 20\npinch avatars/wife 40 200\ntap coupleSizeSync");
    play("expect no node avatars/husband\nserver heal\nwait node avatars/husband");
    // He must arrive at the size the wife had before the pinch, untouched by the sync that was
    // tapped without him.
    EXPECT_EQ(sprite("avatars/husband").size, size);
}

TEST_F(Photo, ASinglePlayerOrARejectedReplyNeverTurnsTheScreen) {
    play("player farmer\ninclude common/farm.steps");
    enterAsCouple();
    play("expect text PhotoBase#1562\nwait idle\nshot photo_refused");
    EXPECT_FALSE(screen().portrait());
    play("tap ErrorWnd/btn\nwait scene myHome\nwait idle\nserver refuse couple.photo -36");
    enterAsCouple();
    // Absence proves something only after the refusal has had time to arrive, hence the wait.
    play("wait seconds 2\nexpect no node shootBtn");
    EXPECT_FALSE(screen().portrait());
}

} // namespace
} // namespace grelo
