#pragma once

#include <iterator>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace grelo {

/// The one exception of the game: an empty handle, a bad index, unreadable data.
/// It ends the step, handler or task that raised it, and the game goes on.
class Fault : public std::runtime_error {
public:
    explicit Fault(const std::string& message, std::source_location where = std::source_location::current())
        : std::runtime_error(message), where(where) {}

    std::source_location where;
};

inline void require(bool condition, const char* message, std::source_location where = std::source_location::current()) {
    if (!condition) throw Fault(message, where);
}

/// Logs a fault that does not need to end the running step, such as a missing picture.
void reportFault(std::string_view message, std::source_location where = std::source_location::current());

/// Logs the exception being handled. Call it inside a catch block.
void reportCurrentException(std::source_location where = std::source_location::current());

/// The latest faults logged since the last call. Tests and the driver fail on any.
std::vector<std::string> takeFaults();

/// The fault boundary: runs `action`, logs what it throws, and says whether it ran to its end.
template <class Action>
bool guarded(Action&& action, std::source_location where = std::source_location::current()) {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        reportCurrentException(where);
        return false;
    }
}

template <class List, class Index>
bool hasIndex(const List& list, Index index) {
    return std::cmp_greater_equal(index, 0) && std::cmp_less(index, std::size(list));
}

/// `list[index]`, with a Fault for an index out of range. Use it for every index that comes from outside.
template <class List, class Index>
decltype(auto) at(List& list, Index index, std::source_location where = std::source_location::current()) {
    if (!hasIndex(list, index)) {
        throw Fault("index " + std::to_string(index) + " of " + std::to_string(std::size(list)), where);
    }
    return list[static_cast<std::size_t>(index)];
}

} // namespace grelo
