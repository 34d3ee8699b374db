/*
 * Looks files up below root_; read and tryRead both go through find and differ in what a missing
 * file gives, a Fault or nothing.
 */
#include "engine/io/resources.h"

#include <fmt/format.h>

#include "engine/base/fault.h"
#include "engine/io/files.h"

namespace grelo {

std::optional<std::filesystem::path> Resources::find(std::string_view name) const {
    std::filesystem::path file = root_ / name;
    std::error_code ignored;
    // The name is checked before the disk is touched, as an absolute one would replace root_ in
    // the join.
    if (!isSafeRelativePath(name) || !std::filesystem::is_regular_file(file, ignored)) return std::nullopt;
    return file;
}

std::string Resources::read(std::string_view name) const {
    const auto file = find(name);
    if (!file) throw Fault(fmt::format("missing resource {}", name));
    return readFile(*file);
}

std::optional<std::string> Resources::tryRead(std::string_view name) const {
    const auto file = find(name);
    return file ? tryReadFile(*file) : std::nullopt;
}

} // namespace grelo
