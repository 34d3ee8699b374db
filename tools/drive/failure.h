#pragma once

#include <fmt/format.h>

#include <stdexcept>

namespace grelo::drive {

/// The game did not do what a script expects, or the script makes no sense.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class... Args>
[[noreturn]] void fail(fmt::format_string<Args...> format, Args&&... args) {
    throw Failure(fmt::format(format, std::forward<Args>(args)...));
}

} // namespace grelo::drive
