#pragma once

#include <string>
#include <vector>

#include "game/core/date_time.h"
#include "game/data/records/gacha.h"
#include "game/shop/gacha/gacha_screen.h"
#include "game/ui/kit/popup.h"

namespace grelo {

/// Every prize of a gacha, eight to a page in two columns, with the count the player holds; new prizes first, then
/// by rarity and the server's priority. Its rates button opens the rarity rates.
class GachaPrize final : public Popup {
public:
    static constexpr int listMax = 8;

    explicit GachaPrize(GachaScreen& base);

    void setInfo(std::vector<GachaPrizeInfo> prizes, std::vector<GachaRarityInfo> rarities, const GachaInfo& gacha);
    /// New prizes first, each part by rarity, then priority, then the reply's order.
    static void setGachaPriseNewSort(std::vector<GachaPrizeInfo>& list, const DateTime& now);

    int page() const { return nowPageNum; }

    /// A cell's name and held count, by the prize's kind; an empty count shows none.
    struct Cell {
        std::string name;
        std::string held;
    };
    static Cell cellTexts(const GachaPrizeInfo& prize);
    /// The line under a prize's name: an object's harvest bonus, a count for the kinds that have one, else the
    /// category alone.
    static std::string getGachaPrizeExplain(ItemKind kind, int id, int num);

private:
    void InitView(const View& view) override;
    void setList();
    void onBtnPage(int step);
    void OnExplain();
    void OnListTap(std::size_t index);
    void OnListHeld(std::size_t index, int frames);

    GachaScreen& parentBase;
    std::vector<GachaPrizeInfo> gachaPrizeInfo;
    std::vector<GachaRarityInfo> gachaRarityInfo;
    int nowPageNum = 0;
    int maxPageNum = 0;
    bool isLongHold = false;
    View cells_;
    Handle<GUI3DTextBase> pageText;
    Handle<GUI3DTextureBase> pagePlate, prevBtn, nextBtn;
};

/// The draw rate of each rarity, one line each from the best down.
class GachaPrizeRate final : public Popup {
public:
    GachaPrizeRate();

    /// Called when it has closed.
    Action afterRates;

    void setInfo(const std::vector<GachaRarityInfo>& rarities);
    /// The line of one rarity; empty when the list has none, or its rate is empty.
    static std::string getRareInfo(const std::vector<GachaRarityInfo>& rarities, Raritykind rarity);

private:
    void InitView(const View& view) override;
    bool menuReturns() const override { return false; }
    void onClosed() override;

    Handle<GUI3DTextBase> explainObj;
};

} // namespace grelo
