#pragma once

#include <unordered_map>
#include <vector>

namespace grelo::CommonFunc {

/// The position of `id` in a list in ascending id order, or -1. Every position probed is noted in `idxCache`.
template <class Record>
int BinarySearchID(const std::vector<Record>& list, int id, std::unordered_map<int, int>* idxCache = nullptr) {
    int low = 0;
    int high = static_cast<int>(list.size()) - 1;
    while (low <= high) {
        const int middle = low + (high - low) / 2;
        const Record& record = list[static_cast<std::size_t>(middle)];
        int key = 0;
        if constexpr (requires { record.object_id; }) {
            key = record.object_id;
        } else {
            key = record.id;
        }
        if (idxCache) idxCache->insert_or_assign(key, middle);
        if (key == id) return middle;
        if (id < key) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    return -1;
}

} // namespace grelo::CommonFunc
