#pragma once

#include <string>

namespace grelo {

class Node;

/// Fills the empty root of the scene of that name. An unknown name is logged as a fault and leads to the title.
void buildScene(const std::string& name, Node& scene);

} // namespace grelo
