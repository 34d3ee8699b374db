#pragma once

#include <string>

#include "game/ui/kit/view.h"

namespace grelo {

struct OtherUserData;

/// One post as a plate shows it.
struct PostPlate {
    /// The writer's name, as the list has it.
    std::string name;
    std::string time;
    /// As it is shown: cut, or the deleted post's message (`deletedText`), which is drawn red.
    std::string text;
    bool deleted = false;
    /// Below 0 for a post that shows no reply count; a count below 1 is hidden.
    int replyNum = -1;
    int goodNum = 0;
    /// Message keys of the general wording of name, time and text, which stands until the post fills them.
    struct Blanks {
        const char *name, *time, *text;
    };
    Blanks blanks = {nullptr, nullptr, nullptr};
};

/// Where a plate's parts stand, in fractions of the plate from its lower left, and how large they are. The defaults
/// are the plate of a post's pop-up; a list row gives its own.
struct PlateLayout {
    const char* picture = "parts_015_0";
    Vec2 name{0.2483f, 0.7629f};
    float nameFont = 56;
    float nameWidth = 0.46f;
    Vec2 time{0.983f, 0.7629f};
    Anchor timeAnchor = Anchor::MiddleRight;
    float timeFont = 56;
    Vec2 text{0.2083f, 0.58f};
    Anchor textAnchor = Anchor::UpperLeft;
    float textFont = 46;
    float textWidth = 0.75f;
    /// The lower left corner of the face.
    Vec2 face{0.0353f, 0.1157f};
    /// Above 0, the face is first made a square of this fraction of the plate's height; 0 keeps its picture's size.
    float faceSide = 0;
    float faceScale = 1.05f;
    Vec2 lamp{0.215f, 0.795f};
    /// The lamp stands on the name's line instead, left of it by six tenths of its own width.
    bool lampBeforeName = false;
    /// On the face.
    Vec2 coupleMark{0, 0.85f};
    /// The icons' centres, and the left ends of their counts.
    Vec2 replyCount{0.7104f, 0.1846f};
    Vec2 replyNum{0.7454f, 0.1846f};
    Vec2 goodCount{0.8699f, 0.1846f};
    Vec2 goodNum{0.902f, 0.1846f};
    float goodMarkScale = 1;
    float countFont = 52;
};

/// Draws a post centred at (`x`, `y`) of `where`: the writer's face on the colour of their sex, login lamp and couple
/// mark (none for a writer who is not among the reply's users), name, time, text, and the counts of 1 or more.
/// Returns the plate, on which the caller adds its buttons and taps.
GUI3DTextureBase& drawPostPlate(const View& where, Vec2 at, const PostPlate& post, const OtherUserData& writer,
                                const PlateLayout& layout = {});

/// The lamp, the couple mark and the face alone, for a row that lays out the rest itself.
void drawWriterMarks(const View& on, const OtherUserData& writer, const PlateLayout& layout);

} // namespace grelo
