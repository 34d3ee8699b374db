/*
 * Builds the pop-up that reports a yell's outcome and fills it in. The Kind given at construction
 * selects the message keys, the window's shape and whether one or two faces appear. InitView lays
 * everything out with placeholder texts and keeps handles to what changes later; setInfo writes
 * through those handles, so the view must have been built before it is called.
 */
#include "game/contests/yell_result.h"

#include <algorithm>

#include "engine/base/fault.h"
#include "engine/gfx/pictures.h"
#include "game/core/define_names.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/owner_face.h"

namespace grelo {
namespace {

using Kind = YellResult::Kind;

// One set of message keys for one Kind. The table below fills it by position, so a field added or
// moved here must be added or moved in all four rows.
struct Wording {
    const char* title;
    // Until the pop-up is filled
    const char *blankPoints, *blankRewards, *blankTickets, *blankSpeech;
    // Takes one name and the points for the single kinds, but two names and the points for the
    // couple kinds.
    const char* points;
    // A crop's name with its rank
    const char *seed, *rankB, *rankA, *rankS;
    // The first formats one reward from name and amount, the second wraps the finished block of
    // such lines.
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

// Also the height set aside for the title when the balloon is fitted beneath it.
constexpr int titleSize = 50;

const Wording& wordingOf(Kind kind) {
    // The enum value is the row number, so the rows must keep the order Farm, FarmCouple, Ranking,
    // RankingCouple.
    return wordings[static_cast<int>(kind)];
}

bool isCouple(Kind kind) {
    return kind == Kind::FarmCouple || kind == Kind::RankingCouple;
}

bool isOnFarm(Kind kind) {
    return kind == Kind::Farm || kind == Kind::FarmCouple;
}

// Currencies return early with the amount alone. A crop goes through two templates: first its name
// is combined with the unit of its rank, then that result with the amount. Other kinds keep their
// plain name.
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

// The couple kinds get a wider window for the second face. The farm kinds sit on the GUI layer
// behind a clear curtain, the ranking kinds on the PopUp layer behind a dim one.
YellResult::YellResult(Kind kind)
    : Popup({.size = {isCouple(kind) ? 0.67535f : 0.47535f, 0.87291f},
             .layer = isOnFarm(kind) ? LayerName::GUI : LayerName::PopUp,
             .curtain = isOnFarm(kind) ? Curtain::Clear : Curtain::Dim,
             .hidesMenu = true}),
      kind_(kind) {}

void YellResult::InitView(const View& view) {
    const Wording& words = wordingOf(kind_);
    const bool couple = isCouple(kind_);
    auto line = [&](const char* name, const char* key, float y) -> GUI3DTextBase& {
        return view.text(name, T::_(key), titleSize).at(0.5f, y, Anchor::UpperCenter);
    };
    line("explain1", words.title, 0.95f);

    // A rebuilt view starts the list anew, so setInfo does not reach for plates of the earlier
    // one.
    faces_.clear();
    const Vec2 faceSize = (couple ? 1.5f : 1.2f) * pictures().get("parts_034").size();
    Vec2 next = view.at(couple ? 0.10f : 0.12f, 0.76f);
    // Each step moves by one plate width, so a couple's two plates stand edge to edge.
    for (int i = 0; i < (couple ? 2 : 1); ++i, next.x += faceSize.x) {
        auto& plate = view.picture("faceBG", "parts_034").sized(faceSize).atPoint(next);
        // The face starts as an empty picture on its plate; setInfo has showFace fill in the
        // user's.
        faces_.push_back({plate, view.picture("face", "Image/null").sized(faceSize).on(plate)});
    }
    // The balloon keeps clear of the points line below it and, on the narrow window, of the title above it: scaled
    // evenly there, ours would cover both, so it keeps its width and place and takes the height between them.
    const Vec2 bubbleSize = pictures().get("parts_085").size();
    const float gap = 4;
    // The room from the balloon's centre at 0.78 down to the top of the points line at 0.68. In a
    // view 1000 high this is 100 - 4 = 96.
    const float abovePoints = (0.78f - 0.68f) * view.height() - gap;
    auto& bubble = view.picture("serifBG", "parts_085");
    if (couple) {
        // The balloon is centred on its height, so it may take twice the room on one side: 192 in
        // a view 1000 high.
        const float height = std::min(0.2f * view.height(), 2 * abovePoints);
        bubble.scaled(height / bubbleSize.y).at(0.95f, 0.78f, Anchor::MiddleRight);
    } else {
        const float width = 0.74f * view.width();
        const float belowTitle = (0.95f - 0.78f) * view.height() - titleSize - gap;
        // The tighter side decides. In a view 600 high there are 56 units below the centre but
        // only 102 - 50 - 4 = 48 above it, so the height is at most 96. If even scaling gives less
        // than the limit, the balloon keeps its proportions.
        const float height = std::min(width * bubbleSize.y / bubbleSize.x, 2 * std::min(abovePoints, belowTitle));
        bubble.sized(width, height).at(0.57f, 0.78f);
    }
    serif = view.text("serif", T::_(words.blankSpeech), 42).on(bubble).verbatim();
    // Reads the balloon's final width, so it has to follow the sizing above.
    serif->wrapped(0.95f * bubble.width());

    explain2 = line("explain2", words.blankPoints, 0.68f).verbatim();
    explain3 = line("explain3", words.blankRewards, 0.52f).verbatim();
    explain4 = line("explain4", words.blankTickets, 0.29f).verbatim();
    view.button("noBtn", "button_193", bind(&YellResult::Hide)).at(0.5f, 0.12f).sound("back");
}

void YellResult::setInfo(const YellOutcome& outcome) {
    const Wording& words = wordingOf(kind_);
    // The faces set the count, so outcome.users needs at least one entry, and two for a couple
    // kind; further entries are not shown.
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        const YellOutcome::User& user = at(outcome.users, i);
        showFace(*faces_[i].plate, *faces_[i].picture, user.userId, user.sex, user.pictureVersion);
    }
    const std::string& first = outcome.users[0].name;
    explain2->ChangeText(isCouple(kind_) ? T::_(words.points, first, outcome.users[1].name, outcome.point)
                                         : T::_(words.points, first, outcome.point));

    std::string rewards;
    // Each reward ends in a line break, the last one included; without items the list text
    // receives an empty block.
    for (const ItemInfo& item : outcome.items) rewards += rewardLine(words, item) + "\n";
    explain3->ChangeText(T::_(words.rewardList, rewards));
    // A count of 0 or less selects the text for having no ticket left.
    explain4->ChangeText(outcome.ticketNum > 0 ? T::_(words.ticketsLeft, outcome.ticketNum) : T::_(words.noTicketLeft));
    serif->ChangeText(outcome.serifText);
}

} // namespace grelo
