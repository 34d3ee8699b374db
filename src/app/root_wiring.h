#pragma once

namespace grelo {

/// Builds the root with everything it owns, and connects the scene table. No scene is loaded yet.
void wireRoot();

/// The same, and then the first scene.
void startGame();

} // namespace grelo
