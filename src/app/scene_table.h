#pragma once

#include <string>
#include <vector>

namespace grelo {

class Node;

/// Fills the empty root of the scene of that name. An unknown name is logged as a fault and leads to the title.
void buildScene(const std::string& name, Node& scene);

/// Every scene that `buildScene` knows, in the table's order.
std::vector<std::string> sceneNames();

} // namespace grelo
