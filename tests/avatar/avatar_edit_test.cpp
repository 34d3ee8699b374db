/*
 * Checks which figure parts an outfit draws, which items push one another out, and which downloads
 * a missing part causes. The Composer tests dress one avatar in several outfits and read its
 * materials back after each, so whatever it keeps between outfits is tested too. The wear rule is
 * tested on plain item lists without a scene, and the last test goes from the download through a
 * popup to the requests the local server received.
 */
#include "game/avatar/avatar_edit.h"

#include <map>

#include "avatar/avatar_test.h"
#include "engine/gfx/pictures.h"
#include "engine/io/folders.h"
#include "game/avatar/preview/popups.h"
#include "game/avatar/rules/wear_rules.h"
#include "game/net/download/download_controller.h"
#include "game/ui/app_manager.h"
#include "localserver/test_control.h"

namespace grelo {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

constexpr int kFace = 101;
constexpr int kHair = 501;
constexpr int kShirt = 601;
constexpr int kOveralls = 611;
constexpr int kTrousers = 701;
constexpr int kBearHood = 1009;

using Parts = std::map<std::string, Picture>;

/// Those that are not blank.
Parts drawnParts(const AvatarEdit& avatar) {
    const AnimationPlayer& figure = *avatar.animControl->root();
    Parts parts;
    for (int slot = 0; slot < figure.materialCount(); ++slot) {
        if (figure.material(slot) != pictures().get("Image/null"))
            parts[figure.materialName(slot)] = figure.material(slot);
    }
    return parts;
}

class Composer : public AvatarTest {
protected:
    Parts dress(const UserWearAvatar& worn) {
        // Created on the first call and then reused, because the redraw test compares pictures
        // that the same avatar has kept.
        if (!avatar) avatar = AvatarEdit::Instantiate(world().scene(), "avatar");
        avatar->setAnimationTexture(worn);
        return drawnParts(*avatar);
    }

    Handle<AvatarEdit> avatar;
};

TEST_F(Composer, AHoodHidesTheHairUntilItIsTakenOff) {
    UserWearAvatar worn = outfit({{kFace, 0}, {kHair, 0}});
    EXPECT_TRUE(dress(worn).contains("hair_f"));

    // The outfit is changed in place and the displaced items are returned. Hair is not displaced
    // by the hood, just hidden: it stays in worn but is missing from the avatar's own list. That
    // is why removing the hood, appended last, brings it back.
    EXPECT_THAT(AvatarEdit::setOccupy(worn, kBearHood), IsEmpty());
    const Parts hooded = dress(worn);
    EXPECT_TRUE(hooded.contains("hair_ac"));
    EXPECT_FALSE(hooded.contains("hair_f"));
    EXPECT_THAT(avatar->wearAvatar.itemIds, ElementsAre(kFace, kBearHood));
    EXPECT_THAT(worn.itemIds, ElementsAre(kFace, kHair, kBearHood));

    worn.itemIds.pop_back();
    EXPECT_TRUE(dress(worn).contains("hair_f"));
}

TEST_F(Composer, APatternChangeRedrawsOnlyItsPart) {
    const Parts before = dress(outfit({{kFace, 0}, {kHair, 0}, {kShirt, 0}, {kTrousers, 0}}));
    std::vector<std::string> redrawn;
    // A picture read again from its file is another picture.
    for (const auto& [part, picture] : dress(outfit({{kFace, 0}, {kHair, 0}, {kShirt, 0}, {kTrousers, 1}}))) {
        // A part that was not drawn before makes at() throw, so an added part fails the test too.
        if (picture != before.at(part)) redrawn.push_back(part);
    }
    EXPECT_THAT(redrawn, ElementsAre("bottoms"));
}

TEST_F(Composer, OverallsDisplaceTopAndBottomAndAnUnknownItemIsLeftAlone) {
    constexpr int unknown = 99999;
    UserWearAvatar worn{.itemIds = {unknown, kFace, kShirt, kTrousers}};
    EXPECT_TRUE(dress(worn).contains("face"));
    // The displaced items come back as trousers, then shirt, although they were worn in the other
    // order.
    EXPECT_THAT(AvatarEdit::setOccupy(worn, kOveralls), ElementsAre(kTrousers, kShirt));
    EXPECT_THAT(AvatarEdit::setOccupy(worn, kFace + 1), ElementsAre(kFace));
    EXPECT_THAT(worn.itemIds, ElementsAre(unknown, kOveralls, kFace + 1));
}

TEST(WearRules, AnItemWornInPlaceOfTheBodyOutlastsOtherChanges) {
    std::vector<wear::Item> worn{{.id = 7, .category = 5, .layer = 5}};
    const int colour = wear::lookOf(worn, {}).bodyColor;
    worn.push_back({.id = 8, .category = 8, .layer = 25});
    EXPECT_EQ(wear::lookOf(worn, {}, colour).parts.front().picture, "avatar_00000007_0");
}

/// What a screen does to show someone.
Task fetchAndShow(UserWearAvatar worn) {
    // The outfit is a by-value parameter because the coroutine outlives the caller's temporary.
    // The popup is spawned after the awaited download, so its avatar can find the parts in the
    // cache.
    downloads().clearCheckResouceId();
    downloads().setCheckAvatarItems(worn.itemIds);
    co_await downloads().getDLData();
    auto& preview = world().scene().spawn<AvatarPreview::PopupCloth>("PopupCloth");
    preview.setInfo({}, worn);
    preview.setActiveState(true);
}

TEST_F(AvatarTest, AnUncachedPartIsFetchedOnceAndDrawn) {
    for (const char* file : {"CACHE/AVATAR/M/avatar_00000101_0.png", "CACHE/AVATAR/S/avatar_00000101_0.png"}) {
        // Both sizes must have existed, or the fetch below would prove nothing.
        ASSERT_TRUE(remove(folders().data() / file));
    }
    play("scene myHome\nwait scene myHome\nwait idle");
    const auto show = [this] {
        // Drops earlier requests, so that the list below holds just those of this showing.
        session().server().takeReceived();
        appManager().start(fetchAndShow(outfit({{kFace, 0}, {kHair, 0}})));
        play("wait node PopupCloth/avatar\nwait idle");
        EXPECT_TRUE(drawnParts(*find("PopupCloth/avatar").get<AvatarEdit>()).contains("face"));
        find("PopupCloth").destroy();

        std::vector<std::string> requests;
        for (server::Received& request : session().server().takeReceived()) {
            requests.push_back(request.isCommand ? request.target + " " + request.fields["item"] : request.target);
        }
        return requests;
    };
    // Hair 501 is still cached, so the list command names 101 alone and one file follows. The
    // second showing finds both.
    EXPECT_THAT(show(), ElementsAre(R"(data.get_data_list {"Avatar":{"101":{"k":2,"i":101,"t":3}}})",
                                    StartsWith("/vexo/resource/AVATAR/")));
    EXPECT_THAT(show(), IsEmpty());
}

} // namespace
} // namespace grelo
