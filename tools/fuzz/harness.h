#pragma once

#include <cstddef>
#include <string_view>

#include "engine/base/fault.h"

namespace grelo::fuzz {

/// What each harness defines. Whatever it throws, like a sanitizer's report, is a finding.
void feed(std::string_view input);

/// A Fault is the proper answer to bad input. False when there was one.
template <class Read>
bool attempt(Read read) {
    try {
        read();
        return true;
    } catch (const Fault&) {
        return false;
    }
}

} // namespace grelo::fuzz

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
    grelo::fuzz::feed({data, size});
    return 0;
}
