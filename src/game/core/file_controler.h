#pragma once

#include <functional>
#include <string_view>

#include "engine/io/fields.h"

namespace grelo {

namespace detail {
bool saveRecordFile(std::string_view fileName, std::string_view document, bool isRequired);
bool loadRecordFile(std::string_view fileName, const std::function<void(std::string_view)>& parse, bool isRequired);
} // namespace detail

/// One record, or list of records, kept as an XML file in the game's data folder.
template <class T>
struct FileControler {
    T container{};

    /// Replaces the file in one step. A folder that refuses the file counts as a failure only with `isRequired`.
    bool save(std::string_view fileName, bool isRequired = false) const {
        return detail::saveRecordFile(fileName, toXml(container), isRequired);
    }

    /// False when there is no such file. A damaged or forbidden file leaves `container` as it is, and counts as a
    /// failure only with `isRequired`.
    bool load(std::string_view fileName, bool isRequired = false) {
        const auto parse = [this](std::string_view document) { container = fromXml<T>(document); };
        return detail::loadRecordFile(fileName, parse, isRequired);
    }
};

} // namespace grelo
