/*
 * Shows how the player ended in the selected ranking: dates, rank, score, prizes and top score in
 * one growing column, with a button to share it. `loadOwn` resets and fills the members and the
 * share text kept in the app manager, and `setList` draws from them. A rank of -1 stands for no
 * result throughout, and the explanation, the rank line and the score line each test for it.
 */
#include "game/contests/standings/ranking_result.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "game/core/dates.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_game_data.h"
#include "game/data/master/item_texts.h"
#include "game/menu/sns_pop.h"
#include "game/ui/app_manager.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr int valueSize = 56;
/// The colour of places 4 to 20.
constexpr Color nearTopColor{0, 0.3137f, 0.8313f, 1};

template <class Info>
std::string nameIn(const std::vector<Info>& list, int id) {
    // Compares the id member of whichever catalogue record the list holds. An unknown id gives an
    // empty name.
    const auto found = std::ranges::find(list, id, &Info::id);
    return found == list.end() ? "" : found->name;
}

/// A share's hash tags: the tag, and the ranking's name without the word that every such name has.
std::string hashTags(std::string name, const std::string& tag, const std::string& word) {
    // An empty word would be found at every position and erase nothing, so it skips the loop,
    // which would otherwise never end. The search goes on from the cut: taking "ab" out of
    // "xabyab" gives "xyab" and then "xy".
    for (std::size_t at = word.empty() ? std::string::npos : name.find(word); at != std::string::npos;
         at = name.find(word, at))
        name.erase(at, word.size());
    return " #" + tag + " #" + name;
}

} // namespace

RankingResult::RankingResult(RankingScene& root)
    : RankingScreen(root, {.kind = RankingKind::Result,
                           .listErrorKey = "RankingResult#1574",
                           .titleKey = "RankingResult#345",
                           .titleSize = 58,
                           .periodKey = "RankingResult#358",
                           .periodSize = 40,
                           .backPicture = "button_213"}) {}

// The rank matters only when `receive` is 0, where it tells a player without a result from one who
// has a result. An unknown value gives an empty text.
std::string RankingResult::explainText(int receive, int rank) {
    switch (receive) {
    case 2: return T::_("RankingResult#803");
    case 1: return T::_("RankingResult#799");
    case 0: return rank == -1 ? T::_("RankingResult#793") : T::_("RankingResult#795");
    default: return {};
    }
}

std::string RankingResult::prizeText(const ItemInfo& item) {
    const std::string amount = item.kind == ItemKind::Gold ? T::_("RankingResult#1024", item.num)
                                                           : CommonFunc::getItemNum(item.kind, item.num, item.id);
    // For some kinds the amount already names the item, and adding the name would say it twice.
    if (CommonFunc::amountNamesItem(item.kind)) return amount;
    return T::_("RankingResult#1027", CommonFunc::getItemNameWithRankUnit(item.kind, item.id), amount);
}

// The box hangs on the header's background, and the share button stays hidden until `setList`
// knows the reply.
void RankingResult::InitContent(const View& view) {
    auto& box = view.picture("explainTextBG", "parts_078").on(*background, 0.5821f, 0.9312f);
    explainText_ = box.inside().text("explainText", "", 46).at(0.5f, 0.5f);
    SNSBtn =
        view.button("SNSBtn", "button_251", bind(&RankingResult::OnSNS)).at(1, 0.25f, Anchor::MiddleRight).hidden();
}

Task RankingResult::loadOwn() {
    const Json reply = co_await command("ranking.result", {selectedRankingField(), {"invit", "126"}})
                           .refusal(1, T::_("RankingResult#1655"), wayBack())
                           .refusal(2, T::_("RankingResult#1658"), wayBack())
                           .otherwise(T::_("RankingResult#1661"), wayBack());
    // The members outlive a load, so they are cleared first: a reply without rewards must not show
    // the last ranking's prizes.
    topHighScore = 0;
    receive = 0;
    itemInfos.clear();
    receive = reply["receive"].asInt(0);
    topHighScore = reply["top_score"].asInt64(0);
    if (const Json ranking = reply["ranking"]) setRankingSimpleData(rankSimpleData, ranking);
    // Set before the optional "result" is read, so that a reply without one leaves the rank at -1
    // and not at a place from an earlier load.
    rankResultInfo = {.rank = -1};
    if (const Json result = reply["result"]) setRankingResultInfo(rankResultInfo, result);
    if (const Json rewards = reply["reward"]) setItemInfo(itemInfos, rewards);
    // Shared through the app manager and read back by `OnSNS`. The reset drops whatever another
    // share left there.
    appManager().snsInfo = {};
    appManager().snsInfo.postText = reply["sns_text"].asText("");
    // If the page was left during the wait, the data is kept but nothing is drawn.
    if (isOpen()) setList();
}

void RankingResult::setList() {
    const int rank = rankResultInfo.rank;
    explainText_->ChangeText(explainText(receive, rank));
    // The share button shows for a `receive` of 1 and is hidden again for any other reply.
    SNSBtn->show(receive == 1);

    Scroller& column = list();
    // The list stays the same between loads, so the old lines go first.
    column.clear();
    const float width = 0.924f * column.content().width();
    // Each heading or value stands right under the one before, by the height that it is drawn at, so the column grows
    // with wrapped names and prizes.
    int line = 0;
    // The column needs a row's height before the row exists, so the text is laid out once in a
    // throwaway group, measured and removed. The real text must use the same size and wrap width
    // as the probe, or the lines would overlap or gape.
    auto value = [&](std::string text, int size = valueSize) -> GUI3DTextBase& {
        const View measure = column.content().group("measure");
        const float height = measure.text("probe", text, size).wrapped(width).height();
        measure.node().destroy();
        // Headings and values share one counter, so the node names do not repeat: heading0,
        // value1, heading2.
        const View row = column.append(fmt::format("value{}", line++), height);
        return row.text("text", std::move(text), size).at(0.5f, 0.5f).wrapped(width);
    };
    auto heading = [&](const char* picture, bool shown = true) {
        column.append(fmt::format("heading{}", line++), pictures().get(picture).height())
            .picture("heading", picture)
            .at(0.5f, 0.5f)
            .shown(shown);
    };
    // An unseen heading above the name and another below the top score keep the first and the last line clear of
    // the marks that tell of more above and below.
    heading("parts_097_4", false);
    // The name line ends with a line break, which leaves a blank line under it.
    value(T::_("RankingResult#863", rankSimpleData.name) + "\n").verbatim();
    heading("parts_097_4");
    const DateParts st = CommonFunc::splitDateTime(rankSimpleData.stDttm);
    const DateParts ed = CommonFunc::splitDateTime(rankSimpleData.edDttm);
    value(T::_("RankingResult#883", st.year, st.month, st.day, st.hour, st.minute, ed.year, ed.month, ed.day, ed.hour,
               ed.minute));
    heading("parts_105_0");
    // The rank takes the medal's place, whether the medal or the words stand there, and the score follows it.
    const View place = column.append("myRank", pictures().get("parts_153_0").height());
    // The faces count from 0, so rank 1 takes the first medal.
    if (rank >= 1 && rank <= 3) {
        place.faces("myRankImg", {"parts_153_0", "parts_153_1", "parts_153_2"}).at(0.5f, 0.5f).ChangeTexture(rank - 1);
    } else {
        // Rank 4 to 20 is written larger, at 70, and coloured. From 21 on, and for no result, the
        // text has the size of the other values.
        const bool nearTop = rank >= 4 && rank <= 20;
        auto& myRank = place
                           .text("myRankText", rank == -1 ? T::_("RankingResult#914") : T::_("RankingResult#915", rank),
                                 nearTop ? 70 : valueSize)
                           .at(0.5f, 0.5f)
                           .wrapped(width);
        if (nearTop) myRank.colored(nearTopColor);
    }
    heading("parts_105_1");
    // Without a result, words stand here, since the default score would read as one that was
    // earned.
    value(rank == -1 ? T::_("RankingResult#985") : fmt::format("{}", rankResultInfo.score));
    heading("parts_105_2");
    // An empty prize list still gets one line of text, so its heading never stands over nothing.
    // Otherwise there is a line for each prize.
    if (itemInfos.empty()) value(T::_("RankingResult#1043"));
    for (const ItemInfo& item : itemInfos) value(prizeText(item)).verbatim();
    heading("parts_105_3");
    // The top score comes with the reply itself and is shown even when there is no result.
    value(fmt::format("{}", topHighScore));
    heading("parts_105_3", false);
}

// Looks the name up in the catalogue of this screen's last "ranking.list" reply, in the list of
// the selected family. Other families, or an id that the list lacks, give an empty name.
std::string RankingResult::catalogueName() const {
    const int id = AppFunc::getGameData().m_rankingId;
    switch (AppFunc::getGameData().m_rankingRSKind) {
    case RankingRSKind::Regular: return nameIn(catalogue().rankRegularInfoList, id);
    case RankingRSKind::Special: return nameIn(catalogue().rankSpecialInfoList, id);
    case RankingRSKind::Super: return nameIn(catalogue().rankSuperInfoList, id);
    default: return {};
    }
}

void RankingResult::OnSNS() {
    playSE("tap");
    const std::string name = catalogueName();
    std::string tags;
    // Only the special and super families bring hash tags, each with its own tag and its own word
    // to cut. For the rest the share goes out with an empty tag text.
    switch (AppFunc::getGameData().m_rankingRSKind) {
    case RankingRSKind::Special: tags = hashTags(name, T::_("RankingResult#1297"), T::_("RankingResult#1296")); break;
    case RankingRSKind::Super: tags = hashTags(name, T::_("RankingResult#1308"), T::_("RankingResult#1307")); break;
    default: break;
    }
    // Closing plays its own sound and leaves the result as it was.
    appManager().snsPop->openFor({.text = T::_("RankingResult#1311", name),
                                  .sendMessage = appManager().snsInfo.postText,
                                  .hashTag = std::move(tags)},
                                 {});
}

} // namespace grelo
