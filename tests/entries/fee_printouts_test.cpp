/*
 * Tests the fee printouts: a receipt page per entry, the starter list with fees, and the fee
 * account page built from a FeeSummary. The fixture stores three entries of competition A with
 * start numbers, classes and fees, and fills a ReportContext with the names, web address, print
 * time and confirmation image the reports draw. Each render goes through inStartNumberOrder, so
 * pages and rows follow start numbers 1, 2, 3, that is Berg, Cerny, Auer. Tests find the rendered
 * items by name and check their text, alignment, boxes and fonts, then set context.language to
 * "EN" and render again to compare captions.
 */
#include "entries/fee_printouts.h"
#include "entries_fixture.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

/// Three entries of competition A with start numbers 3, 1, 2 and fees stored.
class FeePrintoutTest : public EntriesTest {
protected:
    void SetUp() override {
        EntriesTest::SetUp();
        // Cerny has an empty class and a fee of 0, so the tests also see how a zero fee is
        // printed.
        const struct {
            const char* last;
            int startNumber;
            const char* klasse;
            double fee;
        } rows[] = {{"Auer", 3, "Damen", 50}, {"Berg", 1, "Herren", 1234.5}, {"Cerny", 2, "", 0}};
        for (const auto& r : rows) {
            const qint64 key =
                addEntry(competitionA, QLatin1String(r.last), QStringLiteral("Wels"));
            // Besides start number, class and fee, every row gets the same first name, country and
            // squad, so names print as "Last, Eva".
            tdm().db().run(QStringLiteral("UPDATE C_COMPDATA SET STARTNUMMER = ?, Klasse = ?, "
                                          "NG = ?, VORNAME = 'Eva', LLANDK = 'AUT', ROTTE = 1 "
                                          "WHERE AUTOINCREASE = ?"),
                           {r.startNumber, QLatin1String(r.klasse), r.fee, key});
            keys << key;
        }
        context.nameLine1 = QStringLiteral("Frühjahrspokal");
        context.nameLine2 = QStringLiteral("Trap");
        context.webAddress = QStringLiteral("www.example.at");
        // This fixed print time is what the Date and Time items of the fee account show, so the
        // expected texts stay the same on every run.
        context.printedAt = QDateTime(QDate(2026, 5, 2), QTime(14, 5, 9));
        context.confirmation = QImage(40, 15, QImage::Format_RGB32);
    }
    // Each call reorders the same prepared cursor by start number, so it is called again before
    // every render rather than kept across a language change.
    Cursor& inStartNumberOrder() {
        Cursor& cd = preparedEntries();
        orderByStartNumber(cd);
        return cd;
    }
    QVector<qint64> keys;
    ReportContext context;
};

TEST_F(FeePrintoutTest, ReceiptsOnePagePerEntryInStartNumberOrderWithTheCurrency) {
    const RenderedReport r = renderReceipts(inStartNumberOrder(), context, QStringLiteral("EUR"));
    ASSERT_EQ(r.pages.size(), 3u);
    EXPECT_EQ(r.pages[0].text(QStringLiteral("NACHNAME"))->text, QStringLiteral("Berg"));
    // 1234.5 becomes "1.234,50": a dot groups thousands, a comma precedes two decimals, and the
    // currency follows after a space.
    EXPECT_EQ(r.pages[0].text(QStringLiteral("NG"))->text, QStringLiteral("1.234,50 EUR"));
    // The fee 0 of Cerny prints as ",00" with no leading zero before the comma.
    EXPECT_EQ(r.pages[1].text(QStringLiteral("NG"))->text, QStringLiteral(",00 EUR"));
    EXPECT_EQ(r.pages[2].text(QStringLiteral("NACHNAME"))->text, QStringLiteral("Auer"));
    const RenderedPage& p = r.pages[0];
    EXPECT_EQ(p.text(QStringLiteral("Heading"))->text, QStringLiteral("NENNGELD-BESTÄTIGUNG"));
    EXPECT_EQ(p.text(QStringLiteral("CaptionVBN"))->text, QStringLiteral(" Wettkampf-Ausweis-N°:"));
    EXPECT_EQ(p.text(QStringLiteral("PageNumber"))->text, QStringLiteral("Seite1"));
    // Captions and values side by side: caption boxes at 10.3, values at 72 mm in the band.
    const TextItem* caption = p.text(QStringLiteral("CaptionNACHNAME"));
    const TextItem* value = p.text(QStringLiteral("NACHNAME"));
    // With captions at 10.3 mm and values at 72 mm, the value starts 61.7 mm to the right of its
    // caption on the same top line.
    EXPECT_NEAR(value->box.left() - caption->box.left(), 72.0 - 10.3, 0.01);
    EXPECT_NEAR(value->box.top(), caption->box.top(), 0.01);
    EXPECT_NE(p.image(QStringLiteral("ConfirmationPicture")), nullptr);

    // English changes the captions and the page label, but the fee below keeps the dot and comma
    // of the German run.
    context.language = QStringLiteral("EN");
    const RenderedReport e = renderReceipts(inStartNumberOrder(), context, QStringLiteral("EUR"));
    EXPECT_EQ(e.pages[0].text(QStringLiteral("CaptionNG"))->text, QStringLiteral("Entry fee:"));
    EXPECT_EQ(e.pages[0].text(QStringLiteral("NG"))->text, QStringLiteral("1.234,50 EUR"))
        << "the system's separators, whatever the language";
    EXPECT_EQ(e.pages[0].text(QStringLiteral("PageNumber"))->text, QStringLiteral("Page 1"));
    const RenderedReport list = renderStarterListWithFees(inStartNumberOrder(), context);
    // The starter list labels its page "Page: 1", unlike the "Page 1" of the receipts.
    EXPECT_EQ(list.pages[0].text(QStringLiteral("PageNumber"))->text, QStringLiteral("Page: 1"));
}

TEST_F(FeePrintoutTest, StarterListWithFeesPrintsTheStoredFeesAndAnOpenPaidMark) {
    const RenderedReport r = renderStarterListWithFees(inStartNumberOrder(), context);
    ASSERT_EQ(r.pages.size(), 1u);
    const RenderedPage& p = r.pages[0];
    QStringList names, fees, paid;
    // Items are gathered in drawing order, so each list below is in start-number order: Berg 1,
    // Cerny 2, Auer 3.
    for (const TextItem* t : p.all<TextItem>()) {
        if (t->name == QLatin1String("NAME"))
            names << t->text;
        if (t->name == QLatin1String("NG")) {
            fees << t->text;
            EXPECT_EQ(t->align, Align::Right);
        }
        if (t->name == QLatin1String("Bezahlt"))
            paid << t->text;
    }
    EXPECT_EQ(names, (QStringList{"Berg, Eva", "Cerny, Eva", "Auer, Eva"}));
    // The list prints fees without currency; 50 gives "50,00" and 0 gives ",00", each right
    // aligned.
    EXPECT_EQ(fees, (QStringList{"1.234,50", ",00", "50,00"}));
    // Nothing marks an entry as paid, so each paid column shows "0".
    EXPECT_EQ(paid, (QStringList{"0", "0", "0"}));
    EXPECT_EQ(p.text(QStringLiteral("Heading"))->text,
              QStringLiteral("STARTLISTE MIT NENNGELD-VERMERK"));
    // The start-number column heading is split over two items; this is its second line.
    EXPECT_EQ(p.text(QStringLiteral("HeadSTARTNUMMER2"))->text, QStringLiteral("nummer:"));
}

TEST_F(FeePrintoutTest, FeeAccountPlacesRowsAtFixedHeightsAndSizesFontsByMeasuring) {
    // The totals are set by hand and not summed by the code under test: 2 entries and 150, which
    // is 50 + 60 for the classes plus 40 for the one team.
    FeeSummary s;
    s.groups = {{QStringLiteral("Damen"), 1, 50}, {QStringLiteral("Herren"), 1, 60}};
    s.teams = 1;
    s.teamFees = 40;
    s.totalEntries = 2;
    s.totalFees = 150;
    const RenderedReport r = feeAccountPage(feeSummaryTexts(s, false), context);
    ASSERT_EQ(r.pages.size(), 1u);
    const RenderedPage& p = r.pages[0];
    const auto top = [&](const char* name) {
        const TextItem* t = p.text(QLatin1String(name));
        // Tops are taken relative to the printable inset; a missing item gives -1, which fails any
        // of the expected heights below.
        return t ? t->box.top() - kPrintableInset : -1.0;
    };
    // Class rows sit 5 mm apart (56 mm, then 61 mm); with two groups there is no third row.
    EXPECT_NEAR(top("Row1Class"), 56.0, 1e-9);
    EXPECT_NEAR(top("Row2Fee"), 61.0, 1e-9);
    EXPECT_EQ(p.text(QStringLiteral("Row3Class")), nullptr);
    // The team and total rows keep their fixed heights of 86 and 95 mm even though only two of the
    // class rows are filled.
    EXPECT_NEAR(top("TeamsCount"), 86.0, 1e-9); // its own height, also with rows missing
    EXPECT_NEAR(top("TotalClass"), 95.0, 1e-9);
    // Fee sums end in two spaces, the same form the fee tab of the entry list uses.
    EXPECT_EQ(p.text(QStringLiteral("TotalFee"))->text, QStringLiteral("150,00  "));
    EXPECT_EQ(p.text(QStringLiteral("Date"))->text, QStringLiteral("Datum:02.05.2026"));
    EXPECT_EQ(p.text(QStringLiteral("Time"))->text, QStringLiteral("Zeit:14:05:09"));
    EXPECT_NEAR(p.text(QStringLiteral("HeadCount"))->box.left() - kPrintableInset, 52.0, 1e-9);
    EXPECT_EQ(p.all<LineItem>().size(), 5u);

    // Headings are sized so that "TestString" is 35 mm wide, the rest 14 mm.
    const TextItem* heading = p.text(QStringLiteral("Heading"));
    const TextItem* cell = p.text(QStringLiteral("Row1Class"));
    EXPECT_TRUE(heading->font.bold);
    EXPECT_FALSE(cell->font.bold);
    // Measuring again from the heading's own size for the width of 350 gives back that size, so
    // the heading was sized by this same measurement.
    EXPECT_EQ(measuredFontSize(heading->font, int(heading->font.points), 350),
              int(heading->font.points));
    EXPECT_GT(heading->font.points, 2 * cell->font.points);
    // Centred on the frame, as measured.
    EXPECT_NEAR(heading->box.center().x() - kPrintableInset, 98.0, 1.0);

    // A competition name too long for the frame is drawn smaller, still centred on the paper.
    context.nameLine1 = QStringLiteral("Großer Preis von Grünwald 2025 mit Mannschaftswertung");
    context.nameLine2 = QStringLiteral("Internationales Trap, 125 Wurfscheiben");
    context.language = QStringLiteral("EN");
    const RenderedReport e = feeAccountPage(feeSummaryTexts(s, true), context);
    const TextItem* names = e.pages[0].text(QStringLiteral("Names"));
    EXPECT_LT(names->font.points, heading->font.points);
    EXPECT_GE(names->box.left(), kPrintableInset);
    EXPECT_LE(names->box.right(), kPrintableInset + 196.0);
    EXPECT_EQ(e.pages[0].text(QStringLiteral("Heading"))->text,
              QStringLiteral("Report of money/entry fees received:"));
    // The English total caption keeps two leading spaces.
    EXPECT_EQ(e.pages[0].text(QStringLiteral("TotalClass"))->text, QStringLiteral("  Total:"));
}

} // namespace
