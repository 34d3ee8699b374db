#include "localserver/core/registry.h"

#include "engine/base/log.h"

namespace grelo::server {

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
