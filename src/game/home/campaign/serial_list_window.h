#pragma once

#include "game/ui/kit/popup.h"

namespace grelo {

class HomeScreen;

/// The campaigns open for code entry, one banner each. A tap opens the code entry of that campaign, unless its period
/// has not begun or has ended.
class SerialListWindow final : public Popup {
public:
    explicit SerialListWindow(HomeScreen& home);

    /// Shows the scene's campaign list; the end button closes the window and runs `onEnd`.
    void show(Action onEnd);
    /// Back from the code entry or a result, as it was left.
    void comeBack();

private:
    void InitView(const View& view) override;
    void OnListTap(int id);
    void OnEnd();

    HomeScreen& parentBase;
    Action onEnd_;
};

} // namespace grelo
