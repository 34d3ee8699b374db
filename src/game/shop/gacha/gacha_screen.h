#pragma once

#include <vector>

#include "engine/base/handle.h"
#include "game/data/records/gacha.h"

namespace grelo {

class Agreement;
class Node;
class ShortMenuMain;
class GachaMain;
class GachaConfirm;
class GachaShow;
class GachaResult;
class GachaSaleConfirm;
class GachaSaleResult;
class GachaPrize;
class GachaPrizeRate;
class GachaItemDetail;

/// Which draw button started a draw.
enum class GachaBtnKind {
    Product_0 = 0,
    Product_1 = 1,
    Ticket = 2,
    Limit_Ticket = 5,
    Step_0 = 10,
    Step_1 = 11,
    Step_Limit_Ticket = 15,
};

/// What the gacha scene's screens ask of its root, `GachaBase`, and the draw that they hand to each other.
class GachaScreen {
public:
    /// The root of the running gacha scene, or null in any other scene.
    static GachaScreen* current();

    /// The first gacha of that id, or a blank one whose id is -1.
    static GachaInfo getGachaInfo(int id, const std::vector<GachaInfo>& list);
    /// Notes with the download service the files that a prize's picture needs, where any is missing.
    static void notePrizeFiles(ItemKind kind, int id);

    virtual Node& gui() = 0;

    Handle<ShortMenuMain> shortMenu;
    Handle<GachaMain> gachaMain;
    Handle<GachaConfirm> gachaConfirm;
    Handle<GachaShow> gachaShow;
    Handle<GachaResult> gachaResult;
    Handle<GachaSaleConfirm> gachaSaleConfirm;
    Handle<GachaSaleResult> gachaSaleResult;
    Handle<GachaPrize> gachaPrize;
    Handle<GachaPrizeRate> gachaPrizeRate;
    /// The legal documents that the list links to.
    Handle<Agreement> agreement;
    /// A prize or a winner's item enlarged, for the panel and the prize list.
    Handle<GachaItemDetail> itemDetail;

    // The draw under way
    std::vector<GachaResultInfo> b_resultInfoList;
    /// The best rarity among them.
    int b_resultRare = 0;
    int m_gachaConfirmId = 0;
    GachaBtnKind m_gachaBtnKind = GachaBtnKind::Product_0;

protected:
    ~GachaScreen() = default;
};

} // namespace grelo
