/*
 * Drives LiveBoardWindow against a seeded competition to check that it pages through classes,
 * redraws after a stored score, marks the changed entry and never writes places. The fixture adds
 * a three-round competition, a forty-row Herren class and two Damen entries, all with preset
 * places. places() snapshots PLATZIERUNG and FINALPOS for before-and-after comparison. storeRound
 * mimics the score grid by editing a round, applying the totals rule, posting and announcing the
 * stored score.
 */
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "results/live_board_window.h"
#include "scoring/score_events.h"
#include "scoring/totals_rule.h"
#include "session_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// A competition with a long men's class (more rows than the board shows at once) and a short
/// women's class, with places from an earlier ranking pass that the board must leave alone.
class LiveBoardTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        add(tdm().T_COMPETITION(), {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 3}});
        add(tdm().T_CLASSES(), {{"Klasse", "Herren"}});
        add(tdm().T_CLASSES(), {{"Klasse", "Damen"}});
        Cursor& e = tdm().T_CD();
        // Totals cycle through 10..24 by i % 15, so several men share a total; i=14 and i=29 reach
        // the top of 24 that row 0 shows.
        for (int i = 0; i < 40; ++i)
            add(e, {{"INOREF", 1.0},
                    {"NACHNAME", QStringLiteral("Herr %1").arg(i, 2, 10, QLatin1Char('0'))},
                    {"Klasse", "Herren"},
                    {"R1", 10 + i % 15},
                    {"TOTAL", 10 + i % 15},
                    {"PLATZIERUNG", 99}});
        add(e, {{"INOREF", 1.0},
                {"NACHNAME", "Adler"},
                {"Klasse", "Damen"},
                {"R1", 20},
                {"TOTAL", 20},
                {"PLATZIERUNG", 7}});
        add(e, {{"INOREF", 1.0},
                {"NACHNAME", "Berger"},
                {"Klasse", "Damen"},
                {"R1", 21},
                {"TOTAL", 21},
                {"PLATZIERUNG", 3}});
        // adler holds the AUTOINCREASE key that storeRound locates and markedEntries reports.
        adler = tdm()
                    .db()
                    .scalar(QStringLiteral("SELECT AUTOINCREASE FROM C_COMPDATA WHERE "
                                           "NACHNAME = 'Adler'"))
                    .toLongLong();
    }

    // Each row becomes "place/finalpos" in insertion order, with a null giving an empty side.
    QString places() {
        QStringList p;
        Statement& s = tdm().db().prepare(
            QStringLiteral("SELECT PLATZIERUNG, FINALPOS FROM C_COMPDATA ORDER BY rowid"));
        s.bindAll({});
        while (s.step())
            p << s.column(0).toString() + QLatin1Char('/') + s.column(1).toString();
        // The statement is reset after stepping so it is left ready for the next call.
        s.reset();
        return p.join(QLatin1Char(' '));
    }

    /// Stores a round as the score grid does: the totals rule on the edited row, then the post.
    void storeRound(qint64 entry, const char* round, int hits) {
        Cursor& c = tdm().T_CD();
        // A failed locate ends the helper here, leaving the row unedited.
        ASSERT_TRUE(c.locate(QStringLiteral("AUTOINCREASE"), entry));
        c.edit();
        c.setValue(QString::fromLatin1(round), hits);
        applyTotalsRule(c);
        c.post();
        Q_EMIT ScoreEvents::instance().scoreStored(1, entry, ScoreSource::Office);
    }

    qint64 adler = 0;
};

TEST_F(LiveBoardTest, PagesThroughTheClassesAndMarksAChangedRowWithoutWritingPlaces) {
    const QString before = places();
    LiveBoardOptions options;
    // An hour per page keeps the timer from paging during the test, so pageOn alone moves the
    // board.
    options.secondsPerPage = 3600; // paged by hand here
    LiveBoardWindow board(tdm().db(), 1, options, false);
    board.resize(800, 400);
    board.show();
    QApplication::processEvents();
    auto* grid = board.findChild<QTableWidget*>(QStringLiteral("GRID"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(board.findChild<QLabel*>(QStringLiteral("L_NAME1"))->text(), "Pokal");

    // The long class scrolls a screenful at a time before the board moves on.
    EXPECT_EQ(board.shownClass(), "Herren");
    EXPECT_EQ(grid->rowCount(), 40);
    EXPECT_EQ(grid->item(0, 0)->text(), "1.");
    EXPECT_EQ(grid->item(0, 4)->text(), "24");
    EXPECT_EQ(grid->item(0, 5)->text(), ""); // round 2 not shot yet
    int pages = 0;
    // The 40-page cap ends the loop should the board never leave Herren.
    while (board.shownClass() == "Herren" && pages < 40) {
        board.pageOn();
        ++pages;
    }
    EXPECT_GT(pages, 1);
    EXPECT_EQ(board.shownClass(), "Damen");
    // Berger leads Damen on total 21 against 20 although her stored place is 3, so the board ranks
    // by totals, not by PLATZIERUNG.
    EXPECT_EQ(grid->item(0, 2)->text(), "Berger, ");

    storeRound(adler, "R2", 25);
    // The update may arrive later than the post, so the test waits up to one second for the mark.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !board.markedEntries().isEmpty(); }, 1000));
    EXPECT_EQ(board.markedEntries(), QList<qint64>{adler});
    EXPECT_EQ(board.shownClass(), "Damen"); // an update keeps the page
    // With 45 Adler now leads, and the marked row's background differs from the row below.
    EXPECT_EQ(grid->item(0, 2)->text(), "Adler, ");
    EXPECT_EQ(grid->item(0, 5)->text(), "25");
    EXPECT_EQ(grid->item(0, 7)->text(), "45");
    EXPECT_NE(grid->item(0, 0)->background(), grid->item(1, 0)->background());

    board.pageOn();
    EXPECT_EQ(board.shownClass(), "Herren");
    // A full round through both classes plus a score update leaves every stored place as it was.
    EXPECT_EQ(places(), before);

    QTest::keyClick(&board, Qt::Key_Escape);
    EXPECT_FALSE(board.isVisible());
}

TEST_F(LiveBoardTest, ShowsOnlyTheChosenClasses) {
    LiveBoardOptions options;
    options.classes = {QStringLiteral("Damen")};
    LiveBoardWindow board(tdm().db(), 1, options, true);
    EXPECT_EQ(board.shownClass(), "Damen");
    // With only one class chosen, paging on returns to that class.
    board.pageOn();
    EXPECT_EQ(board.shownClass(), "Damen");
}

} // namespace
