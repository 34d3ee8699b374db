/*
 * Pairs the members of each settings record with names for Fields, and looks after the entries of
 * a ListConfigContainer. A member that is missing from its describe does not reach Fields at all,
 * so a new setting has to be added there as well as in the struct.
 */
#include "game/core/settings_records.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/io/fields.h"

namespace grelo {

void LoginData::describe(Fields& f) {
    f("flag", flag);
}

void PopUpData::describe(Fields& f) {
    f("divorceCount", divorceCount)("partnerNeglect", partnerNeglect)("neglectPopFlag", neglectPopFlag);
    f("presentTime", presentTime)("manageNoticeIdx", manageNoticeIdx)("historyTime", historyTime);
}

void BulkActionSetting::describe(Fields& f) {
    f("animation", animation);
}

void ChatSetting::describe(Fields& f) {
    f("positionSwap", positionSwap)("coupleIdx", coupleIdx);
}

void BgmSeSetting::describe(Fields& f) {
    f("bgmFlag", bgmFlag)("seFlag", seFlag);
}

void AppVersionSetting::describe(Fields& f) {
    f("appversion", appversion);
}

void FarmAnimationSetting::describe(Fields& f) {
    f("animationFlag", animationFlag);
}

void TelopSetting::describe(Fields& f) {
    f("id", id)("num", num);
}

void TipsSetting::describe(Fields& f) {
    f("viewFlag", viewFlag);
}

void InteriorWhiteBGSetting::describe(Fields& f) {
    f("viewFlag", viewFlag);
}

void FarmShowMode::describe(Fields& f) {
    f("mode", mode);
}

void AllDlModeSetting::describe(Fields& f) {
    f("flag", flag);
}

void LocalNotice::describe(Fields& f) {
    f("recoveryMax", recoveryMax);
}

void ListConfig::describe(Fields& f) {
    f("kind", kind)("optFilter", optFilter)("sort", sort);
}

void ListConfigContainer::describe(Fields& f) {
    f("dataSchemeVar", dataSchemeVar)("configs", configs);
}

// Gives the first match if a kind occurs twice. The pointer leads into configs, so it must not be
// kept across anything that adds or clears entries, upgradeTo included.
ListConfig* ListConfigContainer::getConfig(int kind) {
    const auto found = std::ranges::find(configs, kind, &ListConfig::kind);
    return found == configs.end() ? nullptr : &*found;
}

void ListConfigContainer::upgradeTo(int screenVersion, const std::string& fileName) {
    // An equal or newer version keeps its entries. A new container starts at 0, so upgrading it to
    // 1 clears an empty list and stamps it.
    if (dataSchemeVar >= screenVersion) return;
    log::info("{} scheme version lower : clear savefile", fileName);
    configs.clear();
    // Without this stamp the next call would clear the entries again.
    dataSchemeVar = screenVersion;
}

} // namespace grelo
