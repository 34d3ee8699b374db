#pragma once

#include "engine/base/callback.h"

namespace grelo {

class Scroller;

/// Lists every chapter of the help, each followed by its entries. `onEntry` gets the id of a tapped entry.
void addHelpRows(Scroller& list, const Callback<int>& onEntry);

} // namespace grelo
