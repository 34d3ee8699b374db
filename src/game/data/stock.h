#pragma once

#include <vector>

#include "game/data/find_by.h"

namespace grelo {

/// The rules that every list of held items follows. `Id` is the member that names a record's item.
template <class Record, int Record::*Id>
struct Stock {
    using List = std::vector<Record>;

    /// A miss gives a record with id -1 and count 0.
    static const Record& get(const List& list, int id) {
        static const Record blank = make(-1, 0);
        const Record* held = findBy(list, Id, id);
        return held ? *held : blank;
    }

    static bool has(const List& list, int id) { return get(list, id).num > 0; }

    /// Takes all of `count` or nothing. A record that runs out stays in the list.
    static bool take(List& list, int id, int count) {
        Record* held = findBy(list, Id, id);
        if (!held || held->num <= 0 || held->num < count) return false;
        held->num -= count;
        return true;
    }

    /// An item that is not held yet gets a record only if it `exists`.
    static bool add(List& list, int id, int count, bool exists) {
        Record* held = findBy(list, Id, id);
        if (count < 1 || (!held && !exists)) return false;
        if (held) {
            held->num += count;
        } else {
            list.push_back(make(id, count));
        }
        return true;
    }

    /// Whether one more of the item fits a warehouse for `capacity` kinds.
    static bool hasRoomFor(const List& list, int id, int capacity) {
        return std::ssize(list) < capacity || has(list, id);
    }

private:
    static Record make(int id, int count) {
        Record record;
        record.*Id = id;
        record.num = count;
        return record;
    }
};

} // namespace grelo
