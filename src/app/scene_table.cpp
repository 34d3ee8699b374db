/*
 * Maps each scene name to the component that builds the scene. buildScene looks the name up in one
 * constant table, adds a child node to the empty scene and has the row's function put the
 * component on it. sceneNames walks the same table, so the list cannot drift from what can be
 * built.
 */
#include "app/scene_table.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/scene/world.h"
#include "game/avatar/photo/photo_base.h"
#include "game/board/bbs_base.h"
#include "game/contests/ranking/ranking_base.h"
#include "game/couple/interior/interior_base.h"
#include "game/couple/living/living_base.h"
#include "game/couple/marriage_error_base.h"
#include "game/debug/debug_base.h"
#include "game/debug/sand_box.h"
#include "game/farm/controller/main_farm_base.h"
#include "game/friends/friend_base.h"
#include "game/home/my_home_base.h"
#include "game/notices/box/notice_base.h"
#include "game/notices/help_base.h"
#include "game/shop/gacha/gacha_base.h"
#include "game/shop/shop_base.h"
#include "game/shop/sweepstakes/sweepstakes_base.h"
#include "game/startup/entry/user_entry_base.h"
#include "game/startup/refresh_base.h"
#include "game/startup/start_base.h"
#include "game/startup/title_base.h"
#include "game/tutorial/driver/tutorial_base.h"
#include "game/tutorial/quest_base.h"

namespace grelo {
namespace {

/// A scene is one node with one component, which builds the rest.
struct Scene {
    const char* name;
    // The name given to the child node. Many rows share "Base", so it does not tell which scene is
    // open.
    const char* rootName;
    // A plain function pointer, so that the table can be constexpr although each row adds a
    // component of another type.
    void (*addRoot)(Node&);
};

template <class Root>
void root(Node& node) {
    node.add<Root>();
}

// Names match exactly, case included: "myHome" is found, "MyHome" is not. The search takes the
// first match, so a second row of the same name would never be reached.
constexpr Scene scenes[] = {
    // Start-up
    {"Start", "StartBase", root<StartBase>},
    {"Title", "TitleBase", root<TitleBase>},
    {"UserEntry", "UserEntryBase", root<UserEntryBase>},
    {"Refresh", "RefreshBase", root<RefreshBase>},
    // Farm
    {"MainFarm", "Base", root<MainFarmBase>},
    // Home
    {"myHome", "Base", root<myHomeBase>},
    {"Interior", "Base", root<InteriorBase>},
    {"Photo", "PhotoBase", root<PhotoBase>},
    // Friends
    {"Friend", "Base", root<FriendBase>},
    // Couples
    {"MarriageError", "Base", root<MarriageErrorBase>},
    {"Living", "Base", root<LivingBase>},
    // Boards
    {"BBS", "Base", root<BBSBase>},
    // Notices
    {"Notice", "Base", root<NoticeBase>},
    {"Help", "HelpBase", root<HelpBase>},
    // Quests
    {"Quest", "QuestBase", root<QuestBase>},
    {"Tutorial", "Base", root<TutorialBase>},
    // Contests
    {"Ranking", "Base", root<RankingBase>},
    // Shop
    {"Shop", "Base", root<ShopBase>},
    {"Gacha", "Base", root<GachaBase>},
    {"Sweepstakes", "Base", root<SweepstakesBase>},
    // Developers
    {"Debug", "Base", root<DebugBase>},
    {"SandBox", "Base", root<SandBox>},
};

} // namespace

void buildScene(const std::string& name, Node& scene) {
    // The name is a std::string, so this compares the text and not the pointers.
    const Scene* found = std::ranges::find(scenes, name, &Scene::name);
    if (found != std::end(scenes)) return found->addRoot(scene.addChild(found->rootName));
    reportFault("there is no scene " + name);
    // "Title" must keep its row in the table, or the way out of an unknown name would lead to
    // another unknown name.
    world().loadScene("Title");
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const Scene& scene : scenes) names.emplace_back(scene.name);
    return names;
}

} // namespace grelo
