/*
 * Copies a topic and its writer in, then draws them on a post plate with one button that closes
 * the pop-up. A topic in a deleted state shows the message of who deleted it instead of its text.
 */
#include "game/board/personal/bbs_reply_topic_pop.h"

#include "game/board/bbs_screen.h"
#include "game/board/post_plate.h"
#include "game/board/post_texts.h"

namespace grelo {
namespace {

constexpr DeletedKeys deletedKeys{"BBSReplyTopicPop#444", "BBSReplyTopicPop#445", "BBSReplyTopicPop#446"};

} // namespace

BBSReplyTopicPop::BBSReplyTopicPop(BBSScreen& /*base*/) : Popup({.size = {0.72535f, 0.45291f}, .hidesMenu = true}) {}

void BBSReplyTopicPop::openTopic(BoardTopicInfo topic, OtherUserData writer) {
    // InitView fills the plate from these two members, so both are set before open().
    topic_ = std::move(topic);
    writer_ = std::move(writer);
    open();
}

void BBSReplyTopicPop::InitView(const View& view) {
    // Anything but None counts as deleted: state Owner gives the wording of BBSReplyTopicPop#445,
    // in red.
    const bool deleted = topic_.state != BBSStateKind::None;
    drawPostPlate(view, {0.5f, 0.6f},
                  {.name = writer_.name,
                   .time = topic_.time,
                   .text = deleted ? deletedText(topic_.state, deletedKeys) : topic_.text,
                   .deleted = deleted,
                   .replyNum = topic_.replyNum,
                   .goodNum = topic_.goodNum,
                   .blanks = {"BBSReplyTopicPop#266", "BBSReplyTopicPop#277", "BBSReplyTopicPop#288"}},
                  writer_);
    view.button("endBtn", "button_193", bind([this] { Hide(); })).at(0.5f, 0.22f).sound("back");
}

} // namespace grelo
