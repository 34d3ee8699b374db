#pragma once

#include <string>
#include <vector>

#include "game/data/kinds.h"
#include "game/data/reply.h"

namespace grelo {

/// One row of the notice box.
struct NoticeList {
    int id = 0;
    std::string title;
    int kind = 0;
    std::string stDttm;
    std::string edDttm;
    int check_flag = 0; ///< 0 while the notice counts as unread.
    int checke = 0;     ///< 1 hides the new mark.

    void describe(Fields& f);
};

/// Also restarts the count of unread notices.
void setNoticeList(std::vector<NoticeList>& list, const Json& rows);

/// The body of a notice.
struct NoticeInfo {
    int id = 0;
    std::string title;
    std::string text; ///< An HTML fragment.
    LinkKind link = LinkKind::None;
    int linkParam = -1;       ///< The link's parameter when it is a number.
    std::string linkParamStr; ///< The parameter when it is not.
    std::string stDttm;
    std::string edDttm;
    int review = 0; ///< 1 or more asks for a store review in place of a link.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setNoticeInfo(NoticeInfo& info, const Json& block);
/// Listed notices never ask for a review.
void setNoticeInfo(std::vector<NoticeInfo>& list, const Json& rows);

struct BannerInfo {
    int id = 0;
    std::string imagePath;
    std::string stDttm;
    std::string edDttm;
    std::string text;
    LinkKind link = LinkKind::None;
    int linkParam = -1;       ///< The link's parameter when it is a number.
    std::string linkParamStr; ///< The parameter when it is not.

    void describe(Fields& f);
    void afterRead(const Json& row);
};

void setBannerInfo(std::vector<BannerInfo>& list, const Json& rows);

/// One ticker text.
struct TelopInfo {
    int id = 0;
    std::string text;
    int num = -1; ///< How often this device may show it, or -1 for no limit.

    void describe(Fields& f);
};

void setTelopInfo(std::vector<TelopInfo>& list, const Json& rows);

/// The texts for sharing.
struct SNSInfo {
    std::string description;
    std::string postText;

    void describe(Fields& f);
};

void setSNSInfo(SNSInfo& info, const Json& block);

} // namespace grelo
