/*
 * Asks a yes or no question and lets a task await the answer. Opening resets confAns, a tap on
 * either button sets it, and answer() wakes once it is no longer None.
 */
#include "game/net/download/download_confirm.h"

namespace grelo {

DownloadConfirmBase::DownloadConfirmBase()
    : ConfirmPopup(
          // The title stays in view behind the question, though it takes no touches.
          {.size = {0.67535f, 0.72291f}, .layer = LayerName::DLView, .depth = 7, .curtain = Curtain::Clear},
          {{.name = "title", .fontSize = 60, .y = 0.9f},
           {.name = "explain0", .fontSize = 50, .y = 0.8f, .anchor = Anchor::UpperCenter},
           {.name = "explain1", .fontSize = 48, .y = 0.55f, .anchor = Anchor::UpperCenter, .color = Palette::red}}) {}

TaskOf<bool> DownloadConfirmBase::answer(std::string title, std::string explanation, std::string note) {
    open();
    // The texts are matched by position to the title, explain0 and explain1 lines set up in the
    // constructor.
    setText({std::move(title), std::move(explanation), std::move(note)});
    co_await until([this] { return confAns != ConfAnswer::None; });
    co_return confAns == ConfAnswer::Yes;
}

void DownloadConfirmBase::InitView(const View& view) {
    // Without this reset, an answer left from the previous opening would end the next wait at
    // once.
    confAns = ConfAnswer::None;
    ConfirmPopup::InitView(view);
}

void DownloadConfirmBase::OnYes() {
    confAns = ConfAnswer::Yes;
    Hide();
}

void DownloadConfirmBase::OnNo() {
    confAns = ConfAnswer::No;
    Hide();
}

} // namespace grelo
