#pragma once

#include <utility>

namespace grelo {

/// Runs a function when it goes out of scope, as it also does when its task is stopped or ends with a Fault.
template <class Function>
class ScopeExit {
public:
    explicit ScopeExit(Function function) : function_(std::move(function)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() {
        if (armed_) function_();
    }

    void cancel() { armed_ = false; }

private:
    Function function_;
    bool armed_ = true;
};

} // namespace grelo
