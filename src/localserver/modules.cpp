/*
 * Expands one module list twice: first to declare each function, then to call them in order.
 */
#include "localserver/modules.h"

namespace grelo::server {

#define GRELO_MODULE(add) void add(Registry& registry);
#include "localserver/modules.inc"
#undef GRELO_MODULE

void addModules(Registry& registry) {
#define GRELO_MODULE(add) add(registry);
#include "localserver/modules.inc"
#undef GRELO_MODULE
}

} // namespace grelo::server
