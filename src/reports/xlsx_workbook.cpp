/*
 * Builds a one-sheet Workbook from a cursor's rows and writes it as an .xlsx file with
 * libxlsxwriter. workbookOfCursor walks the cursor from its first row to its last and turns each
 * field value into a typed cell according to the field's type. It then puts the cursor back on the
 * row it stood on. writeWorkbook writes the titles into row 0 and the cells below them into a part
 * file beside the target, and keeps the first error the library reports. Only on success is the
 * part synced and moved over the target; while it writes, the library's standard-error lines go to
 * the error log. The other functions build the file name and the texts shown to the office.
 */
#include "xlsx_workbook.h"

#include "data/control_characters.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/schema.h"
#include "data/whole_file.h"
#include "html_page.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace tallyvex {

Workbook workbookOfCursor(Cursor& cursor, const QStringList& fields, const QString& sheetName) {
    Workbook book;
    book.sheetName = sheetName;
    book.titles = fields;
    std::vector<const FieldDef*> defs;
    for (const QString& name : fields) {
        // Every field name is checked before the cursor moves, so an unknown name throws with the
        // cursor untouched.
        const FieldDef* f = cursor.table().field(name);
        if (!f)
            throw StorageError(
                QStringLiteral("Field '%1' not found in table %2.").arg(name, cursor.table().name));
        defs.push_back(f);
    }
    cursor.storePendingEdit();
    // Walking the rows must not move the window's grid: it keeps its row.
    ControlsHeld held(cursor);
    const FieldDef* key = cursor.table().keyField();
    // The key of the current row is the way back; it is 0 when the table has no key field or the
    // cursor stands on no record.
    const qint64 row = key && cursor.recNo() >= 0 ? cursor.asInt(key->name) : 0;
    // Runs on return and also when an exception leaves the loop; if the row cannot be found again
    // (or there was none), the cursor goes to the first row.
    ScopeExit back([&cursor, key, row] {
        if (row == 0 || !cursor.locate(key->name, row))
            cursor.first();
    });
    for (cursor.first(); !cursor.eof(); cursor.next()) {
        std::vector<WorkbookCell> cells;
        for (const FieldDef* f : defs) {
            const QVariant v = cursor.value(f->name);
            WorkbookCell cell;
            switch (f->type) {
            case FieldType::Boolean:
                // Booleans are stored as the text the cursor displays for them, not as true or
                // false.
                cell = {WorkbookCell::Kind::Text, cursor.displayText(f->name), 0};
                break;
            case FieldType::Text:
            case FieldType::Memo:
                // A null or empty text leaves the cell Empty, so nothing is written for it.
                if (!v.isNull() && !v.toString().isEmpty())
                    cell = {WorkbookCell::Kind::Text, v.toString(), 0};
                break;
            case FieldType::Date:
                if (!v.isNull())
                    cell = {WorkbookCell::Kind::Date, {}, v.toDouble()};
                break;
            case FieldType::Time:
                if (!v.isNull())
                    cell = {WorkbookCell::Kind::Time, {}, v.toDouble()};
                break;
            case FieldType::DateTime:
                if (!v.isNull())
                    cell = {WorkbookCell::Kind::DateTime, {}, v.toDouble()};
                break;
            // Every other field type is treated as a number; a null value leaves the cell Empty.
            default:
                if (!v.isNull())
                    cell = {WorkbookCell::Kind::Number, {}, v.toDouble()};
            }
            // Each row holds exactly one cell per field, empty ones included, so cell c stays
            // under title c.
            cells.push_back(cell);
        }
        book.rows.push_back(std::move(cells));
    }
    return book;
}

namespace {

// Maps the library's file and zip errors to a sentence in the message language; any other error
// uses the library's own text.
QString writeFailure(lxw_error error) {
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
        return inMessageLanguage(QStringLiteral("die Datei lässt sich nicht anlegen (keine "
                                                "Schreibrechte, oder der Ordner fehlt)"),
                                 QStringLiteral("the file cannot be created (no permission to "
                                                "write, or the folder is missing)"));
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return inMessageLanguage(QStringLiteral("das Schreiben schlug fehl (ist die Platte voll?)"),
                                 QStringLiteral("writing failed (is the disk full?)"));
    default:
        return QString::fromUtf8(lxw_strerror(error));
    }
}

/// Holds the library's own lines on standard error ("[ERROR] workbook_close(): ...") for the
/// error log: the office sees one message, the workbook's.
class LibraryLinesToLog final {
public:
    LibraryLinesToLog() {
        int fds[2];
        // O_NONBLOCK lets the destructor's read loop stop once the pipe is empty instead of
        // waiting; if any setup step fails, saved_ stays -1, stderr is left as it was, and the
        // destructor does nothing.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        // Flushes first so that output already buffered goes to the real stderr, not into the
        // pipe.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(fds[1], STDERR_FILENO) < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            if (saved_ >= 0)
                ::close(saved_);
            saved_ = -1;
            return;
        }
        ::close(fds[1]);
        read_ = fds[0];
    }
    ~LibraryLinesToLog() {
        if (saved_ < 0)
            return;
        // Flushes what the library wrote into stdio's buffer into the pipe before stderr is
        // restored; restoring stderr closes the last write end, so the reads end at end of file or
        // when the pipe is empty.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        QByteArray lines;
        char chunk[4096];
        for (ssize_t n; (n = ::read(read_, chunk, sizeof chunk)) > 0;)
            lines.append(chunk, n);
        ::close(read_);
        // Each non-blank line becomes its own log entry; blank lines and the trailing newline are
        // dropped.
        for (const QByteArray& line : lines.split('\n'))
            if (!line.trimmed().isEmpty())
                logFailure(std::runtime_error(line.trimmed().toStdString()));
    }
    // A copy would restore and close the same descriptors a second time.
    LibraryLinesToLog(const LibraryLinesToLog&) = delete;
    LibraryLinesToLog& operator=(const LibraryLinesToLog&) = delete;

private:
    int saved_ = -1;
    int read_ = -1;
};

FileError workbookError(const QString& path, const QString& why) {
    return FileError(inMessageLanguage(QStringLiteral("Die Arbeitsmappe %1 wurde nicht "
                                                      "geschrieben: %2."),
                                       QStringLiteral("The workbook %1 was not written: %2."))
                         .arg(path, why));
}

} // namespace

QString workbookFileName(const QString& competitionName, const QString& what,
                         const QDateTime& now) {
    QStringList parts;
    // Empty parts are skipped and whitespace in the competition's name is collapsed, so "  Grand
    // Prix " with "Teams" gives "Grand Prix Teams" followed by the timestamp, joined with single
    // spaces.
    for (const QString& p : {competitionName.simplified(), what})
        if (!p.isEmpty())
            parts << p;
    parts << now.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss"));
    return cleanFileName(parts.join(QLatin1Char(' ')) + QStringLiteral(".xlsx"));
}

QString workbookNotice(const QString& path, bool opened, bool english) {
    QString text = english ? QStringLiteral("The workbook was written:\n%1").arg(path)
                           : QStringLiteral("Die Arbeitsmappe wurde geschrieben:\n%1").arg(path);
    if (!opened)
        text += english ? QStringLiteral("\nThis computer has no program set up for .xlsx files; "
                                         "open the file with your spreadsheet program.")
                        : QStringLiteral("\nFür .xlsx-Dateien ist auf diesem Rechner kein Programm "
                                         "eingerichtet; öffnen Sie die Datei mit Ihrem "
                                         "Tabellenprogramm.");
    return text;
}

QString nothingToExportMessage(bool english) {
    return english ? QStringLiteral("The list shows no rows: there is nothing to export, and no "
                                    "workbook was written.")
                   : QStringLiteral("Die Liste zeigt keine Zeilen: Es gibt nichts zu exportieren, "
                                    "es wurde keine Arbeitsmappe geschrieben.");
}

void writeWorkbook(const Workbook& book, const QString& path) {
    const LibraryLinesToLog toLog;
    // Any part file left over from an earlier attempt is removed first, so the library starts from
    // nothing.
    const QString part = partPath(path);
    QFile::remove(part);
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook_options options{};
    // With constant_memory off, the library holds the whole sheet in memory until workbook_close
    // writes the file.
    options.constant_memory = LXW_FALSE;
    lxw_workbook* workbook = workbook_new_opt(partName.constData(), &options);
    // The library returned no workbook; the error raised calls this running out of memory.
    if (!workbook)
        throw workbookError(path, QStringLiteral("out of memory"));

    // The sheet's name: at most 31 characters, none of []:*?/\ .
    QString sheetName = book.sheetName;
    // Characters that a sheet name may not contain become underscores, e.g. "Teams [A]" becomes
    // "Teams _A_".
    for (QChar& c : sheetName)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = QLatin1Char('_');
    // The cut counts UTF-16 code units of the QString.
    sheetName = sheetName.left(31);
    const QByteArray sheet = sheetName.toUtf8();
    // An empty name passes nullptr, which leaves the library to choose the sheet's default name.
    lxw_worksheet* ws =
        workbook_add_worksheet(workbook, sheet.isEmpty() ? nullptr : sheet.constData());

    // Each call adds a new format to the workbook, and all of them share the font; only the number
    // format differs.
    auto format = [workbook](const char* numberFormat) {
        lxw_format* f = workbook_add_format(workbook);
        format_set_font_name(f, "MS Sans Serif");
        format_set_font_size(f, 8);
        if (numberFormat)
            format_set_num_format(f, numberFormat);
        return f;
    };
    lxw_format* plain = format(nullptr);
    lxw_format* date = format("dd.mm.yyyy");
    lxw_format* time = format("hh:mm");
    lxw_format* dateTime = format("dd.mm.yyyy hh:mm");

    lxw_error error = LXW_NO_ERROR;
    // Only the first error is kept; the writing goes on, and the close still runs, so the workbook
    // is always freed.
    const auto keep = [&error](lxw_error e) {
        if (error == LXW_NO_ERROR)
            error = e;
    };
    // Titles go into row 0 and the data into the rows from 1 on, which a spreadsheet shows as rows
    // 1 and 2 onward.
    for (int c = 0; c < book.titles.size(); ++c)
        keep(worksheet_write_string(ws, 0, lxw_col_t(c),
                                    oneLineText(book.titles[c]).toUtf8().constData(), plain));
    for (size_t r = 0; r < book.rows.size(); ++r) {
        const auto row = lxw_row_t(r + 1);
        for (size_t c = 0; c < book.rows[r].size(); ++c) {
            const WorkbookCell& cell = book.rows[r][c];
            const auto col = lxw_col_t(c);
            switch (cell.kind) {
            // An Empty cell is not written at all, so the spreadsheet shows a blank cell rather
            // than an empty string.
            case WorkbookCell::Kind::Empty:
                break;
            case WorkbookCell::Kind::Text:
                // The library takes C strings: a NUL in a name would cut it short.
                keep(worksheet_write_string(ws, row, col,
                                            oneLineText(cell.text).toUtf8().constData(), plain));
                break;
            case WorkbookCell::Kind::Number:
                keep(worksheet_write_number(ws, row, col, cell.number, plain));
                break;
            case WorkbookCell::Kind::Date:
                keep(worksheet_write_number(ws, row, col, cell.number, date));
                break;
            case WorkbookCell::Kind::Time:
                keep(worksheet_write_number(ws, row, col, cell.number, time));
                break;
            case WorkbookCell::Kind::DateTime:
                keep(worksheet_write_number(ws, row, col, cell.number, dateTime));
                break;
            }
        }
    }
    // errno is cleared so that whatever it holds after the close comes from the close.
    errno = 0;
    keep(workbook_close(workbook)); // frees the workbook in any case
    const int closeErrno = errno;
    if (error != LXW_NO_ERROR) {
        // On any error the part file is removed and the target file is left as it was.
        QFile::remove(part);
        // The library says only that the zip could not be written; the cause is in errno.
        const bool full = closeErrno == ENOSPC || closeErrno == EFBIG || closeErrno == EDQUOT;
        throw workbookError(path, full ? fileErrorCause(closeErrno) : writeFailure(error));
    }
    // The part is flushed to disk before it replaces the target, so the target only ever holds a
    // complete workbook.
    syncPart(part, path);
    replaceWithPart(part, path);
}

} // namespace tallyvex
