#pragma once

#include "game/data/records/notices.h"
#include "game/ui/kit/popup.h"

namespace grelo {

class Command;

/// One notice of the operator, full screen. The scene's own is `ShortMenuFunc::getNoticeDetail()`.
class NoticeDetail final : public Popup {
public:
    NoticeDetail();

    /// Opens it. The close button plays "back" and leads to `afterClose`; the link button leaves the scene.
    void show(const NoticeInfo& notice);

private:
    void InitView(const View& view) override;
    void OnLink();

    NoticeInfo data;
};

/// Tells the server of `check_notice_ids`. Add the refusals, and send it with `takeUnreadNoticeFlag`.
Command noticesReadCommand();
void takeUnreadNoticeFlag(const Json& reply);

} // namespace grelo
