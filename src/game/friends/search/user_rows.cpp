#include "game/friends/search/user_rows.h"

#include "engine/io/strings.h"
#include "game/core/define_names.h"
#include "game/core/lamp.h"
#include "game/core/text.h"
#include "game/data/app_func.h"
#include "game/data/app_user_data.h"
#include "game/data/master/item_texts.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"

namespace grelo {
namespace {

constexpr float kRowHeight = 104;
/// In UTF-16 units, the most of a comment that one row line holds.
constexpr int kCommentUnits = 12;

const char* fountainPicture(FountainStatus state) {
    switch (state) {
    case FountainStatus::Possible_Toss:
    case FountainStatus::Makable_Coin: return "fountain_status_icon_0";
    case FountainStatus::Wait_Reset_Toss:
    case FountainStatus::Wait_Reset_Created: return "fountain_status_icon_1";
    default: return "fountain_status_icon_2";
    }
}

bool isPartner(const UserRow& row) {
    const UserStatus& me = AppFunc::getUserData().m_user;
    return row.userId == me.id || row.userId == me.partnerUserId ||
           (me.coupleIdx >= 0 && row.coupleIdx == me.coupleIdx);
}

} // namespace

UserRow UserRow::of(const SimpleUserData& user) {
    return {.userId = user.userId,
            .name = user.name,
            .level = user.level,
            .klevel = user.marriageLevel,
            .sex = user.sex,
            .avatarHash = user.wearAvatar.hash,
            .lastLogin = user.last_login_dttm,
            .comment = user.comment,
            .commentColor = user.commentColor,
            .coupleIdx = user.coupleIdx,
            .kstate = user.kstate,
            .friendNum = user.friendStatus.friend_num,
            .friendMax = user.friendStatus.friend_pow + user.friendStatus.friend_cap,
            .fstate = user.fstate};
}

void UserListPage::buildList(const View& view, const char* emptyKey) {
    emptyKey_ = emptyKey;
    const Rect area = view.part({0.5f, 0.433f}, {0.75182f, 0.66925f});
    // A mark shows once 0.3 of a row lies beyond the band; a press that wandered is a tap again within a tenth of the
    // screen's height.
    list_ = view.add<Scroller>("List", ScrollerStyle{.area = area,
                                                     .background = "parts_009_0",
                                                     .markSlack = 0.3f * kRowHeight,
                                                     .tapReach = 0.1f * view.height()});
    explainListText_ = view.text("explainListText", "", 52).atPoint(area.centre());
    leftBtn_ = view.button("leftBtn", "button_259", bind(&UserListPage::OnPageBtn, -1)).at(0.076f, 0.46f).hidden();
    rightBtn_ = view.button("rightBtn", "button_260", bind(&UserListPage::OnPageBtn, 1)).at(0.924f, 0.46f).hidden();
    auto& frame = view.picture("pageNumFrame", "parts_127_0").at(0.9225f, 0.81f);
    pageNumText_ = view.text("pageNumText", "", 44).on(frame).verbatim();
}

void UserListPage::setPageText(int page, int pages) {
    pageNumText_->ChangeText(fmt::format("{} / {}", pages < 1 ? 0 : page + 1, pages));
}

void UserListPage::showPageButtons(bool shown) {
    leftBtn_->show(shown);
    rightBtn_->show(shown);
}

void UserListPage::setRows(std::vector<UserRow> rows, bool checkable) {
    rows_ = std::move(rows);
    list_->clear();
    checks_.assign(checkable ? rows_.size() : 0, false);
    boxes_.clear();
    View line;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (i % 2 == 0) line = list_->append("line", kRowHeight);
        const float half = line.width() / 2;
        const Rect box = line.box();
        buildRow(line.within({box.x + half * float(i % 2), box.y, half, box.height}), int(i), checkable);
    }
    explainListText_->ChangeText(rows_.empty() ? T::_(emptyKey_) : "");
    followChecks();
}

void UserListPage::buildRow(const View& cell, int index, bool checkable) {
    const UserRow& row = rows_[index];
    const View group = cell.group(fmt::format("row{}", index));
    group.picture("base", "parts_130").at(0.5f, 0.5f).onTap(bind(&UserListPage::tapRow, index)).sound("tap");
    auto& plate = group.picture("faceBG", "parts_017").at(0.12f, 0.5f).sized(76, 76);
    auto& face = group.picture("face", "parts_017").on(plate).sized(68, 68);
    showFace(plate, face, row.userId, row.sex, row.avatarHash);
    group.picture("lamp", Lamp::getTextureName(row.lastLogin)).at(0.26f, 0.8f).scaled(0.7f);
    group.text("name", row.name, 40).at(0.3f, 0.8f, Anchor::MiddleLeft).verbatim().fitted(0.42f * cell.width());
    group.text("level", T::_("UserRow#level", row.level, row.klevel), 30).at(0.26f, 0.52f, Anchor::MiddleLeft);
    const std::string note = row.note.empty() ? CommonFunc::getMarriageStatsuName(int(row.kstate)) : row.note;
    group.text("stance", note, 30).at(0.96f, 0.52f, Anchor::MiddleRight).verbatim().fitted(0.34f * cell.width());
    const std::string comment = row.comment.empty() ? AppDefine::DEFAULT_BBSALLTATION() : row.comment;
    const std::string shortComment =
        utf16Length(comment) > kCommentUnits ? utf16Left(comment, kCommentUnits) + "…" : comment;
    group.text("comment", shortComment, 30).at(0.26f, 0.22f, Anchor::MiddleLeft).verbatim().fitted(0.7f * cell.width());
    if (row.friendNum >= 0) {
        group.text("friendNum", fmt::format("{}/{}", row.friendNum, row.friendMax), 30)
            .at(0.96f, 0.8f, Anchor::MiddleRight)
            .verbatim();
    }
    if (row.coupleIdx >= 0) {
        group.picture("marriage", isPartner(row) ? "icon_010" : "icon_011").on(plate, 0.9f, 0.9f).scaled(0.8f);
    }
    if (row.proposals > 0 && row.coupleIdx < 0) {
        auto& badge = group.picture("proposeFrame", "parts_126").on(plate, 0.15f, 0.1f);
        group.text("proposeNum", std::to_string(std::min(row.proposals, 999)), 30).on(badge).colored(Palette::red);
    }
    if (!row.outcomeIcon.empty()) group.picture("requestResult", row.outcomeIcon).at(0.9f, 0.22f);
    if (row.fstate != FountainStatus::Remove) {
        group.picture("fountainIcon", fountainPicture(row.fstate))
            .on(plate, 0.15f, 0.85f)
            .scaled(0.55f)
            .onTap(bind(&UserListPage::OnListFountainIcon, index));
    }
    if (checkable) {
        boxes_.push_back(group.faces("checkBox", {"parts_156_0", "parts_156_1"})
                             .at(0.92f, 0.22f)
                             .scaled(0.8f)
                             .onTap(bind(&UserListPage::OnListTapCheckBox, index)));
    }
}

void UserListPage::tapRow(int index) {
    OnListTapUser(index);
}

std::vector<int> UserListPage::checkedIds() const {
    std::vector<int> ids;
    for (std::size_t i = 0; i < checks_.size(); ++i) {
        if (checks_[i]) ids.push_back(rows_[i].userId);
    }
    return ids;
}

bool UserListPage::anyChecked() const {
    return std::ranges::find(checks_, true) != checks_.end();
}

bool UserListPage::setChecked(int row, bool checked) {
    if (row < 0 || row >= std::ssize(checks_) || checks_[row] == checked) return false;
    checks_[row] = checked;
    boxes_[row]->ChangeTexture(checked ? 1 : 0);
    return true;
}

void UserListPage::checkAll(bool checked, int most) {
    for (int i = 0; i < std::ssize(checks_); ++i) setChecked(i, checked && i < most);
}

void UserListPage::followChecks() {
    if (!multipleBtn_) return;
    const bool any = anyChecked();
    multipleBtn_->setAction(onMultiple_);
    multipleBtn_->setEnabled(any);
    bulkSelectBtn_->show(!any);
    bulkCancelBtn_->show(any);
}

GUI3DTextureBase& headerButton(const View& view, std::string name, std::string_view picture, Action action,
                               const GUI3DTextureBase* rightNeighbour) {
    auto& button = view.button(std::move(name), picture, std::move(action)).sound("tap");
    if (rightNeighbour) return button.leftOf(*rightNeighbour);
    return button.at(1, 1, Anchor::UpperRight);
}

} // namespace grelo
