/*
 * Tests for rendering back numbers and the starter list. The fixture's entry helper adds an entry
 * to competition A and sets its start number, squad (ROTTE), STARTNUMMERNEU, a first name, class
 * Damen and country AUT. context builds a ReportContext for a language. texts gathers the text of
 * every element with a given name, page by page. The tests check start-number order, captions per
 * language and paper, page geometry and draw order, final mode, that withOnlyEntry restores the
 * cursor even when its work throws, and the squad lines of the starter list.
 */
#include "data/cursor_guards.h"
#include "entries/entry_printouts.h"
#include "entries_fixture.h"

#include <stdexcept>

namespace tallyvex::test {
namespace {

class EntryPrintoutTest : public EntriesTest {
protected:
    /// An entry of the current competition with start number, squad and position.
    qint64 entry(const char* last, QVariant start, QVariant squad = {}, QVariant position = {}) {
        // A second private cursor edits the new row, so the list cursor under test is untouched.
        const qint64 key = addEntry(competitionA, QString::fromUtf8(last), QStringLiteral("Graz"));
        auto c = tdm().privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("fixture"));
        c->open();
        c->locate(QStringLiteral("AUTOINCREASE"), key);
        c->edit();
        c->setValue(QStringLiteral("STARTNUMMER"), start);
        c->setValue(QStringLiteral("ROTTE"), squad);
        c->setValue(QStringLiteral("STARTNUMMERNEU"), position);
        c->setValue(QStringLiteral("VORNAME"), QStringLiteral("Eva"));
        c->setValue(QStringLiteral("Klasse"), QStringLiteral("Damen"));
        c->setValue(QStringLiteral("LLANDK"), QStringLiteral("AUT"));
        c->post();
        return key;
    }
    static ReportContext context(const char* language) {
        ReportContext c;
        c.language = QLatin1String(language);
        c.nameLine1 = QStringLiteral("Frühjahrspokal");
        return c;
    }
    // Walks every page in order and keeps the text of items with this name, so one list holds one
    // value per back number.
    static QStringList texts(const RenderedReport& r, const QString& element) {
        QStringList out;
        for (const RenderedPage& p : r.pages)
            for (const TextItem* t : p.all<TextItem>())
                if (t->name == element)
                    out << t->text;
        return out;
    }
};

// The start numbers are added as 12, 3 and 7, and the pages come out 3, 7, 12, one back number per
// page. The cursor is moved to its last row (Cerny in last-name order) to check it is left there.
TEST_F(EntryPrintoutTest, BackNumbersOnePageEachInStartNumberOrder) {
    entry("Berger", 12, 2);
    entry("Auer", 3, 1);
    entry("Cerny", 7, 1);
    Cursor& entries = preparedEntries(); // last-name order
    entries.last();
    const QString order = entries.indexName();

    const RenderedReport portrait =
        printBackNumbers(entries, BackNumberPaper::Portrait, context("EN"));
    EXPECT_EQ(texts(portrait, QStringLiteral("Number")), (QStringList{"3", "7", "12"}));
    EXPECT_EQ(texts(portrait, QStringLiteral("LastName")),
              (QStringList{"Auer", "Cerny", "Berger"}));
    // In portrait the squad caption and its value are separate items, and class and country carry
    // English captions.
    EXPECT_EQ(texts(portrait, QStringLiteral("SquadCaption")).first(), "Squad:");
    EXPECT_EQ(texts(portrait, QStringLiteral("Squad")).first(), "1");
    EXPECT_EQ(texts(portrait, QStringLiteral("Class")).first(), "Class:Damen");
    EXPECT_EQ(texts(portrait, QStringLiteral("Nation")).first(), "Country:AUT");
    // The list keeps its order and its row.
    EXPECT_EQ(entries.indexName(), order);
    EXPECT_EQ(entries.asString(QStringLiteral("NACHNAME")), "Cerny");

    const RenderedReport landscape =
        printBackNumbers(entries, BackNumberPaper::Landscape, context("DE"));
    EXPECT_EQ(texts(landscape, QStringLiteral("Number")), (QStringList{"3", "7", "12"}));
    // In landscape with DE, the squad is one text "ROTTE:" plus the value, and the country prints
    // without a caption.
    EXPECT_EQ(texts(landscape, QStringLiteral("Squad")),
              (QStringList{"ROTTE:1", "ROTTE:1", "ROTTE:2"}));
    EXPECT_EQ(texts(landscape, QStringLiteral("Class")).first(), "Klasse:Damen");
    EXPECT_EQ(texts(landscape, QStringLiteral("Nation")).first(), "AUT");

    // An empty row list renders no pages.
    EXPECT_TRUE(renderBackNumbers({}, BackNumberPaper::Portrait, context("DE")).pages.empty());
}

// What the office hands out looks as drawn: the foot carries the wide product banner unstretched,
// the head's line is not covered by the white box of name line 1, and the starter list's
// labels stand on white.
TEST_F(EntryPrintoutTest, BannerHeadLineAndLabelsPrintAsDrawn) {
    // The banner's box must keep the image's width-to-height ratio within 0.05. Drawing order is
    // the order in page.items, so the Head line must come after the Name1 text to be painted over
    // its white box.
    entry("Auer", 3, 1);
    session->setWebAddress(QStringLiteral("www.example.at"));
    const RenderedReport number =
        printBackNumbers(preparedEntries(), BackNumberPaper::Portrait, session->reportContext());
    ASSERT_EQ(number.pages.size(), 1u);
    const RenderedPage& page = number.pages[0];
    const ImageItem* banner = page.image(QStringLiteral("Banner"));
    ASSERT_NE(banner, nullptr);
    EXPECT_NEAR(banner->box.width() / banner->box.height(),
                double(banner->image.width()) / banner->image.height(), 0.05);
    int name1 = -1, headLine = -1;
    for (int i = 0; i < int(page.items.size()); ++i) {
        if (const auto* t = std::get_if<TextItem>(&page.items[size_t(i)]);
            t && t->name == QLatin1String("Name1"))
            name1 = i;
        if (const auto* l = std::get_if<LineItem>(&page.items[size_t(i)]);
            l && l->band == QLatin1String("Head"))
            headLine = i;
    }
    ASSERT_GE(name1, 0);
    EXPECT_GT(headLine, name1) << "the line is drawn over the white box below it";

    // Starter list labels have a white background, while WebAddress has an invalid colour, meaning
    // no fill.
    const RenderedReport list = printStarterList(preparedEntries(), context("DE"));
    for (const char* label : {"Name1", "Heading", "HSquad", "HName", "HClass"})
        EXPECT_EQ(list.pages[0].text(QLatin1String(label))->background, QColor(Qt::white)) << label;
    EXPECT_FALSE(list.pages[0].text(QStringLiteral("WebAddress"))->background.isValid());
}

// One row with long names and one with empty fields, printed on both papers, give two pages each.
// Every item's bottom edge must lie within the printable area, with 1e-6 allowed for rounding.
TEST_F(EntryPrintoutTest, EveryBackNumberPrintsWholeWithinThePrintableArea) {
    const std::vector<BackNumber> rows{
        {"1", "Huber-Wallner", "Maximilian", "1", "Herren", "AUT", {}},
        {"2", "Ott", "Eva", "", "", "", {}}};
    for (BackNumberPaper paper : {BackNumberPaper::Portrait, BackNumberPaper::Landscape}) {
        const RenderedReport r = renderBackNumbers(rows, paper, context("DE"));
        ASSERT_EQ(r.pages.size(), 2u);
        const QRectF printable = backNumberLayout(paper, context("DE"))->page.printable();
        for (const RenderedPage& page : r.pages) {
            for (const Primitive& item : page.items) {
                const QRectF box = std::visit(
                    [](const auto& p) -> QRectF {
                        // A line has no box, so one is built from its end points and normalised,
                        // because p2 may lie above or left of p1.
                        if constexpr (std::is_same_v<std::decay_t<decltype(p)>, LineItem>)
                            return QRectF(p.line.p1(), p.line.p2()).normalized();
                        else
                            return p.box;
                    },
                    item);
                EXPECT_LE(box.bottom(), printable.bottom() + 1e-6)
                    << (paper == BackNumberPaper::Portrait ? "portrait " : "landscape ")
                    << std::visit([](const auto& p) { return p.name.toStdString(); }, item);
            }
        }
    }
}

// With the final flag set, the squad caption becomes FINALE and no squad value prints. The class
// field shows "Treffer:" with the seventh row field (118), and the country gets the caption LAND.
TEST_F(EntryPrintoutTest, FinalModeShowsTheHitsAndNoSquad) {
    const RenderedReport r = renderBackNumbers({{"1", "Ott", "Eva", "4", "Damen", "AUT", "118"}},
                                               BackNumberPaper::Portrait, context("DE"), true);
    EXPECT_EQ(texts(r, QStringLiteral("SquadCaption")), QStringList{"FINALE"});
    EXPECT_TRUE(texts(r, QStringLiteral("Squad")).isEmpty());
    EXPECT_EQ(texts(r, QStringLiteral("Class")), QStringList{"Treffer:118"});
    EXPECT_EQ(texts(r, QStringLiteral("Nation")), QStringList{"LAND:AUT"});
}

// withOnlyEntry limits the cursor to Berger for the callback, so backNumbersOf sees only him.
// Afterwards the filter text, the count of 3 and the row on Berger are back.
TEST_F(EntryPrintoutTest, OneEntryFilterIsUndoneAlsoWhenPrintingFails) {
    entry("Auer", 1, 1);
    const qint64 berger = entry("Berger", 2, 1);
    entry("Cerny", 3, 1);
    addEntry(competitionB, QStringLiteral("Dorn"), QStringLiteral("Linz"));
    Cursor& entries = preparedEntries();
    const QString filter = entries.filterText();

    QStringList printed;
    withOnlyEntry(entries, berger, [&] {
        for (const BackNumber& b : backNumbersOf(entries))
            printed << b.lastName;
    });
    EXPECT_EQ(printed, QStringList{"Berger"});
    EXPECT_EQ(entries.filterText(), filter);
    EXPECT_EQ(entries.recordCount(), 3);
    EXPECT_EQ(entries.asInt(QStringLiteral("AUTOINCREASE")), berger);

    // The cursor is first moved to the first row. Even though the callback throws and the
    // exception propagates, the list's own filter stays active, the count is 3, and the cursor
    // stands on Berger.
    entries.first();
    EXPECT_THROW(withOnlyEntry(entries, berger, [] { throw std::runtime_error("printer gone"); }),
                 std::runtime_error);
    EXPECT_EQ(entries.filterText(), filter);
    EXPECT_TRUE(entries.filtered());
    EXPECT_EQ(entries.recordCount(), 3);
    EXPECT_EQ(entries.asInt(QStringLiteral("AUTOINCREASE")), berger);
}

// For each case the table is emptied and entries get start numbers 1..n. An entry with a squad
// gets a position of i % 6 + 1 (1..6), and squad 0 gets null squad and position.
TEST_F(EntryPrintoutTest, StarterListDrawsALineAboveEachSquadFromTheSecond) {
    const struct {
        const char* what;
        std::vector<int> squads; // by start number; 0: no squad
        QStringList linesAbove;  // the start numbers under a line
    } cases[] = {
        {"two squads of six", {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2}, {"7"}},
        {"no squads", {0, 0, 0}, {}},
        {"squads out of start-number order", {1, 2, 1, 3}, {"2", "4"}},
    };
    for (const auto& c : cases) {
        tdm().db().run(QStringLiteral("DELETE FROM C_COMPDATA"));
        for (size_t i = 0; i < c.squads.size(); ++i)
            entry("Auer", int(i + 1), c.squads[i] ? QVariant(c.squads[i]) : QVariant(),
                  c.squads[i] ? QVariant(int(i % 6 + 1)) : QVariant());
        const RenderedReport r = printStarterList(preparedEntries(), context("DE"));
        ASSERT_EQ(r.pages.size(), 1u) << c.what;
        QStringList under;
        double lineY = -1;
        // lineY holds the height of the last SquadLine. The next StartNumber text must start 0.4
        // below it and is recorded as "under a line"; then lineY is reset so only that one text
        // counts. In the third case squad 1 returns at start number 3 without a line, so lines
        // mark only 2 and 4.
        for (const Primitive& p : r.pages[0].items) {
            if (const auto* l = std::get_if<LineItem>(&p);
                l && l->name == QLatin1String("SquadLine"))
                lineY = l->line.y1();
            if (const auto* t = std::get_if<TextItem>(&p);
                t && t->name == QLatin1String("StartNumber") && lineY >= 0) {
                EXPECT_NEAR(t->box.top() - lineY, 0.4, 1e-6) << c.what;
                under << t->text;
                lineY = -1;
            }
        }
        EXPECT_EQ(under, c.linesAbove) << c.what;
    }

    // Without entries the title and the column header still print.
    tdm().db().run(QStringLiteral("DELETE FROM C_COMPDATA"));
    // English texts are checked, and a single page still carries the heading, the squad header and
    // page number 1.
    const RenderedReport empty = printStarterList(preparedEntries(), context("EN"));
    ASSERT_EQ(empty.pages.size(), 1u);
    EXPECT_EQ(empty.pages[0].text(QStringLiteral("Heading"))->text, "Entry list:");
    EXPECT_EQ(empty.pages[0].text(QStringLiteral("HSquad"))->text, "Squad:");
    EXPECT_EQ(empty.pages[0].text(QStringLiteral("PageNumber"))->text, "Page: 1");
}

} // namespace
} // namespace tallyvex::test
