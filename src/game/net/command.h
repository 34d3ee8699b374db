#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/callback.h"
#include "engine/io/json.h"
#include "engine/net/url.h"
#include "engine/scene/task.h"

namespace grelo {

/// The value of a command's field: a text, a number, an enumeration, a flag (1 or 0) or ids (joined by ",").
struct FieldValue {
    FieldValue(const std::convertible_to<std::string_view> auto& value) : text(std::string_view(value)) {}
    FieldValue(std::integral auto number) : text(std::to_string(+number)) {}
    template <class Enum>
    requires std::is_enum_v<Enum> FieldValue(Enum member) : FieldValue(static_cast<int>(member)) {}
    FieldValue(const std::vector<int>& ids);

    std::string text;
};

struct CommandField {
    std::string name;
    FieldValue value;
};

/// One command to the game server, and what to do about its answer.
///
///     command("user.use_item", {{"item", id}, {"num", count}})
///         .refusal(1, T::_("ShortMenuApRecItemDetail#880"))
///         .otherwise(T::_("ShortMenuApRecItemDetail#887"))
///         .afterRefusal(goTo("MainFarm"))
///         .send(bind(&ItemDetail::getRequestItemRecover));
///
/// A task awaits it instead; `with` adds one more field:
///
///     const Json reply = co_await command("farm.get").with("user_id", id).afterRefusal(goTo("Title"));
///
/// The wait overlay goes up with the command and comes down just before the last outstanding reply is handed over.
/// Network failures, the status block, quests, versions and the global result codes are dealt with before that.
/// Only a success reaches the handler; a task that awaits anything else ends there. A Fault in the handler, or in the
/// task before its next wait, shows the error pop-up with a way to the title. Once the handler's owner is gone, neither
/// it nor any refusal is heard of.
class [[nodiscard]] Command {
public:
    using Handler = Callback<const Json&>;

    Command(std::string api, const std::vector<CommandField>& fields);

    Command& with(std::string name, FieldValue value);
    /// Goes over HTTPS even to a server that is otherwise spoken to in plain HTTP.
    Command& secure();
    /// A background command: it leaves the wait overlay as it found it, and `server_request` alone.
    Command& parallel();
    /// After a success the wait overlay stays up, for a screen that has more to load and lowers it itself.
    Command& keepOverlay();

    /// This result code shows `text` in the error pop-up. Its button runs `after`, or else the `afterRefusal` action.
    Command& refusal(int code, std::string text, Action after = {});
    /// The same for every code not named. Without it they show a general apology.
    Command& otherwise(std::string text, Action after = {});
    /// Runs when the error pop-up of a refusal is closed.
    Command& afterRefusal(Action action);
    /// Runs as soon as any refusal arrives, such as to undo what was shown in advance.
    Command& whenRefused(Action action);
    /// This code gets no pop-up: the reply goes to `handler`, which may call `showError` itself.
    Command& onRefusal(int code, Handler handler);
    /// The same for every code not named. The code is `reply["res_code"]`.
    Command& onRefusal(Handler handler);
    /// This code counts as a success.
    Command& accept(int code);
    /// So does every code of the command's own. It is `reply["res_code"]`.
    Command& acceptAll();

    void send(Handler onSuccess = {}) const;
    TaskOf<Json> operator co_await() const;

private:
    struct Refusal {
        std::string text;
        Action after;
        std::optional<Handler> handler;
    };

    bool succeeded(int code) const;
    void refuse(int code, const Json& reply) const;

    std::string api_;
    HttpFields fields_;
    bool secure_ = false;
    bool parallel_ = false;
    bool keepOverlay_ = false;
    bool acceptsAll_ = false;
    std::vector<int> accepted_;
    std::map<int, Refusal> refusals_;
    std::optional<Refusal> otherwise_;
    Action afterRefusal_;
    Action whenRefused_;
};

inline Command command(std::string api, const std::vector<CommandField>& fields = {}) {
    return {std::move(api), fields};
}

/// A command without which the game cannot start: any refusal shows `refusalText` and leads back to the title.
Command startUpCommand(std::string api, std::string refusalText);

/// An action that changes to a scene.
Action goTo(std::string sceneName);

} // namespace grelo
