#pragma once

namespace grelo {

class NoticeDetail;
class ShortMenuMain;

/// The global menu of the present scene, for screens that hold no handle to it. Without one they do nothing.
namespace ShortMenuFunc {

enum class Target {
    Buttons,   ///< the bar and the panel's two buttons; the farm moves these itself, so nothing happens there
    WholeView, ///< the status panel too
};

/// Null on the title and between scenes.
ShortMenuMain* find();

void setShortMenuActive(bool active, Target target = Target::Buttons);
void setBanner(int id, bool showMenu);
NoticeDetail* getNoticeDetail();
/// Showing takes effect only while a come-back window is open.
void setReturnTimeActive(bool active);

} // namespace ShortMenuFunc
} // namespace grelo
