#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/world.h"

namespace grelo {

/// Read-only access to the baked content. Names are relative and include their extension: "Sound/se/tap.wav".
/// A name that would lead outside the folder does not exist.
class Resources final : public Service {
public:
    explicit Resources(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    /// The file of that name, if there is one.
    std::optional<std::filesystem::path> find(std::string_view name) const;
    bool exists(std::string_view name) const { return find(name).has_value(); }
    /// Throws Fault when there is no such file.
    std::string read(std::string_view name) const;
    std::optional<std::string> tryRead(std::string_view name) const;

private:
    std::filesystem::path root_;
};

inline Resources& resources() {
    return world().service<Resources>();
}

} // namespace grelo
