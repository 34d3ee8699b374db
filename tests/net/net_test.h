#pragma once

#include <gmock/gmock.h>

#include "engine/base/fault.h"
#include "engine/io/folders.h"
#include "engine/net/http_client.h"
#include "game/data/app_game_data.h"
#include "game/net/api_request.h"
#include "game/net/command.h"
#include "game/net/external_resouce_manager.h"
#include "game/ui/app_manager.h"
#include "localserver/test_control.h"
#include "support/game_test.h"

namespace grelo {

/// The root and its overlays over scenes that stay empty, so that only the test talks to the server.
class NetTest : public GameTest {
protected:
    void open(GameOptions options = {}) {
        options.start = [] {
            wireRoot();
            world().buildScene = nullptr;
            appManager().Init();
            world().loadScene("Title");
        };
        launch(std::move(options));
        session().step();
    }

    void logIn() {
        command("login", {{"uuid", server().preparePlayer("farmer")}}).send();
        play("wait idle\nforget sent");
    }

    /// Out of the title, where every version is checked.
    void enterGame() {
        game().m_constVersion.constVer = 1;
        world().loadScene("Shop");
        session().step();
    }

    /// Starts a task as a screen would: it ends with the scene.
    void begin(Task task) {
        completed = false;
        running_ = world().scene().add<Component>().start(noteCompletion(std::move(task)));
    }

    void awaitEnd() {
        session().waitFor([this] { return running_.running() ? "the task is still running" : ""; }, 600);
    }

    /// Whether the task came to its own end.
    bool run(Task task) {
        begin(std::move(task));
        awaitEnd();
        return completed;
    }

    /// Steps until a fault is logged, which the session would take for a failure.
    static std::vector<std::string> runIntoFault() {
        for (int frame = 0; frame < 100; ++frame) {
            while (http().inFlight() > 0) http().wait(std::chrono::milliseconds(1));
            world().runFrame();
            if (std::vector<std::string> faults = takeFaults(); !faults.empty()) return faults;
        }
        return {};
    }

    /// The commands sent since the last call, each with its own fields: "data.get_data id=2".
    std::vector<std::string> takeSent() {
        std::vector<std::string> commands;
        for (const HttpFields& form : std::exchange(session().sent(), {})) {
            std::string fields;
            for (const auto& [name, value] : form) {
                if (name == "api") commands.push_back(value + fields);
                fields += " " + name + "=" + value;
            }
        }
        return commands;
    }

    void patch(const std::string& api, const std::string& json) {
        server().inject(api, {.kind = server::Mishap::Kind::Patch, .patch = json});
    }

    server::TestControl& server() { return session().server(); }
    static AppGameData& game() { return AppFunc::getGameData(); }
    static ExternalResouceManager& driver() { return *appManager().extResManager; }
    static std::filesystem::path dataFile(const std::string& name) { return folders().data() / name; }
    static bool overlayIsUp() { return appManager().isActiveLoadAndServerObj() || appManager().isActiveLoadMask(); }

    bool completed = false;

private:
    Task noteCompletion(Task task) {
        co_await task;
        completed = true;
    }

    TaskHandle running_;
};

} // namespace grelo
