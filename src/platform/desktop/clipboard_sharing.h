#pragma once

#include "platform/sharing.h"

namespace grelo::platform {

/// A desktop has no apps to post to, so the post goes to the clipboard and the player is told.
class ClipboardSharing : public Sharing {
public:
    bool isAvailable(ShareTarget) const override { return true; }
    void post(const SharedPost& post) override;
};

} // namespace grelo::platform
