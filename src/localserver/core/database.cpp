#include "localserver/core/database.h"

#include <sqlite3.h>

#include "engine/base/log.h"
#include "localserver/core/calendar.h"

namespace grelo::server {
namespace {

constexpr int kIncrementalVacuum = 2;
/// What the log is cut back to once its pages are in the world: a burst of writes, or a rewrite, leaves it no larger.
constexpr int kLargestLogKept = 4 << 20;

void dttm(sqlite3_context* context, int /*count*/, sqlite3_value** arguments) {
    try {
        sqlite3_result_text(context, formatTime(sqlite3_value_int64(arguments[0])).c_str(), -1, SQLITE_TRANSIENT);
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
    }
}

Json columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return nullptr;
    case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    default: return reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    }
}

} // namespace

void Database::Close::operator()(sqlite3* connection) const {
    sqlite3_close(connection);
}

void Database::Close::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Database::Database(const std::filesystem::path& file, bool syncEveryCommit, std::chrono::milliseconds patience)
    : file_(file), syncEveryCommit_(syncEveryCommit), patience_(patience) {
    open();
}

void Database::open() {
    try {
        open(false);
    } catch (const StorageFailure& error) {
        // Without room even for the log's index beside the world, the index is kept in memory, which shuts other
        // processes out of the world while this one has it open.
        log::warn("{}", error.what());
        open(true);
    }
}

void Database::open(bool alone) {
    log_.close();
    statements_.clear();
    connection_.reset();
    sqlite3* connection = nullptr;
    const int status = sqlite3_open(file_.empty() ? ":memory:" : file_.c_str(), &connection);
    connection_.reset(connection);
    check(status);
    check(sqlite3_busy_timeout(connection, static_cast<int>(patience_.count())));
    check(sqlite3_create_function(connection, "dttm", 1, SQLITE_UTF8, nullptr, dttm, nullptr, nullptr));
    if (alone) script("PRAGMA locking_mode = EXCLUSIVE");
    script(fmt::format("PRAGMA journal_size_limit = {}", kLargestLogKept).c_str());
    // So that the pages of deleted rows can go back to the file system (giveBackFreePages) instead of keeping the file
    // at its largest; a world saved before is rewritten once to allow it, and one that cannot be still opens.
    if (number("PRAGMA auto_vacuum") != kIncrementalVacuum) {
        try {
            script("PRAGMA auto_vacuum = INCREMENTAL; VACUUM; PRAGMA wal_checkpoint(TRUNCATE)");
        } catch (const std::exception& error) {
            log::warn("{}", error.what());
        }
    }
    script("PRAGMA journal_mode = WAL");
    // So that what a reply has told survives a power cut, the log is on the disk before the reply is given: synced
    // after the world is let go (`LogSync`), or, without a handle for that, at each commit (FULL). NORMAL alone syncs
    // only at each checkpoint, which may lose the last commits.
    const bool syncedApart = syncEveryCommit_ && log_.open(connection_.get());
    script(syncEveryCommit_ && !syncedApart ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
}

void Database::reopen() {
    // A world in memory is only this connection.
    if (file_.empty()) return;
    // Closing checkpoints what the connection knows of, and empties the log only where that is on the disk.
    log_.close();
    statements_.clear();
    connection_.reset();
    open();
}

Database::~Database() = default;

void Database::script(const char* sql) {
    check(sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr));
}

int Database::run(const char* sql, Values values) {
    sqlite3_stmt* statement = start(sql, values);
    while (step(statement)) {
    }
    return sqlite3_changes(connection_.get());
}

int Database::insert(const char* sql, Values values) {
    run(sql, values);
    return static_cast<int>(sqlite3_last_insert_rowid(connection_.get()));
}

Json Database::rows(const char* sql, Values values) {
    Json rows = Json::array();
    sqlite3_stmt* statement = start(sql, values);
    while (step(statement)) {
        Json& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column) {
            row[sqlite3_column_name(statement, column)] = columnValue(statement, column);
        }
    }
    return rows;
}

Json Database::row(const char* sql, Values values) {
    Json all = rows(sql, values);
    return all.empty() ? Json() : std::move(all.front());
}

std::int64_t Database::number(const char* sql, Values values) {
    sqlite3_stmt* statement = start(sql, values);
    const std::int64_t number = step(statement) ? sqlite3_column_int64(statement, 0) : 0;
    sqlite3_reset(statement);
    return number;
}

std::vector<int> Database::numbers(const char* sql, Values values) {
    std::vector<int> numbers;
    sqlite3_stmt* statement = start(sql, values);
    while (step(statement)) numbers.push_back(sqlite3_column_int(statement, 0));
    return numbers;
}

bool Database::inTransaction() const {
    return sqlite3_get_autocommit(connection_.get()) == 0;
}

std::int64_t Database::rowsWritten() const {
    return sqlite3_total_changes64(connection_.get());
}

std::vector<std::string> Database::preparedTexts() const {
    std::vector<std::string> texts;
    for (const auto& [text, statement] : statements_) texts.push_back(text);
    return texts;
}

Json Database::queryPlan(const std::string& sql) {
    sqlite3_stmt* prepared = nullptr;
    check(sqlite3_prepare_v2(connection_.get(), ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &prepared, nullptr));
    const std::unique_ptr<sqlite3_stmt, Close> statement(prepared);
    Json steps = Json::array();
    while (step(prepared)) {
        steps.push_back({{"id", sqlite3_column_int(prepared, 0)},
                         {"parent", sqlite3_column_int(prepared, 1)},
                         {"detail", reinterpret_cast<const char*>(sqlite3_column_text(prepared, 3))}});
    }
    return steps;
}

void Database::giveBackFreePages(int spare, int most) {
    // After a commit: a failure here loses nothing, and must not be taken for the command's.
    try {
        if (number("PRAGMA freelist_count") <= spare) return;
        script(fmt::format("PRAGMA incremental_vacuum({})", most).c_str());
    } catch (const std::exception& error) {
        log::warn("{}", error.what());
    }
}

void Database::compact() {
    try {
        script("PRAGMA incremental_vacuum; PRAGMA wal_checkpoint(TRUNCATE)");
    } catch (const std::exception& error) {
        log::warn("{}", error.what());
    }
}

sqlite3_stmt* Database::start(const char* sql, Values values) {
    auto cached = statements_.find(sql);
    if (cached == statements_.end()) {
        sqlite3_stmt* prepared = nullptr;
        check(sqlite3_prepare_v2(connection_.get(), sql, -1, &prepared, nullptr));
        cached = statements_.emplace(sql, prepared).first;
    }
    sqlite3_stmt* statement = cached->second.get();
    sqlite3_reset(statement);
    if (sqlite3_bind_parameter_count(statement) != std::ssize(values)) {
        throw std::logic_error(fmt::format("Wrong number of values for: {}", sql));
    }
    int index = 0;
    for (const SqlValue& given : values) {
        ++index;
        if (const auto* number = std::get_if<std::int64_t>(&given.value)) {
            check(sqlite3_bind_int64(statement, index, *number));
        } else {
            const std::string text(std::get<std::string_view>(given.value));
            check(sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        }
    }
    return statement;
}

bool Database::step(sqlite3_stmt* statement) {
    const int status = sqlite3_step(statement);
    steps_ += sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 1);
    if (status != SQLITE_ROW && status != SQLITE_DONE) check(status);
    return status == SQLITE_ROW;
}

void Database::check(int status) const {
    if (status == SQLITE_OK) return;
    const std::string what = fmt::format("The server's database failed: {}.", sqlite3_errmsg(connection_.get()));
    // A write that the file system refuses, for want of room (ENOSPC) or past a size it allows (EFBIG), or failing.
    const int primary = status & 0xff;
    const int extended = connection_ ? sqlite3_extended_errcode(connection_.get()) : status;
    // The log's frames went out before the sync, whose failure leaves them in the file or not.
    if (extended == SQLITE_IOERR_FSYNC || extended == SQLITE_IOERR_DIR_FSYNC) throw UnsureCommit(what);
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR) throw StorageFailure(what);
    if (primary == SQLITE_BUSY) throw WorldBusy(what);
    throw DatabaseError(what);
}

Savepoint::Savepoint(Database& db) : db_(db) {
    db_.run("SAVEPOINT part");
}

Savepoint::~Savepoint() {
    try {
        if (!done_ && db_.inTransaction()) rollBack();
    } catch (const std::exception& error) {
        log::warn("{}", error.what());
    }
}

void Savepoint::release() {
    db_.run("RELEASE part");
    done_ = true;
}

void Savepoint::rollBack() {
    done_ = true;
    db_.run("ROLLBACK TO part");
    db_.run("RELEASE part");
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.run("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
    try {
        // After some failures, such as a full disk, SQLite has rolled back by itself.
        if (!committed_ && db_.inTransaction()) db_.run("ROLLBACK");
    } catch (const std::exception& error) {
        log::warn("{}", error.what());
    }
}

void Transaction::commit() {
    db_.run("COMMIT");
    committed_ = true;
}

} // namespace grelo::server
