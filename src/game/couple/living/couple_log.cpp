/*
 * Shows the couple's history, one page from the server at a time. openLog builds the view and asks
 * for page 0; a reply replaces the stored entries and users and ends in setList, which rebuilds
 * the rows and the page controls. The page buttons merely send another request, so pageNum and
 * pageMax change with the reply and not with the tap. setInfo and setList write through handles
 * that InitView fills, so the view must be built before either runs.
 */
#include "game/couple/living/couple_log.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/app_manager.h"
#include "game/ui/destinations.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"

namespace grelo {
namespace {

// Both are parts of the whole view, not of the window picture. The page buttons, the tab and the
// text for an empty list are placed from the same rectangle and move with it.
constexpr Vec2 areaCentre{0.5616f, 0.471f};
constexpr Vec2 areaSize{0.74243f, 0.73841f};

// An exp of -1 is no amount but selects the text under `unknownKey`; 0 is printed as a number.
std::string expLabel(std::int64_t exp, const char* unknownKey) {
    return exp == -1 ? T::_(unknownKey) : std::to_string(exp);
}

} // namespace

CoupleLog::CoupleLog()
    : Popup({.frame = "",
             .layer = LayerName::GUI,
             .depth = 10,
             .curtain = Curtain::None,
             .entrance = Entrance::InPlace}) {}

// The view comes first, because the reply writes into its list and labels.
void CoupleLog::openLog() {
    open();
    getServerNoticeList(0);
}

void CoupleLog::InitView(const View& view) {
    AppFunc::getGameData().m_naviKind = NaviKind::CoupleLog;
    auto& background = view.picture("background", "window_022").at(0.5f, 0.5f);
    const View window = background.inside();
    const Rect area = view.part(areaCentre, areaSize);
    view.frame("parentScrollBG", "parts_050", area);
    // The more-below mark waits until 0.3 of a row hangs below the area.
    const float rowHeight = GUI3DTextureBase::facesOf("parts_051_2").front().height();
    list_ =
        view.add<Scroller>("List", ScrollerStyle{.area = area, .markSlack = 0.3f * rowHeight, .barOnCorners = true});

    statusBG = view.picture("statusBG", "parts_151").on(background, 0.3309f, 0.9312f, Anchor::MiddleLeft);
    const View panel = statusBG->inside();
    coupleLevelText = panel.text("coupleLevelText", "", 46).at(0.2494f, 0.7118f, Anchor::MiddleLeft);
    farmAddText = panel.text("farmAddText", "", 46).at(0.8307f, 0.7118f);
    expText = panel.text("expText", "", 46).at(0.3089f, 0.2542f, Anchor::MiddleLeft);
    expNextText = panel.text("expNextText", "", 46).at(0.7437f, 0.2542f, Anchor::MiddleLeft);

    // The page controls stay hidden until setList knows the page count from a reply.
    pageBG = view.picture("pageBG", "parts_127_0").on(background, 0.1173f, 0.102f, Anchor::LowerCenter).hidden();
    pageObj = view.text("pageObj", "", 58).on(*pageBG).hidden();
    // Its right edge lies on the list's left edge, so the button stands beside the rows and not
    // over them; nextBtn mirrors this on the other side.
    prevBtn = view.button("prevBtn", "button_259", bind([this] { OnPage(-1); }))
                  .scaled(0.75f)
                  .atPoint({area.x, area.centre().y}, Anchor::MiddleRight)
                  .sound("tap")
                  .hidden();
    nextBtn = view.button("nextBtn", "button_260", bind([this] { OnPage(1); }))
                  .scaled(0.75f)
                  .atPoint({area.xMax(), area.centre().y}, Anchor::MiddleLeft)
                  .sound("tap")
                  .hidden();
    view.button("farmBtn", "button_137", bind(&CoupleLog::OnFarm)).at(1, 1, Anchor::UpperRight).sound("tap");
    view.picture("tab", "tab_071_0").atPoint({area.x, area.yMax()}, Anchor::UpperRight);
    explainListText = view.text("explainListText", "", 56).atPoint(area.centre());
    // Last, as it fills the four labels made above, which start empty.
    setInfo();
}

// Pages count from 0 in the request and in the reply; only the label adds 1.
void CoupleLog::getServerNoticeList(int page) {
    command("couple.history", {{"p", page}})
        .refusal(1, T::_("CoupleLog#1132"), [] { goToOwnFarm(FarmType::Single); })
        .otherwise(T::_("CoupleLog#1150"), goTo("MainFarm"))
        .send(bind(&CoupleLog::getRequestCoupleHistory));
}

void CoupleLog::getRequestCoupleHistory(const Json& reply) {
    CommonFunc::loadScreenIndicator(false);
    // Both lists are emptied first, because a reply may lack "history" or "users", and the
    // previous page's entries would then stay.
    coupleHistoryList.clear();
    userList.clear();
    if (const Json history = reply["history"]) setCoupleHistory(coupleHistoryList, history);
    resultMax = reply["total_results"].asInt(0);
    pageMax = reply["total_pages"].asInt(0);
    // The page shown is the one the reply names, not the one that was asked for.
    pageNum = reply["page"].asInt(0);
    ownPart = reply["own_part"].asEnum(PartEnum::None);
    if (const Json users = reply["users"]) setUserListItem(userList, users);
    setList();
}

// Starts from an empty list, so it can run after each reply without doubling rows.
void CoupleLog::setList() {
    list_->clear();
    setInfo();
    // Page 0 of 5 reads "1/5"; without entries the left number is 0.
    pageObj->ChangeText(fmt::format("{}/{}", coupleHistoryList.empty() ? 0 : pageNum + 1, pageMax));
    pageBG->show(pageMax > 0);
    pageObj->show(pageMax > 0);
    // With 3 pages, page 0 shows only the next button, page 1 both and page 2 only the previous
    // one. A single page shows neither.
    prevBtn->show(pageMax >= 2 && pageNum > 0);
    nextBtn->show(pageMax >= 2 && pageNum < pageMax - 1);

    const float width = list_->content().width();
    for (std::size_t i = 0; i < coupleHistoryList.size(); ++i) {
        const CoupleHistory& entry = coupleHistoryList[i];
        // An entry may name a user whom the reply does not list. It then counts as a man and as
        // the husband, which decides its plate and the sex given for its face.
        const auto user = std::ranges::find(userList, entry.userId, &UserListItem::userId);
        const bool found = user != userList.end();
        const SexEnum sex = found ? user->sex : SexEnum::Man;
        const bool husband = !found || user->part == PartEnum::Husband;
        const std::string_view picture = husband ? "parts_051_2" : "parts_051_0";
        // The row is as high as its own picture, while the width is stretched to that of the list.
        const float height = GUI3DTextureBase::facesOf(picture).front().height();
        const View row = list_->append(fmt::format("row{}", i), height);
        auto& plate = row.picture("listBase", picture).sized(width, height).at(0.5f, 0.5f).tagged(int(i));
        const View inside = plate.inside();
        inside.text("nameList", entry.text, 58)
            .at(0.1718f, 0.3382f, Anchor::MiddleLeft)
            .aligned(TextAlignment::Left)
            .wrapped(0.8f * width)
            .fitted(0.8f * width, 0.5f * height);
        inside.text("timeList", entry.dttm, 58).at(0.1718f, 0.6911f, Anchor::MiddleLeft);
        // An entry with userId -1 belongs to no user: it keeps its plate, text and time but gets
        // no face.
        if (entry.userId == -1) continue;
        auto& faceBG = inside.picture("listFaceBG", "icon_notice").at(0.0809f, 0.5f);
        auto& face = inside.picture("listFace", "null").sized(faceBG.size()).on(faceBG);
        showFace(faceBG, face, entry.userId, sex, found ? user->wearAvatar.hash : std::string_view());
    }
    // Set in both cases, so that the text from an empty page goes away when a filled page follows.
    explainListText->ChangeText(coupleHistoryList.empty() ? T::_("CoupleLog#730") : "");
    appManager().loadMaskActive(false);
}

void CoupleLog::setInfo() {
    const AppUserData& user = AppFunc::getUserData();
    coupleLevelText->ChangeText(std::to_string(user.m_farmCouple.level));
    // Shown one higher than stored: a field level of 2 reads as 3.
    farmAddText->ChangeText(std::to_string(user.m_farmFieldLevel + 1));
    expText->ChangeText(expLabel(user.m_farmCouple.expNow, "CoupleLog#530"));
    expNextText->ChangeText(expLabel(user.m_farmCouple.expNext, "CoupleLog#534"));
}

// Keeps the wanted page within 0 and pageMax - 1: on page 0 a step of -1 asks for page 0 again.
// The inner max matters when pageMax is 0, since the upper bound would be -1 and std::clamp needs
// bounds in order.
void CoupleLog::OnPage(int step) {
    const int wanted = std::clamp(pageNum + step, 0, std::max(pageMax - 1, 0));
    // Back to the start of the list, so that the new page is not met halfway down.
    list_->scrollTo(0);
    getServerNoticeList(wanted);
}

void CoupleLog::OnFarm() {
    CommonFunc::loadScreenIndicator(true);
    goToFarm(FarmType::Couple, AppFunc::getUserData().m_user.id);
}

} // namespace grelo
