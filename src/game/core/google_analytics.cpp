/*
 * Creates the analytics sink on demand and passes events on to the platform. The component keeps
 * the name, profile and version that are handed to the sink when it is made.
 */
#include "game/core/google_analytics.h"

#include "game/core/text.h"
#include "platform/analytics.h"

namespace grelo {

GoogleAnalyticsForApps::GoogleAnalyticsForApps(std::optional<std::string>, std::string, std::optional<std::string>,
                                               CGoogleAnalytics&) {}

void GoogleAnalyticsForApps::TrackEvent(const std::string& category, const std::string& label,
                                        const std::string& action, int value) {
    platform::analytics().trackWeb({category, label, action, value});
}

void CGoogleAnalytics::onStart() {
    // Replaces a version that `setAppVersion` stored before the start.
    appname = T::_("CGoogleAnalytics#34");
    appversion = "3.0.4";
}

GoogleAnalyticsForApps* CGoogleAnalytics::analytics() {
    if (!m_ga && autoConnect) Connect();
    return m_ga.get();
}

void CGoogleAnalytics::Connect() {
    // Calling this again keeps the existing sink.
    if (!m_ga) m_ga = std::make_unique<GoogleAnalyticsForApps>(profileId, appname, appversion, *this);
}

void CGoogleAnalytics::setUserId(const std::string& uuid) {
    // Without a sink the id is dropped, not kept for later.
    if (m_ga) m_ga->SetCustomerId(uuid);
}

void CGoogleAnalytics::setAppVersion(std::string version) {
    // Unlike the user id, the version is stored, so a later `Connect` still passes it on.
    appversion = std::move(version);
    if (m_ga) m_ga->SetVersion(*appversion);
}

} // namespace grelo
