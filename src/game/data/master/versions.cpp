/*
 * Ties the constants version to its one key, "constVer".
 */
#include "game/data/master/versions.h"

#include "engine/io/fields.h"

namespace grelo {

void ConstVersion::describe(Fields& f) {
    f("constVer", constVer);
}

} // namespace grelo
