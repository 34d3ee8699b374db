#pragma once

#include <algorithm>
#include <vector>

#include "game/data/find_by.h"

namespace grelo {

/// The rules that every list of held items follows. `Id` is the member that names a record's item, `Count` the
/// stock that the list counts. A list may hold several records of one item: the questions read the first, while
/// a change reaches each record of the item in turn.
template <class Record, int Record::*Id, int Record::*Count = &Record::num>
struct Stock {
    using List = std::vector<Record>;

    /// A miss gives a record with id -1 and count 0.
    static const Record& get(const List& list, int id) {
        static const Record blank = make(-1, 0);
        const Record* held = findBy(list, Id, id);
        return held ? *held : blank;
    }

    static bool has(const List& list, int id) { return get(list, id).*Count > 0; }

    /// Lowers each record of the item by `count`, up to the first that holds too few. A record that runs out
    /// stays in the list.
    static bool take(List& list, int id, int count) {
        if (!has(list, id)) return false;
        return walk(list, id, [count](int held) { return held - count; });
    }

    /// Raises each record of the item by `count`; an item that is not held yet gets a record only if it `exists`.
    static bool add(List& list, int id, int count, bool exists) {
        if (count < 1) return false;
        if (walk(list, id, [count](int held) { return held + count; })) return true;
        if (!exists) return false;
        list.push_back(make(id, count));
        return true;
    }

    /// Whether one more of the item fits a warehouse for `capacity` kinds: a new kind, or onto any record of
    /// the item that still holds some.
    static bool hasRoomFor(const List& list, int id, int capacity) {
        return std::ssize(list) < capacity ||
               std::ranges::any_of(list, [id](const Record& held) { return held.*Id == id && held.*Count > 0; });
    }

private:
    template <class Change>
    static bool walk(List& list, int id, Change change) {
        bool changed = false;
        for (Record& held : list) {
            if (held.*Id != id) continue;
            const int after = change(held.*Count);
            if (after < 0) break;
            held.*Count = after;
            changed = true;
        }
        return changed;
    }

    static Record make(int id, int count) {
        Record record;
        record.*Id = id;
        record.*Count = count;
        return record;
    }
};

} // namespace grelo
