/*
 * Exercises the score-entry window over a session whose competition shoots five rounds of 25. Its
 * three entries are inserted out of start-number order, and one entry of another competition must
 * stay out of the grid. The fixture's type helper moves to a cell, opens its line editor and types
 * the way the office does, while stored reads back values through SQL. The tests cover captions,
 * immediate totals, Enter and Tab movement, refused values, scorecards arriving from the range,
 * the shoot-off rule, fixed row count, header ordering, the series panel, scrolling with frozen
 * names and closing.
 */
#include "data/cursor.h"
#include "data/tdm.h"
#include "rangeserver/range_store.h"
#include "recording_prompts.h"
#include "scoring/score_entry_window.h"
#include "scoring/score_events.h"
#include "scoring/score_operations.h"
#include "session_fixture.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/error_presenter.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// The score-entry window over three entries of competition 1 (start numbers 1..3, Albers,
/// Becker, Cramer) and one entry of competition 2.
class ScoreEntryWindowTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        auto comp = tdm().privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
        add(*comp, {{"BEZEICHNUNG1", "Pokal"}, {"ROUNDS", 5}, {"Anzahlwurfscheiben", 25}});
        session->setCompetitionKey(1);
        auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
        // Inserting Cramer 3, Albers 1 and Becker 2 makes the start-number order differ from
        // insert order, so Albers shows first.
        const char* names[] = {"Cramer", "Albers", "Becker"};
        const double starts[] = {3, 1, 2};
        for (int i = 0; i < 3; ++i)
            add(*e, {{"INOREF", 1.0},
                     {"NACHNAME", names[i]},
                     {"VORNAME", "Eva"},
                     {"STARTNUMMER", starts[i]},
                     {"Klasse", QString::number(3 - i)}});
        // This entry belongs to competition 2, so the grid holds only the three entries of
        // competition 1.
        add(*e, {{"INOREF", 2.0}, {"NACHNAME", "Anders"}});
    }
    void TearDown() override {
        session->setCloseAllowed(true);
        window.reset();
    }
    // The window is built per test, so session and setup changes made earlier in a test take
    // effect in it.
    void open() {
        window =
            std::make_unique<TF_EDIT>(*session, *session->openCompetition(),
                                      prepareScoreEntry(tdm(), session->competitionKey()), nullptr);
        window->show();
        QApplication::processEvents();
    }
    DataGrid* grid() const { return window->grid(); }
    int column(const char* field) const {
        return grid()->tableModel()->columnOfField(QLatin1String(field));
    }
    /// Types the text into the cell (its editor opens as the office clicks into it) and ends
    /// with the key.
    void type(int row, const char* field, const QString& text, Qt::Key key) {
        const QModelIndex cell = grid()->model()->index(row, column(field));
        // The helper moves only when the cell is not current yet, so an editor that Tab or Enter
        // already opened there is kept.
        if (grid()->currentIndex() != cell) {
            grid()->setFocus();
            grid()->setCurrentIndex(cell);
            QApplication::processEvents();
        }
        // An editor is opened only when none exists, then reused; the assertion stops the test if
        // the cell gives no line editor.
        if (!grid()->indexWidget(cell))
            grid()->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << field;
        // Selecting all makes the typed text replace any stored value rather than append to it.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, key);
        QApplication::processEvents();
    }
    // The fields text is pasted into the SQL as an expression, while the name is bound as a
    // parameter; in SQLite, concatenating with NULL yields NULL, which is why some callers wrap
    // fields in quote or coalesce.
    QString stored(const char* name, const char* fields) {
        return tdm()
            .db()
            .scalar(QStringLiteral("SELECT %1 FROM C_COMPDATA WHERE NACHNAME = ?")
                        .arg(QLatin1String(fields)),
                    {QLatin1String(name)})
            .toString();
    }

    RecordingPrompts prompts;
    QStringList errors;
    // Errors the window reports are collected as text instead of being shown.
    ScopedErrorPresenter errorCapture{[this](QWidget*, const QString& text) { errors << text; }};
    std::unique_ptr<TF_EDIT> window;
};

TEST_F(ScoreEntryWindowTest, CaptionsInBothLanguagesAndSportingRoundNames) {
    session->setLanguage(QStringLiteral("EN"));
    session->setupToChange().ISSPORTING = true;
    // Round names are given by position, so R2's caption reads "Hochhaus:" once sporting mode is
    // on.
    session->setupToChange().R = {"Tor", "Hochhaus", "", "", "", "", "", ""};
    open();
    auto title = [this](const char* field) {
        return grid()->model()->headerData(column(field), Qt::Horizontal).toString();
    };
    EXPECT_EQ(window->banner()->text(), QStringLiteral("Result collection"));
    EXPECT_EQ(title("STARTNUMMER"), QStringLiteral("BiB:"));
    EXPECT_EQ(title("R2"), QStringLiteral("Hochhaus:"));
    EXPECT_EQ(window->panel(QStringLiteral("Panel4"))->caption(), QStringLiteral("Close"));
    // In sporting mode the round columns are at least 55 pixels wide.
    EXPECT_GE(grid()->columnWidth(column("R1")), 55);

    window.reset();
    session->setLanguage(QStringLiteral("DE"));
    session->setupToChange().ISSPORTING = false;
    open();
    EXPECT_EQ(window->banner()->text(), QStringLiteral("ERGEBNISSE ERFASSEN"));
    EXPECT_EQ(title("STARTNUMMER"), QStringLiteral("Startno.:"));
    EXPECT_EQ(title("R2"), QStringLiteral("R2"));
    EXPECT_EQ(title("STECHENFINALE"), QStringLiteral("Shoot of Final"));
    // The class column's pick list shows five lines.
    EXPECT_EQ(grid()->tableModel()->column(column("Klasse")).pickListLines, 5);
}

TEST_F(ScoreEntryWindowTest, TypingARoundTotalsAtOnceAndEnterGoesToTheNextShooter) {
    open();
    Cursor& t44 = window->scores();
    ASSERT_EQ(t44.asString(QStringLiteral("NACHNAME")), QStringLiteral("Albers"));
    type(0, "R1", QStringLiteral("24"), Qt::Key_Tab);
    // The total follows the typed round at once, before Enter stores the row.
    EXPECT_EQ(t44.asInt(QStringLiteral("TOTAL")), 24) << "the total follows the typed round";
    EXPECT_EQ(grid()->currentIndex().column(), column("R2")) << "Tab goes to the next round";
    type(0, "R2", QStringLiteral("23"), Qt::Key_Return);
    EXPECT_EQ(grid()->currentIndex().row(), 1) << "Enter goes down";
    EXPECT_EQ(grid()->currentIndex().column(), column("R2"));
    // 24 plus 23 gives 47, and TOTAL2 reads 0.
    EXPECT_EQ(stored("Albers", "R1 || '/' || R2 || '/' || TOTAL || '/' || TOTAL2"),
              QStringLiteral("24/23/47/0"));
}

// Enter stores the row and updates it where it is shown, or moves it alone when the typed
// value gives it another place in the order (start numbers here): the office lands on the next
// place of the list with its editor open, as when the list was read again.
TEST_F(ScoreEntryWindowTest, EnterStoresTheRowInItsPlaceAndOpensTheNextPlacesCell) {
    // Each case types into row 0 and ends with Enter. Albers' start number 5 moves him last, so
    // row 1 becomes Cramer. Then Becker, now in row 0, takes 4, giving the order 3, 4, 5 with
    // Becker as the next place in row 1.
    const struct {
        int row;
        const char* field;
        const char* typed;
        const char* shown;
        const char* nowOn;
    } cases[] = {
        {0, "R1", "24", "1 Albers 24, 2 Becker , 3 Cramer ", "Becker"},
        {0, "STARTNUMMER", "5", "2 Becker , 3 Cramer , 5 Albers 24", "Cramer"},
        {0, "STARTNUMMER", "4", "3 Cramer , 4 Becker , 5 Albers 24", "Becker"},
    };
    open();
    Cursor& t44 = window->scores();
    int resets = 0;
    // Each model reset is counted, to prove that a moved row does not cause the whole list to be
    // read again.
    QObject::connect(grid()->model(), &QAbstractItemModel::modelReset, window.get(),
                     [&] { ++resets; });
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.field) + " " + k.typed);
        type(k.row, k.field, QString::fromUtf8(k.typed), Qt::Key_Return);
        QStringList shown;
        const QAbstractItemModel* m = grid()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            shown << QStringLiteral("%1 %2 %3")
                         .arg(m->index(r, column("STARTNUMMER")).data().toString(),
                              m->index(r, column("NACHNAME")).data().toString(),
                              m->index(r, column("R1")).data().toString());
        EXPECT_EQ(shown.join(QStringLiteral(", ")), QString::fromUtf8(k.shown));
        const QModelIndex here = grid()->currentIndex();
        EXPECT_EQ(here, m->index(k.row + 1, column(k.field)));
        EXPECT_EQ(t44.recNo(), k.row + 1);
        EXPECT_EQ(t44.asString(QStringLiteral("NACHNAME")), QString::fromUtf8(k.nowOn));
        EXPECT_NE(grid()->indexWidget(here), nullptr) << "the next cell's editor is open";
    }
    EXPECT_EQ(stored("Albers", "STARTNUMMER || '/' || R1 || '/' || TOTAL"),
              QStringLiteral("5.0/24/24"));
    EXPECT_EQ(stored("Becker", "STARTNUMMER"), QStringLiteral("4"));
    EXPECT_EQ(resets, 0) << "the list is not read again";
}

// The competition shoots five rounds of 25 clays.
TEST_F(ScoreEntryWindowTest, ValuesTheCompetitionDoesNotHaveAreRefusedAndTheTotalsNotTyped) {
    // Cramer keeps a value in round 7, which this competition lacks. He is row 2, with start
    // number 3.
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET R7 = 9 WHERE NACHNAME = 'Cramer'"));
    open();
    // Each value breaks a different limit: hits over 25, a sixth round, a negative deduction and a
    // final over 25. Each is refused with exactly one error.
    for (const auto& [field, text, message] :
         {std::tuple{"R2", "26",
                     "R2: 26 Treffer sind nicht möglich, eine Runde hat 25 "
                     "Wurfscheiben."},
          {"R6", "20", "R6: Runde 6 gibt es nicht, der Wettkampf hat 5 Runden."},
          {"ABZUG", "-1", "Abzug: ein Abzug von -1 ist nicht möglich"},
          {"FINALE", "26", "Finale: 26 Treffer sind nicht möglich, ein Finale hat 25"}}) {
        errors.clear();
        type(0, field, QString::fromUtf8(text), Qt::Key_Return);
        ASSERT_EQ(errors.size(), 1) << field;
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(message))) << errors[0].toStdString();
        // The cell stays in edit with the text, for the office to correct.
        const QModelIndex cell = grid()->model()->index(0, column(field));
        auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << field;
        EXPECT_EQ(editor->text(), QString::fromUtf8(text));
        // Emptying the editor and tabbing on leaves the field unstored, so the next case starts
        // clean.
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Closing stores the row, and every refused field is still NULL.
    window->panel(QStringLiteral("Panel4"))->click();
    EXPECT_EQ(stored("Albers", "quote(R2) || quote(R6) || quote(ABZUG) || quote(FINALE) || "
                               "quote(TOTAL)"),
              QStringLiteral("NULLNULLNULLNULLNULL"));

    // The totals take nothing typed; a value stored before the competition lost its round
    // shows in red with the reason.
    window.reset();
    open();
    // Totals are read-only while rounds stay editable.
    EXPECT_FALSE(grid()->model()->index(0, column("TOTAL3")).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(grid()->model()->index(0, column("R5")).flags() & Qt::ItemIsEditable);
    const QModelIndex stale = grid()->model()->index(2, column("R7"));
    EXPECT_EQ(stale.data(Qt::ToolTipRole).toString(),
              QStringLiteral("R7: Runde 7 gibt es nicht, der Wettkampf hat 5 Runden."));
    // The stale round is shown in a dark red foreground.
    EXPECT_EQ(stale.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(0xc0, 0, 0));
    EXPECT_FALSE(grid()->model()->index(0, column("R2")).data(Qt::ToolTipRole).isValid());
}

TEST_F(ScoreEntryWindowTest, ScoresFromTheRangeArriveWithoutDisturbingWhatTheOfficeTypes) {
    // Every entry is put in the same group for the scorecards.
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET ROTTE = 1"));
    range_store::ensureTables(tdm().db());
    range_store::Device referee;
    referee.name = QStringLiteral("Stand 3");
    referee.id = range_store::addDevice(tdm().db(), referee.name, range_store::newToken(),
                                        QDateTime::currentDateTimeUtc());
    const range_store::ScorecardRules rules{1, false};
    // Sends a scorecard for one entry, looked up by surname, with hits ones followed by zeros up
    // to 25. For 21 hits that is 21 ones and 4 zeros. The test then announces each stored entry as
    // coming from the range.
    auto send = [&](const char* id, const char* name, int hits) {
        const qint64 entry =
            tdm()
                .db()
                .scalar("SELECT AUTOINCREASE FROM C_COMPDATA WHERE NACHNAME = ?", {name})
                .toLongLong();
        const auto out = range_store::receiveScorecard(
            tdm(), rules, referee,
            {QString::fromLatin1(id),
             1,
             1,
             {{entry, QString(hits, QLatin1Char('1')) + QString(25 - hits, QLatin1Char('0'))}}},
            QDateTime::currentDateTimeUtc(), false);
        for (qint64 e : out.stored)
            ScoreEvents::announce(1, e, ScoreSource::Range);
        return out;
    };
    // The spy records the source of each stored score, so the office's own store can be told apart
    // from range scores.
    QSignalSpy officeStores(&ScoreEvents::instance(), &ScoreEvents::scoreStored);
    open();
    // The office stands in Becker's second round and has begun typing.
    const QModelIndex cell = grid()->model()->index(1, column("R2"));
    grid()->setFocus();
    grid()->setCurrentIndex(cell);
    grid()->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid()->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("2"));

    // Albers' card is stored, while Becker's, whose row is being edited, comes back as a conflict.
    EXPECT_EQ(send("card-0001", "Albers", 21).stored.size(), 1);
    // Becker's row is under the office's hands: his scorecard waits as a conflict.
    EXPECT_EQ(send("card-0002", "Becker", 19).conflicts.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(grid()->indexWidget(cell), editor) << "the edit in progress stays open";
    EXPECT_EQ(editor->text(), QStringLiteral("2"));
    QTest::keyClicks(editor, QStringLiteral("2"));
    QTest::keyClick(editor, Qt::Key_Return);
    // The short wait lets the rows be read again after the office's store.
    QTest::qWait(300);

    // Once the office's value is stored, the rows are read again: Albers' round from the range
    // shows, marked as such, and the office goes on where it was.
    const QModelIndex albers = grid()->model()->index(0, column("R1"));
    EXPECT_EQ(albers.data().toString(), QStringLiteral("21"));
    EXPECT_TRUE(albers.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Stand 3")));
    EXPECT_TRUE(albers.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(grid()->model()->index(1, column("R1")).data(Qt::ToolTipRole).isValid());
    // Becker gets 22 from the two typed digits, and his R1 stays NULL, shown empty through
    // coalesce, because his card was only a conflict.
    EXPECT_EQ(stored("Becker", "R2 || '/' || coalesce(R1, '')"), QStringLiteral("22/"));
    // Enter moved the office on to row 2, in the same round column.
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(2, column("R2")));
    EXPECT_NE(grid()->indexWidget(grid()->currentIndex()), nullptr) << "and types on";
    EXPECT_EQ(officeStores.last()[2].value<ScoreSource>(), ScoreSource::Office);

    // With nothing typed into the open cell, the referee's correction shows at once, in its
    // row: the office's cell keeps the very editor it had.
    QWidget* waiting = grid()->indexWidget(grid()->currentIndex());
    EXPECT_EQ(send("card-0003", "Albers", 17).stored.size(), 1);
    QApplication::processEvents();
    EXPECT_EQ(albers.data().toString(), QStringLiteral("17"));
    EXPECT_EQ(grid()->model()->index(0, column("TOTAL")).data().toString(), QStringLiteral("17"));
    // The tooltip ends with 17 marks followed by eight zeros, 25 in all, as sent.
    EXPECT_TRUE(albers.data(Qt::ToolTipRole)
                    .toString()
                    .endsWith(QString(17, QLatin1Char('X')) + QStringLiteral("00000000")));
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(2, column("R2")));
    EXPECT_EQ(grid()->indexWidget(grid()->currentIndex()), waiting);
}

// A shoot-off after the final on an entry without a final would rank it above every total.
TEST_F(ScoreEntryWindowTest, AShootOffAfterTheFinalNeedsAFinalResult) {
    // A local error recorder is set up for this test, after the fixture's.
    QStringList errors;
    ScopedErrorPresenter capture{[&errors](QWidget*, const QString& text) { errors << text; }};
    open();
    type(0, "STECHENFINALE", QStringLiteral("3"), Qt::Key_Tab);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Finalergebnis"))) << errors[0].toStdString();
    // Escape drops the refused edit before the final result is typed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    type(0, "FINALE", QStringLiteral("20"), Qt::Key_Tab);
    type(0, "STECHENFINALE", QStringLiteral("3"), Qt::Key_Tab);
    // With FINALE at 20, the shoot-off is accepted, and posting raises no further error.
    window->scores().post();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(stored("Albers", "quote(FINALE) || '/' || STECHENFINALE"), QStringLiteral("20/3"));
}

TEST_F(ScoreEntryWindowTest, TheGridAddsAndDeletesNoRows) {
    open();
    Cursor& t44 = window->scores();
    // The cursor and grid stand on the last row, where Down would usually append a row.
    t44.last();
    grid()->syncFromCursor();
    grid()->setFocus();
    // Down, Insert and Ctrl+Delete each leave the cursor browsing over the same three rows, and
    // none of them asks a question.
    for (auto [key, modifiers] : {std::pair{Qt::Key_Down, Qt::NoModifier},
                                  {Qt::Key_Insert, Qt::NoModifier},
                                  {Qt::Key_Delete, Qt::ControlModifier}}) {
        QTest::keyClick(grid(), key, modifiers);
        QApplication::processEvents();
        EXPECT_EQ(t44.state(), Cursor::State::Browse) << key;
        EXPECT_EQ(t44.recordCount(), 3) << key;
    }
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_FALSE(window->navigator()->button(DbNavigator::Insert)->isVisibleTo(window.get()));
    EXPECT_FALSE(window->navigator()->button(DbNavigator::Delete)->isVisibleTo(window.get()));
}

TEST_F(ScoreEntryWindowTest, TitlesChooseTheirOrderOrOnlyRefresh) {
    open();
    Cursor& t44 = window->scores();
    // The grid starts in start-number order.
    EXPECT_EQ(t44.indexName(), QStringLiteral("I_SS"));
    auto click = [this](const char* field) {
        Q_EMIT grid()->horizontalHeader()->sectionClicked(column(field));
        QApplication::processEvents();
    };
    // The Klasse title orders by class, so Becker with "1" comes first.
    click("Klasse");
    EXPECT_EQ(window->scores().indexName(), QStringLiteral("I_KL"));
    t44.first();
    EXPECT_EQ(t44.asString(QStringLiteral("NACHNAME")), QStringLiteral("Becker"));
    // A total's title keeps the class order and only refreshes, and the grid stays in editing
    // mode.
    click("TOTAL");
    EXPECT_EQ(t44.indexName(), QStringLiteral("I_KL"));
    EXPECT_TRUE(grid()->editing());
}

TEST_F(ScoreEntryWindowTest, SeriesPanelOfACompetitionWithRepeatedSeries) {
    // With repeated series, rounds are entered through the series panel rather than in the grid.
    session->setupToChange().REDO = true;
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET R1 = 8, R2 = 0, TOTAL = 50"));
    open();
    EXPECT_FALSE(grid()->editing());
    EXPECT_TRUE(grid()->isColumnHidden(column("STARTNUMMER")));
    EXPECT_TRUE(grid()->isColumnHidden(column("TOTAL")));
    EXPECT_FALSE(grid()->isColumnHidden(column("R8")));
    EXPECT_EQ(grid()->toolTip(), QStringLiteral("Zur Ergebniseingabe Name doppelklicken"));

    // Escape puts the panel away: nothing is stored and the window stays open.
    Q_EMIT grid()->gridDoubleClicked();
    ASSERT_TRUE(window->seriesPanel()->isVisible());
    window->seriesField(0)->setText(QStringLiteral("9"));
    // Escape puts away the typed 9 together with the panel, and R1 keeps its stored 8.
    QTest::keyClick(window->seriesField(0), Qt::Key_Escape);
    EXPECT_FALSE(window->seriesPanel()->isVisible());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->navigator()->isVisible());
    EXPECT_EQ(stored("Albers", "R1"), QStringLiteral("8"));

    Q_EMIT grid()->gridDoubleClicked();
    ASSERT_TRUE(window->seriesPanel()->isVisible());
    EXPECT_FALSE(window->navigator()->isVisible());
    EXPECT_FALSE(window->panel(QStringLiteral("Panel4"))->isVisible());
    EXPECT_EQ(window->seriesField(0)->text(), QStringLiteral("8"));
    EXPECT_EQ(window->seriesField(1)->text(), QString()) << "a stored 0 shows empty";

    // The "x" in the third field is refused, focus goes back to it, and nothing is stored.
    const char* typed[] = {"7", "", "x", "", "", "", "", ""};
    for (int i = 0; i < 8; ++i)
        window->seriesField(i)->setText(QLatin1String(typed[i]));
    window->findChild<CommandPanel*>(QStringLiteral("PUebernehmen"))->click();
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral("Eingabe fehlerhaft")});
    EXPECT_TRUE(window->seriesPanel()->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), window->seriesField(2));
    EXPECT_EQ(stored("Albers", "R1"), QStringLiteral("8")) << "nothing stored";

    prompts.notices.clear();
    // Out-of-range input names the field M3, the third series field.
    window->seriesField(2)->setText(QStringLiteral("26"));
    window->findChild<CommandPanel*>(QStringLiteral("PUebernehmen"))->click();
    EXPECT_EQ(prompts.notices,
              QStringList{QStringLiteral("M3: 26 Treffer sind nicht möglich, eine Runde hat 25 "
                                         "Wurfscheiben.")});
    EXPECT_EQ(QApplication::focusWidget(), window->seriesField(2));

    const char* series[] = {"7", "", "9", "0", "7", "", "", ""};
    for (int i = 0; i < 8; ++i)
        window->seriesField(i)->setText(QLatin1String(series[i]));
    window->findChild<CommandPanel*>(QStringLiteral("PUebernehmen"))->click();
    EXPECT_FALSE(window->seriesPanel()->isVisible());
    EXPECT_TRUE(window->navigator()->isVisible());
    // The expected string records how the series panel stores the typed values into the rounds.
    // TOTAL keeps the 50 from setup.
    EXPECT_EQ(stored("Albers", "R1 || '/' || R2 || '/' || R3 || '/' || quote(R4) || '/' || TOTAL"),
              QStringLiteral("9/7/7/NULL/50"));
}

// On a small screen with a long list the office types far right and far down; Enter and
// Escape keep the view there, and the names stay in sight beside the shoot-off column.
TEST_F(ScoreEntryWindowTest, TheViewStaysWhereTheOfficeTypesWithTheNamesInSight) {
    auto e = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
    // Start numbers 4 to 40 follow the three fixture entries, so row r holds start number r + 1.
    // Row 30 is Zorn31 and row 20 is Zorn21.
    for (int i = 4; i <= 40; ++i)
        add(*e, {{"INOREF", 1.0},
                 {"NACHNAME", QStringLiteral("Zorn%1").arg(i)},
                 {"STARTNUMMER", double(i)}});
    open();
    // A small window with 40 rows forces scrolling both sideways and down.
    window->resize(800, 420);
    QApplication::processEvents();
    DataGrid* g = grid();
    QTableView* frozen = g->frozenView();
    ASSERT_NE(frozen, nullptr);
    // A cell counts as in sight when it lies inside the viewport and to the right of the frozen
    // name columns.
    const auto inSight = [g, frozen] {
        const QRect cell = g->visualRect(g->currentIndex());
        return g->viewport()->rect().contains(cell) && cell.left() >= frozen->width();
    };
    // Puts the current cell on a row's STECHEN column and asserts that the view has already
    // scrolled both ways.
    const auto startAt = [&](int row) {
        g->setFocus();
        g->setCurrentIndex(g->model()->index(row, column("STECHEN")));
        QApplication::processEvents();
        ASSERT_GT(g->horizontalScrollBar()->value(), 0);
        ASSERT_GT(g->verticalScrollBar()->value(), 0);
    };
    const auto expectNamesInSight = [&] {
        EXPECT_TRUE(frozen->isVisible());
        EXPECT_FALSE(frozen->isColumnHidden(column("NACHNAME")));
        EXPECT_FALSE(frozen->isColumnHidden(column("STARTNUMMER")));
        EXPECT_TRUE(frozen->isColumnHidden(column("STECHEN")));
        EXPECT_EQ(frozen->rowAt(0), g->rowAt(0)) << "the names scroll with the rows";
    };

    // Enter stores the value and goes one shooter down, in the same column, in sight.
    startAt(30);
    int sideways = g->horizontalScrollBar()->value();
    int down = g->verticalScrollBar()->value();
    type(30, "STECHEN", QStringLiteral("3"), Qt::Key_Return);
    EXPECT_EQ(g->horizontalScrollBar()->value(), sideways);
    // The vertical scroll may grow as Enter moves one row down.
    EXPECT_GE(g->verticalScrollBar()->value(), down);
    EXPECT_EQ(g->currentIndex().column(), column("STECHEN"));
    EXPECT_TRUE(inSight());
    expectNamesInSight();

    // A value taken over with Tab, then Escape in the next cell and Escape in the grid: the
    // row's edit is taken back and the view stays where it was.
    startAt(20);
    type(20, "STECHEN", QStringLiteral("4"), Qt::Key_Tab);
    sideways = g->horizontalScrollBar()->value();
    down = g->verticalScrollBar()->value();
    // The next cell is a total the office cannot type into: no editor opens there, and the
    // first Escape already reaches the grid.
    if (QApplication::focusWidget() != g)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(g, Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->scores().state(), Cursor::State::Browse) << "the row's edit is taken back";
    EXPECT_EQ(g->horizontalScrollBar()->value(), sideways);
    EXPECT_EQ(g->verticalScrollBar()->value(), down);
    // Tab had moved one column right, and Escape keeps the cell there.
    EXPECT_EQ(g->currentIndex().column(), column("STECHEN") + 1);
    EXPECT_TRUE(inSight());
    expectNamesInSight();
    // The value taken with Enter stays stored, while the value from Tab was taken back by Escape.
    EXPECT_EQ(stored("Zorn31", "STECHEN"), QStringLiteral("3"));
    EXPECT_EQ(stored("Zorn21", "quote(STECHEN)"), QStringLiteral("NULL"));
}

TEST_F(ScoreEntryWindowTest, ClosingStoresWhatWasTypedAndClosesTheCursor) {
    open();
    Cursor& t44 = window->scores();
    // The deduction is set without posting; closing the window stores it, and the total becomes
    // -2.
    t44.edit();
    t44.setValue(QStringLiteral("ABZUG"), 2);
    window->panel(QStringLiteral("Panel4"))->click();
    EXPECT_FALSE(t44.isOpen());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(stored("Albers", "ABZUG || '/' || TOTAL"), QStringLiteral("2/-2"));
}

} // namespace
