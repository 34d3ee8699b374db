#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace grelo {

/// A string literal of C++ code, and the call that it stands in.
struct Literal {
    std::string text;
    /// "file:line".
    std::string place;
    /// The function called, without scope or object; empty outside a call.
    std::string callee;
    /// The call that this call is an argument of.
    std::string outerCallee;
    int argument = 0;
    int argumentCount = 0;
    /// The literal is the whole argument, not a part of an expression.
    bool alone = false;
    /// Something is appended to it.
    bool continued = false;
};

std::vector<Literal> literalsIn(std::string_view code, const std::string& file);

} // namespace grelo
