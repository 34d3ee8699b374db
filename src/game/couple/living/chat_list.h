#pragma once

#include <string>
#include <vector>

#include "game/data/records/couple.h"
#include "game/ui/kit/view.h"

namespace grelo {

class Scroller;

struct ChatListStyle {
    /// In the units of the view that it is added to.
    Rect area;
    /// Narrower bubbles with the writer's face beside them.
    bool portrait = false;
};

/// The couple's messages as speech bubbles, the newest at the bottom, each on its writer's side. Older pages come in
/// above without moving what is seen. A tap on a bubble opens it; holding it copies its text.
class ChatList final : public Component {
public:
    ChatList(const View& view, ChatListStyle style);

    /// Rows for the messages from `from` on, which are older than those shown; 0 builds the list anew.
    /// `log` is newest first.
    void build(const std::vector<CoupleChatLog>& log, std::size_t from, const std::vector<CoupleChatUserData>& users,
               bool positionSwap);
    void stop();

    /// The index in `log` of the bubble tapped.
    Callback<int> onTap;
    /// The oldest row has been dragged into sight.
    Action onReachOldest;

    /// The player's own room, where the player's messages stand on the right.
    static bool isOwnView();

private:
    View row(std::string name, float extent, bool older);
    void addRow(int index, const CoupleChatLog& message, const std::vector<CoupleChatUserData>& users, bool swap,
                bool older);
    void OnHeld(int index, int frames);
    void OnBubble(int index);

    View view_;
    ChatListStyle style_;
    Handle<Scroller> scroller_;
    Handle<GUI3DTextBase> explainListText;
    std::vector<std::string> texts_;
    /// The press that copied a text opens nothing.
    bool copied_ = false;
};

} // namespace grelo
