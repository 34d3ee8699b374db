/*
 * Drives one picture widget through its texture setters and checks which address it asks for,
 * which picture it ends up showing and when it reports the end of a load. The fixture records
 * finish reports in signals and requested addresses in asked, and a test compares these lists
 * after stepping the frames that a load needs. Neither list is cleared within a test, so an
 * expectation covers what has happened since the start. A cached file may be applied within the
 * setter call, while a server picture takes frames and counts in m_asynCount until it ends.
 */
#include <gmock/gmock.h>

#include "engine/base/fault.h"

#include "engine/gfx/draw_list.h"
#include "engine/gfx/pictures.h"
#include "engine/gfx/renderer.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "engine/net/http_client.h"
#include "game/core/app_settings.h"
#include "game/core/task_runner.h"
#include "game/ui/kit/view.h"
#include "support/root_test.h"
#include "support/stub_server.h"

namespace grelo {
namespace {

using enum TextureSizeKind;
using testing::ElementsAre;
using testing::IsEmpty;

class PictureLoads : public RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        // The size of 50 by 60 differs from that of the test pictures, so a test can tell that a
        // new picture leaves the widget's size alone.
        widget = View(world().scene()).picture("widget", "Image/null").sized(50, 60);
        widget->dlFinish = [this](bool isComplete) { signals.push_back(isComplete); };
        // The server root is cut off, so the expected addresses hold whatever server is set.
        http().observe(
            [this](const HttpCall& call) { asked.push_back(call.url.substr(appSettings().serverRoot().size())); });
    }

    // Puts a square PNG below CACHE. Pictures show at half their pixel side, so a file of 8 pixels
    // is expected as width 4 and one of 12 would be 6.
    static void cache(const char* path, int side) {
        writeFile(folders().data() / "CACHE" / path, encodePng(Image(side, side)));
    }
    // Must run before the setter, because it also points the app at the stub. The 20-pixel banner
    // is expected as width 10, which tells it from a cached picture of width 4.
    void serveBanner(std::string body = encodePng(Image(20, 20))) {
        stub.serve("/vexo/image/banner.png", {std::move(body)});
        appSettings().server = stub.url();
    }

    Picture shown() const { return widget->sprite().picture; }

    StubServer stub;
    Handle<GUI3DTextureBase> widget;
    std::vector<bool> signals;
    std::vector<std::string> asked;
};

TEST_F(PictureLoads, AskForTheRightAddresses) {
    // The parts of the start time are joined without padding: 2024, 3, 5, 7, 8, 9 becomes
    // tm=202435789, and the later 2024, 11, 15, 23, 59, 10 becomes tm=20241115235910.
    game().m_StartTime = {2024, 3, 5, 7, 8, 9};
    widget->setUserAvatarTexture(42, "a&b #", M, SexEnum::None);
    widget->setShopTexture("shop/a.png", ItemKind::Crop, 1, S, 0, 1);
    widget->setItemImageTexture("shop/a.png", ItemKind::Crop, 1, S);
    widget->setDlGachaDetailTopTexture(7, -1, 0, 0);
    // A last argument of 2 gives iv=2, whereas the 0 or -1 in other gacha calls falls back to the
    // start time as tm.
    widget->setDlGachaDetailTopFontTexture(7, 0, 3, true, 2);
    widget->setDlGachaTabTexture(7, 1, 0, 2);
    widget->setDlNoticeIconTexture(5);
    widget->setOutfitTexture(5);
    game().m_StartTime = {2024, 11, 15, 23, 59, 10};
    widget->setUserAvatarTexture(7, "f0", S, SexEnum::Man, {});
    // The third argument goes before the second, giving 0012_3_2. In the earlier call for 7 it was
    // 0 and left out, giving 0007_1.
    widget->setDlGachaTabTexture(12, 2, 3, -1);
    widget->setDlAlgtAvatarTexture(3);
    widget->setDlGachaTicketBGTexture(12, 0);
    widget->setDlNaviDetailTexture(4);
    widget->setDlBannerTexture("banner/b.png", 5);
    EXPECT_THAT(asked,
                ElementsAre("avatar/l/42.png?h=a%26b%20%23", "image/shop/a.png?iv=1", "image/shop/a.png?tm=202435789",
                            "image/gacha/gacha_top_0007.png?tm=202435789",
                            "image/gacha/gacha_top_font_0007_3_0.png?iv=2", "image/gacha/button_gacha_0007_1.png?iv=2",
                            "image/notice/notice_icon_005.png?tm=202435789", "image/gacha/outfit_5.png",
                            "avatar/s/7.png?h=f0", "image/gacha/button_gacha_0012_3_2.png?tm=20241115235910",
                            "image/gacha/avt_buy_003.png?tm=20241115235910",
                            "image/gacha/gacha_ticket_0012.png?tm=20241115235910",
                            "image/navi/navi_004.png?tm=20241115235910", "image/banner/b.png?iv=5"));
}

TEST_F(PictureLoads, RefusePathsThatLeaveTheImageFolder) {
    // Parent steps both plain and percent-encoded, a line break, an absolute path and an empty one
    // must all end before a request is made.
    for (const char* path : {"../?api=x", "a/../../b", "%2E%2e/b", "..?api=x", "a\r\nb", "/etc", ""}) {
        widget->setDlBannerTexture(path, 1);
    }
    EXPECT_THAT(asked, IsEmpty());
}

TEST_F(PictureLoads, ReadTheCacheOrDuringTheTutorialTheBuiltInCopies) {
    cache("CROP/S/A/crop_0000001.png", 8);
    widget->setItemImageTexture("", ItemKind::CropA, 1, S);
    EXPECT_EQ(shown().width(), 4);
    EXPECT_EQ(widget->size(), Vec2(50, 60));

    // Neither of these has a cached file, so the picture stays and no finish is reported.
    widget->setItemImageTexture("", ItemKind::Field, 1, S);
    widget->setObjectTexture(1, S);
    EXPECT_EQ(shown().width(), 4);
    EXPECT_THAT(signals, ElementsAre(true));

    // From here the tutorial applies: the built-in copy wins although a cached file of the same
    // name exists, and it adds no finish report.
    user().restriction = 0;
    cache("OBJECT/S/object_0000001.png", 8);
    widget->setObjectTexture(1, S);
    EXPECT_EQ(shown(), pictures().get("Image/Tutorial/OBJECT/S/object_0000001"));
    EXPECT_THAT(signals, ElementsAre(true));
}

// The rank becomes a folder only for CROP at size S. SKY and WEATHER share the crop folder but
// never get a rank folder here, even at S. The number is padded to eight digits for avatars, six
// for items and seven for the others.
TEST_F(PictureLoads, ADownloadedPictureLiesInTheCacheByKindSizeAndForSmallCropsRank) {
    using enum BuildItemKind;
    using Rank = CropRankEnum;
    struct Case {
        int id;
        BuildItemKind item;
        TextureSizeKind size;
        CropRankEnum rank;
        const char* tail;
    };
    for (const Case& c : {
             Case{15, CROP, S, Rank::B, "/CACHE/CROP/S/B/crop_0000015.png"},
             {15, CROP, M, Rank::B, "/CACHE/CROP/M/crop_0000015.png"},
             {15, SKY, M, Rank::Seed, "/CACHE/CROP/M/crop_0000015.png"},
             {7, AVATAR, S, Rank::S, "/CACHE/AVATAR/S/avatar_00000007.png"},
             {3, CROP, S, Rank::Seed, "/CACHE/CROP/S/Seed/crop_0000003.png"},
             {3, WEATHER, S, Rank::A, "/CACHE/CROP/S/crop_0000003.png"},
             {42, OBJECT, M, Rank::Seed, "/CACHE/OBJECT/M/object_0000042.png"},
             {42, ITEM, S, Rank::Seed, "/CACHE/ITEM/S/item_000042.png"},
             {42, INTERIOR, S, Rank::Seed, "/CACHE/INTERIOR/S/interior_0000042.png"},
         }) {
        EXPECT_EQ(CommonFunc::getDlTexturePath(c.id, c.item, c.size, c.rank), folders().data().string() + c.tail)
            << c.tail;
    }
    EXPECT_THROW(CommonFunc::getDlTexturePath(1, CROP, S, Rank{4}), Fault) << "a rank beyond S has no folder";
}

TEST_F(PictureLoads, ADownloadedPictureIsReadByItsFullPathAlsoDuringTheTutorial) {
    cache("ITEM/S/item_000003.png", 8);
    user().restriction = 0;
    // Unlike setObjectTexture above, setDlTexture reads the cache even with restriction 0.
    widget->setDlTexture(3, BuildItemKind::ITEM, S, CropRankEnum::Seed);
    EXPECT_EQ(shown().width(), 4);
    EXPECT_EQ(widget->size(), Vec2(50, 60));
    widget->setDlTexture(4, BuildItemKind::ITEM, S, CropRankEnum::Seed);
    EXPECT_EQ(shown().width(), 4) << "a missing file leaves the picture";
    EXPECT_THAT(signals, ElementsAre(true));
}

TEST_F(PictureLoads, WhileLiveFramesAreDrawnACachedFileIsDecodedOnTheWorkerUnlessShownLately) {
    using enum BuildItemKind;
    cache("ITEM/S/item_000003.png", 8);
    cache("ITEM/S/item_000004.png", 12);
    writeFile(folders().data() / "CACHE/ITEM/S/item_000005.png", "<html>");
    // Drawing a frame is what moves decoding to the worker. Without this call the tests above see
    // the cached picture as soon as the setter returns.
    renderer().draw(1136, 640, {0, 0, 1136, 640});
    const Picture before = shown();

    widget->setDlTexture(3, ITEM, S, CropRankEnum::Seed);
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(appManager().m_asynCount(), 1);
    step(2);
    EXPECT_EQ(shown().width(), 4);
    EXPECT_THAT(signals, ElementsAre(true));
    EXPECT_EQ(appManager().m_asynCount(), 0);

    // Picture 4 is still loading when 3 is asked for. Picture 3 was shown before and appears at
    // once, so the late result of 4, which would have width 6, must be dropped without a report.
    widget->setDlTexture(4, ITEM, S, CropRankEnum::Seed);
    widget->setDlTexture(3, ITEM, S, CropRankEnum::Seed);
    EXPECT_EQ(shown().width(), 4) << "one shown lately is there at once";
    step(2);
    EXPECT_EQ(shown().width(), 4) << "the overtaken load applies nothing";
    EXPECT_THAT(signals, ElementsAre(true, true));

    // File 5 is damaged and file 6 does not exist. Although 6 overtakes 5, the damaged file is
    // still deleted, and neither load reports a finish.
    widget->setDlTexture(5, ITEM, S, CropRankEnum::Seed);
    widget->setDlTexture(6, ITEM, S, CropRankEnum::Seed);
    step(2);
    EXPECT_EQ(shown().width(), 4) << "a damaged or missing file leaves the picture";
    EXPECT_FALSE(exists(folders().data() / "CACHE/ITEM/S/item_000005.png")) << "the damaged one is forgotten";
    EXPECT_THAT(signals, ElementsAre(true, true));
    EXPECT_EQ(appManager().m_asynCount(), 0);
}

TEST_F(PictureLoads, ShowAServerPictureWhenItArrives) {
    serveBanner();
    // After this call the sprite is hidden while the load runs and comes back when it ends, as the
    // next test shows even for an answer that holds no picture.
    widget->redisplayEndDL();
    widget->setDlBannerTexture("banner.png", 1);
    EXPECT_FALSE(widget->sprite().visible);
    EXPECT_EQ(appManager().m_asynCount(), 1);
    step(3); // the reply, its decoding on the worker, the handover
    EXPECT_EQ(shown().width(), 10);
    EXPECT_TRUE(widget->sprite().visible);
    EXPECT_THAT(signals, ElementsAre(true));
    EXPECT_EQ(appManager().m_asynCount(), 0);
}

TEST_F(PictureLoads, AnAnswerWithoutAPictureEndsTheLoadWithoutAStandIn) {
    serveBanner("<html>");
    stub.serve("/vexo/avatar/s/42.png", {"<html>"});
    const Picture before = shown();
    widget->redisplayEndDL();
    widget->setDlBannerTexture("banner.png", 1);
    step(3);
    EXPECT_TRUE(widget->sprite().visible);
    widget->setUserAvatarTexture(42, "", S, SexEnum::Man, {});
    step(3);
    EXPECT_EQ(shown(), before);
    EXPECT_THAT(signals, ElementsAre(true, true));
}

TEST_F(PictureLoads, AFailedOrStalledAvatarGetsAStandIn) {
    int finished = 0;
    // The first two avatar requests are dropped and the third gets no answer, one for each load
    // below.
    play("server drop avatar/ times 2 \n server stall avatar/");
    // With a callback of its own the load runs that once and leaves dlFinish silent.
    widget->setUserAvatarTexture(42, "", S, SexEnum::None, [&finished] { ++finished; });
    step(2);
    EXPECT_THAT(signals, IsEmpty());
    EXPECT_EQ(finished, 1);

    widget->setUserAvatarTexture(42, "", S, SexEnum::Man);
    step(2);
    EXPECT_EQ(shown(), pictures().get("Image/avatar/ava/tuto_S_0"));

    widget->setUserAvatarTexture(42, "", M, SexEnum::Woman, {});
    play("wait seconds 44");
    EXPECT_EQ(appManager().m_asynCount(), 1);
    play("wait seconds 2");
    EXPECT_EQ(appManager().m_asynCount(), 0);
    EXPECT_EQ(shown(), pictures().get("Image/avatar/ava/sirelda_L"));
    EXPECT_THAT(signals, ElementsAre(false, false));
}

TEST_F(PictureLoads, ThatAreOvertakenStoppedOrOrphanedApplyNothing) {
    serveBanner();
    cache("OBJECT/S/object_0000001.png", 8);
    widget->setDlBannerTexture("banner.png", 1);
    // The cached object overtakes the banner, whose picture would have had width 10. Only the
    // object may report.
    widget->setObjectTexture(1, S);
    step(2);
    EXPECT_EQ(shown().width(), 4);
    EXPECT_THAT(signals, ElementsAre(true));

    widget->setDlGachaTabTexture(1, 0, 0, 1);
    // Stopping the task by its key must lower the count at once, without a frame in between.
    taskRunner().RunBulk(TaskDefine::CKey::GUI2DSPRITE_BASE, TaskDefine::Key::GACHA_TAB);
    EXPECT_EQ(appManager().m_asynCount(), 0);

    widget->setDlBannerTexture("banner.png", 1);
    // The widget goes while its load is under way, and the count must still return to zero.
    destroy(widget);
    step(2);
    EXPECT_EQ(appManager().m_asynCount(), 0);
}

} // namespace
} // namespace grelo
