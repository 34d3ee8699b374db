#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace grelo {

class Resources;

/// The translated texts, from a gettext catalogue. Fill their places with formatText.
class Catalogue final : public Service {
public:
    Catalogue();
    ~Catalogue() override;

    /// Reads "Locale/<locale>/LC_MESSAGES/<domain>.mo", or that of the bare language ("zh" for "zh-TW"). A missing or
    /// damaged catalogue is logged as a fault and leaves every key untranslated.
    void load(const Resources& resources, std::string_view locale, std::string_view domain);

    bool contains(std::string_view key) const;
    /// A key without a translation is returned as it is, and logged as a fault.
    std::string text(std::string_view key) const;

private:
    struct Messages;

    const char* find(std::string_view key) const;

    std::unique_ptr<Messages> messages_;
};

inline Catalogue& catalogue() {
    return world().service<Catalogue>();
}

} // namespace grelo
