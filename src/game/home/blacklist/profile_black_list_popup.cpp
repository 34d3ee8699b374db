/*
 * Shows the black list page by page and, in a second pop-up, adds a user to it or takes one off.
 * In the list, setInfo asks for a page, the reply handler replaces the stored page and setList
 * rebuilds the rows from it. The change pop-up sends its command on yes; success runs the opener's
 * callback, while a refusal opens the home scene again. Profiles are opened through the selection
 * in the shared game data, which is written before the scene changes.
 */
#include "game/home/blacklist/profile_black_list_popup.h"

#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/user_status.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/scene_switch.h"
#include "game/ui/sound_player.h"
#include "game/ui/widgets/line_breaking.h"

namespace grelo {
namespace {

constexpr Vec2 kSize{0.47535f, 0.87291f};
constexpr int kRowsShown = 4;

// The user and the kind of screen are left in the shared game data, since changeScene is given
// only the scene's name.
void openProfile(int userId) {
    auto& selection = AppFunc::getGameData();
    selection.m_selectUserId = userId;
    selection.m_homeKind = HomeKind::Profile;
    selection.m_profileKind = ProfileKind::None;
    CommonFunc::changeScene("myHome");
}

} // namespace

ProfileBlackListPopup::ProfileBlackListPopup(Action afterError)
    : Popup({.size = kSize, .depth = 5, .hidesMenu = true}), afterError_(std::move(afterError)) {}

void ProfileBlackListPopup::setInfo(int pageNum) {
    nowPageNum = pageNum;
    // Refusals and good replies go to the same handler, which tells them apart by "res_code".
    command("blacklist.get", {{"p", nowPageNum}})
        .onRefusal(bind(&ProfileBlackListPopup::getRequestBackListGet))
        .send(bind(&ProfileBlackListPopup::getRequestBackListGet));
}

void ProfileBlackListPopup::InitView(const View& view) {
    nowPageNum = maxPageNum = blackListNum = 0;
    blackListInfoList.clear();
    view.picture("title", "parts_104").at(0.5f, 0.92f);
    // Both arrows and the page number stay hidden until setList knows how many pages there are.
    prevBtn = view.button("prevBtn", "button_141", bind(&ProfileBlackListPopup::OnPage, -1)).at(0.3f, 0.84f).hidden();
    pageText = view.text("pageText", "", 54).at(0.5f, 0.84f).hidden();
    nextBtn = view.button("nextBtn", "button_142", bind(&ProfileBlackListPopup::OnPage, 1)).at(0.7f, 0.84f).hidden();
    rows_ = view.group("List");
    explainListText = view.text("explainListText", "", 40).at(0.5f, 0.6f);
    view.picture("explain", "parts_107").at(0.5f, 0.22f);
    view.button("endBtn", "button_193", bind(&ProfileBlackListPopup::Hide)).at(0.5f, 0.1f).sound("back");
}

void ProfileBlackListPopup::OnPage(int step) {
    playSE("tap");
    // With 3 pages, a step forward from page 2 gives 3 and is held at 2. The inner max keeps the
    // upper bound from falling to -1 when there are no pages, as std::clamp needs a lower bound no
    // greater than the upper one.
    setInfo(std::clamp(nowPageNum + step, 0, std::max(maxPageNum - 1, 0)));
}

void ProfileBlackListPopup::getRequestBackListGet(const Json& reply) {
    blackListInfoList.clear();
    // Reset before the reply is read, so a refused page leaves an empty list rather than the
    // previous one. A reply without "res_code" counts as a success.
    blackListNum = nowPageNum = maxPageNum = 0;
    if (reply["res_code"].asInt(0) != 0) {
        showError(T::_("ProfileBlackListPopup#679"), bind(&ProfileBlackListPopup::onRefused));
    } else {
        blackListNum = reply["total_results"].asInt(0);
        nowPageNum = reply["page"].asInt(0);
        maxPageNum = reply["total_pages"].asInt(0);
        if (reply["list"]) setBlackListInfo(blackListInfoList, reply["list"]);
    }
    // The reply may come after the pop-up has been closed; the rows are then left alone.
    if (isOpen()) setList();
}

void ProfileBlackListPopup::onRefused() {
    Hide();
    afterError_();
}

void ProfileBlackListPopup::setList() {
    rows_.clear();
    // Pages count from 0 but are shown from 1: page 0 of 3 reads "1/3".
    pageText->ChangeText(std::to_string(nowPageNum + 1) + "/" + std::to_string(maxPageNum));
    pageText->show(maxPageNum > 0);
    prevBtn->show(maxPageNum >= 2 && nowPageNum > 0);
    nextBtn->show(maxPageNum >= 2 && nowPageNum < maxPageNum - 1);

    const View& window = view();
    // A longer page from the server is cut to the rows that fit.
    const auto shown = std::min<std::size_t>(blackListInfoList.size(), kRowsShown);
    for (std::size_t i = 0; i < shown; ++i) {
        const BlackListInfo& entry = blackListInfoList[i];
        // The rows sit at 0.72, 0.60, 0.48 and 0.36. Each line is drawn 0.06 lower, half a row,
        // and so falls on the border with the next row.
        const float y = 0.72f - 0.12f * static_cast<float>(i);
        // Made as large as the row at first, because the name it is cut down to is created only
        // after it.
        auto& area = rows_.touchArea("row", window.part({0.5f, y}, {0.9f, 0.12f}),
                                     bind(&ProfileBlackListPopup::OnListTap, entry.id));
        area.tagged(entry.id).sound("tap");
        rows_.picture("line", "parts_106").at(0.5f, y - 0.06f);
        auto& name = rows_.text("name", entry.name, 66).at(0.5f, y).verbatim().fitted(0.85f * window.width());
        // Only the name itself answers a touch.
        area.sized(name.size()).on(name);
    }
    explainListText->ChangeText(shown == 0 ? T::_("ProfileBlackListPopup#443") : "");
}

void ProfileBlackListPopup::OnListTap(int userId) {
    openProfile(userId);
}

ProfileBlackListChange::ProfileBlackListChange(Kind kind, Action afterChange)
    : Popup({.size = kSize, .depth = 5, .hidesMenu = true}), kind_(kind), afterChange_(std::move(afterChange)) {}

void ProfileBlackListChange::setInfo(int userId, std::string name) {
    ouid = userId;
    oname = std::move(name);
}

void ProfileBlackListChange::InitView(const View& view) {
    const bool add = kind_ == Kind::Add;
    const float width = std::floor(0.95f * view.width());
    const auto wrap = [&](std::string text, int size) {
        // Lines are broken for size 46 but drawn at 44 or 42, so each stays a little narrower than
        // the width allows.
        return CommonFunc::setAutomaticCarrierReturn3D(text, size, width);
    };
    const int titleSize = add ? 52 : 54;
    const std::string question =
        oname.empty() ? T::_(add ? "ProfileBlackListPopupAdd#189" : "ProfileBlackListPopupSub#187")
                      : T::_(add ? "ProfileBlackListPopupAdd#260" : "ProfileBlackListPopupSub#259", oname);
    view.text("explain0", question, titleSize).at(0.5f, 0.9f, Anchor::UpperCenter).verbatim().fitted(width);
    view.text("explain1", wrap(T::_(add ? "ProfileBlackListPopupAdd#202" : "ProfileBlackListPopupSub#200"), 46), 44)
        .at(0.5f, 0.7f, Anchor::UpperCenter)
        .aligned(TextAlignment::Left);
    view.text("explain2", wrap(T::_(add ? "ProfileBlackListPopupAdd#214" : "ProfileBlackListPopupSub#213"), 46),
              add ? 42 : 44)
        .at(0.5f, 0.6f, Anchor::UpperCenter)
        .aligned(TextAlignment::Left);
    view.yesNo(0.13f, bind(&ProfileBlackListChange::OnYes), bind(&ProfileBlackListChange::Hide));
}

void ProfileBlackListChange::OnYes() {
    // The usual end of a refusal: the home scene again with the selected user unchanged. Refusal 1
    // on adding is given its own action, which selects the player instead.
    const Action same = bind(&ProfileBlackListChange::reopenHome, false);
    if (kind_ == Kind::Add) {
        command("blacklist.register", {{"ouid", ouid}})
            .refusal(1, T::_("ProfileBlackListPopupAdd#421"), bind(&ProfileBlackListChange::reopenHome, true))
            .refusal(2, T::_("ProfileBlackListPopupAdd#445"))
            .refusal(3, T::_("ProfileBlackListPopupAdd#448"))
            .otherwise(T::_("ProfileBlackListPopupAdd#451"))
            .afterRefusal(same)
            .send(bind(&ProfileBlackListChange::getRequestChange));
    } else {
        command("blacklist.unregister", {{"ouid", ouid}})
            .refusal(1, T::_("ProfileBlackListPopupSub#419"))
            .refusal(2, T::_("ProfileBlackListPopupSub#438"))
            .otherwise(T::_("ProfileBlackListPopupSub#441"))
            .afterRefusal(same)
            .send(bind(&ProfileBlackListChange::getRequestChange));
    }
}

void ProfileBlackListChange::getRequestChange(const Json&) {
    // The pop-up is closed before the opener's callback runs, and the message comes last.
    Hide();
    afterChange_();
    showMessage(T::_(kind_ == Kind::Add ? "ProfileBlackListPopupAdd#412" : "ProfileBlackListPopupSub#410"));
}

void ProfileBlackListChange::reopenHome(bool own) {
    Hide();
    auto& selection = AppFunc::getGameData();
    // Without `own`, m_selectUserId keeps its value, so the profile that opens is that of whoever
    // was selected before.
    if (own) selection.m_selectUserId = AppFunc::player().id;
    selection.m_homeKind = HomeKind::Profile;
    CommonFunc::changeScene("myHome");
}

} // namespace grelo
