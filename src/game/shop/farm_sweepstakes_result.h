#pragma once

#include <vector>

#include "game/data/records/sweepstakes.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Scroller;

/// All results that brought one item.
struct ShowResultSweepstakes {
    ItemKind item_kind = ItemKind::Crop;
    int item_id = 0;
    int total_num = 0;
    /// That of the first of them.
    int isWon = 0;
};

/// One row for each item, the won ones first.
std::vector<ShowResultSweepstakes> foldResults(const std::vector<ResultSweepstakes>& results);

/// Lists what the drawn sweepstakes have brought, with a way to the gift box.
class FarmSweepstakesResult final : public Popup {
public:
    FarmSweepstakesResult();

    void show(const std::vector<ResultSweepstakes>& results);

private:
    void InitView(const View& view) override;
    void setGetItemList(Scroller& list) const;

    std::vector<ShowResultSweepstakes> showItemList;
};

} // namespace grelo
