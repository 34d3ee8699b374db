/*
 * Pairs developer commands with their Japanese titles and tells whether the server's flag words
 * switch a command on. The titles are assembled afresh on a call to setDebugTitles. A flag test
 * goes from the command through flagBits to one mask in one of the two words of DebugFlags.
 * Nothing is kept between calls, so the answer depends on the arguments alone.
 */
#include "game/debug/debug_kinds.h"

#include <algorithm>
#include <optional>

#include "game/core/define_names.h"

namespace grelo {
namespace {

// The field bit is a mask ready for a bitwise AND, not a position: 8 tests the fourth lowest bit.
struct FlagBit {
    DebugKind kind;
    bool restriction; ///< In "flag", else in "debug".
    int bit;
};

// Mask 1 occurs twice, once for each word, so a row is only unambiguous together with its
// restriction field.
constexpr FlagBit flagBits[] = {
    {DebugKind::UserMarriageLimit, true, 1},  {DebugKind::DebugFlagGrowth, false, 1},
    {DebugKind::DebugFlagNotice, false, 2},   {DebugKind::DebugFlagInsect, false, 8},
    {DebugKind::DebugFlagPresent, false, 16}, {DebugKind::DebugFlagQuest, false, 32},
};

// Searches by kind and hands back a copy of the row. Most commands have no row and give nullopt,
// which callers must test before reading.
std::optional<FlagBit> flagOf(DebugKind kind) {
    const auto found = std::ranges::find(flagBits, kind, &FlagBit::kind);
    if (found == std::end(flagBits)) return std::nullopt;
    return *found;
}

} // namespace

// The rows follow their own order, not that of DebugKind: UserMarriageLimit stands after
// CoupleLevelUp here but after Tutorial3 in the enum. Look up a title by its kind, never by
// casting the kind to an index. End is a bound and has no row.
std::vector<std::pair<DebugKind, std::string>> setDebugTitles() {
    using namespace AppDefine;
    using K = DebugKind;
    return {
        {K::MoneyAdd2000000000, "お金＋2000000000"},
        {K::GoldAdd1000, "課金マネー＋1000"},
        {K::ApRecoverItemAdd10, "お茶（体力回復アイテム）＋10"},
        {K::AvatarItemAllAdd, "全" + ITEM_KIND_AVATAR_NAME() + "+1"},
        {K::ObjectAllAdd, "全" + ITEM_KIND_OBJECT_NAME() + "+1"},
        {K::InteriorAllAdd, "全" + ITEM_KIND_INTERIOR_NAME() + "+1"},
        {K::CropAllAdd, "全" + ITEM_KIND_CROP_NAME() + "+10"},
        {K::WareHouseCapMax, "倉庫容量最大化"},
        {K::UserLevelUp, "ユーザ農園レベルアップ（＋１）"},
        {K::UserMarriageLevelUp, "ユーザ婚活レベルアップ（＋１）"},
        {K::CoupleLevelUp, "ユーザ" + LEVEL_FARM_COUPLR_LEVEL_NAME() + "アップ（＋１）"},
        {K::UserMarriageLimit, "婚活制限"},
        {K::CoupleInfoDelete, "結婚状態情報リセット"},
        {K::FountainCoinGenerateableState, "泉コイン生成可能状態"},
        {K::FountainStateReset, "泉リセット"},
        {K::FarmLevelReset, LEVEL_FARM_FIELD_LEVEL_NAME() + "レベルリセット"},
        {K::CoupleFarmLevelReset, "カップル" + LEVEL_FARM_FIELD_LEVEL_NAME() + "レベルリセット"},
        {K::FarmCropClearOwn, "自分農園全" + ITEM_KIND_CROP_NAME() + "削除"},
        {K::FarmCropClearCouple, "カップル農園全" + ITEM_KIND_CROP_NAME() + "削除"},
        {K::FarmResetOwn, "自分農園情報リセット"},
        {K::FarmResetCouple, "カップル農園情報リセット"},
        {K::QuestReset, "クエスト初めから"},
        {K::QuestSelectReset, "クエストId選択リセット"},
        {K::QuestSelectFinish, "クエストId選択クリア"},
        {K::Tutorial0, "チュートリアル（友達を作ろう）"},
        {K::Tutorial1, "チュートリアル（コメントを入れよう）"},
        {K::Tutorial2, "チュートリアル（" + PRESENT_NAME() + "を贈ろう）"},
        {K::Tutorial3, "チュートリアル（プロポーズをしよう）"},
        {K::DataVerReset, "データバージョンリセット"},
        {K::ConstVerReset, "定数バージョンリセット"},
        {K::RevisionSub_1, "リビジョン-1"},
        {K::UserInfoDelete, "ユーザ情報消去（最初から始める）"},
        {K::DebugFlagGrowth, "収穫量アップ、即成長"},
        {K::DebugFlagNotice, "お知らせ確認（時間無視）"},
        {K::DebugFlagInsect, "１００％虫発生"},
        {K::DebugFlagPresent, PRESENT_NAME() + "時間制限なし"},
        {K::DebugFlagQuest, "クエストポップアップ表示"},
        {K::ElapseCoupleTime, "カップル日数1日経過"},
        {K::ShowDLAlert, "ダウンロード警告表示"},
        {K::AgeLimitDataDelete, "年齢制限情報削除"},
        {K::AllDlModeDataDelete, "ダウンロードモード情報削除"},
        {K::APITEST, "api test"},
    };
}

// With debugState 10, which is 8 + 2, DebugFlagInsect and DebugFlagNotice are on and
// DebugFlagGrowth, mask 1, is off.
bool checkBitDebugFlag(const DebugFlags& flags, DebugKind kind) {
    const std::optional<FlagBit> flag = flagOf(kind);
    if (!flag) return false;
    const int word = flag->restriction ? flags.debugRestriction : flags.debugState;
    return (word & flag->bit) != 0;
}

} // namespace grelo
