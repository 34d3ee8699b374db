/*
 * Gives its callers the one shared set of changeable constants.
 */
#include "game/core/tunables.h"

#include "game/core/singleton.h"

namespace grelo::AppDefine {

Tunables& tunables() {
    return Singleton<Tunables>::Instance();
}

} // namespace grelo::AppDefine
