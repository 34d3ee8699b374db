/*
 * Loads the gachas, lists those of the chosen sex and kind as tabs, and shows the chosen one with
 * its winners and draw buttons. `load` fills the lists, `setSelectTab` settles filter and choice,
 * `setTab` draws the tabs, and `refreshDetail` starts `resourceCheck`, which fetches files before
 * `setDetail` and `setBtn` build the panel. The handlers change the choice and run the later steps
 * again. The choice is held twice, as the id `m_gachaKind` in the shared selection and as the copy
 * `slctGachaInfo`, and the two must change together.
 */
#include "game/shop/gacha/gacha_main.h"

#include <algorithm>

#include "engine/io/text_format.h"
#include "game/avatar/preview/frame_set.h"
#include "game/avatar/preview/popups.h"
#include "game/core/dates.h"
#include "game/core/define_names.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/home/items/support_item_popup.h"
#include "game/menu/short_menu_main.h"
#include "game/menu/sns_pop.h"
#include "game/net/command.h"
#include "game/net/download/download_controller.h"
#include "game/shop/gacha/gacha_confirm.h"
#include "game/shop/gacha/gacha_item_detail.h"
#include "game/shop/gacha/gacha_lesson.h"
#include "game/shop/gacha/gacha_prize.h"
#include "game/shop/gacha/gacha_rules.h"
#include "game/shop/gacha/gacha_sample_room.h"
#include "game/shop/store/legal_documents.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/web_analytics.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

constexpr float kTabHeight = 64;
constexpr float kWinnerRow = 84;
/// Heights of the detail panel and of an interior sample on it, in fractions of the screen's.
constexpr float kDetailHeight = 0.70208f;
constexpr float kSampleHeight = 0.59272f;

// A reference into the game data: what is written through it is seen by every reader of that data
// at once.
SelectionState& selection() {
    return AppFunc::getGameData();
}

// Anyone whose sex is not `Man` counts as a woman here, so the result is never `None`.
AvatarSexEnum playerSex() {
    return AppFunc::getUserData().m_user.sex == SexEnum::Man ? AvatarSexEnum::Man : AvatarSexEnum::Woman;
}

bool inTutorial() {
    return AppFunc::getUserData().m_user.getTutorialFlg();
}

/// A failed list starts the scene afresh.
void restartScene() {
    CommonFunc::changeScene("Gacha");
}

/// An area of the screen by its lower-left corner, in fractions of the design rectangle.
Rect areaFrom(const View& view, Vec2 corner, Vec2 size) {
    // `part` takes a centre, so half the size is added: a corner of (0, 0.2) with a size of (0.2,
    // 0.6) gives the centre (0.1, 0.5).
    return view.part(corner + size / 2.0f, size);
}

} // namespace

GachaMain::GachaMain(GachaScreen& base)
    : Popup(
          {.frame = "", .layer = LayerName::GUI, .depth = 10, .curtain = Curtain::None, .entrance = Entrance::InPlace}),
      parentBase(base) {
    // The id -1 marks the blank gacha that stands for "none chosen" throughout this class. All
    // three copies start with it, so they can be read before the first reply.
    slctGachaInfo = GachaScreen::getGachaInfo(-1, {});
    selectGachainfo = slctGachaInfo;
    partnerGachaInfo = slctGachaInfo;
}

void GachaMain::reload() {
    if (!isOpen()) setActive(true);
    // The result and the prize list kept the menu's buttons hidden for this screen to bring back.
    if (parentBase.shortMenu) parentBase.shortMenu->shortMenuActive(true);
    // One task slot serves both the loading of the list and the loading of files. Stopping the old
    // task keeps it from building its panel over the new one.
    loading_.stop();
    loading_ = start(load());
}

void GachaMain::InitView(const View& view) {
    selection().m_naviKind = NaviKind::Gacha;
    // Each visit starts on the limited-time gachas, and with the player's own sex unless a gacha is chosen already.
    selection().m_gachaSpecial = GachaSpecialKind::Special;
    if (selection().m_gachaKind == -1) selection().m_gachaSex = playerSex();

    view.picture("background", "gacha_bg").at(0.5f, 0.5f);

    // The tab column, with the sex choice above it and the kind choice below.
    const Rect column = areaFrom(view, {0, 0.2166f}, {0.24295f, 0.65f});
    // The frame is 12 larger both ways and shares the centre, so it stands out by 6 on each side.
    view.picture("tabFrame", "gacha_tab_frame").sized(column.size() + Vec2{12, 12}).atPoint(column.centre());
    tabList_ = view.add<Scroller>("TabList", ScrollerStyle{.area = column, .markSlack = 0.3f * kTabHeight});
    sexTabs_ = view.group("SexTabs");
    kindTabs_ = view.group("KindTabs");
    const float half = column.width / 2;
    // Places two buttons side by side over the column's width: with a width of 240 from 0, their
    // centres lie at 60 and 180. They are silent because the handlers play a sound only for a tap
    // that they accept.
    const auto selectTab = [&](const View& group, std::string name, std::string picture, float x, float y,
                               Action action) {
        group.button(std::move(name), picture, std::move(action))
            .sized(half, 44)
            .atPoint({column.x + x * half + half / 2, y})
            .silent();
    };
    // 22 is half a button's height, so the two rows touch the column's upper and lower edges.
    const float above = column.y + column.height + 22, below = column.y - 22;
    selectTab(sexTabs_, "TabWoman", "gacha_tab_woman", 0, above, bind(&GachaMain::OnSelectSex, AvatarSexEnum::Woman));
    selectTab(sexTabs_, "TabMan", "gacha_tab_man", 1, above, bind(&GachaMain::OnSelectSex, AvatarSexEnum::Man));
    selectTab(kindTabs_, "TabLimited", "gacha_tab_limited", 0, below,
              bind(&GachaMain::OnSelectSpecial, GachaSpecialKind::Special));
    selectTab(kindTabs_, "TabClassic", "gacha_tab_classic", 1, below,
              bind(&GachaMain::OnSelectSpecial, GachaSpecialKind::Normal));

    // The detail panel and the draw buttons under it.
    const Rect panel = areaFrom(view, {0.2417f, 0.2979f}, {0.59272f, 0.70208f});
    view.picture("detailFrame", "gacha_detail_frame").sized(panel.size() + Vec2{12, 12}).atPoint(panel.centre());
    detail_ = view.add<Scroller>("Detail", ScrollerStyle{.area = panel, .markSlack = 0.2f * kWinnerRow});
    // The area starts its own height below the panel's lower edge, so its top meets the panel.
    buttons_ = view.group("Buttons", areaFrom(view, {0.2417f, 0.2979f - 0.21666f}, {0.59272f, 0.21666f}));

    // The counter and the ways out on the right.
    view.button("backBtn", "button_096",
                [] {
                    CommonFunc::trackTap("Gacha", "Gacha_farm");
                    goToOwnFarm(FarmType::Single);
                })
        .at(0.9322f, 0.9343f)
        .sound("tap");
    // The shop opens on whatever kind was stored last, and the friend scene on its own choice.
    view.button("shopBtn", "button_gacha_shop",
                [] {
                    CommonFunc::trackTap("Gacha", "Gacha_todia");
                    CommonFunc::changeScene("Shop");
                })
        .at(0.9225f, 0.2545f)
        .sound("tap");
    view.button("marriageBtn", "button_295", [] { CommonFunc::changeScene("Friend"); })
        .at(0.9322f, 0.8065f)
        .sound("tap")
        .shown(!inTutorial());
    counter_ = view.group("DataCounter");

    // The lesson's arrow points at the ticket button; a locked selection tab shows it.
    tutoCursor = {};
    if (GachaLesson::running()) {
        const Vec2 at = view.box().centre() + Vec2{1.4f * column.width, -0.25f * column.height};
        tutoCursor = GachaLesson::arrow(view, 0.75f, 100, at);
    }
}

// Loading

Task GachaMain::load() {
    appManager().loadMaskActive(true);
    const Json reply = co_await command("gacha.get_gacha").otherwise(T::_("GachaMain#5566"), restartScene);
    getRequestGachaList(reply);
}

// The order matters: lists first, then the choice looked up in them, then the filter, then the
// tabs that the filter lets through, and the panel last.
void GachaMain::getRequestGachaList(const Json& reply) {
    gachaInfoList.clear();
    setGachaInfo(gachaInfoList, reply["gachas"]);
    gachaInteriorSampleList.clear();
    setGachaInteriorSampleInfo(gachaInteriorSampleList, reply["interior_samples"]);
    gachaLogInfoList.clear();
    setGachaLogInfo(gachaLogInfoList, reply["logs"]);
    // The tutorial shows no winners, which also takes away the arrow that points to them and the
    // files noted for their prizes.
    if (inTutorial()) gachaLogInfoList.clear();
    if (!gachaLogInfoList.empty() && !gachaInfoList.empty()) {
        // A winner's row leads to the gacha of the draw, so winners of gachas that are not listed
        // are dropped.
        std::erase_if(gachaLogInfoList, [&](const GachaLogInfo& log) {
            return std::ranges::none_of(gachaInfoList, [&](const GachaInfo& g) { return g.id == log.gachaId; });
        });
    }
    userList.clear();
    setOtherUserData(userList, reply["users"]);
    AppFunc::getUserData().m_algt = reply["algt"].asInt(0);

    // The lesson draws on the tickets that the quest before it gave, so it opens on their gacha.
    if (GachaLesson::beforeDraw()) {
        // The first gacha with tickets is taken; if none has any, the earlier choice stays.
        const auto ticketed = std::ranges::find_if(gachaInfoList, [](const GachaInfo& g) { return g.ticketNum > 0; });
        if (ticketed != gachaInfoList.end()) selection().m_gachaKind = ticketed->id;
    }
    // Looked up before the filter runs, because `setGachaFilter` takes sex and kind from this
    // copy. An id that is not listed gives the blank gacha, and the filter then picks another.
    slctGachaInfo = GachaScreen::getGachaInfo(selection().m_gachaKind, gachaInfoList);
    setSelectTab();
    setTab();
    // Cleared first, so a reply without counts shows zeros and not the numbers of the last one.
    countData = {};
    if (const Json count = reply["count_data"]) {
        countData.ssr_num = count["SSR"].asInt(0);
        countData.dia_50_num = count["DIA_50"].asInt(0);
        countData.dia_100_num = count["DIA_100"].asInt(0);
        countData.dia_500_num = count["DIA_500"].asInt(0);
        countData.return_sp_num = count["Return_SP"].asInt(0);
    }
    setDataCounter();
    // Stays the last step: it stops the task in `loading_`, which is the `load` that called this
    // method.
    refreshDetail();
}

// Every change of the chosen gacha ends here. A player who taps through several tabs gets only the
// last one's panel, as each call stops the one before.
void GachaMain::refreshDetail() {
    loading_.stop();
    loading_ = start(resourceCheck());
}

// The panel is built after the wait because parts of it draw from the cache alone. The tutorial
// skips the download and builds it at once.
Task GachaMain::resourceCheck() {
    if (!inTutorial()) {
        entryResource();
        co_await downloads().getDLData();
    }
    setDetail();
    setBtn();
    appManager().loadMaskActive(false);
}

void GachaMain::entryResource() {
    DownloadController& cache = downloads();
    // The notes of the gacha shown before are dropped, so the wait covers only what this panel
    // needs.
    cache.clearCheckResouceId();
    // `SearchPartnerGacha` reads `selectGachainfo`, so the choice is copied over before the call.
    selectGachainfo = slctGachaInfo;
    SearchPartnerGacha();
    for (const GachaInfo* gacha : {&slctGachaInfo, &partnerGachaInfo}) {
        // Either can be the blank gacha: the choice when nothing is listed, the partner when there
        // is none.
        if (gacha->id == -1) continue;
        // The other parts' pictures come too: the enlarged view draws them from the cache alone.
        cache.setCheckAvatarItems(gacha->outfit.itemIds);
        if (gacha->interiorSampleId < 0) continue;
        // A sample is spread over several rows with the same id, one for each item, so the loop
        // does not stop at the first match.
        for (const GachaInteriorSampleInfo& row : gachaInteriorSampleList) {
            if (row.id == gacha->interiorSampleId)
                cache.setCheckResouceData(ItemKind::Interior, row.itemId, FileCategory::Animation);
        }
    }
    // The winners' rows draw their prizes from the cache alone, and a winner may have drawn from another gacha.
    for (const GachaLogInfo& log : gachaLogInfoList) GachaScreen::notePrizeFiles(log.itemKind, log.itemId);
}

// Tabs and filters

void GachaMain::setSelectTab() {
    setGachaFilter(false);
    // A gacha ticket used in the warehouse opens the player's own sex and the ticket's kind.
    if (SupportItemPopup::getFromWareHouseItem()) {
        // Cleared at once, so the ticket steers one visit and a later reload keeps the player's
        // own choice.
        SupportItemPopup::setFromWareHouseItem(false);
        selection().m_gachaSex = playerSex();
        trackSexTap(playerSex());
        const int kind = SupportItemPopup::getTicketId();
        // Only 0 and 1 are turned into a kind; with any other ticket id the second pass keeps the
        // gacha and the kind chosen before.
        if (kind == 0 || kind == 1) {
            const auto special = static_cast<GachaSpecialKind>(kind);
            if (special != selection().m_gachaSpecial) trackSpecialTap(special);
            // The choice is dropped only when the ticket's kind has something to show;
            // `setGachaFilter` below then picks the first gacha of that kind.
            if (!GachaRules::viewList(gachaInfoList, playerSex(), special).empty()) {
                selection().m_gachaSpecial = special;
                selection().m_gachaKind = -1;
                slctGachaInfo = GachaScreen::getGachaInfo(-1, {});
            }
        }
        setGachaFilter(true);
    }
    paintSelectTabs();
}

void GachaMain::paintSelectTabs() {
    if (!sexTabs_) return;
    const bool tutorial = inTutorial();
    // Picture 1 is the chosen state and 0 the other. The name has to match the one given in
    // `InitView`; a tab that is not found is passed over.
    const auto paint = [](const View& group, const char* name, bool on, bool locked) {
        auto* tab = group.node().child(name);
        if (!tab) return;
        auto& widget = *tab->get<GUI3DTextureBase>();
        widget.ChangeTexture(on ? 1 : 0);
        widget.setTouchable(!locked);
    };
    // In the tutorial a woman can still touch "TabWoman" and "TabClassic", while "TabMan" and
    // "TabLimited" are locked; for a man the first pair is swapped.
    const bool woman = playerSex() == AvatarSexEnum::Woman;
    paint(sexTabs_, "TabWoman", selection().m_gachaSex == AvatarSexEnum::Woman, tutorial && !woman);
    paint(sexTabs_, "TabMan", selection().m_gachaSex == AvatarSexEnum::Man, tutorial && woman);
    paint(kindTabs_, "TabLimited", selection().m_gachaSpecial == GachaSpecialKind::Special, tutorial);
    paint(kindTabs_, "TabClassic", selection().m_gachaSpecial == GachaSpecialKind::Normal, false);
    showTutorialArrow();
}

void GachaMain::showTutorialArrow() {
    // It points at the ticket button, so it waits while another gacha is chosen.
    if (tutoCursor && isOpen())
        tutoCursor->setActive(inTutorial() && GachaLesson::beforeDraw() && slctGachaInfo.ticketNum > 0);
}

// A chosen gacha dictates the filter. Without one, `selectFlag` tells whether the sex and kind
// just set are kept (true) or go back to the player's own sex and the limited-time gachas (false).
// On return a gacha is chosen whenever one is listed.
void GachaMain::setGachaFilter(bool selectFlag) {
    SelectionState& chosen = selection();
    gachaViewList.clear();
    if (slctGachaInfo.id != -1) {
        // A gacha for both sexes has no sex to impose, so the filter keeps the one it had.
        if (slctGachaInfo.sex != AvatarSexEnum::None) chosen.m_gachaSex = slctGachaInfo.sex;
        chosen.m_gachaSpecial = slctGachaInfo.special;
    } else if (!selectFlag) {
        chosen.m_gachaSex = playerSex();
        chosen.m_gachaSpecial = GachaSpecialKind::Special;
    }
    if (chosen.m_gachaSex == AvatarSexEnum::None) chosen.m_gachaSex = playerSex();
    if (gachaInfoList.empty()) return;
    gachaViewList = GachaRules::viewList(gachaInfoList, chosen.m_gachaSex, chosen.m_gachaSpecial);
    // The choice already stands and has set the filter, so only the list was needed.
    if (slctGachaInfo.id != -1) return;
    if (gachaViewList.empty()) {
        // Nothing fits the filter, so the filter follows a gacha instead: the first one for
        // exactly the player's sex, or else the first of all. The view list is then built again so
        // that this gacha's tab is in it.
        const auto own = std::ranges::find(gachaInfoList, playerSex(), &GachaInfo::sex);
        const GachaInfo& first = own != gachaInfoList.end() ? *own : gachaInfoList.front();
        select(first.id);
        if (slctGachaInfo.sex != AvatarSexEnum::None) chosen.m_gachaSex = slctGachaInfo.sex;
        chosen.m_gachaSpecial = slctGachaInfo.special;
        gachaViewList = GachaRules::viewList(gachaInfoList, chosen.m_gachaSex, chosen.m_gachaSpecial);
        return;
    }
    select(gachaViewList.front().id);
}

// Sets the id and the copy together. The id has to come from `gachaInfoList`; an unknown one would
// leave the blank gacha as the copy.
void GachaMain::select(int gachaId) {
    selection().m_gachaKind = gachaId;
    slctGachaInfo = GachaScreen::getGachaInfo(gachaId, gachaInfoList);
}

void GachaMain::setTab() {
    if (!tabList_) return;
    tabList_->clear();
    // `listTabOn` runs parallel to `gachaViewList`, entry for entry; `OnTabTap` repaints the tabs
    // by that shared index.
    listTabOn.clear();
    int selectedAt = -1;
    for (int i = 0; i < static_cast<int>(gachaViewList.size()); ++i) {
        const GachaInfo& gacha = gachaViewList[static_cast<std::size_t>(i)];
        const View row = tabList_->append(fmt::format("tab{}", i), kTabHeight);
        auto& tab =
            row.button(fmt::format("gachaTab{}", gacha.id), "btn_gacha_tab", bind(&GachaMain::OnTabTap, gacha.id))
                .sized(row.width() - 8, kTabHeight - 6)
                .at(0.5f, 0.5f)
                .silent();
        const bool on = gacha.id == selection().m_gachaKind;
        // Here 0 is the chosen state and 1 the other, the reverse of the sex and kind tabs.
        tab.setDlGachaTabTexture(gacha.id, on ? 0 : 1, gacha.periodId, gacha.imageVersion);
        listTabOn.push_back(tab);
        if (on) selectedAt = i;
    }
    // Rows have one height, so the offset is the index times 64: the sixth tab, index 5, lies at
    // 320.
    if (selectedAt >= 0) tabList_->scrollTo(selectedAt * kTabHeight);
}

// Moves to the partner of the chosen gacha, so the player sees the same outfit for the other sex.
// If it has none, the id becomes -1 and `setGachaFilter` takes the first gacha of the new sex.
void GachaMain::OnSelectSex(AvatarSexEnum sex) {
    SelectionState& chosen = selection();
    if (sex == chosen.m_gachaSex) return;
    playSE("tap");
    trackSexTap(sex);
    // A choice that would show no tab changes nothing; gachas for both sexes count, as the tabs list them.
    if (GachaRules::viewList(gachaInfoList, sex, chosen.m_gachaSpecial).empty()) return;
    chosen.m_gachaSex = sex;
    selectGachainfo = slctGachaInfo;
    SearchPartnerGacha();
    slctGachaInfo = partnerGachaInfo;
    chosen.m_gachaKind = slctGachaInfo.id;
    setGachaFilter(true);
    paintSelectTabs();
    setTab();
    refreshDetail();
}

// Unlike a change of sex this looks for no partner: the choice is dropped, and the first gacha of
// the new kind takes its place.
void GachaMain::OnSelectSpecial(GachaSpecialKind special) {
    SelectionState& chosen = selection();
    if (special == chosen.m_gachaSpecial) return;
    // The choice is reported even when no gacha answers it.
    trackSpecialTap(special);
    if (GachaRules::viewList(gachaInfoList, chosen.m_gachaSex, special).empty()) return;
    playSE("tap");
    chosen.m_gachaSpecial = special;
    chosen.m_gachaKind = -1;
    slctGachaInfo = GachaScreen::getGachaInfo(-1, {});
    setGachaFilter(true);
    paintSelectTabs();
    setTab();
    refreshDetail();
}

void GachaMain::trackSexTap(AvatarSexEnum sex) {
    CommonFunc::trackTap("Gacha", sex == AvatarSexEnum::Woman ? "Gacha_women" : "Gacha_man");
}

void GachaMain::trackSpecialTap(GachaSpecialKind special) {
    CommonFunc::trackTap("Gacha", special == GachaSpecialKind::Special ? "Gacha_limited" : "Gacha_popularity");
}

void GachaMain::OnTabTap(int gachaId) {
    // The end of a drag over a tab would otherwise count as a tap on it.
    if (tabList_ && tabList_->isDraged()) return;
    if (gachaId == selection().m_gachaKind) return;
    playSE("tap");
    select(gachaId);
    // The tabs are repainted in place and not built anew, so the list keeps its scroll position.
    for (std::size_t i = 0; i < listTabOn.size() && i < gachaViewList.size(); ++i) {
        const GachaInfo& gacha = gachaViewList[i];
        if (listTabOn[i])
            listTabOn[i]->setDlGachaTabTexture(gacha.id, gacha.id == gachaId ? 0 : 1, gacha.periodId,
                                               gacha.imageVersion);
    }
    refreshDetail();
}

// Works from `selectGachainfo` and not from `slctGachaInfo`, so callers copy the choice over
// first. The result has the id -1 when there is no partner.
void GachaMain::SearchPartnerGacha() {
    partnerGachaInfo =
        GachaRules::searchPartner(selectGachainfo, gachaInfoList, T::_("GachaMain#3548"), T::_("GachaMain#3553"));
}

// The panel

void GachaMain::setDetail() {
    if (!detail_) return;
    detail_->clear();
    const View& content = detail_->content();
    if (slctGachaInfo.id == -1) {
        content.text("noGacha", T::_("GachaMain#2911"), 44).colored(Palette::faint).at(0.5f, 0.5f);
        detail_->setLength(content.height());
        return;
    }
    addTop(content);
    const float length = addWinners(content, content.height());
    // The documents that a paid draw falls under close the panel.
    constexpr float kLegalHeight = 124;
    // Heights are counted down from the top while coordinates run upwards. In a panel from 0 to
    // 500 without winners, this band reaches from -124 to 0, just under the visible part.
    const View legal =
        content.within({content.box().x, content.box().yMax() - length - kLegalHeight, content.width(), kLegalHeight});
    addLegalButtons(legal, parentBase.agreement, {"GachaMain#3310", "GachaMain#3311"}, {0.5f, 0.92f},
                    bind([this] { detail_->scrollTo(detail_->offset()); }));
    // Set last, once the winners' height is known; without the added band the legal buttons could
    // not be scrolled into view.
    detail_->setLength(length + kLegalHeight);
}

// The top picture fills the visible panel; everything else of the gacha stands on it.
void GachaMain::addTop(const View& area) {
    const GachaInfo& gacha = slctGachaInfo;
    const Rect top = area.box();
    const GachaRules::TopPictures pictures = GachaRules::topPictures(gacha);
    // A sample room takes the top picture's place.
    if (gacha.interiorSampleId < 0) {
        auto& picture = area.picture("detailTop", "gacha_top_null").sized(top.size()).at(0.5f, 0.5f);
        if (pictures.top)
            picture.setDlGachaDetailTopTexture(gacha.id, pictures.topStep, gacha.periodId, gacha.imageVersion);
    }

    if (gacha.interiorSampleId >= 0) {
        // The room keeps its own height, flush with the top; a sheet covers the band under it.
        const float roomHeight = kSampleHeight / kDetailHeight * top.height;
        area.add<GachaSampleRoom>("SampleRoom", Rect{top.x, top.yMax() - roomHeight, top.width, roomHeight})
            .setInteriorSampleView(gacha.interiorSampleId, gachaInteriorSampleList, InteriorCategory::None);
    } else if (!gacha.outfit.itemIds.empty() && gacha.outfit_id >= 0) {
        // The whole figure stands at the right, a touch taller than the picture, between its back and front
        // animations; the touch area under it is not drawn.
        auto& avatar = area.button("ava_white", "ava_white", bind(&GachaMain::OnAvatarTap)).silent();
        avatar.sized(avatar.size() * (1.005f * top.height / avatar.height())).at(1, 0, Anchor::LowerRight);
        avatar.sprite().visible = false;
        using namespace AvatarPreview;
        auto& figure = area.node().spawn<FrameSet>("topListAvatar", FigureSource::GachaPicture);
        figure.bare();
        // Taken from the touch area after that has been sized and anchored; earlier the figure
        // would get the wrong place and scale.
        figure.node().position = Vec3(avatar.bounds().centre(), avatar.node().position.z);
        figure.node().scale = Vec2(avatar.height() / FrameSet::size().y);
        // Made before `fill`, which is given it to track the downloads. The figure first shows
        // without its second part, and the callback turns that on once everything has arrived.
        avatarDLFinish.emplace(bindTo(figure, [&figure] { figure.show(true, true); }));
        const SexEnum sex = gacha.sex == AvatarSexEnum::Man     ? SexEnum::Man
                            : gacha.sex == AvatarSexEnum::Woman ? SexEnum::Woman
                                                                : SexEnum::None;
        figure.fill({.pictureId = gacha.outfit_id, .sex = sex, .outfit = gacha.outfit}, *avatarDLFinish);
        figure.show(true, false);
        // With nothing to download no completion would ever arrive, so the callback is run by
        // hand.
        if (avatarDLFinish->DLCount() == 0) avatarDLFinish->DLFinishedImpl();
        // Kept so that `AvatarPopupCloseAction` can hide the figure while the preview is open.
        topListAvatar = figure.node();
    }
    // The title, the sheet, the buttons, the badges and the prices stand in front of a sample room's items.
    auto& title = area.picture("detailTopFont", "Image/null").sized(top.size()).at(0.5f, 0.5f).depth(-1);
    if (pictures.title) {
        title.setDlGachaDetailTopFontTexture(gacha.id, pictures.titleStep, gacha.periodId, pictures.titleShown,
                                             gacha.imageVersion);
    }
    if (gacha.interiorSampleId >= 0) {
        auto& sheet = area.picture("interiorSheet", "parts_171");
        // Stretched to the panel's width at its own shape, with 2% more height: a sheet of 400 by
        // 100 in a panel 800 wide becomes 800 by 204.
        sheet.sized(top.width, sheet.height() * top.width / sheet.width() * 1.02f)
            .at(1, 0, Anchor::LowerRight)
            .depth(-1);
    }

    auto& look = area.button("btn_look", "btn_look", bind(&GachaMain::OnDetailPrizeTap))
                     .at(0, 0, Anchor::LowerLeft)
                     .depth(-1)
                     .silent();
    if (gacha.shareFlg >= 1 && !gacha.shareImgPath.empty()) {
        auto& share = area.button("btn_share", "btn_share", bind(&GachaMain::OnShareBtnTap)).depth(-1).sound("tap");
        // The distance is half the first button plus the whole second one, which leaves a gap of
        // half the share button between them.
        share.atPoint(look.bounds().centre() + Vec2(look.width() / 2 + share.width(), 0));
    }
    // What the player holds of the gacha's own tickets, or else of all-gacha tickets when they draw here.
    const bool algt = std::ranges::any_of(gacha.productList, [](const auto& p) { return p.algt >= 1; }) ||
                      std::ranges::any_of(gacha.stepDataList, [](const auto& s) { return s.algt >= 1; });
    const auto badge = [&](const char* name, const char* frame, const char* count, int number) -> GUI3DTextureBase& {
        auto& plate = area.picture(name, frame).on(look, 0, 1, Anchor::LowerLeft).depth(-1);
        // The number lies at -1.1, a little in front of its plate at -1; at the same depth the
        // order of the two would be open.
        area.text(count, std::to_string(number), 50).on(plate, 0.671f, 0.3921f).depth(-1.1f);
        return plate;
    };
    // The gacha's own tickets come first, and only from one upwards. The all-gacha plate also
    // appears at 0, as long as some option here takes those tickets.
    if (gacha.ticketNum >= 1) {
        badge("gachaTicketBG", "parts_ticket_frame", "gachaTicketNum", gacha.ticketNum)
            .setDlGachaTicketBGTexture(gacha.ticketId, gacha.imageVersion);
    } else if (AppFunc::getUserData().m_algt >= 0 && algt) {
        badge("gachaAllTicketBG", "parts_limit_frame", "gachaAllTicketNum", AppFunc::getUserData().m_algt);
    }

    const std::string prices = GachaRules::priceText(gacha);
    if (!prices.empty()) {
        auto& box = area.picture("gachaNumBG", "parts_gacha_frame");
        box.sized(box.size() * (0.43f * top.width / box.width())).at(1, 0, Anchor::LowerRight).depth(-1);
        area.text("gachaNumText", prices, 46).on(box, 0.05f, 0.5f, Anchor::MiddleLeft).depth(-1.1f);
    }
    // The arrow points down to the winners under the picture.
    if (!gachaLogInfoList.empty())
        area.picture("gachaBigHitArrow", "parts_bighit").at(0.5f, 0, Anchor::LowerCenter).depth(-1);
}

// `top` is the length used so far, and the return value is the new one. From 500, with clouds 40
// high and three winners, it returns 500 + 40 + 3 * 84 + 40 = 832.
float GachaMain::addWinners(const View& content, float top) {
    if (gachaLogInfoList.empty()) return top;
    // The pink ground runs from under the picture to the closing cloud, behind the rows.
    auto& ground = content.picture("parts_bighit_pink", "parts_bighit_pink");
    const float start = top;
    auto& cloudTop = content.picture("gachaLogTop", "parts_cloud_top");
    cloudTop.atPoint({content.box().centre().x, content.box().yMax() - top}, Anchor::UpperCenter);
    top += cloudTop.height();
    const std::string version = freshPictureVersion();
    for (std::size_t i = 0; i < gachaLogInfoList.size(); ++i) {
        const GachaLogInfo& log = gachaLogInfoList[i];
        const View row =
            content.within({content.box().x, content.box().yMax() - top - kWinnerRow, content.width(), kWinnerRow});
        auto& plate = row.picture(fmt::format("gachaLog{}", i), "gacha_log_row")
                          .sized(row.width() - 16, kWinnerRow - 6)
                          .at(0.5f, 0.5f);
        const View inner = plate.inside();
        const float height = inner.height();
        // A winner missing from the users is drawn as one of sex 0 with no outfit.
        const auto user = userList.find(log.userId);
        const SexEnum sex = user != userList.end() ? user->second.sex : SexEnum{};
        auto& face = inner.picture("faceBase", "gacha_face_base").sized(0.7f * height, 0.7f * height).at(0.135f, 0.5f);
        auto& picture = inner.picture("face", "Image/null").on(face).sized(face.size());
        showFace(face, picture, log.userId, sex, version);
        // The row's index is bound and not the winner, so it holds only as long as the list does;
        // `OnDetailImage` checks its range.
        auto& item = inner.button("item_s", "item_s", bind(&GachaMain::OnDetailImage, static_cast<int>(i))).silent();
        item.sized(0.8f * height, 0.8f * height).at(0.305f, 0.5f);
        item.setItemImageTexture("", log.itemKind, log.itemId, TextureSizeKind::S);
        // The gacha's own tab picture at its shape; with its period, since a gacha that has one is drawn under it.
        const GachaInfo drawn = GachaScreen::getGachaInfo(log.gachaId, gachaInfoList);
        auto& gachaBtn =
            inner.button("btn_gacha_tab", "btn_gacha_tab", bind(&GachaMain::OnDetailBtn, log.gachaId)).silent();
        // The row's inside is 78 high, which makes the tab picture about 62; its width follows
        // from its own shape.
        const float tall = 0.74f * 1.08f * height;
        gachaBtn.sized(gachaBtn.width() * tall / gachaBtn.height(), tall).at(0.595f, 0.535f);
        gachaBtn.setDlGachaTabTexture(log.gachaId, 0, std::max(drawn.periodId, 0), slctGachaInfo.imageVersion);
        // A gacha that is not listed has nothing to open, so its button is hidden.
        gachaBtn.shown(drawn.id != -1);
        inner.text("time", CommonFunc::getLastLoginTimeText(log.createDttm), 40)
            .wrapped(0.14f * inner.width())
            .at(0.88f, 0.5f);
        top += kWinnerRow;
    }
    auto& cloudBottom = content.picture("gachaLogBottom", "parts_cloud_under");
    cloudBottom.atPoint({content.box().centre().x, content.box().yMax() - top}, Anchor::UpperCenter);
    top += cloudBottom.height();
    ground.sized(content.width(), top - start)
        .atPoint({content.box().x, content.box().yMax() - start}, Anchor::UpperLeft);
    return top;
}

// Runs after `setDetail` and builds the row anew for the chosen gacha; with none chosen, the row
// stays empty.
void GachaMain::setBtn() {
    showTutorialArrow();
    buttons_.clear();
    if (slctGachaInfo.id == -1 || gachaViewList.empty()) return;
    const int algt = AppFunc::getUserData().m_algt;
    for (const GachaRules::DrawButton& button : GachaRules::drawButtons(slctGachaInfo, algt)) {
        std::string picture = button.picture;
        // The name is used without its last character, so `drawButtons` must never give an empty
        // one.
        picture.pop_back();
        auto& widget = buttons_
                           .button(fmt::format("gachaBtn{}", static_cast<int>(button.kind)), picture,
                                   bind(&GachaMain::OnGacha, button.kind))
                           .silent();
        // Slot 0 keeps a margin of 2.5% on the left, slot 1 is centred and any other slot keeps
        // that margin on the right. In a row 800 wide, buttons of 200 get their centres at 120,
        // 400 and 680.
        const float x = button.slot == 0   ? 0.025f * buttons_.width() + widget.width() / 2
                        : button.slot == 1 ? 0.5f * buttons_.width()
                                           : 0.975f * buttons_.width() - widget.width() / 2;
        widget.atPoint({buttons_.box().x + x, buttons_.box().centre().y});
        // A count of 0 means that the button carries no number.
        if (button.count > 0) {
            buttons_.number(fmt::format("gachaNum{}", static_cast<int>(button.kind)), "num_gacha_")
                .setInfo(button.count)
                .scaled(0.75f)
                .on(widget, 0.33333f, 0.7777f, Anchor::MiddleRight);
        }
    }
}

// Turns the button into the single option that the confirm window gets; a place missing from the
// gacha's list gives a blank one.
void GachaMain::OnGacha(GachaBtnKind kind) {
    playSE("tap");
    const GachaInfo& gacha = slctGachaInfo;
    GachaProductInfo product;
    GachaStepData step;
    bool ticket = false, algt = false;
    const auto productAt = [&](std::size_t i) { return i < gacha.productList.size() ? gacha.productList[i] : product; };
    const auto stepAt = [&](std::size_t i) { return i < gacha.stepDataList.size() ? gacha.stepDataList[i] : step; };
    switch (kind) {
    case GachaBtnKind::Product_0: product = productAt(0); break;
    case GachaBtnKind::Product_1: product = productAt(1); break;
    // The option stays blank: for a product gacha's own tickets, window and request read only the
    // gacha and the count.
    case GachaBtnKind::Ticket: ticket = true; break;
    // Drawing on all-gacha tickets still names the first option, as the request needs its ids;
    // only the flag changes the payment.
    case GachaBtnKind::Limit_Ticket:
        product = productAt(0);
        algt = true;
        break;
    case GachaBtnKind::Step_0: step = stepAt(0); break;
    case GachaBtnKind::Step_1: step = stepAt(1); break;
    case GachaBtnKind::Step_Limit_Ticket:
        step = stepAt(0);
        algt = true;
        break;
    }
    parentBase.m_gachaConfirmId = gacha.id;
    parentBase.m_gachaBtnKind = kind;
    GachaConfirm& confirm = *parentBase.gachaConfirm;
    confirm.setActive(true);
    confirm.setInfo(gacha, {product}, {step}, ticket, algt, GachaConfirm::SceneGachaKind::Main);
    confirm.Rise();
    // The arrow would point past the open window; `GachaConfirm::onClosed` asks for it again.
    if (tutoCursor) tutoCursor->setActive(false);
}

void GachaMain::OnDetailPrizeTap() {
    if (detail_ && detail_->isDraged()) return;
    playSE("tap");
    CommonFunc::trackUITap("Gacha", "Gacha_contents");
    // The request goes by the shared id, while the reply is shown with `slctGachaInfo` as it
    // stands on arrival.
    command("gacha.prize_list", {{"id", selection().m_gachaKind}})
        .otherwise(T::_("GachaMain#5624"), restartScene)
        .send(bind(&GachaMain::getRequestGachaPrizeList));
}

void GachaMain::getRequestGachaPrizeList(const Json& reply) {
    std::vector<GachaPrizeInfo> prizes;
    setGachaPrizeInfo(prizes, reply["items"]);
    std::vector<GachaRarityInfo> rarities;
    setGachaRarityInfo(rarities, reply["rarities"]);
    GachaPrize& prize = *parentBase.gachaPrize;
    // Opened before it is filled and raised last, the same order as for the confirm window.
    prize.setActive(true);
    prize.setInfo(std::move(prizes), std::move(rarities), slctGachaInfo);
    prize.Rise();
}

void GachaMain::OnDetailImage(int row) {
    if (detail_ && detail_->isDraged()) return;
    // The list may have been replaced since the rows were built, so the index is checked before
    // use.
    if (row < 0 || row >= static_cast<int>(gachaLogInfoList.size())) return;
    playSE("tap");
    const GachaLogInfo& log = gachaLogInfoList[static_cast<std::size_t>(row)];
    parentBase.itemDetail->show(log.itemKind, log.itemId, log.rarity, "GachaMain#4209", true,
                                GachaItemDetail::kOverList);
}

void GachaMain::OnShareBtnTap() {
    // The name without its sex markers makes the hash tag.
    std::string name = slctGachaInfo.name;
    std::vector<std::string> markers;
    if (slctGachaInfo.sex == AvatarSexEnum::Man)
        markers = {T::_("GachaMain#4054")};
    else if (slctGachaInfo.sex == AvatarSexEnum::None)
        markers = {T::_("GachaMain#4051"), T::_("GachaMain#4052")};
    else
        markers = {T::_("GachaMain#4056")};
    for (const std::string& marker : markers) {
        // The search starts over after each removal, because closing a gap can form the marker
        // again: without "xy", "xxyy" first becomes "xy" and then nothing. An empty marker is
        // found at 0 every time and would never end the loop, hence the check.
        for (std::size_t at = name.find(marker); !marker.empty() && at != std::string::npos; at = name.find(marker))
            name.erase(at, marker.size());
    }
    const std::string message = T::_("GachaMain#4062") + "\n" + slctGachaInfo.shareImgPath + "\n";
    appManager().snsInfo.postText = message;
    appManager().snsPop->openFor({.text = T::_("GachaMain#4059"),
                                  .sendMessage = message,
                                  .hashTag = " #" + name,
                                  .view = SNSPop::ViewBtn::Twitter},
                                 [] { playSE("back"); });
}

// Opens a single preview when the gacha has no partner and a couple when it has one.
void GachaMain::OnAvatarTap() {
    if (detail_ && detail_->isDraged()) return;
    playSE("tap");
    selectGachainfo = slctGachaInfo;
    SearchPartnerGacha();
    Node& parent = screenView().node();
    // The preview gets this as its close action, so the figure and the counter hidden on the next
    // line come back when it closes.
    const Action restore = bind(&GachaMain::AvatarPopupCloseAction, true);
    AvatarPopupCloseAction(false);
    // Each opening starts from a fresh preview, so no close action of an earlier one lingers.
    // A gacha for both sexes is its own partner, so a couple shows its outfit.
    if (partnerGachaInfo.id == -1) {
        if (AvaPrevPopupOutfit) AvaPrevPopupOutfit->Destroy();
        AvaPrevPopupOutfit = parent.spawn<AvatarPreview::PopupOutfit>("PopupOutfit", restore);
        UserStatus user;
        user.sex = slctGachaInfo.sex == AvatarSexEnum::Man     ? SexEnum::Man
                   : slctGachaInfo.sex == AvatarSexEnum::Woman ? SexEnum::Woman
                                                               : SexEnum::None;
        AvaPrevPopupOutfit->setInfo(user, slctGachaInfo);
        AvaPrevPopupOutfit->setActiveState(true);
        return;
    }
    if (AvaPrevPopupOutfitMaching) AvaPrevPopupOutfitMaching->Destroy();
    AvaPrevPopupOutfitMaching = parent.spawn<AvatarPreview::PopupOutfitMaching>("PopupOutfit", restore);
    UserStatus husband, wife;
    husband.sex = SexEnum::Man;
    wife.sex = SexEnum::Woman;
    // The man's outfit goes first whichever gacha is chosen: from a woman's gacha the partner
    // fills the husband's place, otherwise the choice itself does.
    const bool woman = slctGachaInfo.sex == AvatarSexEnum::Woman;
    AvaPrevPopupOutfitMaching->setInfo(husband, woman ? partnerGachaInfo : slctGachaInfo, wife,
                                       woman ? slctGachaInfo : partnerGachaInfo);
    AvaPrevPopupOutfitMaching->setActiveState(true);
}

void GachaMain::AvatarPopupCloseAction(bool isActive) {
    // There is a figure only for a gacha that shows an outfit; with a sample room or a plain
    // picture the counter alone changes.
    if (topListAvatar) topListAvatar->setActive(isActive);
    counter_.show(isActive);
}

// A winner's gacha may lie outside the present sex and kind, so the filter and the tabs are built
// again, where `OnTabTap` only repaints.
void GachaMain::OnDetailBtn(int gachaId) {
    if (detail_ && detail_->isDraged()) return;
    if (gachaId == selection().m_gachaKind) return;
    if (GachaScreen::getGachaInfo(gachaId, gachaInfoList).id == -1) return;
    playSE("tap");
    select(gachaId);
    setSelectTab();
    setTab();
    refreshDetail();
}

void GachaMain::setDataCounter() {
    if (!counter_) return;
    // Bright on the dark plate.
    constexpr Color orange = Color::fromHex(0xFFA500);
    constexpr Color yellow = Color::fromHex(0xFFEB04);
    constexpr Color cyan = Color::fromHex(0x00FFFF);
    counter_.clear();
    // Places are fractions of the screen; the plate stands behind the title and the five rows.
    counter_.picture("frame", "gacha_counter")
        .sized(counter_.part({0.9225f, 0.45f}, {0.152f, 0.26f}).size())
        .at(0.9225f, 0.45f);
    counter_.text("dcTitle", T::_("GachaMain#5010"), 40).colored(Color::fromHex(0xFF1493)).bold().at(0.9175f, 0.54f);
    struct Row {
        const char* name;
        std::string label;
        int number;
        std::string unit;
        Color color;
        float y;
    };
    // Rows lie 0.035 of the screen apart. For the "dia" rows the label is the plain amount, and
    // the name's prefix decides below that they get an icon.
    const Row rows[] = {
        {"SSR", T::_("GachaMain#5024"), countData.ssr_num, T::_("GachaMain#5033"), orange, 0.48f},
        {"RTSP", T::_("GachaMain#5039"), countData.return_sp_num, T::_("GachaMain#5047"), yellow, 0.445f},
        {"dia500", "500", countData.dia_500_num, T::_("GachaMain#5068"), cyan, 0.41f},
        {"dia100", "100", countData.dia_100_num, T::_("GachaMain#5089"), cyan, 0.375f},
        {"dia50", "50", countData.dia_50_num, T::_("GachaMain#5110"), cyan, 0.34f},
    };
    for (const Row& row : rows) {
        const std::string name = row.name;
        if (name.starts_with("dia"))
            counter_.picture(name + "Icon", "gacha_dia").sized(20, 20).at(0.865f, row.y + 0.015f);
        counter_.text(name + "Title", row.label, 30).colored(row.color).at(0.895f, row.y, Anchor::LowerRight);
        counter_.text(name + "Num", withThousands(row.number), 40)
            .colored(row.color)
            .bold()
            .at(0.963f, row.y, Anchor::LowerRight);
        counter_.text(name + "Unit", row.unit, 30).colored(row.color).at(0.98f, row.y, Anchor::LowerRight);
    }
}

} // namespace grelo
