#pragma once

namespace grelo {

class Node;

/// The mark on the chosen cell of the farm.
namespace Cursor {

/// A hidden cursor under the farm's node. `widthRatio` is the scale of the farm's cells.
Node& Instantiate(Node& parent, float widthRatio);

} // namespace Cursor
} // namespace grelo
