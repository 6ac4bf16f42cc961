/*
 * Drives the entry list window of a competition through its command panels, context menu, column
 * titles and grid, and checks what ends up in the entry table and the status line. Every question,
 * message and dialog is answered by the test through recorded prompts. EntryListTest opens the
 * list over the prepared entry cursor and answers the shooter and class dialogs from pickShooter
 * and pickClass, so a registration takes one click. SquadCommandsTest adds numbered entries and
 * reads the squads back through SQL. The last group tests the class choice and the new-shooter
 * dialog on their own, without the list.
 */
#include "data/backups.h"
#include "data/database.h"
#include "entries/class_choice_dialog.h"
#include "entries/entry_list_window.h"
#include "entries/registration_dialog.h"
#include "entries/squad_size_dialog.h"
#include "entries_fixture.h"
#include "modal.h"
#include "recording_prompts.h"
#include "shell/wait_window.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/error_presenter.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// The entry list over the prepared entry cursor, with its questions, messages and dialogs
/// played by the test.
class EntryListTest : public EntriesTest {
protected:
    void openList() {
        // The list is built over the session's open competition and the shared entry cursor; it
        // has no parent, so the unique_ptr owns it.
        list = std::make_unique<TF_I_LIST>(*session, *session->openCompetition(), preparedEntries(),
                                           nullptr);
        // Installed before prepare, so every dialog the list opens from then on is answered here.
        // A negative pickShooter returns without choosing anyone, which the cancel test expects to
        // add nothing.
        prompts.onDialog = [this](QDialog& dialog) {
            if (auto* reg = qobject_cast<TF_NEUERSCHUETZE*>(&dialog)) {
                if (pickShooter < 0)
                    return;
                Cursor& s = tdm().T_TEILNEHMER();
                // The registration dialog must list shooters in last-name order. chooseLine takes
                // a record number in that order, so the shooter is located first and its position
                // is handed over.
                EXPECT_EQ(s.indexName().toUpper(), QStringLiteral("I_NACHNAME"));
                EXPECT_TRUE(s.locate(QStringLiteral("Autoincrease"), pickShooter));
                reg->chooseLine(s.recNo());
                reg->confirm();
            } else if (auto* choice = qobject_cast<TF_AUSWL*>(&dialog)) {
                // An empty pickClass leaves the class choice without an answer.
                if (!pickClass.isEmpty()) {
                    Cursor& c = tdm().T_CLASSES();
                    EXPECT_TRUE(c.locate(QStringLiteral("Klasse"), pickClass));
                    // locate moves the shared class cursor onto the class, and chooseCurrent takes
                    // the row that cursor stands on.
                    choice->chooseCurrent();
                }
            }
        };
        list->prepare();
        list->show(); // the command panels react while they are visible
    }
    void TearDown() override {
        // Closing is allowed on the session before the window is destroyed.
        session->setCloseAllowed(true);
        list.reset();
    }

    void addClasses() {
        // Adds the three classes through the shared class cursor and closes it afterwards.
        Cursor& c = tdm().T_CLASSES();
        c.open();
        for (const char* name : {"Herren", "Damen", "Junioren"}) {
            c.append();
            c.setValue(QStringLiteral("Klasse"), QLatin1String(name));
            c.post();
        }
        c.close();
    }

    /// Registers the shooter with the class, as the office does through the dialogs.
    void registerShooter(qint64 shooter, const QString& cls) {
        pickShooter = shooter;
        pickClass = cls;
        // One click runs the whole chain, first the registration dialog and then the class choice,
        // both answered by the handler set in openList.
        list->command(QStringLiteral("PNeuerSchuetze"))->click();
    }

    void clickTitle(const char* field) {
        // A negative column means the grid shows no such field, and the assert stops before the
        // click.
        const int col = list->grid()->tableModel()->columnOfField(QLatin1String(field));
        ASSERT_GE(col, 0);
        // Emitting the header's signal stands in for a click on the title, without any mouse
        // events.
        Q_EMIT list->grid()->horizontalHeader()->sectionClicked(col);
    }

    QString status() const { return list->statusLine()->text(); }

    /// Types into the first row of the column in its edit mode, as the office does: the keys
    /// go to the grid, which opens the cell's editor, and Enter hands the text over.
    void typeIntoColumn(const char* field, const QString& text) {
        DataGrid* grid = list->grid();
        const int column = grid->tableModel()->columnOfField(QLatin1String(field));
        // A column edit on another column is ended first; if the list refuses the field, the test
        // stops here.
        if (!grid->inColumnEdit() || grid->columnEditColumn() != column) {
            grid->endColumnEdit();
            ASSERT_TRUE(list->startColumnEdit(QLatin1String(field)));
        }
        list->activateWindow();
        // The keys reach the grid only while its window is active and the grid has focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(list.get()));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, column));
        // Only the first character goes to the grid, which opens the cell's editor; the rest goes
        // to the editor. For example, "2.5" sends "2" to the grid and ".5" to the editor.
        QTest::keyClicks(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, grid) << "typing opens the cell";
        QTest::keyClicks(editor, text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        // Posting the shared entry cursor writes the edited value to the table, where
        // storedOfFirst reads it.
        tdm().T_CD().post();
    }
    QVariant storedOfFirst(const char* field) {
        // Reads the entry with the lowest key straight from the table rather than through the
        // cursor.
        return tdm().db().scalar(
            QStringLiteral("SELECT %1 FROM C_COMPDATA ORDER BY AUTOINCREASE LIMIT 1")
                .arg(QLatin1String(field)));
    }

    std::unique_ptr<TF_I_LIST> list;
    RecordingPrompts prompts;
    // References into the recorder, so tests read and set the questions, notices and yes/no answer
    // under shorter names.
    QStringList& questions = prompts.questions;
    QStringList& messages = prompts.notices;
    bool& answer = prompts.answer;
    // -1 means no shooter is picked in the registration dialog until registerShooter sets one.
    qint64 pickShooter = -1;
    QString pickClass;
    QStringList errors;
    // While the fixture lives, error texts handed to the presenter are collected in errors.
    ScopedErrorPresenter errorCapture{[this](QWidget*, const QString& text) { errors << text; }};
};

TEST_F(EntryListTest, OpeningAnEmptyCompetitionShowsNoShooters) {
    // An entry of competition B must not count for A, and the stale count of 99 must be replaced
    // by 0 when the list opens.
    addEntry(competitionB, QStringLiteral("Becker"), QStringLiteral("Köln"));
    session->setEntryCount(99);
    openList();
    EXPECT_EQ(status(), QStringLiteral("Anzahl Schützen:0"));
    EXPECT_EQ(session->entryCount(), 0);
}

TEST_F(EntryListTest, OpeningNumbersByLastNameInTheUiLanguage) {
    // With English as the window language, the status line and the captions are English. The
    // numbers follow last names: Becker 1, Müller 2, Zeller 3.
    session->setLanguage(QStringLiteral("EN"));
    for (const char* name : {"Zeller", "Müller", "Becker"})
        addEntry(competitionA, QString::fromUtf8(name), QStringLiteral("Köln"));
    openList();
    EXPECT_EQ(status(), QStringLiteral("Number of shooters:3"));
    EXPECT_EQ(session->entryCount(), 3);
    EXPECT_EQ(rows(tdm().T_CD(), "NUMBER", "NACHNAME"),
              (QStringList{"1 Becker", "2 Müller", "3 Zeller"}));
    EXPECT_EQ(list->command(QStringLiteral("PReorg"))->caption(),
              QStringLiteral("Reorganise for day 2"));
    EXPECT_EQ(list->command(QStringLiteral("PNeuerSchuetze"))->caption(),
              QStringLiteral("Add a shooter to competition"));
}

TEST_F(EntryListTest, RegisteringTheFirstShooterGivesNumberOneAndTheClassFee) {
    addClasses();
    const qint64 shooter =
        addShooter(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("München"));
    openList();
    // Damen is class 2 of the competition, so the new entry takes fee 50.0.
    registerShooter(shooter, QStringLiteral("Damen"));
    Cursor& cd = tdm().T_CD();
    ASSERT_EQ(cd.recordCount(), 1);
    EXPECT_EQ(cd.asInt(QStringLiteral("SHOOTER")), shooter) << "the new entry is selected";
    EXPECT_EQ(cd.asInt(QStringLiteral("NUMBER")), 1);
    EXPECT_EQ(cd.asString(QStringLiteral("Klasse")), QStringLiteral("Damen"));
    EXPECT_DOUBLE_EQ(cd.asFloat(QStringLiteral("NG")), 50.0);
    EXPECT_EQ(session->entryCount(), 1);
    EXPECT_EQ(status(), QStringLiteral("Anzahl Schützen:1"));
    EXPECT_EQ(list->pendingClass(), QStringLiteral("Damen"));
    // The registration leaves the shooter cursor closed again.
    EXPECT_FALSE(tdm().T_TEILNEHMER().isOpen());
}

TEST_F(EntryListTest, RegisteringAfterSortingByTownNumbersInTownOrder) {
    addClasses();
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("München"));
    addEntry(competitionA, QStringLiteral("Albers"), QStringLiteral("Augsburg"));
    const qint64 shooter =
        addShooter(QStringLiteral("Zeller"), QStringLiteral("Uwe"), QStringLiteral("Köln"));
    openList();
    // After sorting by town, Köln falls between Augsburg and München. The new entry therefore gets
    // number 2 and the München entry moves to 3, so numbers follow the current order.
    clickTitle("ORT");
    registerShooter(shooter, QStringLiteral("Herren"));
    Cursor& cd = tdm().T_CD();
    EXPECT_EQ(cd.asString(QStringLiteral("NACHNAME")), QStringLiteral("Zeller"));
    EXPECT_EQ(cd.asInt(QStringLiteral("NUMBER")), 2);
    EXPECT_EQ(rows(cd, "NUMBER", "ORT"), (QStringList{"1 Augsburg", "2 Köln", "3 München"}));
    EXPECT_EQ(session->entryCount(), 3);
}

TEST_F(EntryListTest, AClassOutsideTheCompetitionCostsNothing) {
    Cursor& classes = tdm().T_CLASSES();
    classes.open();
    classes.append();
    classes.setValue(QStringLiteral("Klasse"), QStringLiteral("Gäste"));
    classes.post();
    classes.close();
    const qint64 first =
        addShooter(QStringLiteral("Albers"), QStringLiteral("Jutta"), QStringLiteral("Graz"));
    openList();
    // Gäste is in the class list but is none of the competition's six classes, so its fee is 0.
    registerShooter(first, QStringLiteral("Gäste"));
    EXPECT_EQ(rows(tdm().T_CD(), "Klasse", "NG"), (QStringList{"Gäste 0"}));
}

// Escape or the close box in the class choice must not register the shooter with the class and
// fee of the one registered before.
TEST_F(EntryListTest, ClosingTheClassChoiceRegistersNobody) {
    addClasses();
    const qint64 first =
        addShooter(QStringLiteral("Albers"), QStringLiteral("Jutta"), QStringLiteral("Graz"));
    const qint64 second =
        addShooter(QStringLiteral("Becker"), QStringLiteral("Uwe"), QStringLiteral("Linz"));
    openList();
    registerShooter(first, QStringLiteral("Damen"));
    // The two ways of leaving the class choice without an answer, each tried on the same open
    // list.
    const std::function<void(TF_AUSWL*)> ways[] = {
        [](TF_AUSWL* d) { QTest::keyClick(d->grid(), Qt::Key_Escape); },
        [](TF_AUSWL* d) { d->close(); },
    };
    for (const auto& way : ways) {
        prompts.onDialog = [this, &way](QDialog& dialog) {
            if (auto* reg = qobject_cast<TF_NEUERSCHUETZE*>(&dialog)) {
                Cursor& s = tdm().T_TEILNEHMER();
                ASSERT_TRUE(s.locate(QStringLiteral("Autoincrease"), pickShooter));
                reg->chooseLine(s.recNo());
                reg->confirm();
            } else if (qobject_cast<TF_AUSWL*>(&dialog)) {
                // closeIt is set up before exec, so the way it holds is in place to end the modal
                // class choice.
                ModalAnswer<TF_AUSWL> closeIt(way);
                dialog.exec();
            }
        };
        pickShooter = second;
        list->command(QStringLiteral("PNeuerSchuetze"))->click();
        // Only the first registration remains, still with Damen; the second shooter did not take
        // it over.
        EXPECT_EQ(rows(tdm().T_CD(), "NACHNAME", "Klasse"), (QStringList{"Albers Damen"}));
        EXPECT_EQ(status(), QStringLiteral("Keine Klasse gewählt: niemand wurde angemeldet."));
        EXPECT_EQ(session->entryCount(), 1);
        EXPECT_FALSE(tdm().T_TEILNEHMER().isOpen());
    }
}

TEST_F(EntryListTest, AShooterIsRegisteredOncePerCompetition) {
    addClasses();
    const qint64 shooter =
        addShooter(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("München"));
    // The shooter is already entered in competition B, which must not block the first registration
    // in A.
    addEntry(competitionB, QStringLiteral("Müller"), QStringLiteral("München"), shooter);
    openList();
    registerShooter(shooter, QStringLiteral("Herren"));
    EXPECT_TRUE(messages.isEmpty()) << "an entry in another competition does not count";
    // The second registration in A is refused with a message, and no entry is added.
    registerShooter(shooter, QStringLiteral("Herren"));
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "ACHTUNG! Dieser Schütze ist bereits für diesen Wettkampf angemeldet!")});
    EXPECT_EQ(tdm().T_CD().recordCount(), 1);
    EXPECT_EQ(session->entryCount(), 1);
}

TEST_F(EntryListTest, CancellingTheRegistrationAddsNothing) {
    addShooter(QStringLiteral("Müller"), QStringLiteral("Jürgen"), QStringLiteral("München"));
    openList();
    // With no shooter picked, the registration dialog gets no answer and nothing is added.
    pickShooter = -1;
    list->command(QStringLiteral("PNeuerSchuetze"))->click();
    EXPECT_EQ(tdm().T_CD().recordCount(), 0);
    EXPECT_EQ(status(), QStringLiteral("Anzahl Schützen:0"));
}

TEST_F(EntryListTest, DeletingNumberThreeOfFiveRenumbersTheRest) {
    for (const char* name : {"Albers", "Becker", "Cramer", "Dörr", "Eisele"})
        addEntry(competitionA, QString::fromUtf8(name), QStringLiteral("Bonn"));
    openList();
    Cursor& cd = tdm().T_CD();
    // Number 3 is Cramer in last-name order.
    ASSERT_TRUE(cd.locate(QStringLiteral("NUMBER"), 3));

    answer = false;
    list->command(QStringLiteral("PSchuetzeLoeschen"))->click();
    EXPECT_EQ(questions, QStringList{QStringLiteral(
                             "Löschen? | Wollen Sie wirklich diesen Schützen aus dem Wettkampf "
                             "löschen ? ")});
    EXPECT_EQ(cd.recordCount(), 5) << "Cancel deletes nothing";

    answer = true;
    // Number 3 is located again before the confirmed delete.
    ASSERT_TRUE(cd.locate(QStringLiteral("NUMBER"), 3));
    list->command(QStringLiteral("PSchuetzeLoeschen"))->click();
    // Cramer is gone, and Dörr and Eisele move up from 4 and 5 to 3 and 4.
    EXPECT_EQ(rows(cd, "NUMBER", "NACHNAME"),
              (QStringList{"1 Albers", "2 Becker", "3 Dörr", "4 Eisele"}));
    EXPECT_EQ(session->entryCount(), 4);
    EXPECT_EQ(status(), QStringLiteral("Anzahl Schützen:4"));
}

TEST_F(EntryListTest, RegisteringOrDeletingShowsTheListOnceItIsNumbered) {
    addClasses();
    for (const char* name : {"Albers", "Cramer", "Eisele"})
        addEntry(competitionA, QString::fromUtf8(name), QStringLiteral("Bonn"));
    const qint64 shooter =
        addShooter(QStringLiteral("Becker"), QStringLiteral("Uwe"), QStringLiteral("Bonn"));
    openList();
    // What the grid shows each time it reads the list afresh, and whether the wait window was
    // still up then.
    QStringList shown;
    const QAbstractItemModel* model = list->grid()->model();
    const int number = list->grid()->tableModel()->columnOfField(QStringLiteral("NUMBER"));
    const int name = list->grid()->tableModel()->columnOfField(QStringLiteral("NACHNAME"));
    // Each model reset records the rows the grid shows and whether the wait window is up. A single
    // entry holding the final list means the grid never showed the list before it was renumbered.
    QObject::connect(model, &QAbstractItemModel::modelReset, list.get(), [&] {
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, number).data().toString() + QLatin1Char(' ') +
                        model->index(r, name).data().toString();
        if (session->waitWindow().isVisible())
            rows << QStringLiteral("(wait window up)");
        shown << rows.join(QStringLiteral(", "));
    });

    registerShooter(shooter, QStringLiteral("Herren"));
    // Becker falls between Albers and Cramer. One reset shows all four rows renumbered, with the
    // wait window already gone.
    EXPECT_EQ(shown, QStringList{QStringLiteral("1 Albers, 2 Becker, 3 Cramer, 4 Eisele")});
    // Row 1 is Becker, the entry just registered.
    EXPECT_EQ(list->grid()->currentIndex().row(), 1) << "the new entry is chosen";

    shown.clear();
    answer = true;
    ASSERT_TRUE(tdm().T_CD().locate(QStringLiteral("NACHNAME"), QStringLiteral("Cramer")));
    list->command(QStringLiteral("PSchuetzeLoeschen"))->click();
    // After the confirmed delete, one reset shows the three remaining entries renumbered.
    EXPECT_EQ(shown, QStringList{QStringLiteral("1 Albers, 2 Becker, 3 Eisele")});
}

TEST_F(EntryListTest, DeleteQuestionInEnglish) {
    session->setLanguage(QStringLiteral("EN"));
    addEntry(competitionA, QStringLiteral("Albers"), QStringLiteral("Bonn"));
    openList();
    answer = false;
    list->command(QStringLiteral("PSchuetzeLoeschen"))->click();
    // Even a cancelled delete asks its question, here in English.
    EXPECT_EQ(questions,
              QStringList{QStringLiteral("Delete? | Do you realy want to delete this shooter?")});
}

TEST_F(EntryListTest, TitlesWithoutAnOrderOnlyRefresh) {
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Bonn"));
    const qint64 late = addEntry(competitionA, QStringLiteral("Albers"), QStringLiteral("Aue"));
    openList();
    clickTitle("ORT");
    // After the town title is clicked, the cursor is on the town index I_O.
    ASSERT_EQ(tdm().T_CD().indexName(), QStringLiteral("I_O"));

    // Another cursor changes an entry; the title click reads it, and keeps the town order.
    auto other = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("other"));
    other->open();
    ASSERT_TRUE(other->locate(QStringLiteral("AUTOINCREASE"), late));
    other->edit();
    other->setValue(QStringLiteral("ORT"), QStringLiteral("Zwickau"));
    other->post();
    // These titles keep the town index but read the table afresh, so Albers, now in Zwickau, sorts
    // after Becker in Bonn.
    for (const char* field : {"VBN", "STARTNUMMERNEU", "NG"}) {
        clickTitle(field);
        EXPECT_EQ(tdm().T_CD().indexName(), QStringLiteral("I_O")) << field;
    }
    EXPECT_EQ(rows(tdm().T_CD(), "NACHNAME", "ORT"),
              (QStringList{"Becker Bonn", "Albers Zwickau"}));
}

TEST_F(EntryListTest, ColumnEditModeOpensOneYellowColumn) {
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Bonn"));
    openList();
    ASSERT_TRUE(list->startColumnEdit(QStringLiteral("Klasse")));
    CursorTableModel* model = list->grid()->tableModel();
    const int klasse = model->columnOfField(QStringLiteral("Klasse"));
    // In column edit mode, only the cells of the Klasse column are editable.
    for (int col = 0; col < model->columnCount(); ++col)
        EXPECT_EQ(bool(model->flags(model->index(0, col)) & Qt::ItemIsEditable), col == klasse)
            << col;
    // MANSCHAFT cannot be opened for column editing.
    EXPECT_FALSE(list->startColumnEdit(QStringLiteral("MANSCHAFT")));
}

// Start numbers and squad positions are compared as whole numbers: 2.5 would block number 3.
TEST_F(EntryListTest, StartNumbersAndSquadPositionsTakeWholeNumbersOnly) {
    addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Bonn"));
    openList();
    const struct {
        const char* field;
        const char* typed;
        QVariant stored; ///< invalid: refused, the value stays as it was
    } cases[] = {
        {"STARTNUMMER", "2.5", {}},   {"STARTNUMMER", "0,4", {}},  {"STARTNUMMER", "3", 3.0},
        {"STARTNUMMERNEU", "9", {}},  {"STARTNUMMERNEU", "0", {}}, {"STARTNUMMERNEU", "1.5", {}},
        {"STARTNUMMERNEU", "6", 6.0},
    };
    for (const auto& c : cases) {
        errors.clear();
        // Read for each case, because an accepted case changes the value that a later refusal must
        // leave in place.
        const QVariant before = storedOfFirst(c.field);
        typeIntoColumn(c.field, QLatin1String(c.typed));
        const QVariant after = storedOfFirst(c.field);
        if (c.stored.isValid()) {
            EXPECT_TRUE(errors.isEmpty()) << c.field << " " << c.typed;
            EXPECT_EQ(after.toDouble(), c.stored.toDouble()) << c.field;
        } else {
            // A refusal shows exactly one error.
            EXPECT_EQ(errors.size(), 1) << c.field << " " << c.typed;
            EXPECT_EQ(after, before) << c.field << " " << c.typed;
        }
    }
}

// Typing into the class column replaces the class, and only a class of the class list is taken.
TEST_F(EntryListTest, ClassColumnTakesAClassOfTheListTypedOverTheOldOne) {
    addClasses();
    const qint64 key = addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Bonn"));
    // The class is set to Junioren in SQL, so the typed Herren has to replace it.
    tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET Klasse = 'Junioren' WHERE "
                                  "AUTOINCREASE = ?"),
                   {key});
    openList();
    // The column edit is started from the context menu entry. typeIntoColumn starts an edit itself
    // only when another column is open.
    list->contextMenu()->findChild<QAction*>(QStringLiteral("MKlassenzuordnung"))->trigger();
    typeIntoColumn("Klasse", QStringLiteral("Herren"));
    EXPECT_EQ(storedOfFirst("Klasse").toString(), QStringLiteral("Herren"));
    EXPECT_TRUE(errors.isEmpty());
    // Senioren is not in the class list, so the class stays Herren and the one error names the
    // refused text.
    typeIntoColumn("Klasse", QStringLiteral("Senioren"));
    EXPECT_EQ(storedOfFirst("Klasse").toString(), QStringLiteral("Herren"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("Senioren"))) << errors[0].toStdString();
}

TEST_F(EntryListTest, DetailsOpenedWhileAColumnIsEditedKeepWhatWasTyped) {
    const qint64 entry = addEntry(competitionA, QStringLiteral("Becker"), QStringLiteral("Bonn"));
    openList();
    ASSERT_TRUE(list->startColumnEdit(QStringLiteral("VBN")));
    DataGrid* grid = list->grid();
    const QModelIndex cell =
        grid->model()->index(0, grid->tableModel()->columnOfField(QStringLiteral("VBN")));
    grid->setCurrentIndex(cell);
    // indexWidget returns the open editor only while the cell is being edited. selectAll makes the
    // typed text replace the old value.
    grid->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("A-4711"));

    // The details are left with Escape: their Cancel drops only what was typed in them.
    prompts.onDialog = [](QDialog& d) { d.reject(); };
    // The typed text is not yet committed when the details open, and rejecting the details must
    // still leave A-4711 stored.
    list->command(QStringLiteral("PTeilnehmerdetails"))->click();
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT VBN FROM C_COMPDATA WHERE AUTOINCREASE = ?"),
                                {entry}),
              QVariant(QStringLiteral("A-4711")));
}

/// Entries with start numbers 1..n (in last-name order) for the squad commands.
class SquadCommandsTest : public EntryListTest {
protected:
    // Last names E01, E02 and so on make last-name order match the start numbers. SQL gives each
    // entry start number i and squad position 5.
    void addNumbered(int n) {
        for (int i = 1; i <= n; ++i) {
            const qint64 key =
                addEntry(competitionA, QStringLiteral("E%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("Bonn"));
            tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = ?, "
                                          "STARTNUMMERNEU = 5 WHERE AUTOINCREASE = ?"),
                           {double(i), key});
        }
    }
    // Lists each entry as squad/position in start-number order, with "-" for NULL; the cast turns
    // 5.0 into 5. For example, "-/5 -/5" is two entries with no squad at position 5. SQLite sorts
    // a missing start number first.
    QString squads() {
        return tdm()
            .db()
            .scalar(QStringLiteral("SELECT group_concat(coalesce(ROTTE, '-') || '/' || "
                                   "coalesce(CAST(STARTNUMMERNEU AS INTEGER), '-'), ' ') FROM "
                                   "(SELECT * FROM C_COMPDATA ORDER BY STARTNUMMER)"))
            .toString();
    }
    // True only when every command of the column is usable. The squad-size handler uses it to
    // check that the column is blocked while the dialog asks.
    bool columnUsable() const {
        for (const QString& name : list->commandNames())
            if (!list->command(name)->isUsable())
                return false;
        return true;
    }
    void click(const char* panel) { list->command(QLatin1String(panel))->click(); }
    /// The shooters-per-squad dialog typed into in turn; each text is taken with the button.
    void answerSquadSize(QStringList typed) {
        // typed is captured by value because the handler runs after this function returns. "<Esc>"
        // presses Escape on the dialog; any other text goes into the field and the button is
        // clicked.
        prompts.onDialog = [this, typed](QDialog& dialog) {
            auto* ask = qobject_cast<TF_Rottenanzahl*>(&dialog);
            ASSERT_NE(ask, nullptr);
            EXPECT_FALSE(columnUsable()) << "the column waits while it is asked";
            for (const QString& t : typed) {
                if (t == QLatin1String("<Esc>")) {
                    QTest::keyClick(&dialog, Qt::Key_Escape);
                    continue;
                }
                ask->field()->setText(t);
                ask->button()->click();
            }
        };
    }
};

TEST_F(SquadCommandsTest, SquadSizeDialogTakesOnlyOneToSixAndCancelsOnEscape) {
    addNumbered(8);
    openList();
    const QString before = squads();

    // 7 and 0 are each refused with the range message, and then Escape ends the dialog with
    // nothing squaded.
    answerSquadSize({"7", "0", "<Esc>"});
    click("PRottenzuteilungAuto");
    EXPECT_EQ(messages, QStringList(2, QStringLiteral("Eingabe muss zwischen 1 und 6 liegen!")));
    EXPECT_EQ(squads(), before) << "Escape cancels the squading";
    EXPECT_TRUE(columnUsable());

    messages.clear();
    // "x" is refused with an integer message, and 4 then splits the eight entries into two squads
    // of four without positions.
    answerSquadSize({"x", "4"});
    click("PRottenzuteilungAuto");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], QStringLiteral("'x' ist kein gültiger ganzzahliger Wert."))
        << "in the language of the window";
    EXPECT_EQ(messages[1], QStringLiteral("Rotten wurden eingeteilt; Legen Sie nun die "
                                          "Rottenpositionen manuell fest!"));
    EXPECT_EQ(squads(), QStringLiteral("1/- 1/- 1/- 1/- 2/- 2/- 2/- 2/-"));
    EXPECT_TRUE(columnUsable());
}

TEST_F(SquadCommandsTest, SquadingStopsAtAMissingStartNumber) {
    session->setLanguage(QStringLiteral("EN"));
    addNumbered(3);
    // Zeller has no start number, so squading stops with a message before any size is asked.
    // Zeller sorts first in the squad list.
    addEntry(competitionA, QStringLiteral("Zeller"), QStringLiteral("Bonn"));
    openList();
    prompts.onDialog = [](QDialog&) { ADD_FAILURE() << "no squad size is asked for"; };
    click("PRottenzuteilungAuto");
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Here the back number is missing! Action aborted!")});
    EXPECT_EQ(squads(), QStringLiteral("-/- -/5 -/5 -/5"));
    EXPECT_TRUE(columnUsable());
}

TEST_F(SquadCommandsTest, DrawingWithoutEntriesSaysSoAndGivesEverythingBack) {
    openList();
    // With no entries, both commands say so, stay usable and leave the wait window at depth 0.
    for (const char* command : {"PStartnummerAuslosen", "PRottenpositionAuto"}) {
        messages.clear();
        click(command);
        EXPECT_EQ(messages, QStringList{QStringLiteral("Für diesen Wettkampf sind keine Schützen "
                                                       "angemeldet.")})
            << command;
        EXPECT_TRUE(list->command(QLatin1String(command))->isUsable());
        EXPECT_EQ(session->waitWindow().depth(), 0);
    }
}

TEST_F(SquadCommandsTest, DrawingAndSquadsOfSixFromTheColumn) {
    for (const char* name : {"Becker", "Albers", "Cramer"})
        addEntry(competitionA, QString::fromUtf8(name), QStringLiteral("Bonn"));
    openList();
    // The draw numbers the three entries 1 to 3; positioning then puts all three into squad 1 at
    // positions 1, 2 and 3.
    click("PStartnummerAuslosen");
    EXPECT_EQ(status(), QStringLiteral("Startnummern ausgelost: 3 neue Nummern, 3 Schützen."));
    click("PRottenpositionAuto");
    EXPECT_EQ(status(), QStringLiteral("Rotten zu sechs mit Positionen: 1 Rotten, 3 Schützen."));
    EXPECT_EQ(squads(), QStringLiteral("1/1 1/2 1/3"));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT group_concat(STARTNUMMER) FROM "
                                               "(SELECT STARTNUMMER FROM C_COMPDATA ORDER BY "
                                               "STARTNUMMER)")),
              QVariant(QStringLiteral("1.0,2.0,3.0")));
    EXPECT_TRUE(messages.isEmpty());
    // After positioning, the entry cursor is on the index I_SS.
    EXPECT_EQ(tdm().T_CD().indexName(), QStringLiteral("I_SS"));
}

TEST_F(SquadCommandsTest, ClearingAsksInGermanAndCancelChangesNothing) {
    session->setLanguage(QStringLiteral("EN"));
    addNumbered(3);
    openList();
    answer = false;
    click("PStartnummernLoeschen");
    // The question is asked in German even though the window language is English; Cancel leaves
    // the start numbers and positions as they were.
    EXPECT_EQ(questions, QStringList{QStringLiteral(
                             "Löschen? | Wollen Sie die Startnummern wirklich löschen (Machen Sie "
                             "es nicht, wenn der Wettkampf schon begonnen hat!)?")});
    EXPECT_EQ(squads(), QStringLiteral("-/5 -/5 -/5"));

    answer = true;
    click("PRottenpositionenLoeschen");
    // Clearing positions sets both the squad and the position to NULL; then clearing start numbers
    // leaves only the bare count in the status line.
    EXPECT_EQ(squads(), QStringLiteral("-/- -/- -/-"));
    click("PStartnummernLoeschen");
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT count(STARTNUMMER) FROM C_COMPDATA")),
              QVariant(0));
    EXPECT_EQ(status(), QStringLiteral("3")) << "the bare number of entries";
}

TEST_F(SquadCommandsTest, PresetsOpenTheirColumnFromTheColumnAndTheMenu) {
    addNumbered(2);
    openList();
    const struct {
        const char* command;
        const char* field;
    } cases[] = {{"PStartnummernManuell", "STARTNUMMER"},
                 {"MRottenpositionManuell", "STARTNUMMERNEU"},
                 {"MRottendefinitionManuell", "ROTTE"}};
    for (const auto& c : cases) {
        // Names starting with P are panel buttons and the others are context menu actions; each
        // must leave the grid editing its field.
        if (c.command[0] == 'P')
            click(c.command);
        else
            list->contextMenu()->findChild<QAction*>(QLatin1String(c.command))->trigger();
        EXPECT_EQ(list->grid()->columnEditColumn(),
                  list->grid()->tableModel()->columnOfField(QLatin1String(c.field)))
            << c.command;
    }
}

TEST_F(SquadCommandsTest, ReorganisationAsksFirst) {
    addNumbered(2);
    openList();
    answer = false;
    click("PReorg");
    // Cancelling reports Abgebrochen, changes no squads and takes no backup.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Abgebrochen!")});
    EXPECT_EQ(squads(), QStringLiteral("-/5 -/5"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Abfrage? | Nachfolgende Aufgaben")));
    EXPECT_TRUE(listBackups(dir.path()).isEmpty()) << "nothing reorganised, nothing backed up";

    messages.clear();
    answer = true;
    click("PReorg");
    EXPECT_EQ(messages, (QStringList{QStringLiteral("los gehts!"),
                                     QStringLiteral("Daten sind nun reorganisiert; Drucken Sie "
                                                    "nun die neuen Startlisten und Startnummern "
                                                    "aus!")}));
    // Confirming squads both entries as 1/1 and 1/2 and takes exactly one backup of occasion
    // SecondDay, which still holds no squads.
    EXPECT_EQ(squads(), QStringLiteral("1/1 1/2"));
    const QVector<BackupInfo> backups = listBackups(dir.path());
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(backups[0].occasion, occasion::SecondDay);
    EXPECT_EQ(Database::open(backups[0].path)
                  ->scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE ROTTE > 0"))
                  .toInt(),
              0)
        << "the backup holds the squads before the reorganisation";
}

} // namespace

namespace {

using RegistrationDialogTest = EntriesTest;

TEST_F(RegistrationDialogTest, DeletingAClassInTheChoiceAsksFirst) {
    Cursor& classes = tdm().T_CLASSES();
    add(classes, {{"Klasse", "Herren"}});
    add(classes, {{"Klasse", "Damen"}});
    RecordingPrompts prompts;
    TF_AUSWL choice(*session, classes);
    prompts.answer = false;
    // The first delete is answered no and keeps both classes; the second is answered yes and
    // removes one. Both ask the same question.
    choice.navigator()->press(DbNavigator::Button::Delete);
    EXPECT_EQ(classes.recordCount(), 2);
    prompts.answer = true;
    choice.navigator()->press(DbNavigator::Button::Delete);
    EXPECT_EQ(classes.recordCount(), 1);
    EXPECT_EQ(prompts.questions, QStringList(2, QStringLiteral(" | Datensatz löschen?")));
}

// A class name longer than the entries' class field could never be chosen for a list.
TEST_F(RegistrationDialogTest, TheClassListRefusesNamesLongerThanAnEntrysClass) {
    Cursor& classes = tdm().T_CLASSES();
    add(classes, {{"Klasse", "Herren"}});
    QStringList errors;
    ScopedErrorPresenter capture{[&errors](QWidget*, const QString& text) { errors << text; }};
    TF_AUSWL choice(*session, classes);
    QAbstractItemModel* model = choice.grid()->model();
    // "Senioren ab 60 Jahren" has 21 characters and is refused with one error; the 20-character
    // name below is taken.
    EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("Senioren ab 60 Jahren")));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(model->setData(model->index(0, 0), QStringLiteral("Senioren ab 60 Jahre")));
    // The name taken by setData is posted, then read back from the class cursor.
    classes.post();
    EXPECT_EQ(classes.asString(QStringLiteral("Klasse")), QStringLiteral("Senioren ab 60 Jahre"));
}

TEST_F(RegistrationDialogTest, NewShooterPathPicksTheShooterHandedOver) {
    addShooter(QStringLiteral("Becker"), QStringLiteral("Uwe"), QStringLiteral("Linz"));
    Cursor& shooters = tdm().T_TEILNEHMER();
    shooters.open();
    shooters.setIndexName(QStringLiteral("I_NACHNAME"));
    TF_NEUERSCHUETZE dialog(*session, shooters);
    EXPECT_EQ(dialog.chosenShooter(), 0) << "no shooter is picked at first";
    // Confirming before any shooter is picked does not accept the dialog.
    dialog.confirm();
    EXPECT_NE(dialog.result(), int(QDialog::Accepted)) << "confirming nobody registers nobody";

    int opened = 0;
    qint64 added = 0;
    dialog.setShooterDatabaseWindow([&](QWidget*) {
        ++opened;
        // The shooter window leaves its cursor in another order when it closes.
        shooters.setIndexName(QStringLiteral("I_Ort"));
        added =
            addShooter(QStringLiteral("Albers"), QStringLiteral("Jutta"), QStringLiteral("Graz"));
        return added;
    });
    // The shooter window's callback adds Albers and leaves the cursor on I_Ort. The dialog must
    // pick Albers, show him first because Albers sorts before Becker, and set the cursor back to
    // I_NACHNAME.
    dialog.addNewShooter();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(dialog.chosenShooter(), added);
    EXPECT_EQ(dialog.lookup()->currentIndex(), 0) << "first in last-name order";
    EXPECT_EQ(shooters.indexName().toUpper(), QStringLiteral("I_NACHNAME"));

    // Closed with no shooter to hand over: nobody is picked.
    dialog.setShooterDatabaseWindow([&](QWidget*) { return qint64(0); });
    // A callback returning 0 leaves nobody picked.
    dialog.addNewShooter();
    EXPECT_EQ(dialog.chosenShooter(), 0);
}

} // namespace
