#pragma once

#include <string>

namespace grelo::CommonFunc {

/// Reports a tap to the root's web analytics, where the root has them. An empty category or label reports nothing.
void trackTap(const std::string& category, const std::string& label);
/// The same under the category "UI_" followed by `name`, which stays the current one.
void trackUITap(const std::string& name, const std::string& label);

} // namespace grelo::CommonFunc
