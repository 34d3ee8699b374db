#pragma once

#include <initializer_list>
#include <string_view>

namespace grelo {

class Arming;
class Node;

/// Darkens those of the screen's controls that are built, so that the player sees that only the armed one acts.
void darkenControls(Arming& arming, Node& screen, std::initializer_list<std::string_view> names);

} // namespace grelo
