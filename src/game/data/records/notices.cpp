/*
 * Reads notices, banners, ticker texts and sharing texts. Notices and banners need a second step
 * in afterRead, where the link parameter is sorted into a number or a text; for a notice that step
 * depends on its review value, which the caller has to supply beforehand.
 */
#include "game/data/records/notices.h"

#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/reading.h"

namespace grelo {

void NoticeList::describe(Fields& f) {
    f("id", id)("title", title)("kind", kind)("st_dttm", stDttm)("ed_dttm", edDttm)("check_flag", check_flag);
    f("checked", checke);
}

void setNoticeList(std::vector<NoticeList>& list, const Json& rows) {
    // Only restarts the shared count; nothing here adds to it while the rows are read.
    AppFunc::getGameData().UnreadNoticeCount = 0;
    appendJson(rows, list);
}

void NoticeInfo::describe(Fields& f) {
    f("id", id)("title", title)("text", text)("st_dttm", stDttm)("ed_dttm", edDttm);
}

void NoticeInfo::afterRead(const Json& row) {
    // A notice that asks for a review keeps LinkKind::None and the parameter -1, even if its row
    // has a link.
    if (review != 0) return;
    readFields(row, [&](Fields& f) { f("link", link); });
    readLinkParam(row, linkParam, linkParamStr);
}

void setNoticeInfo(NoticeInfo& info, const Json& block) {
    // describe does not read "review", so it is put into the starting record, where afterRead can
    // already see it.
    info = readOver(block, NoticeInfo{.review = block["review"].asInt(0)});
}

void setNoticeInfo(std::vector<NoticeInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void BannerInfo::describe(Fields& f) {
    f("id", id)("image_path", imagePath)("st_dttm", stDttm)("ed_dttm", edDttm)("text", text)("link", link);
}

void BannerInfo::afterRead(const Json& row) {
    readLinkParam(row, linkParam, linkParamStr);
}

void setBannerInfo(std::vector<BannerInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void TelopInfo::describe(Fields& f) {
    f("id", id)("text", text)("limit_num", num);
}

void setTelopInfo(std::vector<TelopInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void SNSInfo::describe(Fields& f) {
    f("description", description)("post_text", postText);
}

void setSNSInfo(SNSInfo& info, const Json& block) {
    info = fromJson<SNSInfo>(block);
}

} // namespace grelo
