#pragma once

#include <array>
#include <string>

#include "engine/base/callback.h"
#include "game/data/kinds.h"
#include "game/ui/kit/view.h"

namespace grelo {

struct OtherUserData;

/// The texts that stand in for a post deleted by a manager, the board's owner and its writer.
using DeletedKeys = std::array<const char*, 3>;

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

/// A post of the common board's thread on its plate: the writer's face, lamp and marks, the name, the time, the text
/// and the counts, at the same fractions of the plate in the thread and in its pop-ups. Parts are named by their
/// kind and the plate's suffix ("name3").
class ThreadPlate {
public:
    /// `plate` is a view on the plate picture. `onFace` makes the face a button.
    ThreadPlate(View plate, std::string suffix, Action onFace = {});

    /// The topic's head also shows its genre and its replies.
    void addGenre();
    void setGenre(std::string genre);
    void setPost(const std::string& name, const std::string& time, const std::string& text, bool deleted);
    /// Counts below 1 hide with their marks.
    void setGoods(int goodNum);
    void setReplies(int replyNum);
    /// Shows only the marks again, keeping the numbers.
    void showCounts(int replyNum, int goodNum);
    /// A writer that the thread does not know leaves the plain face frame.
    void setWriter(const OtherUserData* writer, Action onBlacklist);

    const View& plate() const { return plate_; }
    GUI3DTextureBase& faceBG() const { return *faceBG_; }
    GUI3DTextBase& text() const { return *text_; }
    /// The strip over the text line, for a long press.
    Rect textArea() const { return plate_.part({0.567f, 0.34f}, {0.84f, 0.3f}); }

private:
    std::string named(std::string_view kind) const;
    GUI3DTextBase& label(std::string_view kind, float x, float anchorX, Anchor anchor, float room) const;

    View plate_;
    std::string suffix_;
    Handle<GUI3DTextBase> name_, time_, text_, genre_, replyNum_, goodNum_;
    Handle<GUI3DTextureBase> faceBG_, replyObj_, goodObj_;
    View marks_;
};

} // namespace grelo
