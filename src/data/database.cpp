#include "database.h"

#include "cursor_guards.h"

#include "collation.h"
#include "errors.h"
#include "schema.h"
#include "sql_text.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace tallyvex {

namespace {

// Marks the file as a Tallyvex database ("TVX1"), so that another program's SQLite file is
// recognised and never taken over.
constexpr int kApplicationId = 0x54565831;

// Schema changes of later versions: step i takes a database from version i + 1 to i + 2.
// Version 1 is the first schema; it is created whole on a new file.
const std::vector<std::function<void(Database&)>>& migrations() {
    static const std::vector<std::function<void(Database&)>> steps{
        // 1 -> 2: the orders ignoring case were indexes over this program's sort-key function,
        // which standard tools do not have (they could neither check nor write the file). The
        // keys now sit in columns of their own, filled here once.
        [](Database& db) {
            for (const TableDef& t : schemaTables()) {
                bool hasKeys = false;
                for (const FieldDef& f : t.fields)
                    hasKeys = hasKeys || f.hasSortKey;
                if (!hasKeys)
                    continue;
                const QStringList indexes = sql::createIndexes(t);
                for (const IndexDef& ix : t.indexes)
                    db.exec(QStringLiteral("DROP INDEX IF EXISTS %1")
                                .arg(sql::ident(sql::indexName(t, ix))));
                for (const FieldDef& f : t.fields)
                    if (f.hasSortKey)
                        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 BLOB")
                                    .arg(sql::ident(t.name), sql::ident(sortKeyColumn(f.name))));
                db.exec(sql::refreshSortKeys(t));
                for (const QString& ix : indexes)
                    db.exec(ix);
            }
        },
        // 2 -> 3: timetable cells hold squads up to 9999 ("9999:8") and the colour timetable
        // four-digit squads. The file keeps plain texts, so the rows stay as they are; the step
        // is there so that an older program, which would cut such cells, refuses the file.
        [](Database&) {},
        // 3 -> 4: a shooter's history reads his entries of every competition by his key.
        [](Database& db) {
            const TableDef& t = tableDef(QStringLiteral("C_COMPDATA"));
            const IndexDef* ix = t.index(QStringLiteral("I_SHOOTER"));
            db.exec(
                QStringLiteral("DROP INDEX IF EXISTS %1").arg(sql::ident(sql::indexName(t, *ix))));
            for (const QString& create : sql::createIndexes(t))
                if (create.contains(sql::ident(sql::indexName(t, *ix))))
                    db.exec(create);
        },
    };
    return steps;
}

QString sqliteMessage(sqlite3* db, int code) {
    if (code == SQLITE_FULL)
        return QStringLiteral("the disk is full");
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
        return QStringLiteral("the database is locked by another program");
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(code));
}

} // namespace

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::bindAll(const QVariantList& values) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = v.toByteArray();
                rc = sqlite3_bind_blob(stmt_, i + 1, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, i + 1, utf8.constData(), int(utf8.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            db_.fail(QStringLiteral("binding a value"), rc);
    }
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
    db_.fail(QString::fromUtf8(sqlite3_sql(stmt_)), rc);
}

int Statement::columnCount() const {
    return sqlite3_column_count(stmt_);
}

QVariant Statement::column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
        return QVariant(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                              sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                   sqlite3_column_bytes(stmt_, i)));
    default:
        return QVariant();
    }
}

QVariantList Statement::columns(int from, int count) const {
    // Rows read for a list are mostly empty fields: those stay the null values the list is
    // made of.
    QVariantList values(count);
    QVariant* out = values.data();
    for (int i = 0; i < count; ++i)
        if (sqlite3_column_type(stmt_, from + i) != SQLITE_NULL)
            out[i] = column(from + i);
    return values;
}

qint64 Statement::columnInt64(int i) const {
    return sqlite3_column_int64(stmt_, i);
}

void Statement::reset() {
    sqlite3_reset(stmt_);
}

Database::Database(QString path, sqlite3* db) : path_(std::move(path)), db_(db) {}

Database::~Database() {
    qDeleteAll(statements_);
    statements_.clear();
    sqlite3_close_v2(db_);
}

std::unique_ptr<Database> Database::open(const QString& path, const Options& options) {
    const QFileInfo info(path);
    const bool exists = info.exists();
    if (exists && !info.isFile())
        throw StorageError(
            QStringLiteral("The database %1 cannot be opened: it is not a file.").arg(path));
    if (exists && info.size() > 0) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw StorageError(
                QStringLiteral("The database %1 cannot be read: %2").arg(path, f.errorString()));
        const QByteArray head = f.read(16);
        if (head != QByteArray("SQLite format 3\0", 16))
            throw StorageError(
                QStringLiteral("The file %1 is not a Tallyvex database. It was left unchanged.")
                    .arg(path));
    }

    // A read-only file or folder only shows up at the first write, as a bare "disk I/O
    // error" (the log of changes beside the file cannot be made): say so before opening.
    const QString folder = info.absolutePath();
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        throw StorageError(inMessageLanguage(
            QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: keine Schreibrechte für "
                           "den Ordner %2. Tallyvex schreibt neben die Datei das Protokoll ihrer "
                           "Änderungen und braucht dort Schreibrechte.")
                .arg(path, folder),
            QStringLiteral("The database %1 cannot be opened: no permission to write to the "
                           "folder %2. Tallyvex keeps the log of its changes beside the file and "
                           "needs to write there.")
                .arg(path, folder)));
    if (exists && ::access(QFile::encodeName(path).constData(), W_OK) != 0)
        throw StorageError(inMessageLanguage(
            QStringLiteral("Die Datenbank %1 kann nicht geöffnet werden: keine Schreibrechte für "
                           "die Datei.")
                .arg(path),
            QStringLiteral("The database %1 cannot be opened: no permission to write to the file.")
                .arg(path)));

    sqlite3* raw = nullptr;
    const int flags =
        SQLITE_OPEN_READWRITE | (exists ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = sqliteMessage(raw, rc);
        sqlite3_close_v2(raw);
        throw StorageError(QStringLiteral("The database %1 cannot be opened: %2").arg(path, msg));
    }
    std::unique_ptr<Database> db(new Database(path, raw));
    // Also the commits and rollbacks SQLite ends a transaction with by itself, after an error.
    sqlite3_commit_hook(raw, &Database::committed, db.get());
    sqlite3_rollback_hook(raw, &Database::rolledBack, db.get());
    sqlite3_update_hook(raw, &Database::rowWritten, db.get());
    sqlite3_extended_result_codes(raw, 0);
    sqlite3_busy_timeout(raw, options.busyTimeoutMs);
    registerCollations(raw);
    if (options.exclusive)
        db->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"));
    db->prepareSchema();
    for (const auto& t : schemaTables())
        for (const QString& trigger : sql::createSortKeyTriggers(t))
            db->exec(trigger);
    return db;
}

void Database::prepareSchema() {
    // Everything up to the first write only reads, so a file that is refused stays unchanged.
    int appId = 0, version = 0;
    qint64 objects = 0;
    try {
        appId = scalar(QStringLiteral("PRAGMA application_id")).toInt();
        version = scalar(QStringLiteral("PRAGMA user_version")).toInt();
        objects = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toLongLong();
    } catch (const StorageError& e) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_NOTADB)
            throw StorageError(
                QStringLiteral("The file %1 is not a Tallyvex database. It was left unchanged.")
                    .arg(path_));
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DatabaseInUseError(QStringLiteral("The database %1 is in use by another program. "
                                                    "Close it and start again.")
                                         .arg(path_));
        throw StorageError(
            QStringLiteral("The database %1 cannot be read: %2").arg(path_, e.message()));
    }
    if (appId != kApplicationId && objects > 0)
        throw StorageError(
            QStringLiteral("The file %1 is not a Tallyvex database. It was left unchanged.")
                .arg(path_));
    if (version > currentSchemaVersion())
        throw StorageError(QStringLiteral("The database %1 was written by a newer version of "
                                          "Tallyvex (schema %2, this program knows %3). It was "
                                          "left unchanged.")
                               .arg(path_)
                               .arg(version)
                               .arg(currentSchemaVersion()));
    if (objects > 0) {
        QString check;
        try {
            check = scalar(QStringLiteral("PRAGMA quick_check")).toString();
        } catch (const StorageError& e) {
            check = e.message();
        }
        if (check != QLatin1String("ok"))
            throw StorageError(QStringLiteral("The database %1 is damaged (%2). It was left "
                                              "unchanged; restore it from a backup.")
                                   .arg(path_, check));
    }

    try {
        const QString mode = scalar(QStringLiteral("PRAGMA journal_mode=WAL")).toString();
        if (mode.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0)
            throw StorageError(QStringLiteral("write-ahead journal not available (%1)").arg(mode));
        exec(QStringLiteral("PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF"));

        Transaction tx(*this);
        if (version == 0) {
            for (const auto& t : schemaTables()) {
                exec(sql::createTable(t));
                for (const auto& ix : sql::createIndexes(t))
                    exec(ix);
            }
        } else {
            for (int v = version; v < currentSchemaVersion(); ++v)
                migrations()[size_t(v - 1)](*this);
        }
        exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId));
        // Writing the version also takes the write lock, which the exclusive mode then keeps.
        exec(QStringLiteral("PRAGMA user_version=%1").arg(currentSchemaVersion()));
        tx.commit();
    } catch (const StorageError& e) {
        const int code = sqlite3_errcode(db_);
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
            throw DatabaseInUseError(QStringLiteral("The database %1 is in use by another program. "
                                                    "Close it and start again.")
                                         .arg(path_));
        throw StorageError(
            QStringLiteral("The database %1 cannot be prepared: %2").arg(path_, e.message()));
    }
}

int Database::currentSchemaVersion() {
    return 1 + int(migrations().size());
}

int Database::schemaVersion() const {
    return const_cast<Database*>(this)->scalar(QStringLiteral("PRAGMA user_version")).toInt();
}

namespace {
/// What a statement was doing, in the office's words: "while writing to the table C_SHOOTERS".
/// The statement itself is no text for the office; it goes to the error log instead.
QString whatTheStatementDid(const QString& sqlText) {
    static const QRegularExpression table(
        QStringLiteral("\\b(?:FROM|INTO|UPDATE|TABLE|ON)\\s+\"?([A-Za-z_][A-Za-z_0-9]*)\"?"),
        QRegularExpression::CaseInsensitiveOption);
    const QString verb = sqlText.trimmed().section(QLatin1Char(' '), 0, 0).toUpper();
    const bool reading = verb == QLatin1String("SELECT") || verb == QLatin1String("PRAGMA");
    const auto m = table.match(sqlText);
    if (!m.hasMatch())
        return reading ? inMessageLanguage(QStringLiteral("beim Lesen der Datenbank"),
                                           QStringLiteral("while reading the database"))
                       : inMessageLanguage(QStringLiteral("beim Schreiben in die Datenbank"),
                                           QStringLiteral("while writing to the database"));
    return (reading ? inMessageLanguage(QStringLiteral("beim Lesen der Tabelle %1"),
                                        QStringLiteral("while reading the table %1"))
                    : inMessageLanguage(QStringLiteral("beim Schreiben in die Tabelle %1"),
                                        QStringLiteral("while writing to the table %1")))
        .arg(m.captured(1));
}
} // namespace

void Database::fail(const QString& context, int code) const {
    const QString message = sqliteMessage(db_, code);
    static const QRegularExpression statement(
        QStringLiteral("^\\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|DROP|ALTER|PRAGMA|WITH|REPLACE|"
                       "BEGIN|COMMIT|ROLLBACK|RELEASE|SAVEPOINT|REINDEX|VACUUM)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (statement.match(context).hasMatch()) {
        logFailure(StorageError(message + QStringLiteral(" (SQL: ") + context.left(500) +
                                QLatin1Char(')')));
        throw StorageError(QStringLiteral("%1 (%2)").arg(message, whatTheStatementDid(context)));
    }
    throw StorageError(QStringLiteral("%1 (%2)").arg(message, context));
}

void Database::exec(const QString& sqlText) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sqlText.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        QString msg = err ? QString::fromUtf8(err) : sqliteMessage(db_, rc);
        sqlite3_free(err);
        if (rc == SQLITE_FULL || rc == SQLITE_BUSY)
            msg = sqliteMessage(db_, rc);
        logFailure(
            StorageError(msg + QStringLiteral(" (SQL: ") + sqlText.left(500) + QLatin1Char(')')));
        throw StorageError(QStringLiteral("%1 (%2)").arg(msg, whatTheStatementDid(sqlText)));
    }
}

Statement& Database::prepare(const QString& sqlText) {
    auto it = statements_.find(sqlText);
    if (it != statements_.end()) {
        (*it)->reset();
        return **it;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sqlText.toUtf8();
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()),
                                      SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(sqlText, rc);
    auto* s = new Statement(*this, stmt);
    statements_.insert(sqlText, s);
    return *s;
}

QVariant Database::scalar(const QString& sqlText, const QVariantList& values) {
    Statement& s = prepare(sqlText).bindAll(values);
    QVariant v = s.step() ? s.column(0) : QVariant();
    s.reset();
    return v;
}

qint64 Database::run(const QString& sqlText, const QVariantList& values) {
    Statement& s = prepare(sqlText).bindAll(values);
    while (s.step()) {
    }
    s.reset();
    return sqlite3_changes64(db_);
}

qint64 Database::lastInsertRowId() const {
    return sqlite3_last_insert_rowid(db_);
}

qint64 Database::generation() const {
    // A rollback leaves the count of changed rows as it was, though it changes rows back.
    return sqlite3_total_changes64(db_) + transactionEnds_;
}

int Database::committed(void* self) {
    ++static_cast<Database*>(self)->transactionEnds_;
    return 0; // go on with the commit
}

void Database::rolledBack(void* self) {
    auto* db = static_cast<Database*>(self);
    ++db->transactionEnds_;
    ++db->rollbacks_;
}

void Database::rowWritten(void* self, int op, const char*, const char* table, long long rowid) {
    auto* db = static_cast<Database*>(self);
    if (db->rowWatchers_.empty())
        return;
    const RowChange change = op == SQLITE_INSERT   ? RowChange::Inserted
                             : op == SQLITE_DELETE ? RowChange::Deleted
                                                   : RowChange::Updated;
    for (const auto& [number, watcher] : db->rowWatchers_)
        watcher(table, rowid, change);
}

int Database::watchRows(RowWatcher watcher) {
    rowWatchers_.emplace_back(nextRowWatcher_, std::move(watcher));
    return nextRowWatcher_++;
}

void Database::stopWatchingRows(int number) {
    std::erase_if(rowWatchers_, [number](const auto& w) { return w.first == number; });
}

void Database::begin() {
    if (depth_ == 0)
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT tv_%1").arg(depth_));
    ++depth_;
}

void Database::commit() {
    if (depth_ == 0)
        return;
    if (depth_ == 1) {
        exec(QStringLiteral("COMMIT"));
    } else {
        exec(QStringLiteral("RELEASE tv_%1").arg(depth_ - 1));
        ++transactionEnds_;
    }
    --depth_;
    // The commit itself is durable: the log file beside DBX.db is on the disk. Copying the log
    // into DBX.db waits for a quiet moment (QuietCheckpoints), so that neither the office's
    // typing nor a device's scorecard waits for a second trip to the disk.
}

void Database::checkpoint(bool emptyTheLog) noexcept {
    if (db_ && depth_ == 0)
        sqlite3_wal_checkpoint_v2(
            db_, nullptr, emptyTheLog ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
            nullptr, nullptr);
}

void Database::rollback() {
    if (depth_ == 0)
        return;
    --depth_;
    if (depth_ == 0) {
        // A commit that failed on a full disk may have been rolled back by SQLite already;
        // a second rollback would only add a confusing message to the first.
        if (!sqlite3_get_autocommit(db_))
            exec(QStringLiteral("ROLLBACK"));
    } else {
        // SQLite reports no rollback to a savepoint.
        ++transactionEnds_;
        ++rollbacks_;
        exec(QStringLiteral("ROLLBACK TO tv_%1").arg(depth_));
        exec(QStringLiteral("RELEASE tv_%1").arg(depth_));
    }
}

} // namespace tallyvex
