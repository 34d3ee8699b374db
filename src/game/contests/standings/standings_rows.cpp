/*
 * Fills a scrolling list with the rows of a standings table, one framed strip for each ranking
 * entry. The build takes one of two fixed layouts, for single players or for couples, and places
 * each part by fractions of the row, so the same numbers fit any list width. Row height comes from
 * the proportions of the row picture, and the list's total length from that height. Taps on names
 * and faces go back to the caller through one callback, and nothing is kept here between builds.
 */
#include "game/contests/standings/standings_rows.h"

#include <fmt/format.h>

#include "engine/gfx/pictures.h"
#include "game/ui/kit/owner_face.h"
#include "game/ui/kit/scroller.h"
#include "game/ui/widgets/number_font_texture.h"

namespace grelo {
namespace {

constexpr int fontSize = 60;

/// Where a row's parts stand, in fractions of the row.
struct RowLayout {
    const char* even;
    const char* odd;
    float medalX;
    std::vector<float> faceX;
    std::vector<Vec2> names;
    Vec2 score;
};

// Positions run from 0 to 1 across the row, with y counted upwards. `faceX` and `names` are read
// with the same index, so a layout needs as many faces as names.
const RowLayout singleRow{"parts_ranking_frame1", "parts_ranking_frame2", 0.1057f, {0.2834f},
                          {{0.5517f, 0.683f}},    {0.5517f, 0.3043f}};
const RowLayout coupleRow{
    "parts_ranking_frame4", "parts_ranking_frame5", 0.0957f, {0.2734f, 0.4374f}, {{0.638f, 0.781f}, {0.638f, 0.4817f}},
    {0.6817f, 0.1824f}};

// The pointer leads into the caller's vector and holds only as long as that vector is unchanged.
// Null means the reply brought no such user.
const OtherUserData* findUser(const std::vector<OtherUserData>& users, int id) {
    for (const OtherUserData& user : users)
        if (user.userId == id) return &user;
    return nullptr;
}

void addPlace(const View& row, const RankingRanking& model, const RowLayout& layout) {
    const bool medal = model.rank >= 1 && model.rank <= 3;
    auto& icon =
        row.faces("medal", {"icon_ranking_1", "icon_ranking_2", "icon_ranking_3"}).at(layout.medalX, 0.5f).shown(medal);
    // The pictures count from 0, so rank 1 takes index 0 and rank 3 index 2. Other ranks must not
    // get here, as they would fall outside the three pictures.
    if (medal) icon.ChangeTexture(model.rank - 1);
    // Five digits need the smaller scale: 9999 is drawn full size, 10000 at 0.8.
    const float scale = model.rank >= 10000 ? 0.8f : 1.0f;
    auto& number = row.number("rankNum", "num_002_0").at(layout.medalX, 0.5f).scaled(scale);
    number.setInfo(model.rank);
    if (medal) number.moved(0, -0.15f * icon.height());
}

// The user's id is part of the plate's name, which keeps the two faces of a couple's row apart.
void addFace(const View& row, const OtherUserData& user, float x) {
    const float side = 0.8f * row.height();
    auto& plate = row.picture(fmt::format("faceBG{}", user.userId), "parts_017").sized(side, side).at(x, 0.5f);
    auto& face = plate.inside().picture("face", "null").sized(side, side).at(0.5f, 0.5f);
    showFace(plate, face, user.userId, user.sex, user.avatar.hash);
}

} // namespace

// A picture 800 wide and 120 high on a list 400 wide gives rows 60 high. A picture without width
// gives 0 instead of a division by zero. Only the even picture is measured, and odd rows take the
// same height.
float StandingsRows::rowHeight(float listWidth, bool couples) {
    const Picture row = pictures().get(couples ? coupleRow.even : singleRow.even);
    return row.width() > 0 ? listWidth * row.height() / row.width() : 0;
}

int StandingsRows::build(Scroller& list, const std::vector<RankingRanking>& rows, bool couples,
                         const std::vector<OtherUserData>& users, int playerId, Callback<int> onUser) {
    list.clear();
    const RowLayout& layout = couples ? coupleRow : singleRow;
    const float height = rowHeight(list.content().width(), couples);
    int own = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RankingRanking& model = rows[i];
        const View row = list.append(fmt::format("row{}", i), height);
        row.frame("base", i % 2 == 0 ? layout.even : layout.odd);
        const bool isOwn = std::ranges::count(model.userIds, playerId) > 0;
        if (isOwn) {
            row.frame("ownMark", "parts_ranking_frame3");
            // A later match overwrites an earlier one, so the last own row is returned, as in
            // ownIndex().
            own = static_cast<int>(i);
        }
        addPlace(row, model, layout);

        const std::string* names[] = {&model.name0, &model.name1};
        for (std::size_t n = 0; n < layout.names.size(); ++n) {
            const Vec2 at = layout.names[n];
            // Text may run up to 0.97 of the row: a name starting at 0.5517 gets 0.4183 of the
            // width before it has to shrink.
            auto& name = row.text(fmt::format("name{}", n), *names[n], fontSize)
                             .at(at.x, at.y, Anchor::MiddleLeft)
                             .verbatim()
                             .fitted((0.97f - at.x) * row.width());
            const int user = n < model.userIds.size() ? model.userIds[n] : -1;
            // Captured by value, since the tap comes long after this pass of the loop has ended.
            const Action open = [onUser, user] { onUser(user); };
            if (user != -1 && onUser) row.touchArea(fmt::format("nameLink{}", n), name.bounds(), open).tagged(user);
            // A user absent from `users` keeps the name and its tap but gets no face.
            if (const OtherUserData* found = user == -1 ? nullptr : findUser(users, user)) {
                addFace(row, *found, layout.faceX[n]);
                const Rect face = Rect::around(row.at(layout.faceX[n], 0.5f), Vec2(0.8f * height));
                if (onUser) row.touchArea(fmt::format("faceLink{}", n), face, open).tagged(user);
            }
        }
        row.text("score", fmt::format("{}", model.score), fontSize)
            .at(layout.score.x, layout.score.y, Anchor::MiddleLeft)
            .verbatim()
            .fitted((0.97f - layout.score.x) * row.width());
    }
    list.setLength(height * static_cast<float>(rows.size()));
    return own;
}

} // namespace grelo
