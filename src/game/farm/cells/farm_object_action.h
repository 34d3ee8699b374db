#pragma once

namespace grelo {

class FarmCells;
struct UserPutObject;

/// The local edits of a decoration batch. Each changes the store, the pictures, the cells and the placement marks.
/// A decoration may be left where it cannot stand; the batch must not be confirmed until `hasError` is false.
class FarmObjectAction {
public:
    explicit FarmObjectAction(FarmCells& cells) : cells_(cells) {}

    // A decoration that stands in an invalid place, or all -1
    int errorObjectId = -1;
    int errorFieldId = -1;
    int errorFieldNo = -1;

    bool hasError() const { return errorFieldId != -1; }
    void clearError() { errorObjectId = errorFieldId = errorFieldNo = -1; }

    // Decorations are named by their base cell. Two cannot share one: such an edit does nothing and gives false.
    bool calcObjectSetup(int fieldId, int objectId);
    bool calcObjectMove(int befFieldId, int aftFieldId);
    void calcObjectReverce(int baseFieldId);
    void calcObjectRemove(int baseFieldId);

    /// Clears the placement marks, then marks the decoration's footprint as allowed or refused.
    void setObjectGridView(int baseFieldId);

private:
    bool isValid(const UserPutObject& object) const;
    void freeCells(int baseFieldId);
    void takeCells(const UserPutObject& object);
    /// `edited` is null after a removal.
    void finish(const UserPutObject* edited);

    FarmCells& cells_;
};

} // namespace grelo
