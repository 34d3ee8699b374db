/*
 * Ties a download entry to its keys and adds the rows read to the caller's list.
 */
#include "game/data/records/downloads.h"

#include "game/data/reading.h"

namespace grelo {

void AppDownloadData::describe(Fields& f) {
    f("path", path)("ver", ver)("action", act)("revision", revision);
}

void setAppDownloadData(std::vector<AppDownloadData>& list, const Json& rows) {
    appendJson(rows, list);
}

} // namespace grelo
