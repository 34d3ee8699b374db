#include "localserver/core/registry.h"

#include <algorithm>

#include "engine/base/log.h"

namespace grelo::server {
namespace {

/// What is found due before the walked moment (after a start, or in a world saved before) happens then, never before
/// what has been walked already.
constexpr const char* kWalked = kWorldClock;
/// Steps at one moment beyond which the walk is going round in a circle, which is a fault of the steps.
constexpr int kMostStepsAtOneMoment = 1000;

/// Tells the steps where the walk goes, for as long as it lasts.
class Walking {
public:
    Walking(Call& call, Time to) : call_(call) { call_.walkingTo = to; }
    ~Walking() { call_.walkingTo = 0; }
    Walking(const Walking&) = delete;
    Walking& operator=(const Walking&) = delete;

private:
    Call& call_;
};

} // namespace

void Registry::command(const std::string& name, Handler handler, Access access) {
    if (!commands_.emplace(name, Command{std::move(handler), access}).second) {
        throw std::logic_error("Two modules have the command " + name + ".");
    }
}

void Registry::setUp(const std::string& key, std::string usage, Handler handler) {
    if (!setUps_.emplace(key, SetUp{std::move(handler), std::move(usage)}).second) {
        throw std::logic_error("Two modules have the set-up " + key + ".");
    }
}

const Registry::Page* Registry::findPage(const std::string& name) const {
    const auto found = pages_.find(name);
    return found == pages_.end() ? nullptr : &found->second;
}

std::vector<std::string> Registry::commandNames() const {
    std::vector<std::string> names;
    for (const auto& [name, command] : commands_) names.push_back(name);
    return names;
}

void Registry::announce(Call& call, const Deed& deed) const {
    for (const Listener& listener : listeners_) listener(call, deed);
}

void Registry::catchUp(Call& call) const {
    const Time now = call.now;
    const Json kept = call.db.row("SELECT value FROM settings WHERE name = ?", {kWalked});
    // The world's first command starts its clock. `worldNow` never gives a moment before the walked one.
    const Time stored = kept.is_null() ? now : kept.at("value").get<Time>();
    Time walked = std::min(stored, now);
    std::vector<std::optional<Time>> moments(dues_.size());
    const Walking walking(call, now);
    int stepsAtMoment = 0;
    for (;;) {
        std::size_t first = dues_.size();
        for (std::size_t i = 0; i < dues_.size(); ++i) {
            moments[i] = dues_[i].next(call);
            if (moments[i]) moments[i] = std::max(*moments[i], walked);
            if (!moments[i] || *moments[i] > now) continue;
            if (first == dues_.size() ||
                std::pair(*moments[i], dues_[i].order) < std::pair(*moments[first], dues_[first].order))
                first = i;
        }
        if (first == dues_.size()) break;
        const Time moment = *moments[first];
        stepsAtMoment = moment == walked ? stepsAtMoment + 1 : 0;
        if (stepsAtMoment > kMostStepsAtOneMoment)
            throw std::logic_error(fmt::format("{} keeps falling due at {}.", dues_[first].name, moment));
        Time until = now;
        for (std::size_t i = 0; i < dues_.size(); ++i) {
            if (i != first && moments[i]) until = std::min(until, *moments[i] - 1);
        }
        walked = moment;
        const AsAt then(call, moment);
        dues_[first].run(call, std::max(until, moment));
    }
    if (now > stored || kept.is_null()) call.db.run("REPLACE INTO settings VALUES (?, ?)", {kWalked, now});
}

void Registry::completeFarmBlock(Call& call, const Farm& farm, Json& block) const {
    for (const FarmExtension& extension : farmExtensions_) extension(call, farm, block);
}

bool runApart(Call& call, const std::string& what, const std::function<void()>& work) {
    call.db.run("SAVEPOINT apart");
    std::string failure;
    try {
        work();
        call.db.run("RELEASE apart");
        return true;
    } catch (const Refusal& refusal) {
        failure = refusal.details.value("error", fmt::format("refused with code {}", refusal.code));
    } catch (const Json::exception& error) {
        // A row whose value is not what the world writes there.
        failure = error.what();
    } catch (const StorageFailure&) {
        // The disk, not the world: the whole start is tried again.
        throw;
    } catch (const MissingContent&) {
        throw;
    } catch (const std::exception& error) {
        // Anything else that the world's rows bring about, such as a constraint that they break.
        failure = error.what();
    }
    // Should the failure have ended the whole transaction, this throws, and the caller sees that.
    call.db.run("ROLLBACK TO apart");
    call.db.run("RELEASE apart");
    log::warn("{}: {}; left out.", what, failure);
    return false;
}

} // namespace grelo::server
