/*
 * Counts a competition's entries per class and per nation, stores the counts in the work tables
 * c_stat and c_stat_1, and lays out and renders the two statistics printouts. The compute
 * functions walk the entries once in the I_N order. Classes and nations get rows in the order they
 * are first met, and each work table is emptied and refilled in one transaction. Nation rows are
 * then read back in the table's alpha order. The render functions turn the structs into text rows
 * and pass them, with the layout built for those structs, to renderReport.
 */
#include "competition_statistics.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/schema.h"
#include "data/values.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"

#include <QLocale>

namespace tallyvex {

namespace {

// The entries table that both statistics read.
const QString kEntries = QStringLiteral("C_COMPDATA");

/// The entries of the competition in the entry list's last-name order, as the statistics meet
/// them: their first class or nation decides the order of rows and columns.
template <typename Fn> void forEachEntry(Database& db, CompetitionKey competitionKey, Fn fn) {
    Cursor entries(db, kEntries);
    // Only rows of the given competition are visited.
    entries.setFilter(competitionFilter(competitionKey));
    entries.setFiltered(true);
    entries.setIndexName(QStringLiteral("I_N"));
    entries.open();
    for (entries.first(); !entries.eof(); entries.next())
        fn(entries);
}

/// Empties a work table and restarts its numbering at 1.
void emptyWorkTable(Database& db, const QString& table) {
    db.run(QStringLiteral("DELETE FROM \"%1\"").arg(table));
    // Removing the table's entry from sqlite_sequence makes the next AUTOINCREMENT key start at 1
    // again; without this, keys would continue from the previous fill.
    db.run(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table});
}

QString countText(int n) {
    return QString::number(n);
}

} // namespace

// Adds each score times the number of rounds shot with it. With hits[23] = 3 and hits[25] = 1, the
// total is 69 + 25 = 94.
int ClassStatisticsRow::hitsTotal() const {
    int sum = 0;
    for (int v = 1; v <= 50; ++v)
        sum += v * hits[size_t(v)];
    return sum;
}

// Gives no value for a class without starters. For the 94 above with 2 starters, the result is
// 47.0.
std::optional<double> ClassStatistics::averageTotal(const ClassStatisticsRow& row) const {
    if (row.starters <= 0)
        return std::nullopt;
    return double(row.hitsTotal()) / row.starters;
}

// Also divides by the competition's rounds: 47.0 over 4 rounds gives 11.75. No value when rounds
// is below 1.
std::optional<double> ClassStatistics::averagePerRound(const ClassStatisticsRow& row) const {
    if (row.starters <= 0 || rounds < 1)
        return std::nullopt;
    return double(row.hitsTotal()) / row.starters / rounds;
}

ClassStatistics computeClassStatistics(Database& db, CompetitionKey competitionKey) {
    ClassStatistics s;
    s.rounds =
        db.scalar(QStringLiteral("SELECT ROUNDS FROM C_COMPETE WHERE LFN = ?"), {competitionKey})
            .toInt();
    // fiftyClays is true only when the clay count is exactly 50.
    s.fiftyClays = db.scalar(QStringLiteral("SELECT Anzahlwurfscheiben FROM C_COMPETE WHERE "
                                            "LFN = ?"),
                             {competitionKey})
                       .toInt() == 50;

    // The highest score counted per round, taken from top() once rounds and fiftyClays are set.
    const int clays = s.top();
    forEachEntry(db, competitionKey, [&s, clays](Cursor& entry) {
        const QString klasse = entry.asString(fields::entry::Klasse);
        // Classes get rows in the order they are first met. slot is the 1-based position, so the
        // third new class gets slot 3.
        auto row = std::find_if(s.rows.begin(), s.rows.end(),
                                [&](const ClassStatisticsRow& r) { return r.klasse == klasse; });
        if (row == s.rows.end()) {
            ClassStatisticsRow added;
            added.slot = int(s.rows.size()) + 1;
            added.klasse = klasse;
            s.rows.push_back(added);
            row = s.rows.end() - 1;
        }
        // Every entry counts as a starter, even one without any scored round.
        ++row->starters;
        for (int k = 1; k <= 8; ++k) {
            // Rounds R1 to R8 are read. A zero or empty round adds no hit.
            const qint64 v = entry.asInt(QStringLiteral("R%1").arg(k));
            // A round above the clays of a round is no score anyone can shoot: left out of the
            // counters and so of the averages.
            if (v > 0 && v <= clays)
                ++row->hits[size_t(v)];
        }
    });

    // Only slot, class and starter count go to c_stat; the hit counters live only in the returned
    // struct.
    Transaction tx(db);
    emptyWorkTable(db, QStringLiteral("c_stat"));
    for (const ClassStatisticsRow& r : s.rows)
        db.run(QStringLiteral("INSERT INTO c_stat (LFN, KLASSE, ANZAHL) VALUES (?, ?, ?)"),
               {r.slot, r.klasse, r.starters});
    tx.commit();
    return s;
}

NationStatistics computeNationStatistics(Database& db, CompetitionKey competitionKey) {
    NationStatistics s;
    // The nation code is cut to the width of c_stat_1.nation as the schema gives it.
    const int width = tableDef(QStringLiteral("c_stat_1")).field(QStringLiteral("nation"))->width;
    forEachEntry(db, competitionKey, [&](Cursor& entry) {
        // The code as the table keeps it, so a longer code finds its own row again.
        const QString nation = entry.asString(QStringLiteral("LLANDK")).left(width);
        auto row = std::find_if(s.rows.begin(), s.rows.end(),
                                [&](const NationStatisticsRow& r) { return r.nation == nation; });
        if (row == s.rows.end()) {
            s.rows.push_back(NationStatisticsRow{nation, 0, {}});
            row = s.rows.end() - 1;
        }
        // Every entry counts in its nation's row and in the grand total, even when its class finds
        // no slot below.
        ++row->entries;
        ++s.total;
        const QString klasse = entry.asString(fields::entry::Klasse);
        // The seven class slots are shared by all nations and go to classes in the order first
        // met. An already used slot for the class is found first.
        auto slot = std::find_if(s.slots.begin(), s.slots.end(),
                                 [&](const ClassSlot& c) { return c.used && c.name == klasse; });
        if (slot != s.slots.end()) {
            ++slot->entries;
        } else {
            slot = std::find_if(s.slots.begin(), s.slots.end(),
                                [](const ClassSlot& c) { return !c.used; });
            if (slot == s.slots.end())
                return; // an eighth class counts in the nation's total only
            *slot = ClassSlot{true, klasse, 1};
        }
        // The slot's position in the array picks the nation's counter: the first slot is
        // perSlot[0].
        ++row->perSlot[size_t(slot - s.slots.begin())];
    });

    Transaction tx(db);
    emptyWorkTable(db, QStringLiteral("c_stat_1"));
    for (const NationStatisticsRow& r : s.rows) {
        // n1 holds the nation's entry count, and n2 to n8 the seven slots in order.
        QVariantList values{r.nation, r.entries};
        for (int n : r.perSlot)
            values << n;
        db.run(QStringLiteral("INSERT INTO c_stat_1 (nation, n1, n2, n3, n4, n5, n6, n7, n8) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               values);
    }
    tx.commit();

    // The nations as the table's order `alpha` lists them.
    std::vector<NationStatisticsRow> ordered;
    // The rows are read back through the alpha index and replace the first-met order. The slots
    // keep their own order.
    Cursor alpha(db, QStringLiteral("c_stat_1"));
    alpha.setIndexName(QStringLiteral("alpha"));
    alpha.open();
    for (alpha.first(); !alpha.eof(); alpha.next()) {
        NationStatisticsRow r;
        r.nation = alpha.asString(QStringLiteral("nation"));
        r.entries = int(alpha.asInt(QStringLiteral("n1")));
        // n1 goes back into entries and n2 to n8 into perSlot[0] to perSlot[6].
        for (int i = 0; i < 7; ++i)
            r.perSlot[size_t(i)] = int(alpha.asInt(QStringLiteral("n%1").arg(i + 2)));
        ordered.push_back(r);
    }
    s.rows = std::move(ordered);
    return s;
}

// No value gives an empty text. Otherwise the leading zero is removed: a formatMoney text "0,50"
// becomes ",50" and "-0,50" becomes "-,50".
QString statisticsAverage(std::optional<double> value) {
    if (!value)
        return {};
    QString text = formatMoney(*value);
    // "#,##.00" has no digit before the separator below 1: ",50".
    if (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    else if (text.startsWith(QStringLiteral("-0")))
        text.remove(1, 1);
    return text;
}

namespace {

// The grey shared by header and summary bands.
const QColor kSilver(192, 192, 192);

/// The head both statistics share: logo, web address, the competition's two name lines and the
/// heading; and the foot with the time of printing and the maker's name.
void addHeadAndFoot(ReportLayout& l, const ReportContext& context, const QString& heading) {
    // Every full-width element spans the page's printable width.
    const double width = l.page.printable().width();
    ReportBand& title = l.addBand(ReportBand::Kind::Title, 44.7, QStringLiteral("Title"));
    title.add(
        ReportElement::picture(QStringLiteral("LOGO"), mmRect(0, 0, width, 27.8), context.logo));
    title.add(ReportElement::line(QStringLiteral("LogoRule"), {0, 27.8}, {width, 27.8}));
    // The web address sits in the lower part of the logo area, above the rule at 27.8.
    title.add(ReportElement::label(QStringLiteral("QRLabel24"), mmRect(0, 21.2, width, 4.5),
                                   context.webAddress));
    title.add(ReportElement::label(QStringLiteral("QRLabel23"), mmRect(0, 29.6, width, 4.5),
                                   context.nameLine1));
    title.add(ReportElement::label(QStringLiteral("QRLabel22"), mmRect(0, 33.9, width, 4.5),
                                   context.nameLine2));
    // The heading is bold 10 point, centred, and spans the band.
    title
        .add(ReportElement::label(QStringLiteral("QRLabel21"), mmRect(0, 38.1, width, 4.5), heading,
                                  ReportFont::pt(10, true), Align::Center))
        .across();

    ReportBand& foot = l.addBand(ReportBand::Kind::PageFooter, 10.0, QStringLiteral("Footer"));
    // The print time is on the left, the maker's name centred on the same line, and the web
    // address below it at 5.2.
    foot.add(ReportElement::systemValue(QStringLiteral("Printed"), mmRect(0, 1, 60, 4.5),
                                        ReportElement::SystemValue::DateTime));
    foot.add(ReportElement::label(QStringLiteral("Maker"), mmRect(0, 1, width, 4.5),
                                  QStringLiteral("QUORVANE TALLYVEX"), {}, Align::Center))
        .across();
    foot.add(ReportElement::label(QStringLiteral("MakerWeb"), mmRect(0, 5.2, width, 4.5),
                                  context.webAddress, {}, Align::Center))
        .across();
}

// The name serves as both arguments of the layout. namesCompetition is set, and all four margins
// are 12.7.
std::unique_ptr<ReportLayout> newStatisticsLayout(const char* name, const QString& german,
                                                  const QString& english) {
    auto layout =
        std::make_unique<ReportLayout>(QString::fromLatin1(name), QString::fromLatin1(name));
    layout->title = german;
    layout->titleEnglish = english;
    layout->namesCompetition = true;
    layout->page.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    return layout;
}

} // namespace

std::unique_ptr<ReportLayout> classStatisticsLayout(const ClassStatistics& statistics,
                                                    const ReportContext& context) {
    auto layout = newStatisticsLayout("TRSTATS", QStringLiteral("Wettkampfstatistik I"),
                                      QStringLiteral("Competition stats"));
    ReportLayout& l = *layout;
    addHeadAndFoot(l, context,
                   context.tr(QStringLiteral("Statistische Auswertungen:"),
                              QStringLiteral("COMPETITION STATISTCS:")));

    // The fourteen score columns: eleven at a fixed step, the last three placed by hand.
    std::array<double, 14> columnX{};
    // Eleven columns start at 53.4 and step 7.94, so the eleventh is at 132.8. Columns twelve to
    // fourteen are at 140.8, 148.2 and 156.1.
    for (int i = 0; i < 11; ++i)
        columnX[size_t(i)] = 53.4 + 7.94 * i;
    columnX[11] = 140.8;
    columnX[12] = 148.2;
    columnX[13] = 156.1;
    const double scoreWidth = 7.6;
    // A column's box ends where the next one begins, so a number never runs into its neighbour.
    const auto scoreBox = [&columnX, scoreWidth](int i) {
        const double left = columnX[size_t(i)];
        double right = left + scoreWidth;
        if (i + 1 < int(columnX.size()))
            right = std::min(right, columnX[size_t(i + 1)]);
        return mmRect(left, 0.6, right - left, 4.5);
    };
    // With the last column at 156.1, D1 starts at 163.7 and ends at 174.5, 10.8 wide. D2 runs from
    // there to 184.7, 10.2 wide.
    const double averagesLeft = columnX[13] + scoreWidth; // [D1] begins after the last score
    const double averagesMiddle = 174.5;                  // and [D2] where [D1] ends

    ReportBand& header = l.addBand(ReportBand::Kind::ColumnHeader, 5.8, QStringLiteral("Header"));
    header.colour = kSilver;
    header.frame.bottom = true;
    header.add(
        ReportElement::label(QStringLiteral("HClass"), mmRect(0.5, 0.6, 23.5, 4.5),
                             context.tr(QStringLiteral("Klasse:"), QStringLiteral("Class:"))));
    header.add(ReportElement::label(
        QStringLiteral("HStarters"), mmRect(24.0, 0.6, 28.0, 4.5),
        context.tr(QStringLiteral("Teilnehmer:"), QStringLiteral("# of starters:")), {},
        Align::Right));
    // The headings count down from top(): column i shows top() minus i, so the fourteenth shows
    // top() minus 13.
    for (int i = 0; i < 14; ++i)
        header.add(ReportElement::label(QStringLiteral("HScore%1").arg(i + 1), scoreBox(i),
                                        QStringLiteral("[%1]").arg(statistics.top() - i), {},
                                        Align::Right));
    header.add(ReportElement::label(QStringLiteral("HD1"), mmRect(167.2, 0.6, 9, 4.5),
                                    QStringLiteral("[D1]")));
    header.add(ReportElement::label(QStringLiteral("HD2"), mmRect(177.8, 0.6, 7, 4.5),
                                    QStringLiteral("[D2]")));

    ReportBand& detail = l.addBand(ReportBand::Kind::Detail, 5.6, QStringLiteral("Detail"));
    detail.frame.bottom = true;
    detail.add(ReportElement::fieldText(QStringLiteral("KLASSE"), mmRect(0.5, 0.6, 23.5, 4.5),
                                        QStringLiteral("KLASSE")));
    detail.add(ReportElement::fieldText(QStringLiteral("ANZAHL"), mmRect(24.0, 0.6, 28.0, 4.5),
                                        QStringLiteral("ANZAHL"), {}, Align::Right));
    // Each detail field Score1 to Score14 uses the same box as its heading, so numbers line up
    // under their score.
    for (int i = 0; i < 14; ++i)
        detail.add(ReportElement::fieldText(QStringLiteral("Score%1").arg(i + 1), scoreBox(i),
                                            QStringLiteral("Score%1").arg(i + 1), {},
                                            Align::Right));
    detail.add(ReportElement::fieldText(
        QStringLiteral("D1"), mmRect(averagesLeft, 0.6, averagesMiddle - averagesLeft, 4.5),
        QStringLiteral("D1"), {}, Align::Right));
    detail.add(ReportElement::fieldText(QStringLiteral("D2"),
                                        mmRect(averagesMiddle, 0.6, 184.7 - averagesMiddle, 4.5),
                                        QStringLiteral("D2"), {}, Align::Right));

    // The summary band has only its colour and bottom rule, and no elements.
    ReportBand& summary = l.addBand(ReportBand::Kind::Summary, 5.6, QStringLiteral("Summary"));
    summary.colour = kSilver;
    summary.frame.bottom = true;
    return layout;
}

std::unique_ptr<ReportLayout> nationStatisticsLayout(const NationStatistics& statistics,
                                                     const ReportContext& context) {
    auto layout = newStatisticsLayout("TRSTATS1", QStringLiteral("Wettkampfstatistik II"),
                                      QStringLiteral("Competition stats classes"));
    ReportLayout& l = *layout;
    addHeadAndFoot(l, context,
                   context.tr(QStringLiteral("Statistische Auswertungen - Nationen und Klassen:"),
                              QStringLiteral("COMPETITION STATISTCS - NATIONS / CLASSES / "
                                             "STARTERS")));
    // Slot i starts at 33.1 + 18.5 * i: slot 0 at 33.1 and slot 6 at 144.1, which ends at 161.6
    // with the 17.5 width.
    const auto slotX = [](int slot) { return 33.1 + 18.5 * slot; };
    const double slotWidth = 17.5;
    const ReportFont small = ReportFont::pt(9);

    // The bands first: adding a band moves the others.
    l.addBand(ReportBand::Kind::ColumnHeader, 5.8, QStringLiteral("Header"));
    l.addBand(ReportBand::Kind::Detail, 4.8, QStringLiteral("Detail"));
    l.addBand(ReportBand::Kind::Summary, 5.8, QStringLiteral("Summary"));
    // The bands are looked up by name only after all three are added.
    ReportBand& header = *l.band(QStringLiteral("Header"));
    ReportBand& detail = *l.band(QStringLiteral("Detail"));
    ReportBand& summary = *l.band(QStringLiteral("Summary"));
    header.colour = kSilver;
    header.frame.bottom = true;
    header.add(ReportElement::label(QStringLiteral("HNation"), mmRect(0.5, 0.6, 14.5, 4.5),
                                    QStringLiteral("Nation:")));
    header.add(ReportElement::label(QStringLiteral("HTotal"), mmRect(15.0, 0.6, 14.0, 4.5),
                                    QStringLiteral("Total:"), {}, Align::Right));

    detail.add(ReportElement::fieldText(QStringLiteral("nation"), mmRect(0.5, 0.4, 14.5, 4.0),
                                        QStringLiteral("nation"), small));
    detail.add(ReportElement::fieldText(QStringLiteral("n1"), mmRect(15.0, 0.4, 14.0, 4.0),
                                        QStringLiteral("n1"), small, Align::Right));

    summary.colour = kSilver;
    summary.frame.top = true;
    summary.frame.bottom = true;
    // The total counts every entry, including those whose class got no slot, so it can exceed the
    // sum of the slot totals.
    summary.add(ReportElement::label(QStringLiteral("rx1"), mmRect(15.0, 0.6, 14.0, 4.5),
                                     QString::number(statistics.total), {}, Align::Right));

    // A slot without a class prints neither heading, values nor sum.
    for (int i = 0; i < 7; ++i) {
        const ClassSlot& slot = statistics.slots[size_t(i)];
        if (!slot.used)
            continue;
        // Slot i shows the field n(i+2) and the summary label rx(i+2), matching the c_stat_1
        // columns.
        header.add(ReportElement::label(QStringLiteral("RS%1").arg(i + 1),
                                        mmRect(slotX(i), 0.6, slotWidth, 4.5), slot.name, {},
                                        Align::Center));
        detail.add(ReportElement::fieldText(QStringLiteral("N%1").arg(i + 2),
                                            mmRect(slotX(i), 0.4, slotWidth, 4.0),
                                            QStringLiteral("n%1").arg(i + 2), small, Align::Right));
        summary.add(ReportElement::label(QStringLiteral("rx%1").arg(i + 2),
                                         mmRect(slotX(i), 0.6, slotWidth, 4.5),
                                         QString::number(slot.entries), {}, Align::Right));
    }

    // Rows alternate white and light grey, the first white.
    auto rowNumber = std::make_shared<int>(0);
    // The counter sits in a shared_ptr, so every copy of the closure counts together. Even counts
    // give white: rows 1 and 3 are white and row 2 is grey.
    detail.beforePrint = [rowNumber](ReportBand::Print& p) {
        p.band.colour = (*rowNumber)++ % 2 == 0 ? QColor(Qt::white) : QColor(229, 229, 229);
    };
    return layout;
}

// Rows follow the first-met class order. Score1 holds the rounds at top() and Score14 those at
// top() minus 13. D1 and D2 go through statisticsAverage, so a class without starters prints them
// empty.
RenderedReport renderClassStatistics(const ClassStatistics& statistics,
                                     const ReportContext& context) {
    auto layout = classStatisticsLayout(statistics, context);
    ListRows rows;
    for (const ClassStatisticsRow& r : statistics.rows) {
        QVariantMap row{{QStringLiteral("KLASSE"), r.klasse},
                        {QStringLiteral("ANZAHL"), countText(r.starters)},
                        {QStringLiteral("D1"), statisticsAverage(statistics.averageTotal(r))},
                        {QStringLiteral("D2"), statisticsAverage(statistics.averagePerRound(r))}};
        for (int i = 0; i < 14; ++i)
            row.insert(QStringLiteral("Score%1").arg(i + 1),
                       countText(r.hits[size_t(statistics.top() - i)]));
        rows.append(row);
    }
    return renderReport(*layout, &rows, context);
}

// Rows come in the alpha order the compute step read back. Each nation's seven slot counts fill n2
// to n8, printed or not.
RenderedReport renderNationStatistics(const NationStatistics& statistics,
                                      const ReportContext& context) {
    auto layout = nationStatisticsLayout(statistics, context);
    ListRows rows;
    for (const NationStatisticsRow& r : statistics.rows) {
        QVariantMap row{{QStringLiteral("nation"), r.nation},
                        {QStringLiteral("n1"), countText(r.entries)}};
        for (int i = 0; i < 7; ++i)
            row.insert(QStringLiteral("n%1").arg(i + 2), countText(r.perSlot[size_t(i)]));
        rows.append(row);
    }
    return renderReport(*layout, &rows, context);
}

} // namespace tallyvex
