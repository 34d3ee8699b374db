/*
 * Looks up translated messages in the catalogue, loading the "zh-TW" texts at the first look-up if
 * none are there yet.
 */
#include "game/core/text.h"

#include "engine/io/catalogue.h"
#include "engine/io/resources.h"
#include "engine/scene/world.h"

namespace grelo::T {

void LoadLocale() {
    catalogue().load(resources(), "zh-TW", "messages");
}

std::string _(std::string_view key) {
    if (!world().findService<Catalogue>()) LoadLocale();
    return catalogue().text(key);
}

} // namespace grelo::T
