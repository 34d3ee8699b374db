#pragma once

#include <array>
#include <vector>

#include "engine/base/callback.h"
#include "game/data/records/gacha.h"
#include "game/ui/kit/view.h"

namespace grelo {

class AnimControl;

/// The show between a draw and its result: the box arrives, light climbs once for each rarity step from the
/// guaranteed one to the best drawn, and the box opens on the best, under a banner that tells of the odds. Each
/// animation is made at its first show and kept for the next ones, whose pictures change only where the draw differs.
/// It knows nothing of the gacha screens, so that a replay can play it too.
class GachaShow final : public Component {
public:
    struct Host {
        /// The show has ended or been skipped.
        Action ended = {};
        /// Hides the scene's menu for the show and shows it again after.
        Callback<bool> showMenu = {};
    };

    enum class Scene { Start, Chase, Open, End, Wait };
    /// Which picture each animation shows.
    struct Variants {
        int rateId = 0;
        int box = 0;
        int shine = 0;
        int chaseProgress = 0;
        int bestRarity = 0;
    };

    static constexpr const char* RESOURCE_PATH = "Animation/Gacha/gacha_0002/PrefabAnimation/";

    explicit GachaShow(Host host);

    /// Reads the show's animations ahead, while the draw is being confirmed.
    static void readAhead();

    /// `showId` is the draw's "direction", `lowestRarity` the guaranteed rarity and `rateId` the banner.
    void play(const std::vector<GachaResultInfo>& items, int showId, int lowestRarity, int rateId);
    /// The variants of a draw; the lotteries roll the shared dice.
    static Variants choose(const std::vector<GachaResultInfo>& items, int lowestRarity, int rateId);
    /// The draw that a replay of that best rarity shows.
    static std::vector<GachaResultInfo> itemsOfRarity(int rarity);

    Scene scene() const { return scene_; }
    int showId() const { return gachaShowId; }
    void OnSkip();

private:
    void onStep() override;
    void buildView();
    void setProduction();
    void replace(AnimControl& anim, const std::string& name, int slot);
    void playChase();
    void end();
    AnimControl& holder(int index);

    Host host_;
    Scene scene_ = Scene::Wait;
    View view_;
    std::array<Handle<AnimControl>, 4> anims_;
    Handle<GUI3DTextureBase> skipBtn;
    Handle<GUI3DTextureBase> fadeObj;
    /// The variants whose pictures the animations show now; none before the first show.
    Variants shown_{-1, -1, -1, -1, -1};
    std::vector<GachaResultInfo> items_;
    int gachaShowId = 0;
    int lowestRarity = 0;
    int rateId = 0;
    int chaseProgress = 0;
    int bestRarity = 0;
    float animeFrameNow = 0;
    float animeEndFrame = 0;
    float fadeFrame = 30;
    float fadeAlpha = 0;
};

} // namespace grelo
