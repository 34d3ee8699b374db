#pragma once

#include <string>
#include <string_view>

namespace grelo::server {

/// `length` unguessable characters of `alphabet`.
std::string newSecret(int length = 32, std::string_view alphabet = "0123456789abcdef");

/// What is stored in place of a secret.
std::string digest(std::string_view secret);

} // namespace grelo::server
