#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/component.h"

namespace grelo {

class CGoogleAnalytics;

/// The web-analytics sink. Events go to the platform's analytics, which send nothing anywhere; the rest is dropped.
class GoogleAnalyticsForApps {
public:
    GoogleAnalyticsForApps(std::optional<std::string> profileId, std::string appName,
                           std::optional<std::string> version, CGoogleAnalytics& owner);

    void SetCustomerId(const std::string&) {}
    void SetVersion(const std::string&) {}
    void TrackEvent(const std::string& category, const std::string& label, const std::string& action, int value);
    void TrackSession(bool) {}
    void TrackAppview(const std::string&) {}
    void TrackTiming(const std::string&, const std::string&, const std::string&, long long) {}
    void SetCustomMetric(int, float) {}
    void SetCustomDimension(int, const std::string&) {}
};

/// Holds the sink, for a scene that has a node "GoogleAnalyticsManager".
class CGoogleAnalytics final : public Component {
public:
    std::string appname;
    std::optional<std::string> profileId;
    std::optional<std::string> appversion;
    std::string eventCategory;
    bool autoConnect = true;

    /// Made on first use while `autoConnect` is set; none otherwise until `Connect`.
    GoogleAnalyticsForApps* analytics();
    void Connect();
    void setUserId(const std::string& uuid);
    void setAppVersion(std::string version);
    void setUIEventTrackCategory(const std::string& name) { eventCategory = "UI_" + name; }
    const std::string& getEventTrackCategory() const { return eventCategory; }

private:
    void onStart() override;

    std::unique_ptr<GoogleAnalyticsForApps> m_ga;
};

} // namespace grelo
