#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/scene/world.h"

namespace grelo {

/// Reports the player's milestones to the platform's install analytics.
class AppFlyerManager final : public Service {
public:
    static AppFlyerManager& Instance() { return world().service<AppFlyerManager>(); }

    /// A `userId` of 0 stands for the player's own.
    void Register(int userId);
    void Login(int userId);
    void Billing(int price, const std::string& productId);
    void tutorialCompletion();
    /// Queues each milestone above `bLevel` up to `level`. They leave one every fourth frame.
    void LevelUp(int level, int bLevel);
    void KLevelUp(int level, int bLevel);

    void beginFrame() override;

    /// The player's id, for reports that come before a login or registration has named one.
    std::function<int()> playerId;

private:
    /// A level that was reached, and the event that reports it.
    struct CPAInfo {
        int sku;
        const char* event;
    };

    void queuePassed(std::initializer_list<CPAInfo> milestones, int level, int bLevel);
    void send(const char* event, std::map<std::string, std::string> values = {});

    int m_userId = 0;
    std::deque<CPAInfo> cpaInfoList;
    int intervalCount = 0;
};

} // namespace grelo
