#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace grelo {

/// An HTTP server on loopback that gives canned replies and remembers what it was asked.
class StubServer {
public:
    struct Reply {
        std::string body;
        int status = 200;
        std::map<std::string, std::string> headers = {};
    };

    struct Request {
        std::string path;
        std::string cookie;
        std::string body;
    };

    StubServer();
    /// Speaks HTTPS, with a new self-signed certificate for 127.0.0.1 that it writes to this file.
    explicit StubServer(const std::filesystem::path& certificateFile);
    ~StubServer();

    /// Any other path is a 404.
    void serve(const std::string& path, Reply reply);
    std::string url(const std::string& path = "") const;
    std::vector<Request> requests() const;

private:
    struct State;

    void listen(const std::string& scheme);

    std::unique_ptr<State> state_;
};

} // namespace grelo
