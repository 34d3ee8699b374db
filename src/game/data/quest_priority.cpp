#include "game/data/quest_priority.h"

#include "game/core/file_controler.h"
#include "game/core/singleton.h"

namespace grelo {
namespace {

constexpr const char* FILE_NAME = "questPriorityData";

/// The file, read once. One that is missing or cannot be read is written again with no pin.
struct SavedPin : FileControler<QuestPriorityData> {
    SavedPin() {
        if (load(FILE_NAME, true)) return;
        container = {};
        save(FILE_NAME);
    }
};

} // namespace

void QuestPriorityData::describe(Fields& f) {
    f("id", id);
}

QuestPriority::QuestPriority() : data_{savedId()} {}

void QuestPriority::saveData() const {
    SavedPin& saved = Singleton<SavedPin>::Instance();
    if (saved.container.id == data_.id) return;
    saved.container = data_;
    saved.save(FILE_NAME);
}

int QuestPriority::savedId() {
    return Singleton<SavedPin>::Instance().container.id;
}

QuestPriority& questPriority() {
    return Singleton<QuestPriority>::Instance();
}

} // namespace grelo
