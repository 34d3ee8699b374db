#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/records/outfit.h"
#include "game/data/reply.h"

namespace grelo {

/// One member of the couple.
struct CoupleChatUserData {
    int userId = 0;
    std::string name;
    SexEnum sex = SexEnum::Man;
    PartEnum part = PartEnum::None;
    std::string stayDttm = epochDttm; ///< When they were last in the couple's room.
    std::string updateDttm = epochDttm;
    UserWearAvatar avatar;

    void describe(Fields& f);
};

void setCoupleChatUserData(std::vector<CoupleChatUserData>& list, const Json& rows);

/// One chat message.
struct CoupleChatLog {
    int idx = 0;
    int userId = 0;
    BBSStateKind status = BBSStateKind::None;
    std::string text;
    std::string createDttm = epochDttm; ///< Read as "2024/03/05 07:08:09".
    int good = 0;

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setCoupleChatLog(std::vector<CoupleChatLog>& list, const Json& rows);

/// One line of the couple's history.
struct CoupleHistory {
    int userId = 0; ///< -1 for a line about nobody.
    std::string text;
    std::string dttm = epochDttm; ///< Read as "2024/03/05 07:08".

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setCoupleHistory(std::vector<CoupleHistory>& list, const Json& rows);

} // namespace grelo
