#pragma once

#include <vector>

#include "game/data/records/farm.h"
#include "game/ui/widgets/texture_widget.h"

namespace grelo {

/// Tints the plate by the user's sex, tags it with the user's id in `subId`, and loads the face into `picture`.
void showFace(GUI3DTextureBase& plate, GUI3DTextureBase& picture, int userId, SexEnum sex, std::string_view version);

/// The picture version for users whose outfit is not known. It changes with every reply.
std::string freshPictureVersion();

/// The same time as plain numbers without leading zeros (2026-01-05 07:08:09 gives "202615789"), the form some
/// screens key their avatar pictures by.
std::string plainPictureVersion();

/// The owners of a couple farm from left to right: the user `firstId` if that is one of them, or else the wife first.
std::vector<FarmOwnerUser> inDisplayOrder(std::vector<FarmOwnerUser> owners, int firstId = 0);

} // namespace grelo
