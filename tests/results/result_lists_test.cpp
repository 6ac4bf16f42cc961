/*
 * Renders the printed result lists from small row sets and checks which text and line items
 * appear, with their text, colour and position. render builds a layout for a list kind, a
 * competition copy and filter texts, feeds it rows through ListRows and returns the rendered
 * pages. named gathers items by name, so that per-row columns can be counted. The tests cover
 * round columns limited by ROUNDS, filter captions in German and English, per-row colours and
 * class lines, and the sporting and repeated-series variants.
 */
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "results/result_lists.h"
#include "shell/session_state.h"

#include <gtest/gtest.h>

using namespace tallyvex;

namespace {

/// A list of a small fixture, rendered as the preview would show it.
RenderedReport render(ResultList list, const CompetitionCopy& competition,
                      std::vector<QVariantMap> rows, const QString& language = "DE",
                      const ResultListTexts& texts = {"Damen", {}}) {
    // The context language selects the captions. The default texts filter on class "Damen" with no
    // nation.
    ReportContext context;
    context.language = language;
    auto layout = resultListLayout(list, competition, texts, context);
    ListRows source(std::move(rows));
    return renderReport(*layout, &source, context);
}

// Every text item of the page with that name; for a row field there is one per printed row.
std::vector<const TextItem*> named(const RenderedPage& page, const QString& name) {
    std::vector<const TextItem*> out;
    for (const TextItem* t : page.all<TextItem>())
        if (t->name == name)
            out.push_back(t);
    return out;
}

// Every row carries the same name, so rows differ only by place and by the values passed in.
QVariantMap row(qint64 place, QVariantMap values = {}) {
    values[QStringLiteral("PLATZIERUNG")] = place;
    values.insert(QStringLiteral("NACHNAME"), QStringLiteral("Adler"));
    values.insert(QStringLiteral("VORNAME"), QStringLiteral("Eva"));
    return values;
}

TEST(ResultLists, RoundsBeyondTheCompetitionsAreNotPrinted) {
    const struct {
        int rounds;
        int printed;
    } cases[] = {{1, 1}, {3, 3}, {7, 7}, {8, 8}, {0, 8}};
    for (ResultList list : {ResultList::ClassA4, ResultList::ClassA3})
        for (bool sporting : {false, true})
            for (const auto& c : cases) {
                CompetitionCopy comp;
                comp.ROUNDS = c.rounds;
                comp.ISSPORTING = sporting;
                // The row holds only R1 and R8. With ROUNDS 3 the count is still 3, so value items
                // exist even for empty rounds within range.
                const RenderedReport r = render(list, comp, {row(1, {{"R8", 25}, {"R1", 20}})});
                int captions = 0, values = 0;
                for (int k = 1; k <= 8; ++k) {
                    captions += int(named(r.pages[0], QStringLiteral("HR%1").arg(k)).size());
                    values += int(named(r.pages[0], QStringLiteral("R%1").arg(k)).size());
                }
                EXPECT_EQ(captions, c.printed) << c.rounds << " sporting " << sporting;
                EXPECT_EQ(values, c.printed) << c.rounds << " sporting " << sporting;
            }
}

TEST(ResultLists, FilterCaptionsAndEnglishCaptions) {
    const struct {
        ResultList list;
        const char* language;
        ResultListTexts texts;
        const char* t1;
        const char* t2;
    } cases[] = {
        {ResultList::ClassA4, "DE", {"Damen", {}}, "Klasse:Damen", ""},
        {ResultList::ClassA4, "DE", {"Damen", "AUT"}, "Klasse:Damen", "Nation:AUT"},
        {ResultList::ClassA3, "EN", {"C", "AUT"}, "Class filter:C", "Nation filter:AUT"},
        {ResultList::ClassA3, "EN", {"C", {}}, "Class filter:C", "All Nations"},
        {ResultList::AllClasses, "DE", {}, "Alle Klassen", "Alle Nationen"},
        {ResultList::AllClasses, "EN", {}, "All Classes", "All Nations"},
    };
    for (const auto& c : cases) {
        for (bool sporting : {false, true}) {
            CompetitionCopy comp;
            comp.ISSPORTING = sporting;
            const RenderedPage page =
                render(c.list, comp, {}, QLatin1String(c.language), c.texts).pages.at(0);
            EXPECT_EQ(page.text("T1")->text, QString::fromUtf8(c.t1)) << c.t1;
            const TextItem* t2 = page.text("T2");
            // A missing T2 is compared as an empty string, which the first case expects.
            EXPECT_EQ(t2 ? t2->text : QString(), QString::fromUtf8(c.t2)) << c.t1;
        }
    }
    CompetitionCopy comp;
    comp.WETTER = QStringLiteral("sonnig");
    // In English, the weather text from the competition is printed as it was stored.
    const QStringList english =
        render(ResultList::AllClasses, comp, {row(1)}, "EN").pages[0].texts();
    for (const char* caption : {"RESULT LIST", "Shooter:", "State:", "BIB:", "B.N°:", "class:",
                                "Weather:", "Referees:", "sonnig"})
        EXPECT_TRUE(english.contains(QString::fromUtf8(caption))) << caption;
    EXPECT_TRUE(english.contains(QStringLiteral("Page:1")));
    // No German caption remains in the English list.
    EXPECT_FALSE(english.contains(QStringLiteral("Schütze:")));
}

TEST(ResultLists, PerRowRules) {
    CompetitionCopy comp;
    comp.ROUNDS = 8;
    std::vector<QVariantMap> rows;
    for (int place = 1; place <= 8; ++place)
        rows.push_back(row(place, {{"R1", 25},
                                   {"R2", 24},
                                   {"R3", 23},
                                   {"STECHEN", 25},
                                   {"TOTAL3", 90},
                                   {"FINALE", place == 2 ? 20 : QVariant()}}));
    for (ResultList list : {ResultList::ClassA4, ResultList::ClassA3}) {
        const RenderedPage page = render(list, comp, rows).pages.at(0);
        // The values 25, 24 and 23 are expected in red, blue and black.
        EXPECT_EQ(named(page, "R1")[0]->font.color, QColor(Qt::red));
        EXPECT_EQ(named(page, "R2")[0]->font.color, QColor(Qt::blue));
        EXPECT_EQ(named(page, "R3")[0]->font.color, QColor(Qt::black));
        EXPECT_EQ(named(page, "STECHEN")[0]->font.color, QColor(Qt::black));
        EXPECT_EQ(named(page, "NAME")[0]->text, QStringLiteral("Adler, Eva"));
        // A4: the final total only beside a final; A3: for the first six places.
        EXPECT_EQ(named(page, "TOTAL3").size(), list == ResultList::ClassA4 ? 1u : 6u);
    }

    // All classes: a line above the first row of each class.
    std::vector<QVariantMap> classes{row(1, {{"Klasse", "Herren"}}), row(2, {{"Klasse", "Herren"}}),
                                     row(1, {{"Klasse", "Damen"}})};
    const RenderedPage all = render(ResultList::AllClasses, comp, classes).pages.at(0);
    int lines = 0;
    for (const LineItem* l : all.all<LineItem>())
        lines += l->name == QLatin1String("ClassLine");
    // Two classes give two lines: one above the first Herren row and one above the Damen row.
    EXPECT_EQ(lines, 2);
    EXPECT_EQ(named(all, "Klasse").size(), 3u);
    // The class column is printed only in the all-classes list.
    EXPECT_TRUE(named(render(ResultList::ClassA4, comp, classes).pages[0], "Klasse").empty());
}

TEST(ResultLists, SportingListCarriesRoundNamesAndRepeatedSeriesRules) {
    CompetitionCopy comp;
    comp.ISSPORTING = true;
    comp.ROUNDS = 8;
    comp.R[0] = QStringLiteral("Stand A");
    const RenderedPage page = render(ResultList::ClassA4, comp, {row(1, {{"R1", 0}})}).pages[0];
    // The round name from R[0] is printed with a trailing space.
    EXPECT_EQ(page.text("HR1")->text, QStringLiteral("Stand A "));
    EXPECT_EQ(page.text("HTOTAL")->text, QStringLiteral("Total:"));
    EXPECT_EQ(named(page, "R1").size(), 1u); // 0 prints as "0"
    EXPECT_EQ(page.text("FINALE"), nullptr);

    comp.REDO = true;
    const RenderedPage redo =
        render(ResultList::ClassA4, comp, {row(1, {{"R1", 0}, {"R2", 4}, {"STARTNUMMER", 7}})})
            .pages[0];
    // Under repeated series, the R1 value of 0 is not printed.
    EXPECT_TRUE(named(redo, "R1").empty());
    // Moved left: the place column stands at the band's left edge.
    EXPECT_DOUBLE_EQ(named(redo, "R2").at(0)->box.left() - redo.text("PLATZIERUNG")->box.left(),
                     px(260));
    // These columns are left out of the repeated-series list.
    for (const char* gone : {"TOTAL", "HTOTAL", "ABZUG", "LLANDK", "HSTARTNUMMER"})
        EXPECT_EQ(redo.text(QLatin1String(gone)), nullptr) << gone;
    EXPECT_EQ(redo.text("STARTNUMMER")->text, QStringLiteral("7"));
}

} // namespace
