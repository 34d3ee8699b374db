/*
 * Fetches, page by page, the users who marked a topic or a reply good, and draws them as rows in a
 * pop-up. The reply to fetch goes to getRequestGoodList, which replaces the list and the page
 * numbers before setList redraws. The page buttons only move nowPageNum and fetch again, so the
 * rows on show come from the last reply. Both ways out hide the pop-up and hand sceneView back to
 * the host.
 */
#include "game/board/shared/bbs_good_pop.h"

#include <fmt/format.h>

#include <algorithm>

#include "game/core/text.h"
#include "game/net/command.h"

namespace grelo {

BBSGoodPop::BBSGoodPop(Host host) : Popup({.size = {0.47535f, 0.87291f}, .hidesMenu = true}), host_(std::move(host)) {}

void BBSGoodPop::setInfo(int idx, BBSScene scene, int pageNum) {
    bbsIdx = idx;
    sceneView = scene;
    open();
    // Stored after open() because InitView zeroes nowPageNum; set earlier, the wanted page could
    // be lost.
    nowPageNum = pageNum;
    fetch();
}

void BBSGoodPop::InitView(const View& view) {
    nowPageNum = maxPageNum = goodUserNum = 0;
    goodUserInfoList.clear();
    view.text("title", T::_("BBSGoodPop#241"), 56).at(0.5f, 0.92f);
    prevBtn = view.button("prevBtn", "button_141", bind([this] { OnPage(-1); })).at(0.3f, 0.84f).sound("tap").hidden();
    pageText = view.text("pageText", "", 56).at(0.5f, 0.84f).hidden();
    nextBtn = view.button("nextBtn", "button_142", bind([this] { OnPage(1); })).at(0.7f, 0.84f).sound("tap").hidden();
    rows_ = view.group("List");
    view.button("endBtn", "button_193", bind(&BBSGoodPop::OnNo)).at(0.5f, 0.1f).sound("back");
}

void BBSGoodPop::fetch() {
    const bool topic = sceneView == BBSScene::BBS;
    // For another scene nothing is requested, and the pop-up stays open without rows.
    if (!topic && sceneView != BBSScene::Reply) return;
    Command list = topic ? command("board.topic_good_list", {{"topic", bbsIdx}, {"p", nowPageNum}})
                         : command("board.reply_good_list", {{"reply", bbsIdx}, {"p", nowPageNum}});
    if (topic) {
        list.refusal(1, T::_("BBSGoodPop#658")).refusal(2, T::_("BBSGoodPop#661")).otherwise(T::_("BBSGoodPop#664"));
    } else {
        list.refusal(1, T::_("BBSGoodPop#734"))
            .refusal(2, T::_("BBSGoodPop#737"))
            .refusal(3, T::_("BBSGoodPop#740"))
            .otherwise(T::_("BBSGoodPop#743"));
    }
    list.whenRefused(bind([this] {
            goodUserInfoList.clear();
            nowPageNum = maxPageNum = goodUserNum = 0;
        }))
        .afterRefusal(bind(&BBSGoodPop::afterRefusal))
        .send(bind(&BBSGoodPop::getRequestGoodList));
}

void BBSGoodPop::getRequestGoodList(const Json& reply) {
    goodUserInfoList.clear();
    goodUserNum = reply["total_results"].asInt(0);
    // Pages count from 0 in the data and from 1 in pageText.
    nowPageNum = reply["page"].asInt(0);
    maxPageNum = reply["total_pages"].asInt(0);
    if (const Json users = reply["users"]) setGoodUserInfo(goodUserInfoList, users);
    // The reply may come after the pop-up was closed; the data is then kept, but no widget is
    // touched.
    if (isOpen()) setList();
}

void BBSGoodPop::setList() {
    rows_.clear();
    pageText->ChangeText(fmt::format("{}/{}", nowPageNum + 1, maxPageNum));
    pageText->show(maxPageNum > 0);
    prevBtn->show(maxPageNum >= 2 && nowPageNum > 0);
    // With 3 pages, page 0 offers only next, page 1 both buttons and page 2 only previous, as 3 -
    // 1 - 2 is 0.
    nextBtn->show(maxPageNum >= 2 && maxPageNum - 1 - nowPageNum > 0);
    // A longer page than the server should send still shows whole, on rows below.
    const float pitch = 0.12f;
    for (std::size_t i = 0; i < goodUserInfoList.size(); ++i) {
        const float y = 0.75f - static_cast<float>(i) * pitch;
        rows_.picture(fmt::format("listCut{}", i), "parts_106").at(0.5f, y - pitch / 2);
        rows_.text(fmt::format("listName{}", i), goodUserInfoList[i].name, 66)
            .at(0.5f, y)
            .verbatim()
            .fitted(0.9f * rows_.width());
    }
}

void BBSGoodPop::OnPage(int step) {
    // With 3 pages, a step on from page 2 stays on 2; with none, the inner max keeps the bound at
    // 0 instead of -1.
    nowPageNum = step > 0 ? std::min(nowPageNum + 1, std::max(maxPageNum - 1, 0)) : std::max(nowPageNum - 1, 0);
    fetch();
}

void BBSGoodPop::OnNo() {
    Hide();
    if (host_.back) host_.back(sceneView);
}

void BBSGoodPop::afterRefusal() {
    Hide();
    // The host gets its covered pop-up back before the restart is asked for.
    if (host_.back) host_.back(sceneView);
    if (host_.restart) host_.restart(BBSKind::Normal);
}

} // namespace grelo
