/*
 * Serves pictures of dressed figures, for players and for gacha outfits, and the data for a
 * couple's photo. The picture routes share one handler, made by `pictures`, which goes from the
 * number in the path to an outfit, then to a look, and last to a picture that is either remembered
 * or painted later.
 */
#include <fmt/format.h>

#include <memory>

#include "engine/io/parse.h"
#include "localserver/core/registry.h"
#include "localserver/modules/figure_painter.h"
#include "localserver/modules/outfits.h"
#include "localserver/modules/relations.h"

namespace grelo::server {
namespace {

enum PhotoCode { kNotMarried = 1 };

/// The number in "12.png".
std::optional<int> pictureNumber(std::string_view name) {
    constexpr std::string_view extension = ".png";
    if (!name.ends_with(extension)) return std::nullopt;
    return parseInt(name.substr(0, name.size() - extension.size()));
}

std::optional<Outfit> userOutfit(Call& call, int user) {
    // outfitOf falls back on a default and cannot say that a user does not exist, so this has to
    // be asked first.
    if (call.db.number("SELECT COUNT(*) FROM users WHERE id = ?", {user}) == 0) return std::nullopt;
    return outfitOf(call, user);
}

wear::Look lookOf(Call& call, const Outfit& outfit) {
    std::vector<wear::Item> worn;
    for (const int id : outfit.items) {
        const Json& row = call.content.find("avatar_item", id);
        // An item that the table does not know is left out, and the rest of the figure is still
        // drawn.
        if (row.is_null()) continue;
        worn.push_back({id, row.at("category"), row.at("type"), row.at("occupy"), row.at("layer"),
                        row.value("ex_layer", 0), row.value("color", 0)});
    }
    return wear::lookOf(worn, outfit.patterns);
}

/// `kind` names what the number is, so that each player's or outfit's pictures are remembered as its own.
Registry::Route pictures(std::shared_ptr<FigurePainter> painter, std::optional<Outfit> (*findOutfit)(Call&, int),
                         Framing framing, std::string_view kind) {
    // The handler outlives this call, so it captures by copy. `kind` is only a view, so its text
    // must last as long, as the literals passed below do.
    return [=](Call& call, const std::string& path) -> std::optional<Resource> {
        const auto number = pictureNumber(path);
        const auto outfit = number ? findOutfit(call, *number) : std::nullopt;
        if (!outfit) return std::nullopt;
        wear::Look look = lookOf(call, *outfit);
        std::string shown = fmt::format("{} {}", kind, *number);
        // A remembered picture is sent at once. Otherwise the reply carries a function that runs
        // after the call, so it holds its own copies and must not refer to `call`.
        if (auto picture = painter->painted(look, framing)) return Resource{.type = "image/png", .body = *picture};
        // The look is all that the picture needs of the world; it is painted once the world is let go.
        return Resource{.type = "image/png",
                        .later = [painter, content = call.content.folder(), look = std::move(look), framing,
                                  shown = std::move(shown)] { return painter->paint(content, look, framing, shown); }};
    };
}

void couplePhoto(Call& call) {
    const auto couple = coupleOf(call, call.user);
    require(couple.has_value(), kNotMarried);
    // The husband comes first, whichever of the two asks.
    for (const UserId id : {couple->husband, couple->wife}) {
        const User member = loadUser(call, id);
        call.reply["users"].push_back({{"user_id", id},
                                       {"sex", member.sex},
                                       {"part", couple->partOf(id)},
                                       {"name", member.name},
                                       {"avatar", outfitBlock(call, id)}});
    }
}

} // namespace

void addPortraitModule(Registry& registry) {
    // One painter serves all three routes, and each handler holds a share of it, which keeps it
    // alive after this function returns.
    const auto painter = std::make_shared<FigurePainter>();
    registry.route("/vexo/avatar/l/", pictures(painter, userOutfit, Framing::WholeFigure, "player"));
    registry.route("/vexo/avatar/s/", pictures(painter, userOutfit, Framing::Portrait, "player"));
    // The route ends inside the file name: of "outfit_12.png" the handler gets "12.png", the form
    // that pictureNumber reads.
    registry.route("/vexo/image/gacha/outfit_", pictures(painter, gachaOutfit, Framing::WholeFigure, "outfit"));
    registry.command("couple.photo", couplePhoto);
}

} // namespace grelo::server
