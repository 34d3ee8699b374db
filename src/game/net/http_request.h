#pragma once

#include <deque>
#include <optional>
#include <string>

#include "engine/base/callback.h"
#include "engine/net/http_client.h"
#include "engine/scene/task.h"

namespace grelo {

/// The two kinds of exchange with the servers: the post of a command and the download of a package.
class HttpRequest {
public:
    /// A download that makes no progress for this many seconds has failed.
    static constexpr float WWW_STOP_ERROR_COUNT = 10;

    struct Download {
        /// Nothing when the download failed.
        std::optional<std::string> bytes;
        /// It failed by stalling.
        bool timeoutFlag = false;
    };

    /// `cookie` is read as each command leaves, so that one that had to wait carries the newest session.
    explicit HttpRequest(const std::string& cookie) : cookie_(cookie) {}

    /// Posts a command once those before it have ended. After a time-out `callback` gets a transfer that is not done.
    /// `key` goes as its `Idempotency-Key`, by which the server tells a retry from a new command.
    void Request(HttpFields form, Callback<const HttpTransfer&> callback, bool sslFlag, std::string key = {});
    /// Fetches a file of the resource server, beside any command. `onProgress` hears the percentage every frame.
    static TaskOf<Download> Request(std::string path, int data_ver, Callback<int> onProgress);

    /// Hands over the command that has ended, and sends the next. Call it once a frame.
    void step();
    bool busy() const { return onWire_.has_value() || held_; }
    /// While held, the next command waits, so that one whose reply is still being read keeps its place.
    void hold(bool held) { held_ = held; }
    bool reachable() const;

private:
    struct Post {
        HttpFields form;
        Callback<const HttpTransfer&> callback;
        bool secure = false;
        std::string key;
    };
    struct Exchange {
        HttpTransfer transfer;
        Callback<const HttpTransfer&> callback;
        double deadline = 0;
    };

    void sendNext();

    const std::string& cookie_;
    std::deque<Post> waiting_;
    std::optional<Exchange> onWire_;
    bool held_ = false;
};

} // namespace grelo
