#pragma once

#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "localserver/core/database.h"

namespace grelo::server {

/// Who holds each session the server has issued and not taken back, kept beside the world so that the gate can
/// place a request in line by it without the world's lock. The world's devices are the truth: whatever a command
/// changes there is noted inside its transaction and applied here once that has committed.
class Sessions {
public:
    /// A committed command's changes, in the order made.
    struct Change {
        /// The stored forms of the session taken back and of the one now held; either may be empty.
        std::string dropped;
        std::string held;
        std::string holder;
    };

    /// Reads the sessions held, and starts noting changes; after the world's tables are made.
    void load(Database& db);
    /// What the transaction under way has changed, taken so that the next starts afresh.
    std::vector<Change> changes(Database& db) const;
    void apply(const std::vector<Change>& changes);

    /// "player N" for a registered player's session, "address A" for a newcomer's, A being the address that made
    /// its device; empty for any other text, and for a device that a set-up made.
    std::string holder(std::string_view session) const;

private:
    mutable std::shared_mutex mutex_;
    /// By the session's stored form.
    std::unordered_map<std::string, std::string> holders_;
};

} // namespace grelo::server
