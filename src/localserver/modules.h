#pragma once

namespace grelo::server {

class Registry;

/// Adds every module's tables, commands and set-ups.
void addModules(Registry& registry);

} // namespace grelo::server
