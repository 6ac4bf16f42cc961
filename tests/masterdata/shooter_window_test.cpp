/*
 * Checks the shooter window TF_SHO end to end through its panels, grid, header and navigator, with
 * every dialog it opens handed to the test's onDialog. Opened for a new shooter, it inserts a row
 * and shows the details dialog, and handedOverShooter stays 0 until Panel4 or Escape closes the
 * window. Column titles choose the index that both the grid order and the Panel5 search follow.
 * Birth dates are taken in the details dialog and in the grid only with a four-digit year. A
 * refused date reports one error and keeps the editor open. Further tests cover the results
 * history, the club list of the details dialog, label order and the address export with its
 * failure.
 */
#include "masterdata/shooter_window.h"

#include "data/database.h"
#include "data/values.h"
#include "masterdata/address_export.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_details.h"
#include "masterdata/shooter_history_window.h"
#include "masterdata_fixture.h"
#include "shell/wait_window.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/field_binders.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace tallyvex::test {
namespace {

class ShooterWindowTest : public MasterDataTest {
protected:
    /// Shows the window as the menu does and lets its first activation run.
    void open(TF_SHO::Opening opening = TF_SHO::Opening::Browse) {
        // The Opening value decides whether the window starts by browsing or by adding a shooter.
        window = std::make_unique<TF_SHO>(*session, prepareShooterList(tdm()), nullptr, opening);
        window->show();
        QApplication::processEvents();
    }
    void click(const char* panel) { window->panel(QString::fromLatin1(panel))->click(); }
    // Looks up the column of the field in the grid model and clicks 5 pixels into its title
    // section.
    void clickTitle(const QString& field) {
        DataGrid* g = window->grid();
        const int col = g->tableModel()->columnOfField(field);
        QHeaderView* h = g->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    }
    // Reads the stored key of the shooter with this last name straight from C_SHOOTERS.
    qint64 keyOf(const QString& lastName) {
        return tdm()
            .db()
            .scalar(QStringLiteral("SELECT Autoincrease FROM C_SHOOTERS WHERE Nachname = ?"),
                    {lastName})
            .toLongLong();
    }

    std::unique_ptr<TF_SHO> window;
};

// During the dialog the cursor is in Insert. Closing the details hides the dialog, but the key is
// handed back only when Panel4 closes the window.
TEST_F(ShooterWindowTest, OpenedForANewShooterAppendsItShowsItsDetailsAndHandsBackItsKey) {
    addShooter({{"Nachname", "Alt"}});
    int dialogs = 0;
    // onDialog is called for each dialog the window shows, and the count checks that the details
    // open exactly once.
    onDialog = [&](QDialog& d) {
        ++dialogs;
        auto& details = dynamic_cast<TF_SHO_DETAIL&>(d);
        d.show();
        EXPECT_EQ(shooters().state(), Cursor::State::Insert);
        QTest::keyClicks(details.control(QStringLiteral("Nachname")), QStringLiteral("Neumann"));
        details.closePanel()->click();
        EXPECT_FALSE(d.isVisible());
    };
    open(TF_SHO::Opening::NewShooter);
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(window->handedOverShooter(), 0); // until the window closes
    EXPECT_EQ(shooters().recordCount(), 2);

    click("Panel4");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(session->closeAllowed());
    EXPECT_GT(keyOf(QStringLiteral("Neumann")), 0);
    EXPECT_EQ(window->handedOverShooter(), keyOf(QStringLiteral("Neumann")));
}

// "Ergebnisse" shows the competitions of the shooter the office stands on, newest first.
TEST_F(ShooterWindowTest, ResultsShowTheCompetitionsOfTheShooterUnderTheCursor) {
    // Bauer has entries in both competitions, and Alt only in the second. Standing on Bauer, the
    // history dialog must list two rows, the newer Sommercup first with Bauer's 70.
    addShooter({{"Nachname", "Alt"}});
    addShooter({{"Nachname", "Bauer"}});
    Database& db = tdm().db();
    for (const auto& [key, day, name] : {std::tuple{1, QDate(2025, 5, 1), "Frühjahrscup"},
                                         std::tuple{2, QDate(2026, 6, 1), "Sommercup"}})
        db.run(QStringLiteral("INSERT INTO C_COMPETE (LFN, DATUM1, BEZEICHNUNG1, ROUNDS, "
                              "Anzahlwurfscheiben) VALUES (?, ?, ?, 3, 25)"),
               {key, dateToDays(day), QString::fromUtf8(name)});
    for (const auto& [competition, shooter, total] :
         {std::tuple{1, keyOf(QStringLiteral("Bauer")), 60},
          std::tuple{2, keyOf(QStringLiteral("Bauer")), 70},
          std::tuple{2, keyOf(QStringLiteral("Alt")), 50}})
        db.run(QStringLiteral("INSERT INTO C_COMPDATA (INOREF, SHOOTER, TOTAL, R1, R2, R3) "
                              "VALUES (?, ?, ?, 20, 20, 20)"),
               {competition, shooter, total});
    QStringList lines;
    // Collects each row of the history table as one string of its cells joined by "|".
    onDialog = [&](QDialog& d) {
        auto& history = dynamic_cast<TF_SHO_HISTORY&>(d);
        QTableWidget* t = history.competitions();
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c)
                if (const QTableWidgetItem* item = t->item(r, c))
                    cells << item->text();
            lines << cells.join(QLatin1Char('|'));
        }
    };
    open();
    ASSERT_TRUE(shooters().locate(QStringLiteral("Nachname"), QStringLiteral("Bauer")));
    click("PanelHistory");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Sommercup"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("70"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("Frühjahrscup"))) << lines[1].toStdString();
}

// Zander sorts before the last row, Zürcher. The key handed back must be Zander's, and Zürcher's
// row must keep its name, so the insert did not write over it.
TEST_F(ShooterWindowTest, ANewShooterSortedBeforeTheLastOneIsHandedBackAndTheLastOneKept) {
    addShooter({{"Nachname", "Alt"}});
    addShooter({{"Nachname", "Zürcher"}});
    onDialog = [&](QDialog& d) {
        auto& details = dynamic_cast<TF_SHO_DETAIL&>(d);
        d.show();
        QTest::keyClicks(details.control(QStringLiteral("Nachname")), QStringLiteral("Zander"));
        details.closePanel()->click();
    };
    open(TF_SHO::Opening::NewShooter);
    click("Panel4");
    EXPECT_GT(keyOf(QStringLiteral("Zürcher")), 0) << "the last shooter keeps his name";
    EXPECT_EQ(window->handedOverShooter(), keyOf(QStringLiteral("Zander")));
}

// Opened from the menu, no dialog opens, the key is 0, and the cursor stands on the first shooter
// by last name.
TEST_F(ShooterWindowTest, FromTheMenuTheKeyIsZeroUntilCloseHandsBackTheCurrentShooter) {
    addShooter({{"Nachname", "Alt"}});
    addShooter({{"Nachname", "Berg"}});
    int dialogs = 0;
    onDialog = [&](QDialog&) { ++dialogs; };
    open();
    EXPECT_EQ(dialogs, 0);
    EXPECT_EQ(window->handedOverShooter(), 0);
    EXPECT_EQ(shooters().indexName(), QStringLiteral("I_Nachname"));
    EXPECT_EQ(shooters().asString(QStringLiteral("Nachname")), QStringLiteral("Alt"));

    // A shooter typed straight into a new grid row gets its key only when it is stored; the
    // caller must still receive it.
    window->navigator()->press(DbNavigator::Insert);
    auto* m = window->grid()->tableModel();
    // insertRow() gives the grid row being inserted, and a negative value would mean no insert is
    // pending.
    ASSERT_GE(m->insertRow(), 0);
    m->setCellValue(m->insertRow(), 0, QStringLiteral("Christ"));
    // Panel4 stores the pending row before the window closes, so Christ gets a key that can be
    // handed back.
    click("Panel4");
    EXPECT_EQ(shooters().state(), Cursor::State::Browse);
    EXPECT_GT(keyOf(QStringLiteral("Christ")), 0);
    EXPECT_EQ(window->handedOverShooter(), keyOf(QStringLiteral("Christ")));
}

// While the window is open, the session refuses to close. close() and reject() both leave the
// window visible.
TEST_F(ShooterWindowTest, CloseIsRefusedExceptThroughTheCloseCommand) {
    open();
    EXPECT_FALSE(session->closeAllowed());
    window->close();
    window->reject();
    EXPECT_TRUE(window->isVisible());
    // Escape is the close command, as Panel4 is.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(session->closeAllowed());
}

TEST_F(ShooterWindowTest, SearchComparesWithTheFieldOfTheSortedColumn) {
    addShooter({{"Nachname", "Adler"}, {"Ort", "Wien"}});
    addShooter({{"Nachname", "Bauer"}, {"Ort", "Graz"}});
    addShooter({{"Nachname", "Zeller"}, {"Ort", "Innsbruck"}});
    open();

    // Under I_Nachname, "b" lands on Bauer, and the prompt is labelled with the last-name field.
    typed = QStringLiteral("b");
    click("Panel5");
    EXPECT_EQ(asked, (QStringList{"QUORVANE-V5-SCORING", "Last Name:"}));
    EXPECT_EQ(shooters().asString(QStringLiteral("Nachname")), QStringLiteral("Bauer"));

    clickTitle(QStringLiteral("Ort"));
    EXPECT_EQ(shooters().indexName(), QStringLiteral("I_Ort"));
    // Under I_Ort the order is Graz, Innsbruck, Wien, so "H" lands on Innsbruck, which belongs to
    // Zeller.
    typed = QStringLiteral("H");
    click("Panel5");
    EXPECT_EQ(shooters().asString(QStringLiteral("Nachname")), QStringLiteral("Zeller"));

    // A title without an order keeps the order; a cancelled search stays where it is, an
    // empty one goes to the first row.
    clickTitle(QStringLiteral("Geburtsdatum"));
    EXPECT_EQ(shooters().indexName(), QStringLiteral("I_Ort"));
    typed.reset();
    click("Panel5");
    EXPECT_EQ(shooters().asString(QStringLiteral("Ort")), QStringLiteral("Innsbruck"));
    typed = QString();
    click("Panel5");
    // An empty answer goes to the first row under I_Ort, Graz.
    EXPECT_EQ(shooters().asString(QStringLiteral("Ort")), QStringLiteral("Graz"));
}

// The layout has eleven columns. Columns with an index are exactly those with a valid title color,
// and each of those indexes can be set on the shooter cursor.
TEST_F(ShooterWindowTest, TitleClicksChooseTheOrdersOfTheLayout) {
    const QStringList expected = {
        "I_Nachname",   "I_Vorname",   "",        "", "", "I_PLZ", "I_Ort", "I_LAND",
        "I_BUNDESLAND", "I_WETTKAMPF", "I_Verein"};
    const auto columns = TF_SHO::gridColumns();
    ASSERT_EQ(columns.size(), expected.size());
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(TF_SHO::indexOfField(columns[i].field), expected[i]) << i;
        EXPECT_EQ(columns[i].titleColor.isValid(), !expected[i].isEmpty()) << i;
        // Every order exists on the table.
        if (!expected[i].isEmpty()) {
            EXPECT_NO_THROW(shooters().setIndexName(expected[i]));
        }
    }
}

// The English header texts of columns 2 and 9 and the panel captions are fixed strings of the
// layout.
TEST_F(ShooterWindowTest, EnglishCaptions) {
    session->setLanguage(QStringLiteral("EN"));
    open();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Shooter´s Database:"));
    const auto* m = window->grid()->tableModel();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("B.N°:"));
    EXPECT_EQ(m->headerData(9, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Reg.N°"));
    EXPECT_EQ(window->panel(QStringLiteral("Panel3"))->caption(),
              QStringLiteral("Export Adresses"));
    EXPECT_EQ(window->panel(QStringLiteral("Panel_Detailsanzeigen"))->caption(),
              QStringLiteral("Details"));
}

TEST_F(ShooterWindowTest, DetailsOfferTheClubsAndStoreTheChosenOne) {
    addClub({{"Vereinsname", "SV Tirol"}});
    addClub({{"Vereinsname", "BSV Wien"}});
    // Closing the club cursor makes the details dialog open the club list itself, and the dialog
    // must close it again afterwards.
    clubs().close(); // the club window was never opened in this run
    addShooter({{"Nachname", "Alt"}});
    session->setLanguage(QStringLiteral("EN"));
    open();
    onDialog = [&](QDialog& d) {
        auto& details = dynamic_cast<TF_SHO_DETAIL&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Shooter`s details:"));
        EXPECT_EQ(details.label(QStringLiteral("Ort"))->text(), QStringLiteral("City:"));
        DbComboBox* list = details.clubList();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), QStringLiteral("SV Tirol")); // the club list's own order
        d.show();
        // Emitting activated for row 1 picks BSV Wien as a user's choice would, and closing the
        // panel stores it in WK_VEREIN.
        list->activated(1);
        details.closePanel()->click();
    };
    click("Panel_Detailsanzeigen");
    EXPECT_FALSE(tdm().Vereine().isOpen());
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT WK_VEREIN FROM C_SHOOTERS")).toString(),
              QStringLiteral("BSV Wien"));
}

// The two-digit year is refused with one error. The cell stays in edit with the typed text
// selected and the focus kept, so the next typing replaces it.
TEST_F(ShooterWindowTest, ABirthDateRefusedInTheGridStaysInEditWithItsTextSelected) {
    addShooter({{"Nachname", "Adler"}, {"Geburtsdatum", QDate(1950, 1, 1)}});
    open();
    // The window must be active so the editor gets the focus and the Tab key.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    DataGrid* g = window->grid();
    const QModelIndex cell =
        g->model()->index(0, g->tableModel()->columnOfField(QStringLiteral("Geburtsdatum")));
    g->setCurrentIndex(cell);
    g->edit(cell);
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(cell));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("12.05.65"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(errors.size(), 1);
    ASSERT_EQ(g->indexWidget(cell), editor) << "the cell stays in edit";
    EXPECT_EQ(editor->selectedText(), QStringLiteral("12.05.65"));
    EXPECT_TRUE(editor->hasFocus());

    // The selected text is replaced, and the four-digit date is accepted without a second error.
    QTest::keyClicks(editor, QStringLiteral("12.05.1965"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(errors.size(), 1);
    shooters().post();
    shooters().refresh();
    EXPECT_EQ(shooters().asDate(QStringLiteral("Geburtsdatum")), QDate(1965, 5, 12));
}

// Printing labels right after Insert shows the preview, but the empty new row is not stored, and
// the table still holds one shooter.
TEST_F(ShooterWindowTest, LabelsPrintedRightAfterInsertStoreNoEmptyShooter) {
    addShooter({{"Nachname", "Adler"}});
    open();
    window->navigator()->press(DbNavigator::Button::Insert);
    ASSERT_EQ(shooters().state(), Cursor::State::Insert);
    click("Panel8");
    EXPECT_EQ(labels.previewed.size(), 1u);
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT count(*) FROM C_SHOOTERS")).toInt(), 1);
}

TEST_F(ShooterWindowTest, ADoubleClickOnARowOpensItsDetails) {
    addShooter({{"Nachname", "Adler"}, {"Ort", "Wien"}});
    addShooter({{"Nachname", "Bauer"}, {"Ort", "Graz"}});
    open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QStringList opened;
    onDialog = [&](QDialog&) { opened << shooters().asString(QStringLiteral("Nachname")); };

    // The first click opens the cell's editor; the second click of the double click then
    // lands on the editor, as it does for the office.
    DataGrid* g = window->grid();
    // Targets the Ort cell of the second row, Bauer's.
    const QPoint pos =
        g->visualRect(g->model()->index(1, g->tableModel()->columnOfField(QStringLiteral("Ort"))))
            .center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, pos);
    QApplication::processEvents();
    // After the first click, the focus widget is the cell editor inside the grid's viewport.
    QWidget* editor = QApplication::focusWidget();
    ASSERT_TRUE(editor && g->viewport()->isAncestorOf(editor)) << "no cell editor was opened";
    QTest::mouseDClick(editor, Qt::LeftButton, {}, editor->rect().center());
    EXPECT_EQ(opened, QStringList{QStringLiteral("Bauer")});
}

// Closing by the title bar reports no error and does not post. The cursor keeps the typed "Grazer"
// while the table still holds "Graz", and the club list is closed again.
TEST_F(ShooterWindowTest, DetailsClosedByTheTitleBarKeepTheTypedTextPendingUnstored) {
    addShooter({{"Nachname", "Alt"}, {"Ort", "Graz"}});
    open();
    onDialog = [&](QDialog& d) {
        auto& details = dynamic_cast<TF_SHO_DETAIL&>(d);
        d.show();
        QWidget* town = details.control(QStringLiteral("Ort"));
        town->setFocus();
        QTest::keyClicks(town, QStringLiteral("er"));
        d.close(); // the title-bar button, with the focus still in the field
        EXPECT_FALSE(d.isVisible());
    };
    click("Panel_Detailsanzeigen");
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(shooters().state(), Cursor::State::Browse);
    EXPECT_EQ(shooters().asString(QStringLiteral("Ort")), QStringLiteral("Grazer"));
    EXPECT_EQ(tdm().db().scalar(QStringLiteral("SELECT Ort FROM C_SHOOTERS")).toString(),
              QStringLiteral("Graz"));
    EXPECT_FALSE(tdm().Vereine().isOpen());
}

// Each typed text is tried in the details dialog and then in the grid cell. Accepted dates must be
// stored; refused ones must report an error and keep 1950-01-01. "31.02.1970" is refused as no
// real date, while "3.1.2001" with one-digit day and month is accepted.
TEST_F(ShooterWindowTest, DetailsAndGridTakeABirthDateOnlyWithItsFourDigitYear) {
    struct Case {
        const char* typed;
        QDate stored; ///< invalid: refused, the row keeps its date
    };
    const Case cases[] = {
        {"12.05.1965", QDate(1965, 5, 12)},
        {"3.1.2001", QDate(2001, 1, 3)},
        {"12.05.65", {}},
        {"12.05", {}},
        {"31.02.1970", {}},
    };
    addShooter({{"Nachname", "Alt"}, {"Geburtsdatum", QDate(1950, 1, 1)}});
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        errors.clear();
        // onDialog is set again for each case, so it always sees the current case.
        onDialog = [&](QDialog& d) {
            auto& details = dynamic_cast<TF_SHO_DETAIL&>(d);
            d.show();
            auto* date = static_cast<QLineEdit*>(details.control(QStringLiteral("Geburtsdatum")));
            date->selectAll();
            QTest::keyClicks(date, QString::fromLatin1(c.typed));
            details.closePanel()->click();
            // A refused date keeps the dialog open. Typing the old date back lets it close without
            // changing the row.
            if (d.isVisible()) { // refused: the dialog stays; take the input back and leave
                EXPECT_FALSE(c.stored.isValid());
                date->selectAll();
                QTest::keyClicks(date, QStringLiteral("01.01.1950"));
                details.closePanel()->click();
            }
        };
        click("Panel_Detailsanzeigen");
        EXPECT_EQ(errors.isEmpty(), c.stored.isValid())
            << errors.join(QLatin1Char('\n')).toStdString();
        const QDate expected = c.stored.isValid() ? c.stored : QDate(1950, 1, 1);
        EXPECT_EQ(shooters().state(), Cursor::State::Browse);
        // Rereads the row so the check sees the stored date, not the edited buffer.
        shooters().refresh(); // read back what was stored
        EXPECT_EQ(shooters().asDate(QStringLiteral("Geburtsdatum")), expected);
        // Resets the stored date to 1950-01-01, so the grid part and the next case start from the
        // same value.
        shooters().edit();
        shooters().setValue(QStringLiteral("Geburtsdatum"), QDate(1950, 1, 1));
        shooters().post();

        // The same text typed into the grid's cell.
        errors.clear();
        CursorTableModel* model = window->grid()->tableModel();
        const QModelIndex cell =
            model->index(0, model->columnOfField(QStringLiteral("Geburtsdatum")));
        // setData returns false for a refused date and reports it through the error presenter.
        EXPECT_EQ(model->setData(cell, QString::fromLatin1(c.typed), Qt::EditRole),
                  c.stored.isValid());
        EXPECT_EQ(errors.isEmpty(), c.stored.isValid());
        shooters().post();
        shooters().refresh();
        EXPECT_EQ(shooters().asDate(QStringLiteral("Geburtsdatum")), expected);
        shooters().edit();
        shooters().setValue(QStringLiteral("Geburtsdatum"), QDate(1950, 1, 1));
        shooters().post();
    }
}

// Two exports give two notices and append, so "Alt" appears twice in the file.
TEST_F(ShooterWindowTest, ExportNamesTheFileAndAFailureNamesThePath) {
    addShooter({{"Nachname", "Alt"}});
    open();
    const QString path = dir.filePath(addressFileDef(AddressList::Shooters).fileName);
    click("Panel3");
    click("Panel3");
    ASSERT_EQ(notices.size(), 2);
    EXPECT_EQ(notices[0], QStringLiteral("All shooters have been exported to file: \"%1\"!")
                              .arg(QDir::toNativeSeparators(path)));
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Shooters).fileName).count("\"Alt\""), 2);

    // A folder where the file should be: nothing is written, the error names the path and the
    // wait window is gone again.
    ASSERT_TRUE(QFile::remove(path));
    // A folder with the file's name blocks the write. There is no notice, and one FileError
    // message names the native path. The wait window is gone again and the shooter window stays
    // open.
    ASSERT_TRUE(QDir(dir.path()).mkdir(addressFileDef(AddressList::Shooters).fileName));
    click("Panel3");
    EXPECT_EQ(notices.size(), 2);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("FileError ==> ")));
    EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(path)));
    EXPECT_EQ(session->waitWindow().depth(), 0);
    EXPECT_TRUE(window->isVisible());
}

// Under Postleitzahl, 1010 comes before 9020, so the labels must list Berg before Alt.
TEST_F(ShooterWindowTest, LabelsFollowTheShownOrder) {
    addShooter({{"Nachname", "Alt"}, {"Postleitzahl", "9020"}});
    addShooter({{"Nachname", "Berg"}, {"Postleitzahl", "1010"}});
    open();
    clickTitle(QStringLiteral("Postleitzahl"));
    click("Panel8");
    ASSERT_EQ(labels.previewed.size(), 1u);
    const auto& page = labels.previewed[0].pages.at(0);
    QStringList names;
    // Every QRDBText1 item on the first page carries a last name, and the items are collected in
    // page order.
    for (const TextItem* t : page.all<TextItem>())
        if (t->name == QLatin1String("QRDBText1"))
            names << t->text;
    EXPECT_EQ(names, (QStringList{"Berg", "Alt"}));
}

} // namespace
} // namespace tallyvex::test
