#include "localserver/core/files.h"
#include "localserver/core/registry.h"

namespace grelo::server {
namespace {

const char* typeOf(const std::string& path) {
    if (path.ends_with(".png")) return "image/png";
    if (path.ends_with(".css")) return "text/css";
    if (path.ends_with(".html")) return "text/html; charset=UTF-8";
    return "application/octet-stream";
}

std::optional<Resource> servedFile(Call& call, const char* folder, const std::string& path) {
    auto bytes = readBelow(call.content.folder() / "server" / folder, path);
    if (!bytes) return std::nullopt;
    return Resource{typeOf(path), std::move(*bytes)};
}

std::optional<Resource> picture(Call& call, const std::string& path) {
    return servedFile(call, "image", path);
}

std::optional<Resource> document(Call& call, const std::string& path) {
    return servedFile(call, "html", path);
}

/// The pages behind banners are for logged-in devices only.
std::optional<Resource> memberPage(Call& call, const std::string& path) {
    if (!path.empty() || call.device.empty()) return std::nullopt;
    const std::string& name = call.form.text("api");
    if (const Registry::Page* page = call.registry.findPage(name)) return Resource{typeOf(".html"), (*page)(call)};
    return servedFile(call, "pages", name + ".html");
}

} // namespace

void addPageModule(Registry& registry) {
    registry.route("/vexo/image/", picture);
    registry.route("/vexo/html/", document);
    registry.route("/vexo/", memberPage);
}

} // namespace grelo::server
