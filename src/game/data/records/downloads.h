/*
 * Describes one entry of downloadable data and how a list of them is filled from a reply.
 */
#pragma once

#include <string>
#include <vector>

#include "game/data/reply.h"

namespace grelo {

/// One downloadable data entry.
struct AppDownloadData {
    std::string path;
    int ver = 0;
    // Read from the key "action".
    int act = 0;
    int revision = 0;

    void describe(Fields& f);
};

void setAppDownloadData(std::vector<AppDownloadData>& list, const Json& rows);

} // namespace grelo
