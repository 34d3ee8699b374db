#pragma once

#include "game/net/api_request.h"

namespace grelo {

/// The work of `ApiRequest::serverRequestState`: takes in what comes with any reply, and acts on versions that are out
/// of date and on the result codes that concern the whole session.
bool checkReply(ApiRequest& client, const ApiRequest::Result& result);

} // namespace grelo
