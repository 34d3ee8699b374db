#pragma once

namespace grelo {

class Json;

/// Plays the come-back win show if the reply to a purchase says that the gold was won back.
void playReturnWin(const Json& reply);

} // namespace grelo
