#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct sqlite3;
struct sqlite3_file;

namespace grelo::server {

/// Syncs the world's log after the world is let go rather than while a command holds it, so that no command waits
/// for the disk behind another's commit. A reply waits until a sync covers every commit made before it was given,
/// which is all that it may tell of; one sync covers every commit made before it began, whoever waits for it. Only
/// a commit that wrote to the log counts: one that changed nothing leaves nothing for the disk to hold, so a reply
/// that only read waits for none beside a flood of such commands.
class LogSync {
    struct Waiter;

public:
    /// What a reply given now may tell of: every commit made so far.
    class Promise {
        friend class LogSync;
        std::shared_ptr<Waiter> waiter_;
    };

    LogSync() = default;
    LogSync(const LogSync&) = delete;
    LogSync& operator=(const LogSync&) = delete;
    ~LogSync();

    /// Opens a handle of its own on the log of `connection`'s world, through the connection's file layer, syncs it,
    /// and counts the commits that the connection writes to the log from then on; false, keeping every promise at
    /// once, where there is none, as for a world in memory, or it cannot be opened. Where that first sync fails, it
    /// has `failed` at once.
    bool open(sqlite3* connection);
    /// Before the connection closes: what was committed is synced, or given up as lost, and the log let go.
    void close();
    /// By the one who holds the world.
    Promise promise();
    /// Outside the world: waits until the disk holds what `promise` named. False when a sync failed first: the disk
    /// may hold it or not, and only the world's file, read again as a start reads it, can say.
    bool keep(const Promise& promise);
    /// A sync failed since the log was opened: what the connection shows may not be what the file holds.
    bool failed() const;

private:
    enum class State { Waiting, Kept, Lost };
    struct Waiter {
        std::uint64_t commit;
        State state;
    };

    /// SQLite's word that a commit wrote `frames` to the log, by the one who holds the world. It stands in for the
    /// log's own checkpoint at that size, which the same hook gives.
    static int written(void* self, sqlite3* connection, const char* database, int frames);
    /// Syncs every commit made so far, with `lock` let go meanwhile, and settles who waited for them.
    void syncAll(std::unique_lock<std::mutex>& lock);

    mutable std::mutex mutex_;
    std::condition_variable settled_;
    std::vector<std::shared_ptr<Waiter>> waiting_;
    std::uint64_t made_ = 0;
    std::uint64_t durable_ = 0;
    bool syncing_ = false;
    bool failed_ = false;
    /// Used outside the lock only while `syncing_`, and let go only when not.
    sqlite3_file* log_ = nullptr;
    /// Whose commits are counted, while `log_` is open.
    sqlite3* connection_ = nullptr;
};

} // namespace grelo::server
