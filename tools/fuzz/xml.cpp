/*
 * Reads one input as XML into a fixed set of record types, then into the first list of each master
 * category. Input that fails its first read is passed over; what reads is written out and read
 * again. Only the first read runs inside attempt, so a failure in the second is not taken for bad
 * input.
 */
#include "engine/io/fields.h"
#include "engine/scene/clock.h"
#include "game/core/settings_records.h"
#include "game/data/const_data.h"
#include "game/data/master/master_categories.h"
#include "game/data/master/master_lists.h"
#include "game/data/master/versions.h"
#include "harness.h"

namespace grelo::fuzz {
namespace {

/// Whatever reads must read again once it has been saved.
template <class... Records>
void readAs(std::string_view input) {
    const auto read = [input]<class Record>(Record record) {
        if (attempt([&] { record = fromXml<Record>(input); })) fromXml<Record>(toXml(record));
    };
    (read(Records{}), ...);
}

} // namespace

void feed(std::string_view input) {
    World stage;
    stage.provide<Clock, SteppedClock>(Clock::Time());
    readAs<std::string, ConstData, ConstVersion, LoginData, PopUpData, BulkActionSetting, BgmSeSetting,
           AppVersionSetting, FarmAnimationSetting, TelopSetting, TipsSetting, InteriorWhiteBGSetting, FarmShowMode,
           AllDlModeSetting, LocalNotice, ListConfigContainer>(input);
    MasterLists lists;
    for (const MasterCategory& category : masterCategories()) {
        const MasterList& list = *category.lists.front();
        // The categories share lists, so this second append lands on rows already read.
        if (attempt([&] { list.appendXml(lists, input); })) list.appendXml(lists, list.toXml(lists));
    }
}

} // namespace grelo::fuzz
