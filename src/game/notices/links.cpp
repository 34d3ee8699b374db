/*
 * Turns the kind and number of a link into a button picture and a change of scene. A scene change
 * carries just a name, so goToLink first writes the choice into the selection state shared through
 * the game data and then leaves. chooseGacha serves links that name their gachas as text, and
 * picks the one that suits the player's sex.
 */
#include "game/notices/links.h"

#include "engine/io/parse.h"
#include "engine/io/strings.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/ui/destinations.h"
#include "game/ui/scene_switch.h"

namespace grelo {
namespace {

// A reference into the game data itself, so what is written here is still there when the next
// scene reads it.
SelectionState& selection() {
    return AppFunc::getGameData();
}

// An id of -1 means no particular ranking: the list opens, and the id, series and tab chosen
// earlier stay as they were. A vote link with 7 sets the kind to Vote, both ids to 7, the series
// to Special and the tab to Own.
void goToRanking(int id, RankingRSKind series, RankingKind kind) {
    SelectionState& next = selection();
    next.m_rankingKind = id == -1 ? RankingKind::List : kind;
    if (id != -1) {
        next.m_rankingId = next.m_zazazoId = id;
        next.m_rankingRSKind = series;
        next.m_rankingRankTabKind = RankingRankTabKind::Own;
    }
    CommonFunc::changeScene("Ranking");
}

} // namespace

// NoticeDetail makes no link button when this is empty, so a new kind needs a picture here as well
// as a case in goToLink.
std::string_view linkButtonPicture(LinkKind kind) {
    switch (kind) {
        using enum LinkKind;
    case Farm: return "button_221";
    case ShopNoCharge:
    case ShopCharge:
    case ShopGold: return "button_170";
    case Quest: return "button_171";
    case Gift: return "button_172";
    case Circle:
    case Date:
    case Marriage: return "button_245";
    case Gacha: return "button_175";
    case Clothes: return "button_396";
    case Notice: return "button_342";
    case RankingRegular:
    case RankingSpecial:
    case RankingVote: return "button_176";
    case Help: return "button_220";
    case BBS: return "button_cmd_006";
    default: return {};
    }
}

void goToLink(LinkKind kind, int param) {
    SelectionState& next = selection();
    switch (kind) {
        using enum LinkKind;
    case Farm: return goToOwnFarm(FarmType::Single);
    case ShopNoCharge: return goToShop(ShopKind::NoCharge);
    case ShopCharge: return goToShop(ShopKind::Charge);
    case ShopGold: return goToGoldShop();
    case Quest: return goToQuests();
    case Gift: return goToGiftBox();
    case Circle:
    case Date:
    case Marriage: return goToFriendList();
    case Gacha: next.m_gachaKind = param; return CommonFunc::changeScene("Gacha");
    case Clothes:
        next.m_homeKind = HomeKind::Clothes;
        next.m_clothesKind = static_cast<AvatarCategoryEnum>(-1);
        next.m_roomBannerId = param;
        return CommonFunc::changeScene("myHome");
    case Notice:
        next.m_noticeKind = NoticeKind::Manage;
        next.m_noticeSelectId = param;
        return CommonFunc::changeScene("Notice");
    case RankingRegular: return goToRanking(param, RankingRSKind::Regular, RankingKind::Rank);
    case RankingSpecial: return goToRanking(param, RankingRSKind::Special, RankingKind::Rank);
    case RankingVote: return goToRanking(param, RankingRSKind::Special, RankingKind::Vote);
    case Help: next.m_helpSelectId = param; return CommonFunc::changeScene("Help");
    case BBS: return goToBoard(BBSKind::Normal, AppFunc::getUserData().m_user.id);
    default: return;
    }
}

// The ids are sorted, so their order in the text does not matter: a man gets the lowest and a
// woman the second. "12, 11" becomes 11 and 12, which gives 11 for a man and 12 for a woman. A
// single id is given whatever the sex.
std::optional<int> chooseGacha(std::string_view ids, SexEnum sex) {
    std::string cleaned(ids);
    // The minus sign goes too, so no id comes out negative and a result of -1 stands for a
    // malformed list alone.
    std::erase_if(cleaned, [](char c) { return std::string_view(" \n:-").find(c) != std::string_view::npos; });
    std::vector<int> gachas;
    for (const std::string& piece : split(cleaned, ',')) {
        const std::optional<int> id = parseInt(piece);
        if (!id) return -1;
        gachas.push_back(*id);
    }
    std::ranges::sort(gachas);
    if (gachas.size() == 1 || sex == SexEnum::Man) return gachas[0];
    if (sex == SexEnum::Woman) return gachas[1];
    return std::nullopt;
}

} // namespace grelo
