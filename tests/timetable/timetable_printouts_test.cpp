/*
 * Tests the timetable printouts: the shooter entry text, the range choices for print columns, the
 * colour timetable, and the timetable with shooters. That last one is first built into the TSQT
 * work table, then printed. A championship-size day then pushes squads above 99 through
 * scoresheets, colours and the work table. TimetablePrintoutTest enters shooters under competition
 * key 3 as Eva from GER; its copy has sequence 123456 for round 1 and 654321 for round 3.
 */
#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/tdm.h"
#include "session_fixture.h"
#include "timetable/timetable_printouts.h"

using namespace tallyvex;
using namespace tallyvex::test;

namespace {

// Start numbers are padded to four digits in brackets, and a five-digit number stays whole. A long
// first name is shortened, while a shorter one stays whole.
TEST(TimetablePrintouts, ShooterEntryPadsTheNumberAndCutsLongNames) {
    const struct {
        qint64 start;
        const char *last, *first, *entry;
    } cases[] = {
        {7, "Huber", "Anna", "[0007] Huber,Anna-AUT"},
        {123, "Huber-Wallner", "Maximilian", "[0123] Huber-Wallner,Max-AUT"},
        {5, "Huber-Wallner", "Maxim", "[0005] Huber-Wallner,Maxim-AUT"}, // 20 characters stay
        {12345, "Huber", "Anna", "[12345] Huber,Anna-AUT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shooterEntryText(c.start, QString::fromUtf8(c.last), QString::fromUtf8(c.first),
                                   QStringLiteral("AUT")),
                  QString::fromUtf8(c.entry));
}

TEST(TimetablePrintouts, OnlyTheTwelveRangesAreAPrintColumn) {
    // Item 0 is the no-printout choice; positions 1 to 12 map to their own column, anything else
    // to column 0.
    EXPECT_EQ(rangeChoiceItems(false).first(), "kein Ausdruck");
    EXPECT_EQ(rangeChoiceItems(true).at(9), "Range9");
    for (int position : {-1, 0, 13})
        EXPECT_EQ(printColumnOfItem(position), 0) << position;
    EXPECT_EQ(printColumnOfItem(9), 9);
}

class TimetablePrintoutTest : public SessionTest {
protected:
    static constexpr CompetitionKey kKey = 3;

    void SetUp() override {
        SessionTest::SetUp();
        // SAR is indexed from 0: index 0 is round 1, index 2 is round 3.
        copy.SAR[0] = QStringLiteral("123456");
        copy.SAR[2] = QStringLiteral("654321");
    }
    void entry(int start, int squad, const char* last) {
        add(tdm().T_CD(), {{"INOREF", kKey},
                           {"STARTNUMMER", start},
                           {"ROTTE", squad},
                           {"NACHNAME", last},
                           {"VORNAME", "Eva"},
                           {"LLANDK", "GER"}});
    }
    // Builds a slot in memory on 12.05.2026 with only start hour and cell texts; range numbers
    // count from 1, so range r fills cells[r - 1].
    static TimetableSlot slot(int hour, std::initializer_list<std::pair<int, const char*>> cells) {
        TimetableSlot s;
        s.date = QDate(2026, 5, 12);
        s.start = QTime(hour, 0);
        for (const auto& [range, text] : cells)
            s.cells[size_t(range - 1)] = QString::fromLatin1(text);
        return s;
    }
    /// The rows of the timetable with shooters' work table: P0 | field of the range.
    QStringList squadTable(int range) {
        // Walks the work table from first to eof, joining each row's P0 with the field of the
        // chosen range.
        Cursor& t = tdm().TSQT();
        QStringList out;
        for (t.first(); !t.eof(); t.next())
            out << t.asString(QStringLiteral("P0")) + QLatin1Char('|') +
                       t.asString(QStringLiteral("P%1").arg(range));
        return out;
    }
    ReportContext context(const char* language) {
        ReportContext c;
        c.language = QLatin1String(language);
        // nameLine1 is the text the colour timetable prints in QRLabel16.
        c.nameLine1 = QStringLiteral("Maipokal");
        return c;
    }

    CompetitionCopy copy;
};

TEST_F(TimetablePrintoutTest, ColourTimetableCellsLinesLegendAndHeaders) {
    // 12:3 prints; 5:8 prints without colour; "7" is a single character and "3:9" has round 9, so
    // neither prints; 1:1 on range 12 prints in the second slot.
    const QVector<TimetableSlot> day{slot(8, {{1, "12:3"}, {2, "5:8"}, {3, "7"}, {4, "3:9"}}),
                                     slot(9, {{12, "1:1"}})};
    const RenderedReport r = printColourTimetable(tdm(), day, false, context("EN"));
    ASSERT_EQ(r.pages.size(), 1u);
    const RenderedPage& page = r.pages[0];

    std::vector<const TextItem*> cells;
    std::vector<const RectItem*> lines;
    for (const TextItem* t : page.all<TextItem>())
        if (t->name.startsWith(QLatin1String("QL")))
            cells.push_back(t);
    for (const RectItem* rect : page.all<RectItem>())
        if (rect->band == QLatin1String("Detail"))
            lines.push_back(rect);
    // A cell of one character or of a round beyond 8 prints nothing at all.
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0]->name, "QL1");
    EXPECT_EQ(cells[0]->text, "12");
    // Round 3 is blue, matching LegendBox3 below.
    EXPECT_EQ(cells[0]->background, QColor(0, 0, 255));
    // Round 8 shows its squad on the line's own background.
    EXPECT_EQ(cells[1]->text, "5");
    EXPECT_FALSE(cells[1]->background.isValid());
    EXPECT_EQ(cells[2]->name, "QL12");
    EXPECT_EQ(cells[2]->background, QColor(255, 255, 0));
    ASSERT_EQ(lines.size(), 2u);
    // Detail lines alternate white and grey, one per slot.
    EXPECT_EQ(lines[0]->fill, QColor(Qt::white));
    EXPECT_EQ(lines[1]->fill, QColor(229, 229, 229));

    EXPECT_EQ(page.rect(QStringLiteral("LegendBox3"))->fill, QColor(0, 0, 255));
    EXPECT_FALSE(page.rect(QStringLiteral("LegendBox8"))->fill.isValid());
    EXPECT_EQ(page.text(QStringLiteral("LegendRound7"))->text, "Round 7");
    EXPECT_EQ(page.text(QStringLiteral("Legend"))->text, "Description of colours:");
    EXPECT_EQ(page.text(QStringLiteral("QRLabel16"))->text, "Maipokal");

    // The range headers: English unless the competition names its rounds itself.
    const struct {
        const char* language;
        bool ownNames;
        const char* header;
    } headers[] = {
        {"EN", false, "Range 12:"}, {"EN", true, "Stand 12:"}, {"DE", false, "Stand 12:"}};
    // Own names, or German, give "Stand"; only English without own names gives "Range".
    for (const auto& h : headers) {
        const RenderedReport again =
            printColourTimetable(tdm(), day, h.ownNames, context(h.language));
        EXPECT_EQ(again.pages[0].text(QStringLiteral("HRange12"))->text, h.header) << h.language;
    }
}

TEST_F(TimetablePrintoutTest, SlotsAtTheSameTimeKeepTheirOwnShooters) {
    for (int i = 1; i <= 2; ++i)
        entry(i, 1, QByteArray(1, char('A' + i - 1)).constData());
    entry(10, 2, "Z");
    // Both slots start at 09:00; the second has squad 2 on range 2, the first squad 1 on
    // range 1.
    const QVector<TimetableSlot> day{slot(9, {{1, "1:1"}}), slot(9, {{2, "2:3"}})};
    // Each slot takes a header row plus six shooter rows, so two slots give fourteen rows.
    const QStringList warnings = buildTimetableWithShooters(tdm(), kKey, copy, day, false);
    EXPECT_TRUE(warnings.isEmpty());
    const QString head = QStringLiteral(" 12.05-09:00|");
    EXPECT_EQ(squadTable(1),
              (QStringList{head + "Rotte: 1 / Runde:1", "|[0001] A,Eva-GER", "|[0002] B,Eva-GER",
                           "|", "|", "|", "|", head, "|", "|", "|", "|", "|", "|"}));
    // Squad 2 in round 3 uses "654321", but Z is its only shooter, so the gap closes and Z takes
    // the first place.
    EXPECT_EQ(squadTable(2),
              (QStringList{head, "|", "|", "|", "|", "|", "|", head + "Rotte: 2 / Runde:3",
                           "|[0010] Z,Eva-GER", "|", "|", "|", "|", "|"}));
}

TEST_F(TimetablePrintoutTest, CellsThatDoNotReadAreEmptyInTheTimetableWithShooters) {
    entry(1, 1, "A");
    // "12", "1:9" and "1" do not read as squad:round, so every range column stays empty.
    const QVector<TimetableSlot> day{slot(9, {{1, "12"}, {2, "1:9"}, {3, "1"}})};
    buildTimetableWithShooters(tdm(), kKey, copy, day, false);
    for (int range = 1; range <= 3; ++range)
        EXPECT_EQ(squadTable(range).join(QString()), " 12.05-09:00|||||||") << range;
}

TEST_F(TimetablePrintoutTest, SquadOfSevenIsWarnedAbout) {
    for (int i = 1; i <= 7; ++i)
        entry(i, 4, QByteArray(1, char('A' + i - 1)).constData());
    // Both rounds leave G, the seventh shooter, off, yet the squad is warned about only once.
    const QVector<TimetableSlot> day{slot(9, {{1, "4:1"}}), slot(10, {{1, "4:3"}})};
    const QStringList warnings = buildTimetableWithShooters(tdm(), kKey, copy, day, true);
    // One warning per squad, however often it shoots that day.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].startsWith("Squad 4 has more than six shooters"))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains("7 G,Eva (GER)")) << warnings[0].toStdString();
}

TEST_F(TimetablePrintoutTest, TimetableWithShootersPrintsTheChosenColumns) {
    entry(1, 1, "A");
    const QVector<TimetableSlot> day{slot(9, {{1, "1:1"}, {9, "1:3"}})};
    const struct {
        const char* language;
        const char* ninth;
        const char* squadHeader;
    } languages[] = {{"DE", "Stand 9:", "Rotte: 1 / Runde:3"},
                     {"EN", "Range:9", "SQUAD: 1 / ROUND:3"}};
    for (const auto& l : languages) {
        const TimetableWithShooters print = printTimetableWithShooters(
            tdm(), kKey, copy, day, {1, 0, 9, 9, 0, 0}, context(l.language));
        ASSERT_EQ(print.report.pages.size(), 1u);
        const RenderedPage& page = print.report.pages[0];
        // A column not printed shows neither header nor data; a range chosen twice prints twice.
        EXPECT_EQ(page.text(QStringLiteral("LP2")), nullptr);
        EXPECT_EQ(page.text(QStringLiteral("R2")), nullptr);
        EXPECT_EQ(page.text(QStringLiteral("LP3"))->text, l.ninth);
        EXPECT_EQ(page.text(QStringLiteral("LP4"))->text, l.ninth);
        // R3 is the third column's slot header, range 9 holding 1:3.
        const TextItem* header = page.text(QStringLiteral("R3"));
        EXPECT_EQ(header->text, l.squadHeader);
        EXPECT_TRUE(header->font.bold && header->font.underline);
        EXPECT_EQ(header->font.points, 9);
        int shooters = 0;
        for (const TextItem* t : page.all<TextItem>())
            if (t->name == QLatin1String("R1") && t->text == QLatin1String("[0001] A,Eva-GER")) {
                ++shooters;
                EXPECT_FALSE(t->font.bold);
                EXPECT_EQ(t->font.points, 8);
            }
        // A appears once in column 1; column 3 belongs to range 9.
        EXPECT_EQ(shooters, 1);
        // The slot's header line is silver, the shooter lines white.
        const auto rects = page.all<RectItem>();
        EXPECT_EQ(std::count_if(rects.begin(), rects.end(),
                                [](const RectItem* r) {
                                    return r->band == QLatin1String("Detail") &&
                                           r->fill == QColor(192, 192, 192);
                                }),
                  1);
    }
}

// A championship: 167 squads shoot five rounds over two days, twelve ranges a slot.
TEST_F(TimetablePrintoutTest, SquadsBeyond99AreSetPrintedAndListed) {
    constexpr int kSquads = 167;
    {
        // One transaction for all 167 entries; start number equals squad.
        Transaction t(tdm().db());
        for (int squad = 1; squad <= kSquads; ++squad)
            entry(squad, squad, "S");
        t.commit();
    }
    const QDate days[] = {QDate(2026, 5, 12), QDate(2026, 5, 13)};
    for (const QDate& day : days) {
        prepareTimetableDay(tdm(), kKey, day, QTime(8, 0), 15);
        const QVector<TimetableSlot> slots = daySlots(tdm(), kKey, day);
        // Day 1 places rounds 1 to 3, day 2 rounds 4 and 5. Twelve cells per slot: 3 × 167 = 501
        // cells need 42 of the fifty quarter-hour slots, and 334 cells on day 2 need 28.
        const int first = day == days[0] ? 1 : 4, last = day == days[0] ? 3 : 5;
        Transaction t(tdm().db());
        int cell = 0;
        for (int round = first; round <= last; ++round)
            for (int squad = 1; squad <= kSquads; ++squad, ++cell) {
                // Stops the test before indexing past the day's slots.
                ASSERT_LT(cell / 12, slots.size());
                setSlotCell(tdm(), slots[cell / 12].key, cell % 12 + 1, squad, round, false);
            }
        t.commit();
    }
    for (int round = 1; round <= 5; ++round)
        EXPECT_TRUE(squadsOffered(tdm(), kKey, round).isEmpty()) << round;

    const QVector<TimetableSlot> day1 = daySlots(tdm(), kKey, days[0]);
    ASSERT_TRUE(unreadCells(day1, 0).isEmpty());
    CompetitionCopy copy;
    copy.SAR.fill(QStringLiteral("123456"));
    const SheetSetting setting = sheetSetting(tdm(), kKey, copy, "Meisterschaft", "", false, {});
    const ScoresheetPrint sheets = scoresheetsOfSlots(tdm(), setting, day1, 0, context("DE"));
    // One sheet per filled cell of day 1: 3 × 167 = 501.
    ASSERT_EQ(sheets.sheets, 3 * kSquads);
    QStringList firstRound;
    for (const RenderedPage& page : sheets.report.pages)
        if (page.text(QStringLiteral("Round"))->text == QLatin1String("1"))
            firstRound << page.text(QStringLiteral("Squad"))->text;
    ASSERT_EQ(firstRound.size(), kSquads);
    EXPECT_EQ(firstRound.first(), "1");
    EXPECT_EQ(firstRound.last(), "167");
    // Round-1 sheets follow slot order, which here is squad order, so their squad numbers rise by
    // exactly one.
    for (qsizetype i = 1; i < firstRound.size(); ++i)
        EXPECT_EQ(firstRound[i].toInt(), firstRound[i - 1].toInt() + 1);

    const RenderedReport colours = printColourTimetable(tdm(), day1, false, context("DE"));
    QStringList squadsPrinted;
    for (const RenderedPage& page : colours.pages)
        for (const TextItem* t : page.all<TextItem>())
            if (t->name.startsWith(QLatin1String("QL")))
                squadsPrinted << t->text;
    EXPECT_EQ(squadsPrinted.size(), 3 * kSquads);
    EXPECT_TRUE(squadsPrinted.contains("167"));

    buildTimetableWithShooters(tdm(), kKey, copy, day1, false);
    QStringList headers;
    for (int range = 1; range <= 12; ++range)
        headers << squadTable(range);
    // Squad 167 heads one block for round 1, and its only shooter appears once for each of the
    // three rounds.
    EXPECT_TRUE(headers.filter("Rotte: 167 / Runde:1").size() == 1);
    EXPECT_EQ(headers.filter("[0167] S,Eva-GER").size(), 3);
}

TEST_F(TimetablePrintoutTest, DarkRoundColoursPrintTheSquadInWhiteOnFullHeightCells) {
    const QVector<TimetableSlot> day{slot(8, {{1, "1:1"}, {2, "2:2"}, {3, "3:3"}, {4, "4:7"}})};
    const RenderedReport r = printColourTimetable(tdm(), day, false, context("DE"));
    const struct {
        const char* cell;
        QColor text;
    } cells[] = {{"QL1", Qt::black}, {"QL2", Qt::white}, {"QL3", Qt::white}, {"QL4", Qt::white}};
    for (const auto& c : cells) {
        const TextItem* t = r.pages[0].text(QLatin1String(c.cell));
        ASSERT_NE(t, nullptr) << c.cell;
        EXPECT_EQ(t->font.color, c.text) << c.cell;
        EXPECT_NEAR(t->box.height(), px(17), 0.01) << c.cell;
    }
}

} // namespace
