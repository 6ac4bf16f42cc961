/*
 * Checks the club window TF_VER, built on the club list that prepareClubList prepares. The grid's
 * third column is titled "Land" but edits and sorts Abkuerzung, cut to ten characters. A column
 * title click selects an index only where the column has one, and Panel5's search then compares
 * with that index's field. The English captions, the address export, the label preview and the
 * close rules are checked through the panels. Answers to prompts come from the fixture's typed,
 * asked and notices.
 */
#include "masterdata/club_window.h"

#include "masterdata/address_export.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata_fixture.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTest>

namespace tallyvex::test {
namespace {

class ClubWindowTest : public MasterDataTest {
protected:
    // Processing events after show lets the window finish its first activation before the test
    // acts.
    void open() {
        window = std::make_unique<TF_VER>(*session, prepareClubList(tdm()));
        window->show();
        QApplication::processEvents();
    }
    void click(const char* panel) { window->panel(QString::fromLatin1(panel))->click(); }
    // Clicks 5 pixels inside the left edge of the section at half the header's height, which
    // QHeaderView takes as a click on that column's title.
    void clickTitle(int col) {
        QHeaderView* h = window->grid()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + 5, h->height() / 2));
    }
    QString current(const char* field) { return clubs().asString(QString::fromLatin1(field)); }

    std::unique_ptr<TF_VER> window;
};

// Both clubs have Land 43. Writing column 2 must change only Abkuerzung, and Land must stay 43.
TEST_F(ClubWindowTest, ColumnTitledLandEditsAndSortsTheShortField) {
    addClub({{"Vereinsname", "SV Tirol"}, {"Abkuerzung", "TIR"}, {"Land", 43}});
    addClub({{"Vereinsname", "BSV Wien"}, {"Abkuerzung", "WIE"}, {"Land", 43}});
    open();
    // By name, BSV Wien sorts before SV Tirol, so it is the current row at first.
    EXPECT_EQ(current("Vereinsname"), QStringLiteral("BSV Wien")); // by name at first
    auto* m = window->grid()->tableModel();
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Land"));

    // Twelve characters are typed, and the stored value keeps the first ten.
    m->setCellValue(0, 2, QStringLiteral("ABCDEFGHIJKL"));
    clubs().post();
    EXPECT_EQ(tdm()
                  .db()
                  .scalar(QStringLiteral(
                      "SELECT Abkuerzung FROM C_Vereine WHERE Vereinsname = 'BSV Wien'"))
                  .toString(),
              QStringLiteral("ABCDEFGHIJ")); // ten characters
    EXPECT_EQ(
        tdm()
            .db()
            .scalar(QStringLiteral("SELECT Land FROM C_Vereine WHERE Vereinsname = 'BSV Wien'"))
            .toInt(),
        43);

    // The Land title selects I_A, and the Ansprechperson title has no index, so the order stays
    // I_A.
    clickTitle(2);
    EXPECT_EQ(clubs().indexName(), QStringLiteral("I_A"));
    clickTitle(1); // "Ansprechperson" does not sort
    EXPECT_EQ(clubs().indexName(), QStringLiteral("I_A"));
}

// Under I_P the order is 1010, 5020, 9020, so "5" lands on B-Club's 5020. The prompt still reads
// "Vereinsname:".
TEST_F(ClubWindowTest, SearchAfterSortingByPostcodeComparesPostcodes) {
    addClub({{"Vereinsname", "A-Club"}, {"Postleitzahl", "9020"}});
    addClub({{"Vereinsname", "B-Club"}, {"Postleitzahl", "5020"}});
    addClub({{"Vereinsname", "C-Club"}, {"Postleitzahl", "1010"}});
    open();
    clickTitle(3);
    EXPECT_EQ(clubs().indexName(), QStringLiteral("I_P"));
    typed = QStringLiteral("5");
    click("Panel5");
    // asked records the caption and the label of the search prompt.
    EXPECT_EQ(asked, (QStringList{"QUORVANE-TALLYVEX", "Vereinsname:"}));
    EXPECT_EQ(current("Vereinsname"), QStringLiteral("B-Club"));
    // An unset answer is a cancelled prompt, and the cursor does not move.
    typed.reset(); // cancelled: no search
    click("Panel5");
    EXPECT_EQ(current("Vereinsname"), QStringLiteral("B-Club"));
    // An empty answer goes to the first row in postcode order, C-Club with 1010.
    typed = QString();
    click("Panel5");
    EXPECT_EQ(current("Vereinsname"), QStringLiteral("C-Club"));
}

// In English, Panel3 exports and reports the native path, and Panel8 previews labels whose
// QRDBText6 shows the club's Abkuerzung. close() is refused, and only Panel4 hides the window.
TEST_F(ClubWindowTest, EnglishCaptionsExportAndClose) {
    addClub({{"Vereinsname", "SV Tirol"}, {"Abkuerzung", "TIR"}});
    session->setLanguage(QStringLiteral("EN"));
    open();
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("Panel1"))->text(),
              QStringLiteral("Club administration:"));
    EXPECT_EQ(window->panel(QStringLiteral("Panel3"))->caption(),
              QStringLiteral("Export adresses"));
    EXPECT_EQ(window->panel(QStringLiteral("Panel5"))->caption(), QStringLiteral("Search"));
    const auto* m = window->grid()->tableModel();
    EXPECT_EQ(m->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Attn:"));

    click("Panel3");
    const QString path = dir.filePath(addressFileDef(AddressList::Clubs).fileName);
    EXPECT_EQ(notices, QStringList{QStringLiteral("All data have been exported to file: \"%1\"!")
                                       .arg(QDir::toNativeSeparators(path))});
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Clubs).fileName),
              QByteArray("\"SV Tirol\",\"\",\"\",\"\",\"\",\"TIR\"\r\n"));

    click("Panel8");
    ASSERT_EQ(labels.previewed.size(), 1u);
    EXPECT_EQ(labels.previewed[0].pages.at(0).text(QStringLiteral("QRDBText6"))->text,
              QStringLiteral("TIR"));

    window->close();
    // The window stays visible because close() alone is refused.
    EXPECT_TRUE(window->isVisible());
    click("Panel4");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(clubs().isOpen()); // stays open with the last order
}

} // namespace
} // namespace tallyvex::test
