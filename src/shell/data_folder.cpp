/*
 * Works out where the installation's data folder lives and fills it with what the program needs to
 * start: pictures, help pages, a settings file, and on the first start an empty error log.
 * prepareDataFolder decides whether this is the first start from the database file alone, before
 * it writes anything. Every file goes through writeNew, which skips files that already exist and
 * writes new ones with QSaveFile, so a failed write never leaves a partial file.
 * removeLeftoverParts deletes half-written export and backup files. prepareDatabase fills a fresh
 * database inside one transaction.
 */
#include "data_folder.h"

#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "shell/help_pages.h"
#include "shell/pictures.h"
#include "shell/settings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace tallyvex {

// The first non-empty source wins: the --data-dir value, then TALLYVEX_HOME, then
// GenericDataLocation + "/Tallyvex".
QString resolveDataFolder(const QString& commandLineDir) {
    QString dir = commandLineDir;
    if (dir.isEmpty())
        dir = qEnvironmentVariable("TALLYVEX_HOME");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/Tallyvex");
    // A relative folder is resolved against the current directory and then normalised, so
    // "./a/../b" becomes "<cwd>/b".
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString databasePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("DBX.db"));
}

namespace {
// mkpath creates any missing parent folders and also succeeds when the folder exists already, so
// only a real failure raises FileError.
void makeFolder(const QString& path) {
    if (!QDir().mkpath(path))
        throw FileError(
            QStringLiteral("The folder %1 cannot be created.").arg(QDir::toNativeSeparators(path)));
}

void writeNew(const QString& path, const QByteArray& bytes) {
    // An existing file is returned from untouched, even if its content differs from the given
    // bytes.
    if (QFile::exists(path))
        return;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it only on commit. The size check also
    // catches a short write, so the target either appears complete or not at all.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw FileError(QStringLiteral("The file %1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

// Encodes at JPEG quality 92 into memory; save fails when this Qt build cannot write JPEG, and
// that raises instead of writing an empty picture.
QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", 92))
        throw FileError(QStringLiteral("A JPEG picture cannot be made on this system."));
    return bytes;
}
} // namespace

bool prepareDataFolder(const QString& dataFolder) {
    const QDir dir(dataFolder);
    if (const QFileInfo info(dataFolder); info.exists() && !info.isDir())
        throw FileError(
            inMessageLanguage(QStringLiteral("Der Datenordner %1 ist eine Datei, kein Ordner. "
                                             "Nennen Sie mit --data-dir einen Ordner."),
                              QStringLiteral("The data folder %1 is a file, not a folder. Name a "
                                             "folder with --data-dir."))
                .arg(QDir::toNativeSeparators(dataFolder)));
    makeFolder(dataFolder);
    // Checked before anything is written, from the database file only; a folder that exists but
    // has no DBX.db still counts as a first start.
    const bool firstStart = !QFile::exists(databasePath(dataFolder));

    makeFolder(dir.filePath(QStringLiteral("gfx")));
    const QString logo = dir.filePath(QStringLiteral("gfx/logo.jpg"));
    // Checking here first avoids drawing and encoding a picture that writeNew would then discard.
    if (!QFile::exists(logo))
        writeNew(logo, jpeg(drawLogo()));
    const QString confirmation = dir.filePath(QStringLiteral("gfx/confirmation.jpg"));
    if (!QFile::exists(confirmation))
        writeNew(confirmation, jpeg(drawConfirmation()));

    makeFolder(dir.filePath(QStringLiteral("help")));
    // ":/help" is the Qt resource tree built into the program; each page found there is copied out
    // only when help/ lacks it.
    const QDir pages(QStringLiteral(":/help"));
    for (const QString& name : pages.entryList(QDir::Files)) {
        const QString target = dir.filePath(QStringLiteral("help/") + name);
        if (QFile::exists(target))
            continue;
        QFile page(pages.filePath(name));
        if (!page.open(QIODevice::ReadOnly))
            throw FileError(
                QStringLiteral("The help page %1 is missing in the program.").arg(name));
        writeNew(target, page.readAll());
    }

    // The settings file is written only when it is missing, so edits the office made to it survive
    // every start.
    writeNew(settingsPath(dataFolder), defaultSettingsFile());

    // The log is created only on the first start; ErrorLog never creates it, so a log deleted
    // later stays deleted and logging stays off.
    if (firstStart)
        writeNew(dir.filePath(QStringLiteral("qtv.log")), QByteArray());
    return firstStart;
}

// Matches both patterns among hidden files as well; the result of each remove is not checked.
void removeLeftoverParts(const QString& dataFolder) {
    const QDir folder(dataFolder);
    for (const QString& name :
         folder.entryList({QStringLiteral("*.part"), QStringLiteral("*.part-journal")},
                          QDir::Files | QDir::Hidden))
        QFile::remove(folder.filePath(name));
}

// The open state of each cursor is recorded on entry and restored before commit, so a caller that
// had GENERAL or T_CLASSES open keeps it open.
bool prepareDatabase(TDM& tdm) {
    Transaction tx(tdm.db());
    Cursor& general = tdm.GENERAL();
    const bool wasOpen = general.isOpen();
    general.open();
    // The settings row is what marks a prepared database: it is written last, in one
    // transaction with the starter classes, so a start ended halfway leaves neither behind and
    // the next start does the whole preparation again.
    const bool unprepared = general.isEmpty();

    if (unprepared) {
        Cursor& classes = tdm.T_CLASSES();
        const bool classesOpen = classes.isOpen();
        classes.open();
        // Starter classes go only into an empty class table; classes that are already present are
        // kept as they are, and none are added beside them.
        if (classes.isEmpty()) {
            struct Starter {
                const char* name;
                int from, to;
            };
            // The classes most ranges shoot; ages as the usual age limits of the sport.
            static const Starter starters[] = {
                {"Herren", 21, 55},   {"Damen", 0, 99},      {"Junioren", 0, 20},
                {"Senioren", 56, 65}, {"Veteranen", 66, 99}, {"Jugend", 0, 17},
            };
            // Each starter becomes one posted row with its name and its age range, e.g. "Junioren"
            // from 0 to 20.
            for (const auto& s : starters) {
                classes.append();
                classes.setValue(fields::classes::Klasse, QString::fromUtf8(s.name));
                classes.setValue(QStringLiteral("Altervon"), s.from);
                classes.setValue(QStringLiteral("Alterbis"), s.to);
                classes.post();
            }
        }
        if (!classesOpen)
            classes.close();
        // The settings row is appended after the classes and inside the same transaction, in line
        // with the rule stated above.
        general.append();
        general.setValue(QStringLiteral("WAEHRUNG"), QStringLiteral("EUR"));
        general.setValue(QStringLiteral("LANGUAGE"), QStringLiteral("DE"));
        general.post();
    }
    if (!wasOpen)
        general.close();
    tx.commit();
    return unprepared;
}

} // namespace tallyvex
