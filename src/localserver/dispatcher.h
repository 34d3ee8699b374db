#pragma once

#include <atomic>

#include "localserver/core/registry.h"
#include "localserver/core/world_time.h"
#include "localserver/door/turns.h"
#include "localserver/local_server.h"
#include "localserver/modules/command_keys.h"
#include "localserver/modules/sessions.h"
#include "localserver/test_control.h"
#include "localserver/unknown_commands.h"

namespace grelo::server {

/// The game world behind the sockets. It runs commands, GETs and set-ups one at a time, each in a transaction, taking
/// turns by `turns()`: `client` names whose request it is, as the gate placed it in line.
class Dispatcher {
public:
    struct Answer {
        Json reply;
        std::string issuedSession;
        /// Nothing may be said: whether the command was done is not known. The client's retry under the same key
        /// is answered from what the world then holds.
        bool unanswered = false;
        /// Another process held the world past `ServerOptions::worldPatience`: nothing was done, and the client is
        /// told to come back.
        bool busy = false;
    };

    explicit Dispatcher(const ServerOptions& options);

    /// `address` is the peer's, for what is bounded per address. A command given a `key` is done once for its
    /// caller: a repeat of the key gets the reply kept for it.
    Answer answer(const Fields& fields, const std::string& session, const std::string& address = {},
                  const std::string& client = {}, const std::string& key = {});
    /// The reply of a command that is turned down before it starts.
    Answer refuse(const Refusal& refusal, const std::string& session, const std::string& client = {});
    /// A file route answers without waiting for the world. A picture still to be painted comes with its
    /// `Resource::later`, for the caller to run where painting keeps no command waiting.
    std::optional<Resource> fetch(const std::string& path, const Fields& query, const std::string& session,
                                  const std::string& client = {});

    std::string preparePlayer(const std::string& preset);
    void setUp(const std::string& key, const std::vector<std::string>& args);
    void setTime(Time time) { fixedTime_ = time; }
    void setSteady(Time seconds, std::int64_t boot) {
        steadyBoot_ = boot;
        fixedSteady_ = seconds;
        steadySet_ = true;
    }
    TestControl::Statements statements();
    /// What each client has asked lately, which the gate charges and orders its queue by.
    Turns& turns() { return turns_; }
    /// Who holds each session, read without the world's lock.
    const Sessions& sessions() const { return sessions_; }
    /// What the world's statements (`Database::steps`) did for this thread's requests since it last asked, and for
    /// others while those waited for the world.
    struct Counted {
        std::int64_t steps = 0;
        std::int64_t waited = 0;
    };
    static Counted takeCounted();

private:
    /// With `anchoring`, a new world at its first trusted reading is first moved onto it (`Registry::anchor`), which
    /// counts its days in the world's zone.
    Call begin(const Form& form = {}, bool anchoring = true);
    /// `Registry::anchor`, apart: should it fail on a row, the world walks to the reading instead.
    void anchor(Call& call) const;
    /// Starts the world unless it has started; false when it still cannot be written to.
    bool started();
    void requireStarted();
    void startWorld();
    /// Keeps the last moment that an older release wrote as the world's, where the world kept no clock.
    void keepWorldsMoment();
    /// The zone that the world's days are counted in, as its settings name it, kept there.
    void chooseZone(Call& call);
    /// Refuses to keep `zone_` for a world saved before it kept a zone, whose times were counted in another.
    void refuseAnotherZone(Call& call) const;
    Answer respond(const Form& form, const std::string& session, const Registry::Handler& work,
                   const std::string& address, const std::string& client, const CommandKey* key = nullptr);
    /// What `respond` does in the world's turn.
    Answer respondInTurn(const Form& form, const std::string& session, const Registry::Handler& work,
                         const std::string& address, const CommandKey* key);
    Answer transact(const Form& form, const std::string& session, const Registry::Handler& work,
                    const std::string& address, const CommandKey* key);
    /// After a commit that the disk may or may not hold: answers from what the world's file holds once read again.
    Answer answerFromFile(const std::string& session, const CommandKey* key);
    /// Reads the world's file again as a start does; false while it cannot be read.
    bool reopenWorld();
    /// Reads the world again where it may show what its file does not hold; false while it cannot be read.
    bool worldRead();
    /// Holding the world, for what a test sets up: its commits are on the disk before it is let go.
    void syncNow();
    /// Waits for the disk to hold a commit, with the world let go; the wait is not charged to the client.
    bool keepUncharged(const LogSync::Promise& told);
    void runCommand(Call& call) const;
    /// Commits, and then lets the gate know of the sessions the transaction issued or took back.
    void commit(Transaction& transaction);
    std::optional<Resource> fetchInTurn(const Registry::Route& route, const std::string& path, const Form& form,
                                        const std::string& session);
    std::optional<Resource> fetchFromWorld(const Registry::Route& route, const std::string& path, const Fields& query,
                                           const std::string& session, const std::string& client);

    Turns turns_;
    Sessions sessions_;
    WorldLock world_{turns_};
    /// 0 follows the system's clock.
    std::atomic<Time> fixedTime_;
    /// The steady clock a test set, or the machine's boot clock and its boot's id.
    std::atomic<Time> fixedSteady_;
    std::atomic<std::int64_t> steadyBoot_;
    std::atomic<bool> steadySet_;
    SteadyReading steady() const;
    Content content_;
    Database db_;
    /// `db_.steps()` as the latest request left it, for those that wait to read without the world.
    std::atomic<std::int64_t> worldSteps_ = 0;
    Dice dice_;
    Registry registry_;
    const Bounds bounds_;
    /// The zone that the options name, if they do.
    std::optional<Zone> namedZone_;
    Zone zone_ = Zone::machines();
    /// Once the start's steps are done; until then every command tries them first.
    bool started_ = false;
    /// The world could not be read again after a commit that its file may hold: nothing is answered until it is.
    bool unread_ = false;
    /// Whom the set-ups are for.
    UserId latestPlayer_ = 0;
    /// Last, so that its teller is stopped before the clock it reads goes.
    mutable UnknownCommands unknown_{[this] { return steady().seconds; }};
};

} // namespace grelo::server
