#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

namespace grelo::bake {

/// Something wrong with a source. `Report::attempt` adds the place.
class Error : public std::runtime_error {
public:
    template <class... Args>
    explicit Error(fmt::format_string<Args...> format, Args&&... args)
        : std::runtime_error(fmt::format(format, std::forward<Args>(args)...)) {}
};

/// Collects errors from any thread, so that one bad line does not stop the rest of the bake.
class Report {
public:
    /// Runs `work`; when it throws, notes the error against `place` and returns false.
    bool attempt(const std::string& place, const std::function<void()>& work);
    const std::set<std::string>& errors() const { return errors_; }

private:
    std::mutex mutex_;
    std::set<std::string> errors_;
};

/// Calls `work` for 0 to count - 1 on all cores. `work` must not throw.
void parallelFor(std::size_t count, const std::function<void(std::size_t)>& work);

} // namespace grelo::bake
