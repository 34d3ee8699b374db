#pragma once
// The requests that cost the front door most for their bytes, as the cost test counts them and the bench times them.
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace grelo::server::front_door {

inline constexpr std::string_view kHead =
    "POST /vexo/ HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\n";
inline constexpr std::string_view kCommand = "api=data.get_version";

/// A form of `size` bytes that the server answers as the plain command.
inline std::string formOf(std::size_t size) {
    std::string form = std::string(kCommand) + "&x=";
    form.resize(size, 'a');
    return form;
}

inline std::string byLength(const std::string& extra, const std::string& body) {
    return fmt::format("{}Content-Length: {}\r\n{}\r\n{}", kHead, body.size(), extra, body);
}

/// `body` in chunks of `size` bytes, and then `trailers`.
inline std::string inChunks(const std::string& body, std::size_t size, const std::string& trailers = {}) {
    std::string sent = std::string(kHead) + "Transfer-Encoding: chunked\r\n\r\n";
    for (std::size_t at = 0; at < body.size(); at += size) {
        const std::string_view chunk = std::string_view(body).substr(at, size);
        sent += fmt::format("{:x}\r\n{}\r\n", chunk.size(), chunk);
    }
    return sent + "0\r\n" + trailers + "\r\n";
}

inline std::string repeated(std::string_view line, std::size_t times) {
    std::string all;
    all.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) all += line;
    return all;
}

} // namespace grelo::server::front_door
