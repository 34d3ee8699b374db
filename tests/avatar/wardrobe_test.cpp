/*
 * Checks the downloaded wardrobe against the master data, then compares an avatar composed on the
 * device with the picture the server sends for the same player. The fixture empties the scene and
 * fetches all items before creating the avatar, so the captures hold nothing else and no part is
 * missing for want of a download.
 */
#include "avatar/avatar_test.h"
#include "engine/gfx/pictures.h"
#include "engine/io/folders.h"
#include "engine/io/image.h"
#include "game/avatar/avatar_edit.h"
#include "game/core/main_camera.h"
#include "game/net/download/download_controller.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/view.h"

namespace grelo {
namespace {

/// Every item is in the cache, and the scene is empty but for a live avatar.
class Wardrobe : public AvatarTest {
protected:
    void SetUp() override {
        AvatarTest::SetUp();
        play("scene SandBox\nwait idle");
        world().scene().destroyChildren();
        // Items are added to the check list one at a time, and a single download then fetches them
        // together.
        for (const AppAvatar& item : AppFunc::getGameData().m_appAvatar) downloads().setCheckAvatarItems({item.id});
        appManager().start(downloads().getDLData());
        play("wait idle");
        avatar = AvatarEdit::Instantiate(world().scene(), "avatar");
    }

    int partsDrawn() const {
        const AnimationPlayer& figure = *avatar->animControl->root();
        int drawn = 0;
        for (int slot = 0; slot < figure.materialCount(); ++slot) {
            drawn += figure.material(slot) != pictures().get("Image/null");
        }
        return drawn;
    }

    Handle<AvatarEdit> avatar;
};

TEST_F(Wardrobe, EveryItemHasItsIconsAndPictures) {
    const auto cache = folders().data() / "CACHE";
    for (const AppAvatar& item : AppFunc::getGameData().m_appAvatar) {
        for (int pattern = 0; pattern < item.pattern; ++pattern) {
            SCOPED_TRACE(fmt::format("item {}, pattern {}", item.id, pattern));
            // File numbers go up by two per pattern: pattern 3 is looked up as number 6.
            EXPECT_TRUE(exists(cache / CommonFunc::getAvatarTexturePath(item.id, TextureSizeKind::S, 2 * pattern)));
            // Backgrounds are animations and not parts of the figure, so the file is checked
            // instead of the drawing.
            if (item.layer == AvatarLayerEnum::ObjectBg) {
                EXPECT_TRUE(exists(cache / fmt::format("AVATAR/ANIM/avatar_{:08}_0.vordex", item.id)));
            } else {
                avatar->setAnimationTexture(outfit({{item.id, pattern}}));
                // An item with exLayer 0 fills one part, which makes two with the body; exLayer 2
                // makes four.
                EXPECT_EQ(partsDrawn(), item.exLayer + 2) << "its parts and the body";
            }
        }
    }
}

TEST_F(Wardrobe, TheServersPictureMatchesTheLiveAvatar) {
    constexpr float scale = 0.6f;
    const AppUserData& player = AppFunc::getUserData();
    const auto capture = [] { return MainCamera::GetMainCamera().capture(568, 320).pixels; };
    avatar->setAnimationTexture(player.m_wearAvatar);
    avatar->node().scale = Vec2(scale);
    // Lowers the figure by half its scaled canvas, to cover the same area as the picture centred
    // below. A canvas 1000 high would give -300.
    avatar->node().position.y = -scale * AvatarEdit::kCanvas.y / 2;
    const auto live = capture();

    // Removed before the second capture, or the live figure would be in it too.
    destroy(avatar);
    auto& picture = View(world().scene()).picture("picture", "ava_white").sized(scale * AvatarEdit::kCanvas);
    picture.setUserAvatarTexture(player.m_user.id, "", TextureSizeKind::M, SexEnum::None);
    play("wait idle");
    const auto served = capture();

    int differing = 0;
    // A difference of 48 still passes, and up to 99 larger ones are allowed, which leaves room for
    // different smoothing at edges.
    for (std::size_t i = 0; i < live.size(); ++i) differing += std::abs(live[i] - served[i]) > 48;
    EXPECT_LT(differing, 100);
}

} // namespace
} // namespace grelo
