#pragma once

#include <string>

#include "game/ui/kit/popup.h"

namespace grelo {

/// Offers to post a prepared text to Twitter or LINE: `appManager().snsPop`.
class SNSPop final : public Popup {
public:
    enum class ViewBtn { All, Twitter };

    struct Info {
        /// Shown above the buttons as it is, in the lines it brings.
        std::string text;
        std::string sendMessage;
        std::string hashTag = {};
        /// A picture to go with a tweet; empty for none.
        std::string imageURL = {};
        ViewBtn view = ViewBtn::All;
    };

    SNSPop();

    /// It stays open after a post. `closedByPlayer` does not run when a scene change closes it.
    void openFor(Info info, Action closedByPlayer);

private:
    void InitView(const View& view) override;
    void onClosed() override { stopTasks(); }
    void OnEnd();
    void postLine() const;
    void postTwitter();
    static Task shareTwitterImgFromServer(std::string text, std::string address);

    Info info_;
    Action closedByPlayer_;
};

} // namespace grelo
