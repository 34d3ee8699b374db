#pragma once

#include <string>
#include <vector>

#include "engine/io/json.h"
#include "engine/scene/node.h"
#include "game/data/records/notices.h"

namespace grelo {

/// The texts of the news ticker. Some may be shown only a few times, which the device counts in a settings file.
class Telop final : public Component {
public:
    static constexpr int maintenanceId = -10;

    /// Takes "telop" and "maint" from a reply. A maintenance text takes the place of all others.
    void setData(const Json& reply);
    /// Asks for the texts alone.
    void requestList();

    // Both give the text to show now, or an empty one for none.

    /// Goes to the first text that may be shown.
    std::string rewind();
    /// Counts the present text as shown, and goes on to the next.
    std::string advance();

    std::vector<TelopInfo> list;
    /// The text on show.
    std::size_t index = 0;
};

} // namespace grelo
