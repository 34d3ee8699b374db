#pragma once

#include <algorithm>

namespace grelo {

/// The first record whose `key` member equals `id`, or null.
template <class List, class Key>
auto* findBy(List& list, Key key, int id) {
    const auto found = std::ranges::find(list, id, key);
    return found == list.end() ? nullptr : &*found;
}

} // namespace grelo
