#pragma once

#include "game/ui/windows/window.h"

namespace grelo {

class Fields;

/// Which layout the caches on this device have, as the file "cache_version" keeps it.
struct CacheVersionContainer {
    static constexpr const char* xmlName = "CacheVersionContainer";

    int avatarAnimation = 0;

    void describe(Fields& f);
};

/// Removes the folders that earlier versions of the game left behind, and is the notice shown meanwhile.
class OldFileDeleter final : public Window {
public:
    OldFileDeleter();

    /// Ends at once when there is nothing to remove.
    Task cleanUp();
    /// Records the caches as current.
    void updateCacheVersion();

private:
    void InitView(const View& view) override;
    bool isAnyCacheVersionOlder() const;

    CacheVersionContainer cacheVersion_;
};

} // namespace grelo
