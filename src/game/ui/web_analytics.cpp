/*
 * Passes taps on to the analytics object that the app's root holds, and drops them silently while
 * the root, its holder or the sink is absent.
 */
#include "game/ui/web_analytics.h"

#include "game/core/google_analytics.h"
#include "game/ui/app_manager.h"

namespace grelo::CommonFunc {
namespace {

CGoogleAnalytics* holder() {
    // The check comes first, so that the root is not asked for while there is none.
    return AppManager::isActiveObject() ? appManager().GA.get() : nullptr;
}

} // namespace

void trackTap(const std::string& category, const std::string& label) {
    CGoogleAnalytics* analytics = holder();
    GoogleAnalyticsForApps* sink = analytics ? analytics->analytics() : nullptr;
    if (sink && !category.empty() && !label.empty()) sink->TrackEvent(category, label, "Tap", 1);
}

void trackUITap(const std::string& name, const std::string& label) {
    CGoogleAnalytics* analytics = holder();
    if (!analytics || !analytics->analytics()) return;
    // Set before it is read back below, and kept even when an empty label reports nothing.
    analytics->setUIEventTrackCategory(name);
    trackTap(analytics->getEventTrackCategory(), label);
}

} // namespace grelo::CommonFunc
