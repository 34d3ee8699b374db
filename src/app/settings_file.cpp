/*
 * Reads the TOML settings and later makes their addresses whole. These are two steps because the
 * game applies its options in between and may start a local server, whose address is not in the
 * file.
 */
#include "app/settings_file.h"

#include <fmt/format.h>
#include <CLI/Config.hpp>

#include <fstream>
#include <map>

#include "engine/base/fault.h"
#include "engine/io/strings.h"
#include "engine/net/url.h"
#include "game/core/app_settings.h"

namespace grelo {

void readSettingsFile(const std::filesystem::path& file, AppSettings& settings) {
    // Each key points at the member it fills, so a key that the file leaves out keeps the value
    // the member had.
    const std::map<std::string, std::string*> fields{
        {"server", &settings.server},        {"content_server", &settings.contentServer},
        {"store_page", &settings.storePage}, {"support_page", &settings.supportPage},
        {"faq_page", &settings.faqPage},     {"gacha_library_page", &settings.gachaLibraryPage},
        {"tweet_page", &settings.tweetPage}, {"copyright", &settings.copyright},
    };
    std::ifstream text(file);
    if (!text) throw Fault(fmt::format("The settings file {} cannot be read.", file.string()));
    for (const CLI::ConfigItem& item : CLI::ConfigTOML().from_config(text)) {
        // The full name includes the enclosing TOML table, so a `server` inside a table is not
        // taken for the top-level one.
        const auto field = fields.find(item.fullname());
        if (field == fields.end()) {
            throw Fault(fmt::format("{} has the unknown setting \"{}\".", file.string(), item.fullname()));
        }
        *field->second = join(item.inputs, " ");
    }
}

void resolveAddresses(AppSettings& settings) {
    const auto refuse = [](const std::string& address) {
        throw Fault(fmt::format("\"{}\" is not an http:// or https:// address.", address));
    };
    if (settings.contentServer.empty()) settings.contentServer = settings.server;
    for (const std::string& address : {settings.server, settings.contentServer}) {
        if (!Url::parse(address)) refuse(address);
    }
    // A page may be written relative to the server's root. It is overwritten with the whole
    // address, so the server must be final by now.
    for (std::string* page : {&settings.storePage, &settings.supportPage, &settings.faqPage, &settings.gachaLibraryPage,
                              &settings.tweetPage}) {
        const std::optional<std::string> whole = resolveUrl(settings.serverRoot(), *page);
        if (!whole) refuse(*page);
        *page = *whole;
    }
}

} // namespace grelo
