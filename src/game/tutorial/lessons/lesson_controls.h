#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace grelo {

class Arming;
class GUI3DTextureBase;
class Node;

/// A control of a screen that a lesson borrows, by the name it was built with; null while it is not built.
GUI3DTextureBase* controlOf(Node& screen, std::string_view name);

/// Gives those of the screen's texts that are built the lesson's own words, by the names they were built with.
void relabel(Node& screen, std::initializer_list<std::pair<std::string_view, std::string>> texts);

/// Shows one of the screen's texts, if built, in ordinary ink: where the lesson's words explain what the screen's own
/// would warn of.
void inkText(Node& screen, std::string_view name);

/// Darkens those of the screen's controls that are built, so that the player sees that only the armed one acts.
void darkenControls(Arming& arming, Node& screen, std::initializer_list<std::string_view> names);

} // namespace grelo
