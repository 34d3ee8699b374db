#pragma once

#include <string_view>
#include <vector>

#include "game/core/file_controler.h"
#include "game/core/settings_records.h"
#include "game/data/records/holdings.h"

namespace grelo {

/// What the decoration list shows, and in which order. The order is kept on the device.
class DecorationRows {
public:
    /// Reads the stored order, and writes the file if it has none.
    DecorationRows();
    /// A new order is kept in memory until the farm is left, and written then.
    ~DecorationRows();
    DecorationRows(const DecorationRows&) = delete;
    DecorationRows& operator=(const DecorationRows&) = delete;

    /// The held decorations, or fountains, of one footprint whose names hold the keyword.
    std::vector<UserHaveObjectEx> select(ObjectCategoryEnum category, bool fountains, std::string_view keyword) const;

    IdxList::Sort sort() const { return sort_; }
    /// Goes on to the next order of the sort button's cycle.
    void nextSort();
    std::string_view sortPicture() const;

private:
    void save();

    FileControler<ListConfigContainer> fileCtrl;
    IdxList::Sort sort_ = IdxList::Sort::UpdateTimeDesc;
};

} // namespace grelo
