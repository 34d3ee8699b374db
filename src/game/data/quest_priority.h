#pragma once

namespace grelo {

class Fields;

struct QuestPriorityData {
    static constexpr const char* xmlName = "QuestPriorityData";

    int id = -1;

    void describe(Fields& f);
};

/// Keeps the id of the pinned quest. A new keeper starts from the id last saved, and holds its own copy.
class QuestPriority {
public:
    static constexpr int NOT_PRIORITY_ID = -1;

    QuestPriority();

    int getId() const { return data_.id; }
    /// Nothing is written until `saveData`.
    void setId(int id) { data_.id = id; }
    /// Writes the file if the id differs from the saved one.
    void saveData() const;

    /// The id in the file.
    static int savedId();

private:
    QuestPriorityData data_;
};

/// The keeper that outlives the scenes.
QuestPriority& questPriority();

} // namespace grelo
