#include "game/data/reading.h"

#include "engine/io/parse.h"

namespace grelo {

void readLinkParam(const Json& row, int& number, std::string& text) {
    const std::string param = row["link_param"].asText("");
    const std::optional<int> parsed = parseInt(param);
    number = parsed.value_or(-1);
    text = parsed ? "" : param;
}

std::string birthdayAt(const Json& row, std::string_view fallback) {
    return row["birth_dt"].asText(fallback) + " 00:00:00";
}

} // namespace grelo
