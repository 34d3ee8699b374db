#include "localserver/core/log_sync.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace grelo::server {

namespace {

/// The log's size at which SQLite checkpoints it by itself, which the count of commits takes the place of.
constexpr int kCheckpointFrames = 1000;

} // namespace

LogSync::~LogSync() {
    close();
}

bool LogSync::open(sqlite3* connection) {
    close();
    const char* world = sqlite3_db_filename(connection, "main");
    sqlite3_vfs* layer = nullptr;
    if (world == nullptr || *world == '\0' ||
        sqlite3_file_control(connection, "main", SQLITE_FCNTL_VFS_POINTER, &layer) != SQLITE_OK || layer == nullptr) {
        return false;
    }
    auto* file = static_cast<sqlite3_file*>(sqlite3_malloc(layer->szOsFile));
    if (file == nullptr) return false;
    std::memset(file, 0, static_cast<std::size_t>(layer->szOsFile));
    // Through the connection's own layer, so that a sync fails here as it would there. A handle of its own shares
    // nothing with the connection's, which syncs the log at a checkpoint while this one may too.
    int opened = 0;
    const int status = layer->xOpen(layer, sqlite3_filename_wal(world), file,
                                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_WAL, &opened);
    if (status != SQLITE_OK) {
        if (file->pMethods != nullptr) file->pMethods->xClose(file);
        sqlite3_free(file);
        return false;
    }
    const std::lock_guard lock(mutex_);
    log_ = file;
    connection_ = connection;
    // What the connection shows once opened is what the file holds, which after a kill or a failed sync may be only
    // in the system's cache: it is on the disk once the log is synced, and nothing of it is told before.
    durable_ = made_;
    failed_ = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) != SQLITE_OK;
    sqlite3_wal_hook(connection, &LogSync::written, this);
    return true;
}

void LogSync::close() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [&] { return !syncing_; });
    if (log_ == nullptr) return;
    if (!waiting_.empty() && !failed_) syncAll(lock);
    // Back to the log's own checkpoints.
    sqlite3_wal_autocheckpoint(connection_, kCheckpointFrames);
    connection_ = nullptr;
    log_->pMethods->xClose(log_);
    sqlite3_free(log_);
    log_ = nullptr;
}

int LogSync::written(void* self, sqlite3* connection, const char* database, int frames) {
    auto& sync = *static_cast<LogSync*>(self);
    {
        const std::lock_guard lock(sync.mutex_);
        ++sync.made_;
    }
    // What a failing checkpoint leaves is read from the log as before; the next commit tries again.
    if (frames >= kCheckpointFrames)
        sqlite3_wal_checkpoint_v2(connection, database, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

LogSync::Promise LogSync::promise() {
    const std::lock_guard lock(mutex_);
    Promise promise;
    const bool kept = log_ == nullptr || (!failed_ && made_ <= durable_);
    promise.waiter_ = std::make_shared<Waiter>(made_, kept ? State::Kept : failed_ ? State::Lost : State::Waiting);
    if (promise.waiter_->state == State::Waiting) waiting_.push_back(promise.waiter_);
    return promise;
}

bool LogSync::keep(const Promise& promise) {
    std::unique_lock lock(mutex_);
    while (promise.waiter_->state == State::Waiting) {
        if (syncing_) {
            settled_.wait(lock);
        } else {
            syncAll(lock);
        }
    }
    return promise.waiter_->state == State::Kept;
}

bool LogSync::failed() const {
    const std::lock_guard lock(mutex_);
    return failed_;
}

void LogSync::syncAll(std::unique_lock<std::mutex>& lock) {
    syncing_ = true;
    const std::uint64_t upTo = made_;
    lock.unlock();
    const int status = log_->pMethods->xSync(log_, SQLITE_SYNC_NORMAL);
    lock.lock();
    syncing_ = false;
    if (status == SQLITE_OK) {
        durable_ = std::max(durable_, upTo);
    } else {
        // The pages that failed may be lost whatever a later sync says, and every commit after them with them.
        failed_ = true;
    }
    std::erase_if(waiting_, [&](const std::shared_ptr<Waiter>& waiter) {
        if (failed_) {
            waiter->state = State::Lost;
        } else if (waiter->commit <= durable_) {
            waiter->state = State::Kept;
        }
        return waiter->state != State::Waiting;
    });
    settled_.notify_all();
}

} // namespace grelo::server
