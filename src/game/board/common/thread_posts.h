#pragma once

#include <string>

#include "engine/base/callback.h"
#include "game/board/post_plate.h"
#include "game/board/post_texts.h"
#include "game/data/kinds.h"

namespace grelo {

bool isDeleted(BBSStateKind state);
/// The post's own text, or the notice of who deleted it.
std::string shownText(BBSStateKind state, const std::string& text, const DeletedKeys& keys);

/// What the pop-up of a thread's topic or reply offers, besides closing.
struct PostActions {
    bool profile = false;
    bool good = false;
    bool report = false;
    bool remove = false;

    bool operator==(const PostActions&) const = default;
};

/// `kind` 0 is the player's own post, 1 another's; any other offers nothing. `good` is the player's own mark.
PostActions postActions(int kind, BBSStateKind state, int good);

/// Where the parts of a post stand on the plates of the common board's thread and of its pop-ups.
const PlateLayout& threadLayout();

/// A post of the common board's thread on its plate, with the genre's plate when `genre` is given, the black-list
/// mark of a writer whom the player has put on the list, and a face that `onFace` makes a button.
struct ThreadPost {
    Handle<GUI3DTextureBase> plate;
    Handle<GUI3DTextBase> text;

    /// The strip over the text line, for a long press.
    Rect textArea() const;
};

struct ThreadPostStyle {
    const std::string* genre = nullptr;
    /// The thread's own head or one of its replies, whose good mark is smaller than on the pop-ups' plates.
    bool inThread = false;
    Action onFace = {};
    Action onBlacklist = {};
};

ThreadPost drawThreadPost(const View& where, Vec2 at, const PostPlate& post, const OtherUserData& writer,
                          ThreadPostStyle style);

} // namespace grelo
