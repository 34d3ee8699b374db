/*
 * Finds translated texts in a gettext catalogue that is read through the engine's resources and
 * parsed by Boost.Locale. Loading builds one messages facet; lookups go through find, which gives
 * null for an unknown key, and text turns that null into the key itself and a fault report.
 */
#include "engine/io/catalogue.h"

#include <locale>

#include <fmt/format.h>
#include <boost/locale/gnu_gettext.hpp>

#include "engine/base/fault.h"
#include "engine/io/resources.h"

namespace grelo {

namespace gettext = boost::locale::gnu_gettext;

// Members are initialised in the order of declaration, so the facet exists before the locale takes
// it over; the pointer must stay above the owner.
struct Catalogue::Messages {
    explicit Messages(const gettext::messages_info& info)
        : facet(gettext::create_messages_facet<char>(info)), owner(std::locale::classic(), facet) {}

    boost::locale::message_format<char>* facet;
    /// Only a locale may delete a facet.
    std::locale owner;
};

Catalogue::Catalogue() = default;
// Defined here because unique_ptr can delete Messages only where that type is complete.
Catalogue::~Catalogue() = default;

void Catalogue::load(const Resources& resources, std::string_view locale, std::string_view domain) {
    const auto nameFor = [domain](std::string_view folder) {
        return fmt::format("Locale/{}/LC_MESSAGES/{}.mo", folder, domain);
    };
    const std::string_view language = locale.substr(0, locale.find('-'));
    // The old texts go first, so a failed load leaves no texts of the previous language behind.
    messages_.reset();
    try {
        const std::string file = resources.read(nameFor(resources.exists(nameFor(locale)) ? locale : language));
        gettext::messages_info info;
        info.language = language;
        info.encoding = "UTF-8";
        info.paths.emplace_back();
        info.domains.emplace_back(std::string(domain));
        // Hands Boost.Locale the bytes already read, whichever file name it asks for.
        info.callback = [&file](const std::string&, const std::string&) {
            return std::vector<char>(file.begin(), file.end());
        };
        messages_ = std::make_unique<Messages>(info);
    } catch (const std::exception& error) {
        reportFault(fmt::format("cannot load the message catalogue: {}", error.what()));
    }
}

bool Catalogue::contains(std::string_view key) const {
    return find(key) != nullptr;
}

std::string Catalogue::text(std::string_view key) const {
    if (const char* translation = find(key)) return translation;
    reportFault(fmt::format("missing text {}", key));
    return std::string(key);
}

const char* Catalogue::find(std::string_view key) const {
    // The empty key would give the catalogue's own header.
    if (!messages_ || key.empty()) return nullptr;
    return messages_->facet->get(0, nullptr, std::string(key).c_str());
}

} // namespace grelo
