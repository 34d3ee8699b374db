/*
 * Reads running gachas, their draw options, and the results, winners, prizes and rates that go
 * with them. GachaInfo is built in two stages: describe fills the plain members, then afterRead
 * uses the type among them to decide whether the row's products or its steps are read. Product and
 * step options share the keys of GachaDrawOption. For a step-up gacha, choosePictures then takes
 * the two image ids from the step list.
 */
#include "game/data/records/gacha.h"

#include <map>

#include "game/data/reading.h"

namespace grelo {

void GachaDrawOption::describe(Fields& f) {
    f("gacha_id", gachaId)("sub_id", subId)("name", name)("payment_type", paymentType)("price", price);
    f("prize_num", prizeNum)("algt", algt)("confirmed_rarity", confirmedRarity);
    f("confirmed_item_num", confirmedItemNum)("next_exe_cnt", multiGachaNextExeCnt);
}

// GachaProductInfo and GachaStepData declare no afterRead of their own and inherit this one.
void GachaDrawOption::afterRead(const Json& row) {
    isIncreaseConfirm = row["confirm_increase_id"].asInt(0) > 0;
}

void GachaProductInfo::describe(Fields& f) {
    // This describe hides the one in the base and nothing here is virtual, so without the explicit
    // call the shared keys would go unread.
    GachaDrawOption::describe(f);
    f("id", id)("limit_type", limitType)("limit_num", limitNum)("buyable", buyAble)("st_dttm", stDttm);
    f("ed_dttm", edDttm);
}

void GachaStepData::describe(Fields& f) {
    GachaDrawOption::describe(f);
    f("step", step)("font_img_id", fontImgId)("top_img_id", topImgId);
}

void setGachaProductInfo(std::vector<GachaProductInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void setGachaProductInfo(GachaProductInfo& info, const Json& block) {
    info = fromJson<GachaProductInfo>(block);
}

void setGachaStepData(std::vector<GachaStepData>& list, const Json& rows) {
    appendJson(rows, list);
}

void setGachaStepData(GachaStepData& info, const Json& block) {
    info = fromJson<GachaStepData>(block);
}

void setGachaMaxStepData(int& maxStep, const Json& block) {
    maxStep = block["max_step"].asInt(0);
}

namespace {

/// The pictures are those of the last option that opened its step or raised the step's sub id.
void choosePictures(GachaInfo& gacha) {
    // Maps each step to the highest sub id met so far. With no options the loop does not run and
    // the image ids stay as they were.
    std::map<int, int> highestSubId;
    for (const GachaStepData& option : gacha.stepDataList) {
        const auto [highest, opened] = highestSubId.try_emplace(option.step, option.subId);
        // The opened test is needed because a step's first option has just been stored and would
        // equal its own maximum. With (step, sub id) pairs (1,3), (1,2), (2,1), the first opens
        // step 1, the second is skipped as 2 is not above 3, and the third opens step 2, so its
        // pictures win. A repeated sub id is skipped too.
        if (!opened && option.subId <= highest->second) continue;
        highest->second = option.subId;
        gacha.fontImgId = option.fontImgId;
        gacha.topImgId = option.topImgId;
    }
}

void readSteps(GachaInfo& gacha, const Json& row) {
    readFields(row, [&](Fields& f) {
        f("loop_limit_type", gacha.loopLimitType)("loop_limit_num", gacha.loopLimitNum);
        f("step", gacha.step)("loop_cnt", gacha.loopCnt);
    });
    setGachaStepData(gacha.stepDataList, row["step_datas"]);
    setGachaMaxStepData(gacha.max_step, row["max_step_data"]);
    // Must come after the step list has been filled, since it reads nothing else.
    choosePictures(gacha);
}

} // namespace

void GachaInfo::describe(Fields& f) {
    f("id", id)("name", name)("type", type)("st_dttm", stDttm)("ed_dttm", edDttm)("outfit", outfit.itemIds)(
        "text", text)("sex", sex);
    f("special", special)("interior_sample_id", interiorSampleId)("period_id", periodId)("outfit_id", outfit_id);
    f("hide_empty", hideEmpty)("ticket_id", ticketId)("img_ver", imageVersion)("URPrize", URPrize);
    f("share_flg", shareFlg);
}

void GachaInfo::afterRead(const Json& row) {
    setWearAvatarPattern(outfit, row["outfit_pattern"]);
    // Relies on describe having set type. A type other than these two reads neither list, and the
    // members of the other kind keep their defaults.
    if (type == productType) {
        ticketNum = row["ticket_num"].asInt(0);
        setGachaProductInfo(productList, row["products"]);
    } else if (type == stepUpType) {
        readSteps(*this, row);
    }
    // A flag of 0 still reads the path; only a negative one leaves it empty.
    if (shareFlg >= 0) shareImgPath = row["share_img_path"].asText("");
}

void setGachaInfo(std::vector<GachaInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void GachaResultInfo::describe(Fields& f) {
    f("item_kind", itemKind)("item_id", itemId)("item_num", num)("rarity", rarity)("new", newFlag)("idx", idx);
}

void setGachaResultInfo(std::vector<GachaResultInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void GachaLogInfo::describe(Fields& f) {
    f("user_id", userId)("gacha_id", gachaId)("rarity", rarity)("item_kind", itemKind)("item_id", itemId);
    f("item_num", num)("create_dttm", createDttm);
}

void setGachaLogInfo(std::vector<GachaLogInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void GachaInteriorSampleInfo::describe(Fields& f) {
    f("id", id)("x", x)("item_id", itemId);
}

void setGachaInteriorSampleInfo(std::vector<GachaInteriorSampleInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

void GachaPrizeInfo::describe(Fields& f) {
    f("item_kind", kind)("item_id", id)("item_num", num)("rarity", rarity)("priority", priority)("rate", rate);
    f("new_st_dttm", newStDttm)("new_ed_dttm", newEdDttm)("have_num", haveNum);
}

void setGachaPrizeInfo(std::vector<GachaPrizeInfo>& list, const Json& rows) {
    int place = 0;
    // Counting starts at 0 on every call, whatever the list already holds: two rows added to a
    // list of five get places 0 and 1.
    for (const Json& row : rows) list.emplace_back(fromJson<GachaPrizeInfo>(row)).no = place++;
}

void GachaRarityInfo::describe(Fields& f) {
    f("rate", rate)("rarity", rarity);
}

void GachaRarityInfo::afterRead(const Json& row) {
    // Only exactly 1 sets the flag, so a 2 counts as false here.
    isContainsURinSSR = row["ur_contains_ssr"].asInt(0) == 1;
}

void setGachaRarityInfo(std::vector<GachaRarityInfo>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo
