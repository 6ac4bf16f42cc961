/*
 * Tests prepareDataFolder and prepareDatabase on temporary folders. The first call creates the
 * folder, the pictures, the log file, the settings with a web address and the database defaults,
 * and both calls return true. Later calls return false and keep what the office changed: an edited
 * settings file, an emptied class table, and a removed log, which is not created again. A missing
 * picture, however, is written again. Further tests cover a file given in place of the folder, the
 * help pages copied from the resources, and storing the language in the GENERAL table.
 */
#include "data/errors.h"
#include "shell/data_folder.h"

#include "data/tdm.h"
#include "shell/help_window.h"
#include "shell/settings.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tallyvex::test {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DataFolder, FirstStartPreparesEverythingAndLaterStartsLeaveFilesAlone) {
    QTemporaryDir tmp;
    // A subfolder that does not exist yet, so the first call has to create it.
    const QString folder = tmp.filePath(QStringLiteral("Tallyvex"));
    const QDir dir(folder);

    ASSERT_TRUE(prepareDataFolder(folder));
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("gfx/logo.jpg"))).isNull());
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("gfx/confirmation.jpg"))).isNull());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("qtv.log"))));
    EXPECT_EQ(readWebAddress(folder), QStringLiteral("www.tallyvex.org"));
    {
        // The block ends this handle's life before the files below are changed.
        auto tdm = TDM::open(databasePath(folder));
        EXPECT_TRUE(prepareDatabase(*tdm));
        const GeneralSettings s = readGeneralSettings(*tdm);
        EXPECT_EQ(s.currency, QStringLiteral("EUR"));
        EXPECT_EQ(s.language, QStringLiteral("DE"));
        Cursor& classes = tdm->T_CLASSES();
        classes.open();
        // The defaults hold at least four classes.
        EXPECT_GE(classes.recordCount(), 4);
    }

    // The office changed its files, removed the log and emptied the classes.
    QFile::remove(dir.filePath(QStringLiteral("qtv.log")));
    {
        QFile ini(settingsPath(folder));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // Replaces the settings with another web address, so the second call can be seen to keep
        // it.
        ini.write("[General]\nwebAddress=www.sv-musterstadt.de\n");
    }
    const QByteArray logo = readAll(dir.filePath(QStringLiteral("gfx/logo.jpg")));
    {
        auto tdm = TDM::open(databasePath(folder));
        tdm->T_CLASSES().open();
        tdm->T_CLASSES().emptyTable();
    }

    // The second call reports false, since everything is already present.
    EXPECT_FALSE(prepareDataFolder(folder));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("qtv.log")))); // logging stays off
    EXPECT_EQ(readWebAddress(folder), QStringLiteral("www.sv-musterstadt.de"));
    EXPECT_EQ(readAll(dir.filePath(QStringLiteral("gfx/logo.jpg"))), logo);
    auto tdm = TDM::open(databasePath(folder));
    EXPECT_FALSE(prepareDatabase(*tdm));
    tdm->T_CLASSES().open();
    EXPECT_EQ(tdm->T_CLASSES().recordCount(), 0);
}

TEST(DataFolder, AFileGivenAsTheFolderIsRefusedWithOneClearMessage) {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("office notes");
    }
    try {
        prepareDataFolder(file);
        // Reached only if the call returns instead of throwing.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Der Datenordner %1 ist eine Datei, kein Ordner. "
                                              "Nennen Sie mit --data-dir einen Ordner.")
                                   .arg(file));
    }
    // The refused file keeps its contents.
    EXPECT_EQ(readAll(file), QByteArray("office notes"));
}

TEST(DataFolder, MissingPictureIsWrittenAgain) {
    QTemporaryDir tmp;
    prepareDataFolder(tmp.path());
    const QString logo = tmp.filePath(QStringLiteral("gfx/logo.jpg"));
    QFile::remove(logo);
    prepareDataFolder(tmp.path());
    EXPECT_FALSE(QImage(logo).isNull());
}

TEST(DataFolder, EveryHelpPageOfTheProgramIsInstalled) {
    QTemporaryDir tmp;
    prepareDataFolder(tmp.path());
    // Lists the pages shipped in the Qt resource folder.
    const QStringList shipped = QDir(QStringLiteral(":/help")).entryList(QDir::Files);
    // The program carries a page for every topic of its help table.
    for (const QString& name : allHelpPageNames())
        EXPECT_TRUE(shipped.contains(name)) << name.toStdString();
    // Each shipped page must be copied byte for byte into the folder's help subfolder.
    for (const QString& name : shipped)
        EXPECT_EQ(readAll(tmp.filePath(QStringLiteral("help/") + name)),
                  readAll(QStringLiteral(":/help/") + name))
            << name.toStdString();
}

TEST(Settings, StoredLanguageSurvivesAndAMissingRowIsAdded) {
    QTemporaryDir tmp;
    auto tdm = TDM::open(tmp.filePath(QStringLiteral("DBX.db")));
    // A fresh database has no language yet. storeLanguage adds the missing row and leaves GENERAL
    // closed, and a second store updates that row, so the count stays 1.
    EXPECT_TRUE(readGeneralSettings(*tdm).language.isEmpty());
    storeLanguage(*tdm, QStringLiteral("EN"));
    EXPECT_EQ(readGeneralSettings(*tdm).language, QStringLiteral("EN"));
    EXPECT_FALSE(tdm->GENERAL().isOpen());
    storeLanguage(*tdm, QStringLiteral("DE"));
    tdm->GENERAL().open();
    EXPECT_EQ(tdm->GENERAL().recordCount(), 1);
}

} // namespace
} // namespace tallyvex::test
