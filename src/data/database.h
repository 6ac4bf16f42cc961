#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace tallyvex {

class Database;

/// A prepared statement owned by the database's statement cache. Binding and stepping raise
/// StorageError with the database's message.
class Statement final {
public:
    Statement(Database& db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Resets the statement and binds the values to ?1, ?2, ...
    Statement& bindAll(const QVariantList& values);
    /// Steps once; true while a row is available.
    bool step();
    int columnCount() const;
    QVariant column(int i) const;
    /// The columns from..from+count-1 of the current row; cheaper than one column() each.
    QVariantList columns(int from, int count) const;
    qint64 columnInt64(int i) const;
    void reset();

private:
    Database& db_;
    sqlite3_stmt* stmt_;
};

/// The one competition database file of the data folder. Opened in WAL mode with full
/// synchronisation and an exclusive lock for the whole run: the office's program is the only
/// one that changes the file while the office works on it.
class Database final {
public:
    struct Options {
        int busyTimeoutMs = 10000;
        bool exclusive = true;
    };

    /// Opens (and on first use creates) the database at path. A file that is locked by another
    /// program, unreadable, not a database, not ours or of a newer version raises StorageError;
    /// such a file is left exactly as it was.
    static std::unique_ptr<Database> open(const QString& path, const Options& options);
    static std::unique_ptr<Database> open(const QString& path) { return open(path, Options{}); }
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return db_; }

    /// Runs one or more statements without results.
    void exec(const QString& sql);
    /// A cached prepared statement for this SQL text, reset and ready to bind.
    Statement& prepare(const QString& sql);
    /// Runs a statement and returns the first column of its first row (null when none).
    QVariant scalar(const QString& sql, const QVariantList& values = {});
    /// Runs a statement that changes rows; returns how many rows it changed.
    qint64 run(const QString& sql, const QVariantList& values = {});
    qint64 lastInsertRowId() const;
    /// Moves on with every row this program writes, every commit and every rollback, a nested
    /// transaction's included, and stands still while it only reads. What a cursor read at the
    /// same generation is still what is stored.
    qint64 generation() const;
    /// Moves on with every rollback. Rows a cursor fetched before one may since have vanished,
    /// or come back, without any cursor having written them.
    qint64 rollbackCount() const { return rollbacks_; }

    /// What a write did to a row, as a watcher of the rows hears it.
    enum class RowChange { Inserted, Updated, Deleted };
    using RowWatcher = std::function<void(const char* table, qint64 rowid, RowChange change)>;
    /// Tells the watcher of every row this program writes, as it is written: also rows a
    /// transaction later rolls back (the rollback itself tells nothing; see rollbackCount()), and
    /// rows written by the sort-key triggers. Not told: rows a DELETE without WHERE empties from a
    /// table without delete triggers, which SQLite drops page by page. A watcher only takes
    /// note; it must not use the database while it is told. Returns the watcher's number.
    int watchRows(RowWatcher watcher);
    void stopWatchingRows(int number);

    int schemaVersion() const;
    static int currentSchemaVersion();

    /// Throws StorageError with the database's last message and the given context.
    [[noreturn]] void fail(const QString& context, int code) const;

    /// Copies what the log file holds into the database file, so that DBX.db alone holds every
    /// stored change (for anyone who copies or backs up the file). A commit does not do it: a
    /// committed change is safe in the log file, and the next open reads it from there. Cheap
    /// when the log holds nothing new; a failure is left for the next time. `emptyTheLog` also
    /// empties the log file (at the end of the run).
    void checkpoint(bool emptyTheLog = false) noexcept;

    /// Transactions nest: the outermost is a real transaction, inner ones savepoints.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

private:
    Database(QString path, sqlite3* db);
    void prepareSchema();
    static int committed(void* self);
    static void rolledBack(void* self);
    static void rowWritten(void* self, int op, const char* database, const char* table,
                           long long rowid);

    QString path_;
    sqlite3* db_ = nullptr;
    QHash<QString, Statement*> statements_;
    int depth_ = 0;
    qint64 transactionEnds_ = 0;
    qint64 rollbacks_ = 0;
    std::vector<std::pair<int, RowWatcher>> rowWatchers_;
    int nextRowWatcher_ = 1;
};

void logFailure(const std::exception& error) noexcept; // cursor_guards.h

/// Runs a walk over many rows as one transaction: everything is stored on commit(), nothing if
/// the guard is left without it (an error in the middle of the walk rolls it back).
class Transaction final {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    /// Rolls back unless committed; a rollback that fails is logged, as the other guards do.
    ~Transaction() {
        if (!done_) {
            try {
                db_.rollback();
            } catch (const std::exception& error) {
                logFailure(error);
            } catch (...) {
                logFailure(std::runtime_error("unknown error"));
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        db_.commit();
        done_ = true;
    }

private:
    Database& db_;
    bool done_ = false;
};

} // namespace tallyvex
