/*
 * Checks that the HTML result pages match golden files byte for byte: writeClassHtml for one
 * filtered class, writeAllClassesHtml over every class, and allClassesHtmlPage built from
 * computeLiveStandings. The fixture seeds three classes (one without entries), entries whose
 * fields exercise escaping and unusual values, and one entry of competition 2 that must never
 * show. It then prepares the ranking of competition 1. pageCompetition and pageContext fix names,
 * weather, jury, language, web address and print time, so file names and page bytes do not change
 * from run to run. Further checks cover file name sanitizing, a missing target folder raising
 * FileError, and live standings leaving the database unwritten.
 */
#include "data/cursor.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "results/html_export.h"
#include "results/live_standings.h"
#include "results/result_operations.h"
#include "session_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Two classes with entries and one without; the first Damen entry shows the escaping, a
/// character Windows-1252 lacks, a zero round, a negative penalty and a start number of six digits.
class ResultPageTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The class rows go through a cursor of their own, which is closed before the competitor
        // cursor is filled.
        Cursor classes(tdm().db(), QStringLiteral("C_Classes"), QStringLiteral("classes"));
        for (const char* k : {"Damen", "Leer", "Herren"})
            add(classes, {{"Klasse", k}});
        classes.close();
        Cursor& c = tdm().T_CD();
        add(c, {{"INOREF", 1},
                {"Klasse", "Damen"},
                {"NACHNAME", "<b>Bob & \"Co\""},
                {"VORNAME", "Łucja"},
                {"LLANDK", "POL"},
                {"LBK", "MZ"},
                {"VBN", "PL-7"},
                {"STARTNUMMER", 12},
                {"R1", 25},
                {"R2", 0},
                {"R3", 24},
                {"ABZUG", -1},
                {"TOTAL", 48},
                {"TOTAL3", 70},
                {"FINALE", 22}});
        add(c, {{"INOREF", 1},
                {"Klasse", "Damen"},
                {"NACHNAME", "Adler"},
                {"VORNAME", "Eva"},
                {"LLANDK", "GER"},
                {"STARTNUMMER", 100000},
                {"R1", 20},
                {"TOTAL", 20},
                {"STECHEN", 2}});
        // Seven men: the seventh's final total is stored but no final place.
        for (int i = 1; i <= 7; ++i)
            add(c, {{"INOREF", 1},
                    {"Klasse", "Herren"},
                    {"NACHNAME", QStringLiteral("Mann%1").arg(i)},
                    {"VORNAME", "Max"},
                    {"STARTNUMMER", 20 + i},
                    {"TOTAL", 80 - i},
                    {"TOTAL3", 100 - i},
                    {"STECHENFINALE", i == 1 ? 3 : 0}});
        // Another competition's entry of the same class never shows.
        add(c, {{"INOREF", 2}, {"Klasse", "Damen"}, {"NACHNAME", "Fremd"}, {"TOTAL", 99}});
        // The ranking is prepared only after every row exists, and only for competition 1, so the
        // INOREF 2 entry stays out.
        ranking = prepareIndividualResults(tdm(), 1, false);
    }

    // name1 and name2 become the "Cup-Tag 1" prefix of every file name.
    static OpenCompetition pageCompetition() {
        OpenCompetition c;
        c.name1 = "Cup";
        c.name2 = "Tag 1";
        c.setup.WETTER = "sonnig";
        c.setup.JURY = "A. Jury";
        return c;
    }
    // The fixed print time shows up in each file name with its time parts joined by dots, so names
    // are repeatable.
    static ReportContext pageContext(bool english = false) {
        ReportContext c;
        c.language = english ? "EN" : "DE";
        c.webAddress = "www.example.org";
        c.printedAt = QDateTime(QDate(2026, 6, 14), QTime(9, 5, 7));
        return c;
    }

    // A missing golden file records a failure but still returns empty bytes, so the comparison
    // fails instead of the test crashing.
    static QByteArray golden(const char* name) {
        QFile f(QStringLiteral(RESULTS_GOLDEN_DIR "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return f.readAll();
    }

    static QByteArray read(const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    }

    std::unique_ptr<IndividualRanking> ranking;
};

TEST_F(ResultPageTest, ChosenClassPageIsTheOfficesPageByteForByte) {
    // Only Damen rows of competition 1 remain in the window.
    ranking->applyFilter({"Damen", {}, {}});
    // The page shows the rows as they stand: an entry without a place shows just ".".
    tdm().db().run("UPDATE C_COMPDATA SET PLATZIERUNG = NULL WHERE NACHNAME = 'Adler'");
    ranking->entries().refresh();

    const QString path =
        writeClassHtml(ranking->entries(), "Damen", pageCompetition(), pageContext(), dir.path());
    // The name joins the prefix, the print time, "Class" and the class name.
    EXPECT_EQ(QFileInfo(path).fileName(), "Cup-Tag 1 14.06.2026 09.05.07 Class Damen.html");
    const QByteArray page = read(path);
    EXPECT_EQ(page, golden("class_page.html"));
    // The shooter typed with markup shows as typed; the Polish letter survives as a reference.
    EXPECT_TRUE(page.contains("&nbsp;&lt;b&gt;Bob &amp; &quot;Co&quot;, &#321;ucja</font>"));
    EXPECT_FALSE(page.contains("<b>Bob"));
    // A raw non-ASCII byte must sit in the page, followed by CRLF.
    EXPECT_TRUE(page.contains("&nbsp;ID\xB0:</font>\r\n"));
    // Once every CRLF pair is removed no newline is left, so each line ends in CRLF.
    EXPECT_FALSE(QByteArray(page).replace("\r\n", "").contains('\n'));

    // The same class again within the second replaces the page.
    EXPECT_EQ(
        writeClassHtml(ranking->entries(), "Damen", pageCompetition(), pageContext(), dir.path()),
        path);
}

TEST_F(ResultPageTest, AllClassesPageHasATablePerClassWithEntriesInEitherLanguage) {
    // The file name is the same in both languages; only the page bytes differ.
    for (const bool english : {false, true}) {
        const QString path =
            writeAllClassesHtml(*ranking, pageCompetition(), pageContext(english), dir.path());
        EXPECT_EQ(QFileInfo(path).fileName(), "Cup-Tag 1 14.06.2026 09.05.07 alle klassen.html");
        const QByteArray page = read(path);
        EXPECT_EQ(page, golden(english ? "all_classes_en.html" : "all_classes_de.html"));
        // A class without entries gets no table.
        EXPECT_FALSE(page.contains("Klasse:Leer"));
        // The pass leaves the window on the last class, ranked within it.
        EXPECT_EQ(ranking->filterInput().klasse, "Herren");
        EXPECT_EQ(ranking->entries().recordCount(), 7);
    }
}

TEST_F(ResultPageTest, FileNamesStayInTheFolderAndAFailedWriteNamesThePath) {
    OpenCompetition upwards = pageCompetition();
    // Traced: "../Cup" becomes "_Cup", and the slash, backslash and colon of the class name each
    // become "_".
    upwards.name1 = "../Cup";
    EXPECT_EQ(classHtmlFileName(upwards, pageContext(), "U21/Damen\\A:B"),
              "_Cup-Tag 1 14.06.2026 09.05.07 Class U21_Damen_A_B.html");
    const QString path = writeClassHtml(ranking->entries(), "U21/Damen", pageCompetition(),
                                        pageContext(), dir.path());
    // The class with a slash is written into the folder itself, not into a subfolder.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(path));

    // A missing folder must raise FileError whose text holds the native form of that path.
    const QString missing = dir.filePath("no-such-folder");
    try {
        writeClassHtml(ranking->entries(), "Damen", pageCompetition(), pageContext(), missing);
        ADD_FAILURE() << "a page in a missing folder was written";
    } catch (const FileError& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(missing)))
            << e.what();
    }
}

} // namespace

namespace {

TEST_F(ResultPageTest, TheLiveStandingsGiveTheSameAllClassesPageWithoutWritingARow) {
    // The database generation is compared before and after, proving the live standings page writes
    // no row while matching the German golden page.
    const qint64 generation = tdm().db().generation();
    EXPECT_EQ(
        allClassesHtmlPage(computeLiveStandings(tdm().db(), 1), pageCompetition(), pageContext())
            .bytes(),
        golden("all_classes_de.html"));
    EXPECT_EQ(tdm().db().generation(), generation);
}

} // namespace
