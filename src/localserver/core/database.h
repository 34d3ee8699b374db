#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "localserver/core/json.h"
#include "localserver/core/log_sync.h"

struct sqlite3;
struct sqlite3_stmt;

namespace grelo::server {

/// The world's file or its log could not be written: the disk is full, or failing. Nothing of the statement's
/// transaction is kept.
struct StorageFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A commit whose log was written but whose sync failed: the world's file may hold it or not, and only a reading of
/// the file, as a start makes, tells which.
struct UnsureCommit : StorageFailure {
    using StorageFailure::StorageFailure;
};

/// Any other failure of the database, such as a constraint that a statement broke.
struct DatabaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Another process, such as a second server on the same folder, held the world's lock for longer than this one
/// waits. Nothing of the statement's transaction was done.
struct WorldBusy : DatabaseError {
    using DatabaseError::DatabaseError;
};

/// The value for one "?" of a statement.
struct SqlValue {
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> SqlValue(T number) : value(static_cast<std::int64_t>(number)) {}
    SqlValue(std::string_view text) : value(text) {}
    SqlValue(const std::string& text) : value(std::string_view(text)) {}
    SqlValue(const char* text) : value(std::string_view(text)) {}

    std::variant<std::int64_t, std::string_view> value;
};

/// SQLite with bound parameters. Statements are literals, so no input can change them. Rows come back as JSON objects
/// keyed by column name, ready for a reply; the SQL function `dttm(seconds)` writes a time as replies do.
class Database {
public:
    using Values = std::initializer_list<SqlValue>;

    /// An empty path keeps the database in memory. With `syncEveryCommit`, a commit is on the disk once a promise
    /// made after it is kept (`keep`).
    /// `patience` is how long a statement waits for another process that holds the world before `WorldBusy`.
    explicit Database(const std::filesystem::path& file, bool syncEveryCommit = true,
                      std::chrono::milliseconds patience = std::chrono::seconds(2));
    ~Database();

    /// Several statements without parameters.
    void script(const char* sql);
    /// Returns how many rows were changed.
    int run(const char* sql, Values values = {});
    /// Returns the new row's id.
    int insert(const char* sql, Values values = {});
    /// An array, possibly empty.
    Json rows(const char* sql, Values values = {});
    /// The first row, or null.
    Json row(const char* sql, Values values = {});
    /// The first column of the first row; 0 when there is none.
    std::int64_t number(const char* sql, Values values = {});
    /// The first column of every row.
    std::vector<int> numbers(const char* sql, Values values = {});
    bool inTransaction() const;
    /// Rows written since the connection opened, by triggers too; compared to tell whether a command wrote anything.
    std::int64_t rowsWritten() const;
    /// The text of every statement prepared since the world was opened, for a test that reads their query plans.
    std::vector<std::string> preparedTexts() const;
    /// The steps of a statement's query plan, each a row with its `id`, `parent` and `detail`, its values unbound.
    Json queryPlan(const std::string& sql);
    /// The virtual-machine steps of every statement run since the connection opened, `script`'s aside: the work
    /// SQLite did, which grows with the rows a statement walks or sorts and, unlike a time, is the same on a busy
    /// machine as on an idle one.
    std::int64_t steps() const { return steps_; }
    /// Returns pages that deleted rows left free to the file system, at most `most` at once, once more than `spare`
    /// are free; outside a transaction.
    void giveBackFreePages(int spare, int most);
    /// Gives back every free page and empties the log, for a start, which may take its time. Loses nothing when it
    /// fails, as on a full disk.
    void compact();
    /// Closes the world and opens it again, reading its log as a start does, so that what it shows is what its file
    /// holds: after an `UnsureCommit`, the connection shows the world without that commit, which the file may hold.
    void reopen();
    /// What a reply given now may tell of: every commit made so far.
    LogSync::Promise promise() { return log_.promise(); }
    /// Waits until the disk holds what `promise` named; false when a sync failed first (see `LogSync::keep`). The one
    /// call that may be made without holding the world.
    bool keep(const LogSync::Promise& promise) { return log_.keep(promise); }
    /// A sync failed since the world was last opened: it is to be read again before anything more is told of it.
    bool unsure() const { return log_.failed(); }
    /// The release's date that the server was told for this world (a test's), or none for the build's own: the
    /// world's clock reads it (`releasedOn`).
    std::optional<std::int64_t> releaseDate() const { return releaseDate_; }
    void nameReleaseDate(std::optional<std::int64_t> date) { releaseDate_ = date; }

private:
    friend class Transaction;

    struct Close {
        void operator()(sqlite3* connection) const;
        void operator()(sqlite3_stmt* statement) const;
    };

    void open();
    /// `alone` keeps the log's index in memory, where there is no room for its file.
    void open(bool alone);
    sqlite3_stmt* start(const char* sql, Values values);
    bool step(sqlite3_stmt* statement);
    void check(int status) const;

    std::filesystem::path file_;
    bool syncEveryCommit_;
    std::chrono::milliseconds patience_;
    std::unique_ptr<sqlite3, Close> connection_;
    std::map<std::string, std::unique_ptr<sqlite3_stmt, Close>, std::less<>> statements_;
    std::int64_t steps_ = 0;
    std::optional<std::int64_t> releaseDate_;
    /// Last, so that its handle on the log goes before the connection whose name it was opened by.
    LogSync log_;
};

/// Within a transaction, undoes what was done since it began, unless released.
class Savepoint {
public:
    explicit Savepoint(Database& db);
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    ~Savepoint();

    void release();
    void rollBack();

private:
    Database& db_;
    bool done_ = false;
};

/// Undoes everything done since it began, unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    void commit();

private:
    Database& db_;
    bool committed_ = false;
};

} // namespace grelo::server
