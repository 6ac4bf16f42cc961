/*
 * Tests how the report engine lays bands out on pages and how the painter backend turns rendered
 * items into fonts and pixels. Each layout is built in code from bands whose heights and element
 * rects are in millimetres, filled from ListRows, rendered with renderReport and checked through
 * the pages' text, line and rect items and their boxes. The cases cover page breaks, repeated
 * heads and feet, empty lists, oversized bands, multi-column labels, per-row hooks, sub-detail and
 * group bands, shrinking or cutting text to fit, font substitution and pixel placement.
 */
#include "reports/painter_backend.h"
#include "reports/report_engine.h"
#include "reports/text_fit.h"

#include <QFontInfo>
#include <gtest/gtest.h>

namespace tallyvex {
namespace {

using E = ReportElement;
using Kind = ReportBand::Kind;

// Builds n rows whose field, N unless named, holds 1 to n, so detail texts read "1", "2" and
// onwards.
ListRows numberedRows(int n, const char* field = "N") {
    ListRows rows;
    for (int i = 1; i <= n; ++i)
        rows.append({{QLatin1String(field), i}});
    return rows;
}

/// The detail texts of a page, by element name.
QStringList textsOf(const RenderedPage& page, const QString& name) {
    // Collects, in the order all() yields them, the texts of every item with that name; a page
    // without such items gives an empty list.
    QStringList out;
    for (const TextItem* t : page.all<TextItem>())
        if (t->name == name)
            out << t->text;
    return out;
}

ReportContext fixedTime() {
    // A fixed print time makes the DateTime system value predictable, printed as "12.05.2024
    // 08:05".
    ReportContext c;
    c.printedAt = QDateTime(QDate(2024, 5, 12), QTime(8, 5));
    return c;
}

// A4 portrait, margins 10 mm: the printable area runs from y 10 to y 287.
class Pagination : public ::testing::Test {
protected:
    void SetUp() override {
        // The side margins put the body's right edge at x 200 on the 210 mm wide page, where the
        // right-aligned footer text ends.
        layout.page.margins = QMarginsF(10, 10, 10, 10);
        // The 50 mm title band is what pushes page one's column header down to y 70.
        layout.addBand(Kind::Title, 50)
            .add(E::label("Heading", mmRect(0, 0, 0, 0), "Starter list"));
        layout.addBand(Kind::PageHeader, 10).add(E::label("Head", mmRect(0, 0, 0, 0), "head"));
        layout.addBand(Kind::ColumnHeader, 10).add(E::label("Cols", mmRect(0, 0, 0, 0), "Name"));
        // The value sits 2 mm below its band's top, so a band's bottom is the text's top minus 2
        // plus 20.
        layout.addBand(Kind::Detail, 20).add(E::fieldText("Value", mmRect(5, 2, 50, 0), "N"));
        // The 10 mm footer takes the bottom of the body, 277 to 287, which leaves the detail rows
        // ending at 277.
        layout.addBand(Kind::PageFooter, 10)
            .add(E::systemValue("PageNo", mmRect(0, 0, 40, 0), E::SystemValue::PageNumber, "Seite ",
                                {}, Align::Left));
        // across() makes the right-aligned date span the band, so it ends at the band's right
        // edge, x 200.
        layout.band(Kind::PageFooter)
            ->add(E::systemValue("Printed", mmRect(0, 0, 0, 0), E::SystemValue::DateTime, {}, {},
                                 Align::Right))
            .across();
    }
    ReportLayout layout{"TTEST", "TEST"};
};

TEST_F(Pagination, DetailThatDoesNotFitMovesToTheNextPage) {
    // Page 1: body from 10+10+50+10 = 80 to 287-10 = 277, room for 9 rows of 20 mm;
    // page 2: body from 30, room for 12.
    ListRows rows = numberedRows(25);
    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    // 9 + 12 + 4 = 25 rows over three pages.
    ASSERT_EQ(report.pages.size(), 3u);
    EXPECT_EQ(textsOf(report.pages[0], "Value").size(), 9);
    EXPECT_EQ(textsOf(report.pages[1], "Value").size(), 12);
    EXPECT_EQ(textsOf(report.pages[2], "Value"), (QStringList{"22", "23", "24", "25"}));

    for (const RenderedPage& page : report.pages) {
        for (const TextItem* t : page.all<TextItem>()) {
            if (t->name == "Value") {
                // Each row's band bottom, text top minus 2 plus 20, must not pass the footer's top
                // at 277.
                EXPECT_LE(t->box.top() - 2 + 20, 277.0 + 1e-6) << t->text.toStdString();
            }
        }
    }
    // Page 2 starts right below its heads: page header 10..20, column header 20..30.
    EXPECT_DOUBLE_EQ(report.pages[1].text("Value")->box.top(), 32.0);
    // Page one held rows 1 to 9, so page two starts with 10 at 30 + 2.
    EXPECT_EQ(report.pages[1].text("Value")->text, "10");
}

TEST_F(Pagination, TitleOnlyOnPageOneHeadsAndFeetOnEveryPage) {
    ListRows rows = numberedRows(25);
    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    ASSERT_EQ(report.pages.size(), 3u);
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        const RenderedPage& page = report.pages[i];
        EXPECT_EQ(page.text("Heading") != nullptr, i == 0);
        ASSERT_TRUE(page.text("Head"));
        EXPECT_DOUBLE_EQ(page.text("Head")->box.top(), 10.0);
        ASSERT_TRUE(page.text("Cols"));
        // Page one has page header 10..20, title 20..70 and column header from 70; later pages
        // drop the title, so the column header moves up to 20.
        EXPECT_DOUBLE_EQ(page.text("Cols")->box.top(), i == 0 ? 70.0 : 20.0);
        ASSERT_TRUE(page.text("PageNo"));
        EXPECT_EQ(page.text("PageNo")->text, QStringLiteral("Seite %1").arg(i + 1));
        // The footer's top is 287 minus its 10 mm height.
        EXPECT_DOUBLE_EQ(page.text("PageNo")->box.top(), 277.0);
        EXPECT_EQ(page.text("Printed")->text, "12.05.2024 08:05");
        // Across the band and right-aligned: the text stands at the band's right edge, and its
        // box is the part of the band it prints on.
        EXPECT_DOUBLE_EQ(page.text("Printed")->box.right(), 200.0);
        // The box is only as wide as the printed date, not the 190 mm band.
        EXPECT_LT(page.text("Printed")->box.width(), 40.0);
    }
}

TEST_F(Pagination, EmptyListPrintsHeadsOrNothing) {
    ListRows none;
    // With printIfEmpty left at its default, an empty list still gives one page with the title and
    // heads.
    RenderedReport report = renderReport(layout, &none, fixedTime());
    ASSERT_EQ(report.pages.size(), 1u);
    EXPECT_TRUE(report.pages[0].text("Heading"));
    EXPECT_TRUE(textsOf(report.pages[0], "Value").isEmpty());

    layout.printIfEmpty = false; // the back numbers: no entry, no page
    report = renderReport(layout, &none, fixedTime());
    EXPECT_TRUE(report.pages.empty());
}

TEST(ReportEngine, BandTallerThanThePagePrintsOncePerPageAndEnds) {
    ReportLayout layout("TBIG", "BIG");
    layout.page.margins = QMarginsF(10, 10, 10, 10);
    // 300 mm exceeds the 277 mm body, so no page can hold the band: each row gets a page of its
    // own and rendering ends after the third.
    layout.addBand(Kind::Detail, 300).add(E::fieldText("Value", mmRect(0, 0, 10, 0), "N"));
    ListRows rows = numberedRows(3);
    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    ASSERT_EQ(report.pages.size(), 3u);
    EXPECT_EQ(report.pages[2].text("Value")->text, "3");
}

// A layout fills its column heads beside the detail line, holding both bands at once: the
// heads added after more bands exist must still print.
TEST(ReportEngine, ABandFilledAfterMoreBandsWereAddedPrintsWhatItWasGiven) {
    ReportLayout layout("THEAD", "HEAD");
    ReportBand& header = layout.addBand(Kind::ColumnHeader, 5);
    ReportBand& detail = layout.addBand(Kind::Detail, 5);
    // These eight bands are added after the two references were taken, so those references must
    // stay valid while the layout grows.
    for (int i = 0; i < 8; ++i)
        layout.addBand(Kind::Summary, 1, QStringLiteral("Spare%1").arg(i));
    header.add(E::label("Head", mmRect(0, 0, 20, 5), QStringLiteral("Name")));
    detail.add(E::fieldText("Value", mmRect(0, 0, 20, 5), "N"));
    ListRows rows = numberedRows(2);
    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    ASSERT_EQ(report.pages.size(), 1u);
    ASSERT_NE(report.pages[0].text("Head"), nullptr);
    EXPECT_EQ(report.pages[0].text("Head")->text, QStringLiteral("Name"));
    EXPECT_EQ(textsOf(report.pages[0], "Value"), (QStringList{"1", "2"}));
}

// The address labels: A4 portrait without top and bottom margin, 8 mm left and right, three
// columns of 60.6 mm, 6 mm apart, labels 37 mm high.
TEST(ReportEngine, LabelsFillColumnsTopToBottomThenTheNextPage) {
    ReportLayout layout("TQRETT", "QRETT");
    // With no top or bottom margin, 297 mm holds eight 37 mm labels (296 mm) per column; three
    // columns hold 24 per page and label 25 goes to page two.
    layout.page.margins = QMarginsF(8, 0, 8, 0);
    layout.page.columns = 3;
    layout.page.columnGap = 6.0;
    // Each column starts 60.6 + 6 = 66.6 mm to the right of the one before.
    layout.page.columnWidth = 60.6;
    layout.addBand(Kind::Detail, 37.0)
        .add(E::fieldText("QRDBText1", mmRect(0.8, 10.3, 0, 0), "Nachname", ReportFont::pt(9)));
    ListRows rows;
    for (int i = 1; i <= 25; ++i)
        rows.append({{"Nachname", QStringLiteral("S%1").arg(i)}});

    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    ASSERT_EQ(report.pages.size(), 2u);
    const auto labels = report.pages[0].all<TextItem>();
    ASSERT_EQ(labels.size(), 24u);
    struct Case {
        int index;
        double x, y;
    };
    // Labels run down a column first: index 7, the eighth, is last in column one at 7 × 37 + 10.3
    // = 269.3, and index 8 opens column two at x 8 + 66.6 + 0.8 = 75.4.
    for (const Case c :
         {Case{0, 8.8, 10.3}, Case{7, 8.8, 7 * 37 + 10.3}, Case{8, 8 + 66.6 + 0.8, 10.3},
          Case{16, 8 + 2 * 66.6 + 0.8, 10.3}, Case{23, 8 + 2 * 66.6 + 0.8, 7 * 37 + 10.3}}) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(labels[std::size_t(c.index)]->text, QStringLiteral("S%1").arg(c.index + 1));
        EXPECT_NEAR(labels[std::size_t(c.index)]->box.left(), c.x, 1e-9);
        EXPECT_NEAR(labels[std::size_t(c.index)]->box.top(), c.y, 1e-9);
    }
    ASSERT_EQ(report.pages[1].all<TextItem>().size(), 1u);
    EXPECT_EQ(report.pages[1].all<TextItem>()[0]->text, "S25");
    // Page two starts again at column one's left, 8 + 0.8 = 8.8.
    EXPECT_NEAR(report.pages[1].all<TextItem>()[0]->box.topLeft().x(), 8.8, 1e-9);
}

// The starter list's rules: alternating row colours and a line above each squad from the second
// on; the hook's changes stay until it changes them again.
TEST(ReportEngine, PerRowHookChangesColourVisibilityAndHoldsBandsBack) {
    ReportLayout layout("TSTART", "START");
    ReportBand& detail = layout.addBand(Kind::Detail, 5, "Detail");
    detail.add(E::line("Separator", QPointF(3.2, 0), QPointF(184.4, 0)));
    detail.add(E::fieldText("Squad", mmRect(0, 0, 10, 0), "ROTTE"));
    int previousSquad = 0;
    int printed = 0;
    // The hook runs before each detail row with that row, the band and its elements; what it sets
    // on them shapes the printed row.
    detail.beforePrint = [&](ReportBand::Print& p) {
        const int squad = p.row->value("ROTTE").toInt();
        // Returning early leaves previousSquad and printed untouched, so the held-back row neither
        // shifts the colours nor triggers a separator.
        if (squad < 0) { // a row the list holds back
            p.print = false;
            return;
        }
        // Visible on the first row of each squad from 2 on: printed rows 2 and 4, counting from
        // zero, whose tops are 12.7 + 10 and 12.7 + 20.
        p.element("Separator")->visible = squad > previousSquad && squad >= 2;
        // printed counts only rows that print, so the six printed rows alternate white, grey,
        // white and on.
        p.band.colour = (printed++ % 2) ? QColor(229, 229, 229) : QColor(Qt::white);
        // Red is set from the first squad-3 row on; earlier rows keep the default black.
        if (squad == 3)
            p.element("Squad")->font.color = Qt::red;
        previousSquad = squad;
    };
    ListRows rows;
    for (int squad : {1, 1, -1, 2, 2, 3, 3})
        rows.append({{"ROTTE", squad}});

    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    ASSERT_EQ(report.pages.size(), 1u);
    const RenderedPage& page = report.pages[0];
    const QStringList squads = textsOf(page, "Squad");
    EXPECT_EQ(squads, (QStringList{"1", "1", "2", "2", "3", "3"}));

    std::vector<double> lineTops;
    for (const LineItem* l : page.all<LineItem>())
        if (l->name == "Separator")
            lineTops.push_back(l->line.y1());
    // The held-back row takes no room: rows sit at 12.7 + 5 * i.
    EXPECT_EQ(lineTops, (std::vector<double>{12.7 + 2 * 5, 12.7 + 4 * 5}));

    std::vector<QColor> colours;
    for (const RectItem* r : page.all<RectItem>())
        if (r->name == "Detail")
            colours.push_back(r->fill);
    ASSERT_EQ(colours.size(), 6u);
    EXPECT_EQ(colours[0], QColor(Qt::white));
    EXPECT_EQ(colours[1], QColor(229, 229, 229));
    EXPECT_EQ(colours[2], QColor(Qt::white));

    const auto texts = page.all<TextItem>();
    // Only the Squad fields are text items here, so index 3 is the second squad-2 row and index 4
    // the first squad-3 row.
    EXPECT_EQ(texts[3]->font.color, QColor(Qt::black));
    EXPECT_EQ(texts[4]->font.color, QColor(Qt::red));
}

// Team receipt and team list: a page per team with a line per member, and a team without
// members printed with or without an empty member line.
TEST(ReportEngine, SubDetailRowsFollowTheirParentAndNewPagePerRow) {
    ReportLayout layout("TTEAM", "TEAM");
    layout.addBand(Kind::Detail, 20).add(E::fieldText("Team", mmRect(0, 0, 50, 0), "TEAMNAME"));
    ReportBand& members = layout.addBand(Kind::SubDetail, 8);
    members.add(E::label("Caption", mmRect(2, 2, 60, 0), "Schütze:"));
    members.add(E::fieldText("Member", mmRect(85, 2, 40, 0), "NACHNAME"));
    std::map<QString, ListRows> byTeam;
    byTeam["A"] = ListRows({{{"NACHNAME", "Huber"}}, {{"NACHNAME", "Maier"}}});
    byTeam["B"] = ListRows();
    // Sub-detail rows come from childRows, called with each team's row; team B's list is empty.
    layout.childRows = [&](const RowSource& team) { return &byTeam[team.text("TEAMNAME")]; };
    ListRows teams({{{"TEAMNAME", "A"}}, {{"TEAMNAME", "B"}}});

    RenderedReport report = renderReport(layout, &teams, fixedTime());
    ASSERT_EQ(report.pages.size(), 1u);
    // Without printIfEmpty on the member band, team B prints its team line but no member line, and
    // both teams share one page.
    EXPECT_EQ(textsOf(report.pages[0], "Member"), (QStringList{"Huber", "Maier"}));
    EXPECT_EQ(textsOf(report.pages[0], "Team"), (QStringList{"A", "B"}));

    layout.band(Kind::Detail)->newPagePerRow = true;
    // Now team B prints one member band, its caption and an empty member field, and each team gets
    // its own page.
    members.printIfEmpty = true;
    report = renderReport(layout, &teams, fixedTime());
    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(textsOf(report.pages[0], "Member"), (QStringList{"Huber", "Maier"}));
    EXPECT_EQ(textsOf(report.pages[1], "Member"), (QStringList{""}));
    EXPECT_EQ(textsOf(report.pages[1], "Caption").size(), 1);
}

TEST(ReportEngine, GroupHeaderPrintsWhenTheKeyChangesAndSummaryEndsTheList) {
    ReportLayout layout("TGROUP", "GROUP");
    ReportBand& group = layout.addBand(Kind::GroupHeader, 8);
    // The header prints before the first row and again each time Klasse differs from the previous
    // row's value.
    group.groupKey = [](const RowSource& r) { return r.value("Klasse"); };
    group.add(E::fieldText("Class", mmRect(0, 0, 50, 0), "Klasse"));
    layout.addBand(Kind::Detail, 5).add(E::fieldText("Name", mmRect(0, 0, 50, 0), "NACHNAME"));
    layout.addBand(Kind::Summary, 5).add(E::label("End", mmRect(0, 0, 50, 0), "Ende"));
    ListRows rows({{{"Klasse", "A"}, {"NACHNAME", "1"}},
                   {{"Klasse", "A"}, {"NACHNAME", "2"}},
                   {{"Klasse", "B"}, {"NACHNAME", "3"}}});
    const RenderedReport report = renderReport(layout, &rows, fixedTime());
    // The summary band follows the last detail row, once.
    EXPECT_EQ(report.pages[0].texts(), (QStringList{"A", "1", "2", "B", "3", "Ende"}));
}

// A text never runs out of its box: it shrinks down to its smallest size, then is cut. What
// fits stays as laid out.
TEST(ReportEngine, EveryTextFitsItsBox) {
    const struct {
        const char* text;
        double boxWidth;
        double points;
        bool shrunk;
        bool cut;
    } cases[] = {
        {"GER", 20, 10, false, false},
        {"Müller-Lüdenscheidt", 28, 10, true, false},
        {"Müller-Lüdenscheidt von und zu Hohenwaldeck", 28, 10, true, true},
        {"123456", 4, 5, false, true}, // already below the smallest size: only cut
    };
    for (const auto& c : cases) {
        ReportLayout layout{"TFIT", "FIT"};
        layout.addBand(Kind::Detail, 10)
            .add(E::label("Name", mmRect(0, 0, c.boxWidth, 5), QString::fromUtf8(c.text),
                          ReportFont::pt(c.points)));
        ListRows rows = numberedRows(1);
        const RenderedReport report = renderReport(layout, &rows, fixedTime());
        const TextItem* t = report.pages.at(0).text("Name");
        ASSERT_NE(t, nullptr);
        // The width is measured with the item's final font, which may already be shrunk.
        EXPECT_LE(printedWidth(t->text, t->font), c.boxWidth) << c.text;
        EXPECT_EQ(t->font.points < c.points, c.shrunk) << c.text;
        // Shrinking never goes below minimumFitPoints of the laid-out size; only after reaching
        // that floor is the text cut.
        EXPECT_GE(t->font.points, minimumFitPoints(c.points)) << c.text;
        // A cut text ends in the ellipsis character U+2026.
        EXPECT_EQ(t->text.endsWith(QChar(0x2026)), c.cut) << t->text.toStdString();
        EXPECT_EQ(t->box.size(), QSizeF(c.boxWidth, 5.0)) << "the box stays as laid out";
    }
}

TEST(PainterBackend, LayoutFontsMapToTheInstalledTwins) {
    struct Case {
        const char* asked;
        bool bold;
        const char* family;
        bool printedBold;
    };
    // Arial Black is asked without bold yet maps to Liberation Sans printed bold; each family
    // keeps the asked point size.
    for (const Case c : {Case{"Arial", false, "Liberation Sans", false},
                         Case{"Arial Narrow", true, "Liberation Sans Narrow", true},
                         Case{"Courier", false, "Liberation Mono", false},
                         Case{"Courier New", false, "Liberation Mono", false},
                         Case{"Arial Black", false, "Liberation Sans", true}}) {
        SCOPED_TRACE(c.asked);
        ReportFont asked = ReportFont::pt(12, c.bold);
        asked.family = QString::fromLatin1(c.asked);
        const QFont font = printFont(asked);
        // QFontInfo reports the family actually resolved, so this checks the installed font and
        // not only the requested name.
        EXPECT_EQ(QFontInfo(font).family(), QString::fromLatin1(c.family));
        EXPECT_EQ(font.bold(), c.printedBold);
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 12.0);
    }
}

TEST(PainterBackend, PrimitivesLandWhereTheirMillimetresSay) {
    RenderedReport report;
    report.paperSize = QSizeF(100, 50);
    RenderedPage page;
    page.items.emplace_back(RectItem{"Box", QRectF(20, 10, 10, 5), Qt::black, QColor(), 0});
    page.items.emplace_back(TextItem{"T", QRectF(60, 20, 30, 10), "X", ReportFont::pt(20),
                                     Align::Left, QColor(Qt::red), false});
    report.pages.push_back(page);
    // 254 dots per inch is 10 dots per mm, since an inch is 25.4 mm: the 100 × 50 mm paper becomes
    // 1000 × 500 pixels.
    const QImage image = pageImage(report, 0, 254); // 10 dots per mm
    ASSERT_EQ(image.size(), QSize(1000, 500));
    // The rect spans pixels 200..300 by 100..150, so (250, 125) is its centre, while (190, 125)
    // lies 10 pixels left of it on white paper.
    EXPECT_EQ(QColor(image.pixel(250, 125)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(190, 125)), QColor(Qt::white));
    // The text box spans pixels 600..900 by 200..300; (880, 280) lies inside it, where the red
    // behind the text shows.
    EXPECT_EQ(QColor(image.pixel(880, 280)), QColor(Qt::red)); // opaque box behind the text
}

} // namespace
} // namespace tallyvex
