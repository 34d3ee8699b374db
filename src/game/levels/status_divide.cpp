/*
 * Lets the player share out status points between two abilities and sends the result to the
 * server. Each row keeps its base, its limit and the points given here; arrows and reset change
 * only the given points. After each change setStatusView derives all figures and arrow visibility
 * from the rows and the user data. The stored abilities change only when the reply to Yes arrives.
 */
#include "game/levels/status_divide.h"

#include "game/core/define_names.h"
#include "game/core/tunables.h"
#include "game/data/app_user_data.h"
#include "game/menu/short_menu_func.h"
#include "game/net/command.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

/// A held arrow repeats from this frame on.
constexpr int ENABLE_DRAG_COUNT = 7;
constexpr int framesPerTick = 4;

// Columns, in fractions of the window
constexpr float POSX_SKILL_NAME = 0.2f;
constexpr float POSX_NOW_SKILL_POINT = 0.35f;
constexpr float POSX_LEFT_BUTTON = 0.5f;
constexpr float POSX_DIVIDE_POINT = 0.6f;
// The new total shares its column with the given points; addRow sets it 0.075 higher.
constexpr float POSX_DIVIDE_END_POINT = 0.6f;
constexpr float POSX_RIGHT_BUTTON = 0.7f;

} // namespace

StatusDivide::StatusDivide(Action afterRefusal)
    : Popup({.size = {0.55535f, 0.87291f}, .layer = LayerName::GUI}), afterRefusal_(std::move(afterRefusal)) {}

void StatusDivide::InitView(const View& view) {
    ShortMenuFunc::setShortMenuActive(false, ShortMenuFunc::Target::WholeView);
    const UserStatus& player = AppFunc::getUserData().m_user;
    // Assigning a whole row also sets its given points back to 0 and drops its old widget handles,
    // so this must come before addRow fills them in.
    str_ = {.base = player.strBase, .max = AppDefine::tunables().STR_MAX};
    int_ = {.base = player.inteBase, .max = AppDefine::tunables().INTE_MAX};

    view.text("titleObj", T::_("StatusDivide#309"), 58).at(0.5f, 0.95f, Anchor::UpperCenter);
    pointObj = view.text("pointObj", "", 52).at(0.12f, 0.81f, Anchor::MiddleLeft);
    view.button("resetBtn", "button_202", bind(&StatusDivide::OnReset)).at(0.75f, 0.81f).sound("back");

    addRow(view, str_, "str", AppDefine::STR_NAME(), T::_("StatusDivide#397", str_.base), 0.625f);
    addRow(view, int_, "int", AppDefine::INTE_NAME(), T::_("StatusDivide#495", int_.base), 0.425f);

    view.text("explainObj", T::_("StatusDivide#349"), 52)
        .at(0.5f, 0.3f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center);
    view.text("explainObj0", T::_("StatusDivide#362"), 52)
        .at(0.5f, 0.25f, Anchor::UpperCenter)
        .aligned(TextAlignment::Center)
        .colored(Palette::red);
    view.button("endBtn", "button_023", bind(&Popup::Hide)).at(0.25f, 0.12f).sound("back");
    view.button("yesBtn", "button_022", bind(&StatusDivide::OnYes)).at(0.75f, 0.12f);
    // Comes last because it writes to the widgets of both rows.
    setStatusView();
}

// Gives back the menu that InitView hid, whichever way the pop-up closes.
void StatusDivide::onClosed() {
    ShortMenuFunc::setShortMenuActive(true, ShortMenuFunc::Target::WholeView);
}

void StatusDivide::addRow(const View& view, Row& row, const std::string& key, std::string name, std::string baseText,
                          float y) {
    view.text(key + "BaseObj", std::move(baseText), 50).at(POSX_NOW_SKILL_POINT, y + 0.075f, Anchor::MiddleLeft);
    row.endObj = view.text(key + "EndObj", "", 50)
                     .at(POSX_DIVIDE_END_POINT, y + 0.075f, Anchor::MiddleLeft)
                     .colored(Palette::red);
    view.text(key + "Obj", std::move(name), 50).at(POSX_SKILL_NAME, y);
    row.lBtn = addArrow(view, key + "PtLBtn", row, -1, {POSX_LEFT_BUTTON, y});
    row.ptObj = view.text(key + "PtObj", "", 50).at(POSX_DIVIDE_POINT, y);
    row.rBtn = addArrow(view, key + "PtRBtn", row, 1, {POSX_RIGHT_BUTTON, y});
    view.picture(key == "str" ? "lineCut0" : "lineCut1", "parts_106").sized(0.8f * view.width(), 4).at(0.5f, y - 0.07f);
}

// The bindings keep the row's address, so the row must be one of the members and not a local copy.
Widget& StatusDivide::addArrow(const View& view, std::string name, Row& row, int direction, Vec2 place) {
    return view.button(std::move(name), direction < 0 ? "button_141" : "button_142")
        .at(place.x, place.y)
        .onTap(bind(&StatusDivide::OnArrow, &row, direction))
        .whileHeld(bind(&StatusDivide::OnArrowDrag, &row, direction));
}

// The stored points stay untouched while the player chooses: with 10 stored, 3 given to one row
// and 2 to the other, 5 remain.
int StatusDivide::remaining() const {
    return AppFunc::getUserData().m_user.statusPt - str_.given - int_.given;
}

// A step down only takes back points given here, so an ability never falls below its base. A step
// up needs both a free point and room: base 98 with 2 given and a limit of 100 stops there, even
// if points remain.
bool StatusDivide::canStep(const Row& row, int direction) const {
    return direction < 0 ? row.given > 0 : remaining() > 0 && row.base + row.given < row.max;
}

void StatusDivide::changeStatus(Row& row, int direction) {
    // A held arrow asks again on every frame, so the limit is tested here as well as in the
    // arrow's visibility.
    if (canStep(row, direction)) row.given += direction;
    setStatusView();
}

void StatusDivide::setStatusView() {
    pointObj->ChangeText(T::_("StatusDivide#658", remaining()));
    str_.endObj->ChangeText(T::_("StatusDivide#663", str_.base + str_.given));
    int_.endObj->ChangeText(T::_("StatusDivide#666", int_.base + int_.given));
    for (const Row* row : {&str_, &int_}) {
        row->ptObj->ChangeText(std::to_string(row->given));
        row->lBtn->show(canStep(*row, -1));
        row->rBtn->show(canStep(*row, 1));
    }
}

void StatusDivide::OnArrow(Row* row, int direction) {
    // A press long enough to repeat has already made its steps, so its release must not add
    // another.
    if (dragCount >= ENABLE_DRAG_COUNT) return;
    playSE("tap");
    changeStatus(*row, direction);
}

void StatusDivide::OnArrowDrag(Row* row, int direction, int heldFrames) {
    // Held frames 0 to 5 give counts 1 to 6 and do nothing, leaving a short press to OnArrow. Held
    // frame 6 gives 7 and makes the first step. From then on every frame steps, but the sound
    // plays only at multiples of four: 8, 12, 16.
    dragCount = heldFrames + 1;
    if (dragCount < ENABLE_DRAG_COUNT) return;
    if (dragCount % framesPerTick == 0) playSE("tap");
    changeStatus(*row, direction);
}

void StatusDivide::OnReset() {
    str_.given = int_.given = 0;
    setStatusView();
}

void StatusDivide::OnYes() {
    // With no point given, no request is sent.
    if (str_.given + int_.given < 1) return refuse(T::_("StatusDivide#610"));
    playSE("ok");
    // The request carries the points added to each ability, not the new totals. A refusal closes
    // the pop-up before the host's action runs.
    command("user.up_status", {{"str", str_.given}, {"int", int_.given}})
        .otherwise(T::_("StatusDivide#954"))
        .afterRefusal(bind([this] {
            Hide();
            afterRefusal_();
        }))
        .send(bind(&StatusDivide::getRequestStatusDivide));
}

void StatusDivide::getRequestStatusDivide(const Json& reply) {
    // The new figures come from the reply, not from local sums. Without a user block the stored
    // status stays as it is, but the message and the closing still follow.
    if (const Json block = reply["user"]) setUserStatusUp(AppFunc::getUserData().m_user, block);
    showMessage(T::_("StatusDivide#940"));
    Hide();
}

} // namespace grelo
