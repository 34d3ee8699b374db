#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/io/json.h"
#include "engine/net/url.h"
#include "engine/scene/world.h"
#include "game/core/define_app.h"
#include "game/net/http_request.h"

namespace grelo {

/// The commands that are sent in the background.
namespace ApiNameDefine::Parallel {
inline constexpr const char* RETURN_TIME = "return_time.get_info";
inline constexpr const char* HARVEST_AMOUNT_UP_TIME = "farm.get_info";
inline constexpr const char* USER_RETURN = "user.return";
} // namespace ApiNameDefine::Parallel

/// The client of the game server: the session, the versions in force and the commands under way.
/// Screens send through `command` (command.h), which is built on this.
class ApiRequest final : public Service {
public:
    struct Result {
        enum class ResultCode { Success, Error };

        ResultCode result_code = ResultCode::Success;
        /// The reply, or {"res_code":-512} in place of one that is not a JSON object.
        std::string text;
        /// Absent for such a reply.
        Json data;
    };
    using Handler = Callback<const Result&>;

    /// Raises the wait overlay and posts the command. `callback` runs in a later frame, once a reply has come:
    /// until then the player is offered to retry, or to give up and return to the title.
    void Request(std::string api, HttpFields ht, Handler callback, bool sslflag = false, bool parallel = false);

    /// What every reply goes through first. False when the game is leaving the scene and the caller must stop;
    /// otherwise `server_res_code` is 0 or the command's own refusal.
    bool serverRequestState(const Result& result, bool parallel = false);

    void setServerRequest(bool req) { server_request = req; }
    void setApiRequestSessionId(const std::string& id) { sessionId = id + "; path=/"; }
    /// A command is on the wire.
    bool m_processingFlag() const { return transport_.busy(); }

    std::string app_ver = AppDefine::APP_VERSION;
    /// The master data's version and the resources' revision, once they have been checked.
    std::optional<int> dat_ver;
    std::optional<int> dat_rev;
    std::string userAgent = "1";
    /// The device id and the session cookie. Both are secrets: never log them.
    std::string uuid;
    std::string sessionId;

    int server_res_code = 0;
    /// Cleared when an ordinary command is sent or refused, and set when its reply has been checked.
    bool server_request = false;
    /// How many commands of each name have been sent and not answered.
    std::map<std::string, int> apiStack;

private:
    struct Call {
        std::string api;
        HttpFields fields;
        Handler callback;
        bool secure = false;
        bool parallel = false;
        /// Made once for each command and sent again with its retries, so that the server does it only once.
        std::string key;
    };

    void beginFrame() override { transport_.step(); }
    void send(const Call& call);
    HttpFields formOf(const Call& call) const;
    void receive(const Call& call, const HttpTransfer& transfer);
    void settle(const Call& call);
    void answer(const Call& call, const std::optional<std::string>& cookie, const Result& result);
    void countParallel(int change);
    void offerRetry(const Call& call, const std::string& message);

    /// 128 random bits. Not of the game's dice, which repeat from a seed: a game started again must not make a key
    /// that the server still keeps for its device.
    static std::string newKey();

    HttpRequest transport_{sessionId};
    int parallelCommands_ = 0;
};

ApiRequest& apiRequest();

} // namespace grelo
