#include "game/contests/yell_result.h"

#include "engine/base/fault.h"
#include "game/core/define_names.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/owner_face.h"

namespace grelo {
namespace {

using Kind = YellResult::Kind;

struct Wording {
    const char* title;
    // Until the pop-up is filled
    const char *blankPoints, *blankRewards, *blankTickets, *blankSpeech;
    const char* points;
    // A crop's name with its rank
    const char *seed, *rankB, *rankA, *rankS;
    const char *rewardLine, *rewardList;
    const char *ticketsLeft, *noTicketLeft;
};

/// By Kind.
constexpr Wording wordings[] = {
    {"FarmYellResult#199", "FarmYellResult#215", "FarmYellResult#229", "FarmYellResult#243", "FarmYellResult#303",
     "FarmYellResult#376", "FarmYellResult#393", "FarmYellResult#396", "FarmYellResult#399", "FarmYellResult#402",
     "FarmYellResult#412", "FarmYellResult#415", "FarmYellResult#419", "FarmYellResult#420"},
    {"FarmYellResultCouple#203", "FarmYellResultCouple#219", "FarmYellResultCouple#233", "FarmYellResultCouple#247",
     "FarmYellResultCouple#333", "FarmYellResultCouple#404", "FarmYellResultCouple#417", "FarmYellResultCouple#420",
     "FarmYellResultCouple#423", "FarmYellResultCouple#426", "FarmYellResultCouple#436", "FarmYellResultCouple#439",
     "FarmYellResultCouple#443", "FarmYellResultCouple#444"},
    {"RankingVoteResult#207", "RankingVoteResult#222", "RankingVoteResult#235", "RankingVoteResult#248",
     "RankingVoteResult#304", "RankingVoteResult#364", "RankingVoteResult#377", "RankingVoteResult#380",
     "RankingVoteResult#383", "RankingVoteResult#386", "RankingVoteResult#396", "RankingVoteResult#399",
     "RankingVoteResult#403", "RankingVoteResult#404"},
    {"RankingVoteResultCouple#205", "RankingVoteResultCouple#220", "RankingVoteResultCouple#233",
     "RankingVoteResultCouple#246", "RankingVoteResultCouple#326", "RankingVoteResultCouple#388",
     "RankingVoteResultCouple#405", "RankingVoteResultCouple#408", "RankingVoteResultCouple#411",
     "RankingVoteResultCouple#414", "RankingVoteResultCouple#424", "RankingVoteResultCouple#427",
     "RankingVoteResultCouple#431", "RankingVoteResultCouple#432"},
};

constexpr float faceSide = 92;
constexpr float sideMargin = 34;
constexpr float faceRow = 0.735f;

const Wording& wordingOf(Kind kind) {
    return wordings[static_cast<int>(kind)];
}

bool isCouple(Kind kind) {
    return kind == Kind::FarmCouple || kind == Kind::RankingCouple;
}

bool isOnFarm(Kind kind) {
    return kind == Kind::Farm || kind == Kind::FarmCouple;
}

std::string rewardLine(const Wording& words, const ItemInfo& item) {
    std::string amount = CommonFunc::getItemNum(item.kind, item.num, item.id);
    std::string name = CommonFunc::getItemName(item.kind, item.id);
    switch (item.kind) {
    case ItemKind::Money:
    case ItemKind::Gold:
    case ItemKind::PaidDiamond: return amount;
    case ItemKind::Crop: name = T::_(words.seed, name, AppDefine::CROP_RANK_SEED_UNIT()); break;
    case ItemKind::CropB: name = T::_(words.rankB, name, AppDefine::CROP_RANK_B_UNIT()); break;
    case ItemKind::CropA: name = T::_(words.rankA, name, AppDefine::CROP_RANK_A_UNIT()); break;
    case ItemKind::CropS: name = T::_(words.rankS, name, AppDefine::CROP_RANK_S_UNIT()); break;
    default: break;
    }
    return T::_(words.rewardLine, name, amount);
}

} // namespace

YellResult::YellResult(Kind kind)
    : Popup({.size = {isCouple(kind) ? 0.67535f : 0.47535f, 0.87291f},
             .layer = isOnFarm(kind) ? LayerName::GUI : LayerName::PopUp,
             .curtain = isOnFarm(kind) ? Curtain::Clear : Curtain::Dim,
             .hidesMenu = true}),
      kind_(kind) {}

void YellResult::InitView(const View& view) {
    const Wording& words = wordingOf(kind_);
    view.text("explain1", T::_(words.title), 60).at(0.5f, 0.9f).bold();

    faces_.clear();
    Vec2 next = view.at(0, faceRow) + Vec2(sideMargin, 0);
    for (int i = 0; i < (isCouple(kind_) ? 2 : 1); ++i, next.x += faceSide + 6) {
        auto& plate = view.picture("faceBG", "parts_017").sized(faceSide, faceSide).atPoint(next, Anchor::MiddleLeft);
        faces_.push_back({plate, view.picture("face", "Image/null").sized(plate.size() - 8.0f).on(plate)});
    }
    auto& bubble = view.picture("serifBG", "wnd_chat_001").atPoint(next, Anchor::MiddleLeft);
    bubble.sized(view.box().xMax() - sideMargin - next.x, faceSide);
    serif = view.text("serif", T::_(words.blankSpeech), 42).on(bubble).moved(4, 0).verbatim();
    serif->wrapped(bubble.width() - 44).fitted(bubble.width() - 40, faceSide - 16);

    const float room = view.width() - 2 * sideMargin;
    explain2 = view.text("explain2", T::_(words.blankPoints), 50).at(0.5f, 0.59f).verbatim().fitted(room);
    auto& well = view.frame("rewardBG", "parts_000_0", Rect::around(view.at(0.5f, 0.415f), {room, 130}));
    explain3 = view.text("explain3", T::_(words.blankRewards), 48).on(well).spaced(1.15f).fitted(room, 120);
    explain4 = view.text("explain4", T::_(words.blankTickets), 46).at(0.5f, 0.245f).fitted(room);
    view.button("noBtn", "button_193", bind(&YellResult::Hide)).at(0.5f, 0.12f).sound("back");
}

void YellResult::setInfo(const YellOutcome& outcome) {
    const Wording& words = wordingOf(kind_);
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const YellOutcome::User& user = at(outcome.users, i);
        showFace(*faces_[i].plate, *faces_[i].picture, user.userId, user.sex, user.pictureVersion);
    }
    const std::string& first = outcome.users[0].name;
    explain2->ChangeText(isCouple(kind_) ? T::_(words.points, first, outcome.users[1].name, outcome.point)
                                         : T::_(words.points, first, outcome.point));

    std::string rewards;
    for (const ItemInfo& item : outcome.items) rewards += rewardLine(words, item) + "\n";
    explain3->ChangeText(T::_(words.rewardList, rewards));
    explain4->ChangeText(outcome.ticketNum > 0 ? T::_(words.ticketsLeft, outcome.ticketNum) : T::_(words.noTicketLeft));
    serif->ChangeText(outcome.serifText);
}

} // namespace grelo
