/*
 * Keeps the stored database in line with the schema from schemaTables(). checkDatabase compares
 * each table, index, sort key and key numbering with it and reports what differs; when asked, it
 * repairs what it can, then runs SQLite's integrity check. backupDatabase copies the open
 * connection page by page into a temporary file next to the target, and renames it over the target
 * only after a clean close. backupFileProblem vets a file as a database without changing it. It
 * goes from the file's header to its application id, schema version, tables and integrity, and
 * stops at the first problem.
 */
#include "database_care.h"

#include "data/collation.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/schema.h"
#include "data/sql_text.h"
#include "data/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <cerrno>
#include <sqlite3.h>

namespace tallyvex {

namespace {

// The mark of a Tallyvex database in the file's header ("TVX1").
constexpr int kApplicationId = 0x54565831;

// A lone "ok" row means no damage and becomes an empty list, so callers only need to test
// isEmpty(); any other result is returned row by row.
QStringList integrityMessages(Database& db) {
    QStringList out;
    Statement& s = db.prepare(QStringLiteral("PRAGMA integrity_check"));
    while (s.step())
        out << s.column(0).toString();
    s.reset();
    if (out == QStringList{QStringLiteral("ok")})
        return {};
    return out;
}

// checkDatabase treats an empty result as the object being absent.
QString storedSql(Database& db, const QString& type, const QString& name) {
    return db
        .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ?"),
                {type, name})
        .toString();
}

/// Statements compared without regard to the blanks the engine keeps as written.
QString normalised(const QString& sql) {
    return sql.simplified();
}

// Takes the text between the first double quote and the quote before " ON ", turning doubled
// quotes back into one: CREATE INDEX "a""b" ON t gives a"b.
QString indexName(const QString& createIndex) {
    // CREATE INDEX "name" ON ...
    const qsizetype a = createIndex.indexOf(QLatin1Char('"'));
    const qsizetype b = createIndex.indexOf(QStringLiteral("\" ON "), a + 1);
    return createIndex.mid(a + 1, b - a - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

} // namespace

CheckReport checkDatabase(Database& db, bool repair) {
    CheckReport report;
    for (const TableDef& t : schemaTables()) {
        const QString create = sql::createTable(t);
        const QString storedTable = storedSql(db, QStringLiteral("table"), t.name);
        if (storedTable.isEmpty()) {
            const QString problem = QStringLiteral("The table %1 is missing.").arg(t.name);
            if (repair) {
                // The new table goes on to the index checks below, which create any index it still
                // lacks.
                db.exec(create);
                report.repaired << problem + QStringLiteral(" It was made anew, empty.");
            } else {
                report.problems << problem;
                // Without the table, its indexes, sort keys and numbering cannot be checked, so
                // the rest of this table is skipped.
                continue;
            }
        } else {
            QStringList columns;
            Statement& s = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
            s.bindAll({t.name});
            while (s.step())
                columns << s.column(0).toString();
            s.reset();
            const QStringList expected = t.storedColumns();
            // Names are compared in order; a difference is only reported, never repaired.
            if (columns != expected)
                report.problems << QStringLiteral("The table %1 has the fields %2 instead of %3.")
                                       .arg(t.name, columns.join(QStringLiteral(", ")),
                                            expected.join(QStringLiteral(", ")));
        }
        for (const QString& ix : sql::createIndexes(t)) {
            const QString name = indexName(ix);
            const QString stored = storedSql(db, QStringLiteral("index"), name);
            // Differences in whitespace alone do not count; an empty stored text falls through
            // below and is reported as a missing index.
            if (normalised(stored) == normalised(ix))
                continue;
            const QString problem =
                stored.isEmpty()
                    ? QStringLiteral("The order %1 of %2 is missing.").arg(name, t.name)
                    : QStringLiteral("The order %1 of %2 differs from the schema.")
                          .arg(name, t.name);
            if (repair) {
                // The old index is dropped first, because creating one under a name still in use
                // would fail.
                db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(sql::ident(name)));
                db.exec(ix);
                report.repaired << problem + QStringLiteral(" It was made anew.");
            } else {
                report.problems << problem;
            }
        }
        // Rows written by another tool carry no sort keys, or old ones: they stand out of
        // place in the orders that ignore case until their keys are computed.
        if (const QString stale = sql::staleSortKeys(t);
            !stale.isEmpty() && !storedTable.isEmpty()) {
            const qint64 rows = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                              .arg(sql::ident(t.name), stale))
                                    .toLongLong();
            if (rows > 0) {
                const QString problem =
                    QStringLiteral("%1 row(s) of %2 have sort keys that do not match their texts "
                                   "(written by another program?); they are out of place in the "
                                   "alphabetical orders.")
                        .arg(rows)
                        .arg(t.name);
                if (repair) {
                    db.run(sql::refreshSortKeys(t));
                    report.repaired << problem + QStringLiteral(" Their keys were computed anew.");
                } else {
                    report.problems << problem;
                }
            }
        }
        // A numbering behind the highest key would hand a key out a second time.
        if (const FieldDef* key = t.keyField()) {
            const qint64 highest = db.scalar(QStringLiteral("SELECT max(%1) FROM %2")
                                                 .arg(sql::ident(key->name), sql::ident(t.name)))
                                       .toLongLong();
            const qint64 next = db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE "
                                                         "name = ?"),
                                          {t.name})
                                    .toLongLong();
            // With a highest key of 120 and a seq of 100, the numbering is reported and, in repair
            // mode, set to 120, so the next key handed out is 121.
            if (highest > next) {
                const QString problem = QStringLiteral("The numbering of %1 stands at %2, below "
                                                       "its highest key %3.")
                                            .arg(t.name)
                                            .arg(next)
                                            .arg(highest);
                if (repair) {
                    // Deleting and then inserting covers both a stale row and no row at all.
                    db.run(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {t.name});
                    db.run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
                           {t.name, highest});
                    report.repaired << problem + QStringLiteral(" It was set to %1.").arg(highest);
                } else {
                    report.problems << problem;
                }
            }
        }
    }

    // Runs after the repairs above, so tables and indexes made anew are checked too.
    QStringList integrity = integrityMessages(db);
    if (!integrity.isEmpty() && repair) {
        // Stored orders that no longer agree with their rows are built anew.
        db.exec(QStringLiteral("REINDEX"));
        const QStringList after = integrityMessages(db);
        // Counted as repaired only when REINDEX cut the number of messages; whatever remains is
        // reported as a problem, even in repair mode.
        if (after.size() < integrity.size())
            report.repaired << QStringLiteral("Every order was built anew.");
        integrity = after;
    }
    for (const QString& m : std::as_const(integrity))
        report.problems << QStringLiteral("Integrity: %1").arg(m);
    return report;
}

void backupDatabase(Database& db, const QString& target) {
    // The copy reads through the connection and holds everything either way; DBX.db itself is
    // brought up to date too, at a moment the office counts on its data being in the file.
    db.checkpoint();
    const QString part = partPath(target);
    // SQLite writes the copy with a journal of its own beside it; neither may outlive the run,
    // also when an earlier run was ended halfway.
    const QString journal = part + QStringLiteral("-journal");
    const auto removeLeftovers = [&] {
        QFile::remove(part);
        QFile::remove(journal);
    };
    // Leftovers of an earlier run are cleared so the copy starts from an empty file.
    removeLeftovers();
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(part).constData(), &copy,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString failure;
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db.handle(), "main");
        if (!backup) {
            failure = QString::fromUtf8(sqlite3_errmsg(copy));
        } else {
            // A count of -1 copies every page in one step; finish is called even on failure, to
            // release the backup object.
            rc = sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
            if (rc != SQLITE_DONE)
                failure = rc == SQLITE_FULL ? fileErrorCause(ENOSPC)
                                            : QString::fromUtf8(sqlite3_errstr(rc));
        }
    } else {
        failure = QString::fromUtf8(sqlite3_errstr(rc));
    }
    // The copy is closed on every path, including when opening failed, and a failed close only
    // counts if nothing failed before it.
    if (sqlite3_close(copy) != SQLITE_OK && failure.isEmpty())
        failure = QStringLiteral("the copy could not be closed");
    if (!failure.isEmpty()) {
        removeLeftovers();
        throw FileError(
            QStringLiteral("The backup %1 could not be written: %2.").arg(target, failure));
    }
    // One rename replaces an earlier backup of that name: a kill at any moment leaves the old
    // backup or the new one, never neither.
    syncPart(part, target);
    replaceWithPart(part, target);
    // Any journal the copy left beside the part is removed after the rename.
    QFile::remove(journal);
}

QString backupFileProblem(const QString& path) {
    const QFileInfo info(path);
    // Cheap checks come first: that the file exists, that it can be read, and the 16-byte header
    // every SQLite 3 file starts with; only then is it opened read-only.
    if (!info.isFile())
        return QStringLiteral("there is no such file");
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return f.errorString();
        if (f.read(16) != QByteArray("SQLite format 3\0", 16))
            return QStringLiteral("it is no database");
    }
    // Read as it lies, without locks or a journal, so the file stays exactly as it is.
    const QByteArray uri =
        QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded() + "?immutable=1";
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(uri.constData(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK) {
        // The message is read from the handle before it is closed, because SQLite may hand back a
        // handle even when opening fails.
        const QString m = QString::fromUtf8(sqlite3_errmsg(raw));
        sqlite3_close(raw);
        return m;
    }
    // Indexes that use the program's collations can only be checked with those collations
    // registered on this connection.
    registerCollations(raw);
    // Reads the first column of the first row as text, or empty when there is no row; error is
    // only set, never cleared, so one error stays through later calls.
    auto scalar = [raw](const char* sqlText, QString* error) -> QString {
        sqlite3_stmt* st = nullptr;
        QString out;
        if (sqlite3_prepare_v2(raw, sqlText, -1, &st, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(raw));
        } else {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            else if (rc != SQLITE_DONE)
                *error = QString::fromUtf8(sqlite3_errmsg(raw));
        }
        sqlite3_finalize(st);
        return out;
    };
    QString error, problem;
    // Both values are read before the error is tested.
    const qint64 appId = scalar("PRAGMA application_id", &error).toLongLong();
    const int version = scalar("PRAGMA user_version", &error).toInt();
    if (!error.isEmpty()) {
        problem = error;
    } else if (appId != kApplicationId) {
        problem = QStringLiteral("it is no Tallyvex database");
    } else if (version < 1 || version > Database::currentSchemaVersion()) {
        problem = QStringLiteral("its schema version %1 is not one this program reads (up to %2)")
                      .arg(version)
                      .arg(Database::currentSchemaVersion());
    } else if (version == Database::currentSchemaVersion()) {
        // An older file gets the tables of later versions when it is opened.
        for (const TableDef& t : schemaTables()) {
            const QByteArray q = "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name = '" +
                                 t.name.toUtf8() + "'";
            // The count comes back as text, so anything but "1" means there is no such table.
            if (scalar(q.constData(), &error) != QLatin1String("1")) {
                problem = QStringLiteral("the table %1 is missing").arg(t.name);
                break;
            }
        }
    }
    if (problem.isEmpty()) {
        // Only the first row of the check is read: "ok" or the first message.
        const QString check = scalar("PRAGMA integrity_check", &error);
        if (!error.isEmpty())
            problem = QStringLiteral("it is damaged (%1)").arg(error);
        else if (check != QLatin1String("ok"))
            problem = QStringLiteral("it is damaged (%1)").arg(check);
    }
    sqlite3_close(raw);
    return problem;
}

} // namespace tallyvex
