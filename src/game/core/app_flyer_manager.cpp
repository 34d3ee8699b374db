/*
 * Turns logins, purchases and levels into analytics events. Logins and purchases go out at once
 * through send, while level milestones pass through a queue that beginFrame empties one at a time.
 */
#include "game/core/app_flyer_manager.h"

#include "platform/analytics.h"

namespace grelo {
namespace {

constexpr const char* CURRENCY_CODE = "JPY";
constexpr int connectIntervalMax = 3;

} // namespace

void AppFlyerManager::Register(int userId) {
    m_userId = userId;
    send("af_complete_registration", {{"af_registration_method", ""}});
}

void AppFlyerManager::Login(int userId) {
    m_userId = userId;
    send("af_login");
}

void AppFlyerManager::Billing(int price, const std::string& productId) {
    send("af_purchase",
         {{"af_revenue", std::to_string(price)}, {"af_content_id", productId}, {"af_currency", CURRENCY_CODE}});
}

void AppFlyerManager::tutorialCompletion() {
    send("af_tutorial_completion");
}

void AppFlyerManager::LevelUp(int level, int bLevel) {
    // A rise from 19 to 55 passes 20 and 50 and queues both. The old level is left out and the new
    // one counts, so 20 is queued on arriving there and not again on the way to 21.
    queuePassed({{20, "af_level_achieved"},
                 {50, "af_level_n50"},
                 {100, "af_level_n100"},
                 {300, "af_level_n300"},
                 {500, "af_level_n500"},
                 {700, "af_level_n700"}},
                level, bLevel);
}

void AppFlyerManager::KLevelUp(int level, int bLevel) {
    queuePassed({{20, "af_klevel_achieved"}}, level, bLevel);
}

void AppFlyerManager::beginFrame() {
    // The countdown runs only while something waits. From a count of 0 the first leaves at once,
    // the next three frames count down from 3, and the frame after them sends again.
    if (cpaInfoList.empty() || intervalCount-- > 0) return;
    intervalCount = connectIntervalMax;
    const CPAInfo milestone = cpaInfoList.front();
    cpaInfoList.pop_front();
    send(milestone.event, {{"af_level", std::to_string(milestone.sku)}, {"af_score", "0"}});
}

void AppFlyerManager::queuePassed(std::initializer_list<CPAInfo> milestones, int level, int bLevel) {
    for (const CPAInfo& milestone : milestones) {
        if (milestone.sku > bLevel && milestone.sku <= level) cpaInfoList.push_back(milestone);
    }
}

void AppFlyerManager::send(const char* event, std::map<std::string, std::string> values) {
    // An id of 0 is looked up here, and asked for again at the next event if it is still 0.
    if (m_userId == 0 && playerId) m_userId = playerId();
    platform::analytics().track({std::to_string(m_userId), event, std::move(values)});
}

} // namespace grelo
