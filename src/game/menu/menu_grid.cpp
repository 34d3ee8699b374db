/*
 * Builds the menu window from a table of entries laid out in rows of five, and adds news badges
 * and the tutorial's arrow. Those two find their buttons by name, so they come after the buttons.
 * A tap on an entry goes through one handler, which runs the owner's leave action before the scene
 * changes, or opens the settings. The player's state is read while the view is built, so later
 * changes do not alter a window already made.
 */
#include "game/menu/menu_grid.h"

#include "engine/scene/world.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/pointing_arrow.h"

namespace grelo {
namespace {

constexpr int columns = 5;

// During the tutorial an AfterTutorial button is shown but disabled. A WhenMarried button is not
// made at all for a player without a partner, and its place stays empty.
enum class Open { Always, AfterTutorial, WhenMarried };

using AppFunc::player;

void goToLivingChat() {
    AppFunc::getGameData().m_selectUserId = player().id;
    goToCoupleRoom(LivingKind::Chat);
}

void addBadges(const View& view) {
    const auto badge = [&](const char* button, const char* name, const char* picture, bool shown) {
        Node* owner = view.node().child(button);
        // The button itself may be missing: livingChatBtn is not made for a player without a
        // partner.
        if (!shown || !owner) return;
        auto& icon = owner->get<Widget>()->inside().picture(name, picture).at(0, 1);
        // Shifts the badge from the button's upper left corner inwards by a quarter of its own
        // size: one of 40 by 40 moves 10 right and 10 down.
        icon.moved(icon.width() / 4, -icon.height() / 4);
    };
    const UserStatus& user = player();
    badge("bbsBtn", "selfBbsReplyIcon", "icon_014", user.newTopic > 0 || user.newReply > 0);
    badge("bbsAllBtn", "bbsThreadIcon", "icon_014", user.newAllBbsReply > 0);
    badge("questBtn", "questNewIcon", "icon_014", user.isExistUnreadQuest);
    badge("noticeBtn", "noticeNewIcon", "icon_014", user.unreadNotice);
    badge("livingChatBtn", "livingChatNewIcon", "icon_015", AppFunc::getUserData().m_farmCouple.newChat);
}

void addTutorialArrow(const View& view) {
    const AppGameData& game = AppFunc::getGameData();
    if (!player().getTutorialFlg() || game.m_tutorialKindId != TutorialQuestKind::Cloeth) return;
    if (world().sceneName() == "myHome" || game.m_homeKind == HomeKind::Clothes) return;

    // The button is used without a null check. That holds because clothesBtn is an entry that is
    // always made; renaming it or giving it a condition would break this line.
    addPointingArrow(view, view.node().child("clothesBtn")->get<Widget>()->bounds().at({1, 0}));
}

bool hasSharableBanner() {
    const auto& banners = appManager().bannerInfoList;
    return std::ranges::find(banners, LinkKind::WebViewSns, &BannerInfo::link) != banners.end();
}

} // namespace

// The destination is a plain function pointer, which lets the table be constexpr. Destinations
// that take arguments are therefore wrapped in lambdas without captures.
struct MenuGrid::Entry {
    const char* name;
    const char* picture;
    /// Null for the settings list.
    void (*go)();
    Open open = Open::Always;
};

MenuGrid::MenuGrid(Actions actions)
    : Popup({.size = {0.90981f, 0.95208f},
             .frame = "window_016",
             .layer = LayerName::ShortMenu,
             .depth = 1,
             .entrance = Entrance::InPlace}),
      actions_(std::move(actions)) {}

void MenuGrid::InitView(const View& view) {
    // Static, because each button's action keeps a pointer to its entry long after this method has
    // returned. The order here is the order on screen, from the top left, five to a row.
    static constexpr Entry entries[] = {
        {"mainFarmBtn", "btn_menu_001", [] { goToOwnFarm(FarmType::Single); }},
        {"rankingBtn", "btn_menu_002", goToRankings, Open::AfterTutorial},
        {"gachaBtn", "btn_menu_003", goToGacha},
        {"shopBtn", "btn_menu_004", [] { goToShop(); }},
        {"giftBtn", "btn_menu_005", goToGiftBox},

        {"marriageBtn", "btn_menu_006", goToFriendList},
        {"clothesBtn", "btn_menu_007", goToClothes},
        {"bbsBtn", "btn_menu_008", [] { goToBoard(BBSKind::Normal, player().id); }},
        {"questBtn", "btn_menu_009", goToQuests},
        {"noticeBtn", "btn_menu_010", goToNotices},

        {"settingBtn", "btn_menu_018", nullptr},
        {"interiorBtn", "btn_menu_017", goToInteriorEditor, Open::AfterTutorial},
        {"bbsAllBtn", "btn_menu_016", [] { goToBoard(BBSKind::All, player().id); }, Open::AfterTutorial},
        {"coupleFarmBtn", "btn_menu_014", [] { goToOwnFarm(FarmType::Couple); }, Open::WhenMarried},
        {"livingChatBtn", "btn_menu_015", goToLivingChat, Open::WhenMarried},
    };

    view.picture("titleObj", "parts_134").at(0.5f, 0.955f);
    view.button("roomBtn", "button_menu_room", bind(&MenuGrid::OnRoom))
        .at(0.05f, 0.95f, Anchor::MiddleLeft)
        .sound("tap");
    auto& closeBtn = view.button("closeBtn", "button_011", actions_.close).at(0.972f, 0.95f).sound("tap");
    if (hasSharableBanner()) {
        auto& snsBtn = view.button("snsBtn", "button_b003", actions_.banners).sound("tap");
        // Starts from the close button's place and moves left by most of its own width: a button
        // of 100 by 100 ends up 90 to the left and 8 higher.
        snsBtn.on(closeBtn).moved(-0.9f * snsBtn.width(), 0.08f * snsBtn.height());
    }

    for (int index = 0; const Entry& entry : entries) {
        // Index 7 gives column 2 of row 1, and so the place (3/6, 0.75 - 0.25) = (0.5, 0.5). The
        // index also moves on past an entry that is not made, so the others keep their places.
        const Vec2 slot(index % columns, index / columns);
        addEntry(view, entry, Vec2((slot.x + 1) / (columns + 1), 0.75f - 0.25f * slot.y));
        ++index;
    }
    addBadges(view);
    addTutorialArrow(view);
}

void MenuGrid::addEntry(const View& view, const Entry& entry, Vec2 place) {
    // A coupleIdx of -1 means that the player has no partner.
    if (entry.open == Open::WhenMarried && player().coupleIdx == -1) return;
    auto& button = view.button(entry.name, entry.picture, bind(&MenuGrid::OnMenuAs, &entry));
    button.at(place.x, place.y).sound("tap");
    if (entry.open == Open::AfterTutorial) button.setEnabled(!player().getTutorialFlg());
}

void MenuGrid::OnRoom() {
    actions_.leave();
    goToRoom();
}

void MenuGrid::OnMenuAs(const Entry* entry) {
    // The settings list opens without a scene change, so leave is not run for it. For the other
    // entries leave has to come before go.
    if (!entry->go) return actions_.settings();
    actions_.leave();
    entry->go();
}

} // namespace grelo
