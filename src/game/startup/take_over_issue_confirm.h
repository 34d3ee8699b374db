#pragma once

#include "game/startup/take_over_popup.h"

namespace grelo {

class Json;

/// Shows the user id and the code with which another device takes the account over.
class TakeOverConfirm final : public TakeOverPopup {
public:
    explicit TakeOverConfirm(Action backToSettings);

    /// Opens it with the "id", the "code" and the "expiry_dttm" of a reply.
    void show(const Json& reply);

private:
    void InitView(const View& view) override;

    int id_ = 0;
    std::string code_;
    /// As the server sent it.
    std::string dttm_;
};

/// Asks whether to issue a new take-over code, and then shows it.
class TakeOverIssueConfirm final : public TakeOverPopup {
public:
    TakeOverIssueConfirm(bool inGame, Action backToSettings);

private:
    void InitView(const View& view) override;
    void OnYes();
    void getRequestIssueTransferCode(const Json& reply);

    bool inGame_;
    TakeOverConfirm& takeOverConfirm;
};

} // namespace grelo
