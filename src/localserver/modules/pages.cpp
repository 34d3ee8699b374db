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

std::optional<Resource> servedFile(const std::filesystem::path& content, const char* folder, const std::string& path) {
    auto file = fileBelow(content / "server" / folder, path);
    if (!file) return std::nullopt;
    return Resource{typeOf(path), {}, std::move(*file)};
}

std::optional<Resource> picture(const std::filesystem::path& content, const std::string& path) {
    return servedFile(content, "image", path);
}

std::optional<Resource> document(const std::filesystem::path& content, const std::string& path) {
    return servedFile(content, "html", path);
}

/// The pages behind banners are for logged-in devices only.
std::optional<Resource> memberPage(Call& call, const std::string& path) {
    if (!path.empty() || call.device.empty()) return std::nullopt;
    const std::string& name = call.form.text("api");
    if (const Registry::Page* page = call.registry.findPage(name)) return Resource{typeOf(".html"), (*page)(call)};
    // What it needs of the world is the device, read under the lock; the file is sent outside it.
    return servedFile(call.content.folder(), "pages", name + ".html");
}

} // namespace

void addPageModule(Registry& registry) {
    registry.files("/vexo/image/", picture);
    registry.files("/vexo/html/", document);
    registry.route("/vexo/", memberPage);
}

} // namespace grelo::server
