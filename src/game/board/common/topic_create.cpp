/*
 * Collects a genre and a title, posts them as a new topic and leads the player on to the result.
 * `OnYes` refuses an incomplete form; otherwise `getServerBBWrite` sends it and
 * `getRequestBBWrite` takes the reply. The choice lives in `selectId_`, where -1 means none, and
 * `refused_` remembers that a message about the form is up. After a refusal by the server the list
 * is fetched again and the pop-up closes.
 */
#include "game/board/common/topic_create.h"

#include "engine/gfx/pictures.h"
#include "game/board/common/genre_grid.h"
#include "game/board/common/open_thread.h"
#include "game/board/common/topic_list_base.h"
#include "game/board/gains.h"
#include "game/board/post_texts.h"
#include "game/core/text.h"
#include "game/data/app_game_data.h"
#include "game/data/app_user_data.h"
#include "game/net/command.h"
#include "game/ui/kit/keyboard_field.h"
#include "game/ui/loading.h"
#include "game/ui/messages.h"
#include "game/ui/sound_player.h"

namespace grelo {
namespace {

constexpr GainKeys gainKeys{
    .exp = "BBSAllCreate#979", .both = "BBSAllCreate#981", .friendship = "BBSAllCreate#983", .end = "BBSAllCreate#985"};

constexpr TextErrorKeys textErrorKeys{"BBSAllCreate#1107", "BBSAllCreate#1110", "BBSAllCreate#1113"};

} // namespace

BBSAllCreate::BBSAllCreate(BBSScreen& base)
    : Popup({.size = {0.6162f, 0.84f},
             .frame = "wnd_thread_003",
             .entrance = Entrance::InPlace,
             .hidesMenu = true,
             .centre = {0.5f, 0.5f}}),
      parentBase(base) {}

// Returns a reference, so the case without a field needs an empty string that outlives the call.
const std::string& BBSAllCreate::tempTitle() const {
    static const std::string none;
    return title_ ? title_->text() : none;
}

void BBSAllCreate::InitView(const View& view) {
    selectId_ = -1;
    refused_ = false;
    CommonFunc::loadScreenIndicator(false);
    // The width follows the window but the height follows the field's picture, both at three
    // quarters.
    const Vec2 field{0.75f * view.size().x, 0.75f * pictures().get("parts_cmn_002").size().y};
    title_ =
        view.add<KeyboardField>("titleBG", KeyboardFieldStyle{.area = Rect::around(view.at(0.5f, 0.8374f), field),
                                                              .hint = T::_("BBSAllCreate#77"),
                                                              .rules = {.maxLength = titleMax, .keepsCancelled = true},
                                                              .fontSize = 50,
                                                              .picture = "parts_cmn_002"});
    title_->onChange = bind(&BBSAllCreate::formMended);
    view.text("genreTitle", T::_("BBSAllCreate#genre"), 38).at(0.5f, 0.74f);
    grid_ = view.add<GenreGrid>("genres", view.part({0.5f, 0.5f}, {0.8686f, 0.4464f}), bind(&BBSAllCreate::OnListTap));
    grid_->setList(selectId_);
    yesBtn = view.button("yesBtn", "button_cmd_014", bind(&BBSAllCreate::OnYes)).at(0.6f, 0.17f);
    endBtn = view.button("endBtn", "button_cmd_015", bind(&BBSAllCreate::OnNo)).at(0.4f, 0.17f).sound("back");
}

void BBSAllCreate::onClosed() {
    // From here `selectId()` reads -1, so code that still needs the genre must copy it before the
    // pop-up closes.
    selectId_ = -1;
}

void BBSAllCreate::OnListTap(int genre) {
    selectId_ = genre;
    grid_->choose(selectId_);
    formMended();
}

// Runs after a change to either half of the form. If both were missing, typing a title alone keeps
// the message up, and picking a genre then takes it down. The test of `refused_` keeps this from
// hiding a message that the form did not raise.
void BBSAllCreate::formMended() {
    // A refusal that no longer holds must not stay over the form.
    if (!refused_ || tempTitle().empty() || selectId_ == -1) return;
    refused_ = false;
    hideMessage();
}

void BBSAllCreate::OnYes() {
    const std::string& title = tempTitle();
    if (title.empty() || selectId_ == -1) {
        // Both lacks are told in one message: with no title and no genre it has two lines, with
        // one of them missing a single line and no line break.
        std::string message;
        if (title.empty()) message = T::_("BBSAllCreate#539");
        if (selectId_ == -1) {
            if (!message.empty()) message += "\n";
            message += T::_("BBSAllCreate#543");
        }
        refused_ = true;
        return refuse(message);
    }
    playSE("ok");
    getServerBBWrite(selectId_, title);
}

void BBSAllCreate::OnNo() {
    Hide();
}

void BBSAllCreate::getServerBBWrite(int genre, std::string text) {
    // `text` is a copy, so taking out the line breaks leaves the field as it was typed.
    std::erase(text, '\n');
    CommonFunc::loadScreenIndicator(true);
    // Whatever went wrong, the pop-up closes and the list underneath shows the board's state again.
    const Action after = bind([this] {
        reloadList();
        Hide();
    });
    // Code 5 builds its message from the reply itself, so it has a handler of its own, which hands
    // `after` to `showError`. The other codes have fixed texts.
    command("board.post_topic", {{"genre", genre}, {"text", text}})
        .refusal(3, T::_("BBSAllCreate#1046"))
        .refusal(4, T::_("BBSAllCreate#1073"))
        .onRefusal(5, bind([after](const Json& reply) { showError(textErrorMessage(reply, textErrorKeys), after); }))
        .otherwise(T::_("BBSAllCreate#1118"))
        .afterRefusal(after)
        .send(bind(&BBSAllCreate::getRequestBBWrite));
    AppGameData& game = AppFunc::getGameData();
    const int own = AppFunc::player().id;
    // In effect only 0 changes, to the player's own id; another user's id stays selected.
    if (game.m_selectUserId == 0 || game.m_selectUserId == own) game.m_selectUserId = own;
}

void BBSAllCreate::getRequestBBWrite(const Json& reply) {
    CommonFunc::loadScreenIndicator(false);
    // Copied before `Hide`, since closing sets `selectId_` back to -1 and the thread is opened
    // with this genre further down.
    const int genre = selectId_;
    Hide();
    std::string gains = readGains(reply, gainKeys);
    if (AppFunc::getGameData().m_klevelInfo.klevel > 0) playSE("present");
    parentBase.announce(std::move(gains));
    // A reply without a topic id reads as -1; there is no thread to open then, so the list is
    // fetched again instead.
    const int tid = reply["tid"].asInt(-1);
    if (tid == -1) return reloadList();
    // The page that is left must be the one actually underneath, and the pop-up can stand over
    // either list.
    const bool onList = parentBase.bbsAllThread->isOpen();
    openThread(parentBase, onList ? BBSScene::Thread : BBSScene::FirstView, tid, genre, true);
}

// The topic list is asked first, then the first view; with neither open nothing is fetched.
void BBSAllCreate::reloadList() const {
    if (parentBase.bbsAllThread->isOpen()) return parentBase.bbsAllThread->reload();
    if (parentBase.bbsAllFirstList->isOpen()) parentBase.bbsAllFirstList->reload();
}

} // namespace grelo
