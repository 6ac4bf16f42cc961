/*
 * Builds two printouts of a competition day: a colour timetable and a timetable with shooters.
 * Each first fills a work table from the day's slots (buildColourTimetable into `C_COL`,
 * buildTimetableWithShooters into `TSQT`). It then builds a report layout whose detail band reads
 * that table row by row, and renders it with renderReport over CursorRows. Rounds 1 … 8 map to a
 * one-letter code and a colour through the single table kRoundColours; the colour layout looks
 * each stored code up again to fill, ink or hide its cell. The closing helpers give the range
 * dialog its list items and turn a list position into a print column.
 */
#include "timetable_printouts.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"

#include <QHash>
#include <cmath>
#include <memory>

namespace tallyvex {

namespace {

using E = ReportElement;
namespace e = fields::entry;

// Silver backs both column headers, the product box and the slot header rows of the timetable with
// shooters. The light grey is the second shade of the alternating colour timetable lines, and the
// darker grey fills the shooters footer.
const QColor kSilver(192, 192, 192);
const QColor kLineGrey(229, 229, 229);
const QColor kFooterGrey(128, 128, 128);

// One entry per round. The code is what the work table stores in a range's colour field, and the
// layout turns it back into colour and ink.
struct RoundColour {
    const char* code;
    QColor colour;     ///< invalid: the line's own background
    bool dark = false; ///< the squad prints in white to be read
};
// Entry i belongs to round i + 1, so roundColourCode(3) gives "O". Every lookup by code scans this
// table from the front, and all eight codes differ, so the first match is the only one. Round 8
// has an invalid colour, so its cells and its legend box get no fill of their own.
const RoundColour kRoundColours[8] = {
    {"B", QColor(255, 255, 0)},       {"G", QColor(0, 128, 0), true},
    {"O", QColor(0, 0, 255), true},   {"L", QColor(192, 192, 192)},
    {"A", QColor(0, 255, 0)},         {"R", QColor(255, 0, 0)},
    {"S", QColor(0, 128, 128), true}, {"W", QColor()},
};

// An empty or unknown code gives false, so such a cell keeps black ink.
bool isDarkCode(const QString& code) {
    for (const RoundColour& r : kRoundColours)
        if (code == QLatin1String(r.code))
            return r.dark;
    return false;
}

// True only for the eight codes. An unfilled range leaves its colour field empty, which fails
// here, so the detail band hides that cell.
bool isRoundCode(const QString& code) {
    for (const RoundColour& r : kRoundColours)
        if (code == QLatin1String(r.code))
            return true;
    return false;
}

// Zero-pads to two digits: 7 gives "07" and 12 gives "12". A three-digit number keeps all three
// digits.
QString two(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}
// Range 7 reads and writes the work table fields "A07COL" (code) and "A07SQ" (squad). Builder and
// layout must both name them through these helpers to stay in step.
QString colourField(int range) {
    return QStringLiteral("A%1COL").arg(two(range));
}
QString squadField(int range) {
    return QStringLiteral("A%1SQ").arg(two(range));
}
// Unpadded: range 7 gives "P7" and range 12 gives "P12". "P0" is the slot column.
QString shooterField(int range) {
    return QStringLiteral("P%1").arg(range);
}

qint64 whole(const QVariant& v) {
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

ReportFont arial(double points, bool bold = false) {
    return ReportFont::pt(points, bold);
}
ReportFont narrow(double points, bool bold = false) {
    return ReportFont::pt(points, bold).withFamily(QStringLiteral("Arial Narrow"));
}

/// The foot both timetables share: page number, the product line and the time of printing.
void addPrintedLine(ReportBand& footer, double top, double pageLeft, const QString& pagePrefix,
                    double bandWidthPx) {
    footer.add(E::systemValue(QStringLiteral("PageNumber"), pxRect(pageLeft, top, 120, 0),
                              E::SystemValue::PageNumber, pagePrefix, arial(10)));
    // The time box ends exactly at bandWidthPx, so its right-aligned text meets the band's right
    // edge whatever the page width.
    footer.add(E::systemValue(QStringLiteral("Printed"), pxRect(bandWidthPx - 160, top, 160, 0),
                              E::SystemValue::DateTime, {}, arial(10), Align::Right));
}

} // namespace

// The range check keeps 0, 9 or a negative round from indexing outside the table. The empty result
// then fails isRoundCode, so that cell is hidden on the printout.
QString roundColourCode(int round) {
    if (round < 1 || round > 8)
        return {};
    return QLatin1String(kRoundColours[round - 1].code);
}

// "W" and an unknown code both give an invalid colour, so colour alone cannot tell them apart. The
// layout asks isRoundCode first for that reason.
QColor roundColourOfCode(const QString& code) {
    for (const RoundColour& r : kRoundColours)
        if (code == QLatin1String(r.code))
            return r.colour;
    return {};
}

void buildColourTimetable(TDM& tdm, const QVector<TimetableSlot>& slots) {
    auto table = tdm.privateCursor(QStringLiteral("C_COL"), QStringLiteral("tabsquad"));
    table->open();
    // Emptying and refilling happen under one transaction, committed only after the last slot row
    // is posted.
    Transaction t(tdm.db());
    table->emptyTable();
    for (const TimetableSlot& slot : slots) {
        table->append();
        // Date and time are stored as text ("dd.MM.yyyy", "hh:mm") and printed as they are.
        table->setValue(QStringLiteral("DATE"), slot.date.toString(QStringLiteral("dd.MM.yyyy")));
        table->setValue(QStringLiteral("TIME"), slot.start.toString(QStringLiteral("hh:mm")));
        // Twelve ranges per slot. Range r reads slot.cells[r - 1], so each slot must carry twelve
        // cells.
        for (int r = 1; r <= 12; ++r) {
            // A cell typed by hand that is no squad:round stays empty on the printout.
            const std::optional<SlotCell> cell = readSlotCell(slot.cells[size_t(r - 1)]);
            if (!cell)
                continue;
            // A round outside 1 … 8 stores an empty code, so its squad number is written but never
            // shown.
            table->setValue(colourField(r), roundColourCode(cell->round));
            table->setValue(squadField(r), QString::number(cell->squad));
        }
        // Every slot gets its row, even one with no readable cell: it then prints date and time
        // only.
        table->post();
    }
    t.commit();
}

std::unique_ptr<ReportLayout> colourTimetableLayout(const ReportContext& context,
                                                    bool ownRoundNames) {
    auto layout = std::make_unique<ReportLayout>(QStringLiteral("TZEITPLANCOL"),
                                                 QStringLiteral("TZEITPLANCOL"));
    layout->title = QStringLiteral("Zeitplan");
    layout->titleEnglish = QStringLiteral("Timetable");
    layout->namesCompetition = true;
    layout->page.orientation = QPageLayout::Landscape;
    layout->page.margins = QMarginsF(7.94, 7.94, 7.94, 7.94);
    const bool en = context.english();
    // The printable width of the landscape page in pixels. The second name line and the
    // printed-time box stretch to it.
    const double widthPx = toPx(layout->page.printable().width());

    ReportBand& title = layout->addBand(ReportBand::Kind::Title, px(40), QStringLiteral("Title"));
    title.add(E::label(QStringLiteral("QRLabel18"), pxRect(0, 0, 230, 0),
                       context.tr(QStringLiteral("ZEITPLAN:"), QStringLiteral("TIMETABLE:")),
                       arial(14)));
    title.add(E::label(QStringLiteral("QRLabel16"), pxRect(240, 0, 494, 0), context.nameLine1,
                       arial(14)));
    // Starts at 744 and takes whatever is left of the line.
    title.add(E::label(QStringLiteral("QRLabel17"), pxRect(744, 0, widthPx - 744, 0),
                       context.nameLine2, arial(14)));

    ReportBand& header =
        layout->addBand(ReportBand::Kind::ColumnHeader, px(17), QStringLiteral("ColumnHeader"));
    header.colour = kSilver;
    header.frame.top = true;
    header.add(E::label(QStringLiteral("HDate"), pxRect(8, 2, 60, 0),
                        context.tr(QStringLiteral("Datum:"), QStringLiteral("Date:")), arial(8),
                        Align::Center));
    header.add(E::label(QStringLiteral("HTime"), pxRect(75, 2, 40, 0),
                        context.tr(QStringLiteral("Zeit:"), QStringLiteral("Time:")), arial(8),
                        Align::Center));
    // Column n starts at 135 + 65·(n − 1): range 1 at 135, range 12 at 850. Each header column
    // draws its left divider at that x.
    for (int n = 1; n <= 12; ++n) {
        const double x = 135 + 65 * (n - 1);
        header.add(
            E::line(QStringLiteral("HLine%1").arg(n), QPointF(px(x), 0), QPointF(px(x), px(17))));
        // Own round names stand for the ranges in English too: "Stand" is what the range
        // shows on the ground.
        const QString caption = en && !ownRoundNames ? QStringLiteral("Range %1:").arg(n)
                                                     : QStringLiteral("Stand %1:").arg(n);
        header.add(E::label(QStringLiteral("HRange%1").arg(n), pxRect(x, 2, 60, 0), caption,
                            arial(8), Align::Center));
    }

    ReportBand& detail =
        layout->addBand(ReportBand::Kind::Detail, px(15), QStringLiteral("Detail"));
    detail.add(E::fieldText(QStringLiteral("QRDBText1"), pxRect(8, 1, 60, 0),
                            QStringLiteral("DATE"), arial(8), Align::Center));
    detail.add(E::fieldText(QStringLiteral("QRDBText2"), pxRect(75, 1, 40, 0),
                            QStringLiteral("TIME"), arial(8), Align::Center));
    // Detail cells start 2 px right of the header dividers. They are 65 wide, so cell n ends where
    // cell n + 1 begins. A divider is drawn at each cell's right edge except after range 12, where
    // the page edge ends the line.
    for (int n = 1; n <= 12; ++n) {
        const double x = 137 + 65 * (n - 1);
        detail.add(E::fieldText(QStringLiteral("QL%1").arg(n), pxRect(x, 0, 65, 17), squadField(n),
                                arial(8), Align::Center));
        if (n < 12)
            detail.add(E::line(QStringLiteral("QLLine%1").arg(n), QPointF(px(x + 65), 0),
                               QPointF(px(x + 65), px(15))));
    }
    // The lines alternate white and light grey; the count starts again with every printout.
    auto line = std::make_shared<int>(0);
    // The counter lives in a shared_ptr so both hooks keep the same int alive after this function
    // returns. Resetting it in the title band makes the first detail line of every render white.
    layout->band(QStringLiteral("Title"))->beforePrint = [line](ReportBand::Print&) { *line = 0; };
    detail.beforePrint = [line](ReportBand::Print& p) {
        p.band.colour = (*line)++ % 2 == 0 ? QColor(Qt::white) : kLineGrey;
        if (!p.row)
            return;
        // For each range, a cell shows only for a round code. Its background is that round's
        // colour, and "W" gives none, so the line's own shade shows through. Dark codes take white
        // ink: a squad of round 2 ("G") prints white on green.
        for (int n = 1; n <= 12; ++n) {
            ReportElement* cell = p.element(QStringLiteral("QL%1").arg(n));
            const QString code = p.row->text(colourField(n));
            const bool round = isRoundCode(code);
            cell->visible = round;
            cell->background = round ? roundColourOfCode(code) : QColor();
            cell->font.color = isDarkCode(code) ? QColor(Qt::white) : QColor(Qt::black);
        }
    };

    ReportBand& footer =
        layout->addBand(ReportBand::Kind::PageFooter, px(51), QStringLiteral("Footer"));
    footer.add(E::label(
        QStringLiteral("Legend"), pxRect(159, 3, 118, 0),
        context.tr(QStringLiteral("Farberklärung"), QStringLiteral("Description of colours:")),
        arial(8)));
    // Boxes step 64 px from x = 279 but are 66 wide, so each reaches 2 px under the next one. Box
    // 8 is 69 wide and gets the invalid colour of "W", leaving it unfilled.
    for (int r = 1; r <= 8; ++r) {
        const double x = 279 + 64 * (r - 1);
        const double w = r == 8 ? 69 : 66;
        footer.add(E::rect(QStringLiteral("LegendBox%1").arg(r), pxRect(x, 1, w, 15),
                           roundColourOfCode(roundColourCode(r))));
        // The caption keeps to its step, where the next box begins.
        footer.add(
            E::label(QStringLiteral("LegendRound%1").arg(r), pxRect(x, 3, r == 8 ? w : 64, 0),
                     context.tr(QStringLiteral("Runde %1"), QStringLiteral("Round %1")).arg(r),
                     arial(8), Align::Center));
    }
    // The label sits 2 px below the silver box's top across the same 518 px, so its centred text
    // lies inside the box.
    footer.add(E::rect(QStringLiteral("ProductBox"), pxRect(278, 24, 518, 22), kSilver));
    footer.add(E::label(QStringLiteral("Product"), pxRect(278, 26, 518, 0),
                        QStringLiteral("Quorvane Tallyvex - ") + context.webAddress,
                        arial(12, true), Align::Center));
    addPrintedLine(footer, 28, 8, context.tr(QStringLiteral("Seite "), QStringLiteral("Page: ")),
                   widthPx);
    return layout;
}

RenderedReport printColourTimetable(TDM& tdm, const QVector<TimetableSlot>& slots,
                                    bool ownRoundNames, const ReportContext& context) {
    // The work table is built and committed before a second cursor on the same name is opened and
    // read, so the report sees the new rows.
    buildColourTimetable(tdm, slots);
    auto table = tdm.privateCursor(QStringLiteral("C_COL"), QStringLiteral("tabsquad"));
    table->open();
    auto layout = colourTimetableLayout(context, ownRoundNames);
    CursorRows rows(*table);
    return renderReport(*layout, &rows, context);
}

// The name "Last,First" is cut to 17 characters only when it is longer than 20. A name of exactly
// 20 stays whole, and one of 21 loses four characters. The start number is zero-padded to four
// digits; a longer number is not cut.
QString shooterEntryText(qint64 startNumber, const QString& lastName, const QString& firstName,
                         const QString& nation) {
    QString name = lastName + QLatin1Char(',') + firstName;
    if (name.size() > 20)
        name = name.left(17);
    return QStringLiteral("[%1] %2-%3").arg(startNumber, 4, 10, QLatin1Char('0')).arg(name, nation);
}

// There is no space between "ROUND:" and the number, so the text is "SQUAD: 12 / ROUND:3".
QString squadRoundHeader(int squad, int round, bool english) {
    return (english ? QStringLiteral("SQUAD: %1 / ROUND:%2")
                    : QStringLiteral("Rotte: %1 / Runde:%2"))
        .arg(squad)
        .arg(round);
}

QStringList buildTimetableWithShooters(TDM& tdm, CompetitionKey competitionKey,
                                       const CompetitionCopy& copy,
                                       const QVector<TimetableSlot>& slots, bool english) {
    // The shooter entries of the competition by entry key, read once for the whole day.
    QHash<qint64, QString> entryText;
    {
        // All entries of the competition are read once into a hash by entry key, so each place
        // becomes a lookup rather than a query. A repeated key keeps the last entry read. A key
        // that is missing later gives an empty string, so its place prints blank.
        auto c =
            tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("timetableShooters"));
        c->open();
        c->setFilter(competitionFilter(competitionKey));
        c->setFiltered(true);
        const TableDef& t = c->table();
        // Field positions are resolved once and then used for every valueAt in the loop.
        const int key = t.fieldIndex(e::AUTOINCREASE), start = t.fieldIndex(e::STARTNUMMER),
                  last = t.fieldIndex(e::NACHNAME), first = t.fieldIndex(e::VORNAME),
                  nation = t.fieldIndex(QStringLiteral("LLANDK"));
        const int n = c->recordCount();
        for (int i = 0; i < n; ++i)
            entryText.insert(whole(c->valueAt(i, key)),
                             shooterEntryText(whole(c->valueAt(i, start)),
                                              c->valueAt(i, last).toString(),
                                              c->valueAt(i, first).toString(),
                                              c->valueAt(i, nation).toString()));
    }

    // A squad missing from this map gives an empty member list through value(), so shootingOrderOf
    // gets no members.
    const QHash<int, std::vector<SquadMember>> squads = squadMembers(tdm, competitionKey);

    // Seven rows per slot: the header row, then places 1 … 6. Every range writes into the block
    // of its own slot.
    using Row = std::array<QString, 13>; // P0 … P12
    // Every string starts empty. Slot s owns rows 7s … 7s + 6: slot 2 has its header in row 14 and
    // places 1 … 6 in rows 15 … 20.
    std::vector<Row> rows(size_t(slots.size()) * 7);
    QStringList warnings;
    for (qsizetype s = 0; s < slots.size(); ++s) {
        const TimetableSlot& slot = slots[s];
        Row& head = rows[size_t(s) * 7];
        // Only header rows get a P0 text, and it starts with a space, so it is never empty. The
        // shooters layout relies on this: a non-empty P0 is how its detail band knows a header
        // row.
        head[0] = QLatin1Char(' ') + slot.date.toString(QStringLiteral("dd.MM")) +
                  QLatin1Char('-') + slot.start.toString(QStringLiteral("hh:mm"));
        for (int r = 1; r <= 12; ++r) {
            const std::optional<SlotCell> cell = readSlotCell(slot.cells[size_t(r - 1)]);
            if (!cell)
                continue;
            head[size_t(r)] = squadRoundHeader(cell->squad, cell->round, english);
            // shootingOrderOf turns the squad's members and the round's SAR entry into six places.
            // A place of 0 writes nothing, so its cell stays empty.
            const ShootingOrder order =
                shootingOrderOf(squads.value(cell->squad), copy.SAR[size_t(cell->round - 1)]);
            for (int k = 0; k < 6; ++k)
                if (order.places[size_t(k)] != 0)
                    rows[size_t(s) * 7 + size_t(k) + 1][size_t(r)] =
                        entryText.value(order.places[size_t(k)]);
            // One warning per distinct text. A squad that appears in several ranges or slots with
            // the same members left off is named once.
            if (!order.leftOff.isEmpty()) {
                const QString w = seventhShooterWarning(cell->squad, order.leftOff, english);
                if (!warnings.contains(w))
                    warnings << w;
            }
        }
    }

    Cursor& table = tdm.TSQT();
    if (!table.isOpen())
        table.open();
    ControlsHeld held(table);
    Transaction t(tdm.db());
    // The shared TSQT table is emptied and refilled in one transaction. It is then put on its
    // first row so a report over it starts at the top.
    table.emptyTable();
    for (const Row& row : rows) {
        table.append();
        table.setValue(QStringLiteral("P0"), row[0]);
        for (int r = 1; r <= 12; ++r)
            table.setValue(shooterField(r), row[size_t(r)]);
        table.post();
    }
    t.commit();
    table.first();
    return warnings;
}

std::unique_ptr<ReportLayout> timetableWithShootersLayout(const ReportContext& context,
                                                          const PrintColumns& columns) {
    auto layout = std::make_unique<ReportLayout>(QStringLiteral("TZPE"), QStringLiteral("TZPE"));
    layout->title = QStringLiteral("Zeitplan mit Teilnehmern");
    layout->titleEnglish = QStringLiteral("Timetable with shooters");
    layout->namesCompetition = true;
    layout->page.orientation = QPageLayout::Landscape;
    layout->page.margins = QMarginsF(7.94, 6.61, 7.94, 7.94);
    const bool en = context.english();
    const double widthPx = toPx(layout->page.printable().width());
    // Left edges of the slot column and the six range columns. widthOf(k) is the gap to the next
    // edge less 4 px: widthOf(1) = 245 − 85 − 4 = 156, and column 6 runs to the printable width.
    // Column 3 spans 180 px, the others 160.
    static constexpr std::array<double, 7> kLeft{0, 85, 245, 405, 585, 745, 905};
    auto widthOf = [&](int k) {
        return (k < 6 ? kLeft[size_t(k) + 1] : widthPx) - kLeft[size_t(k)] - 4;
    };

    ReportBand& head =
        layout->addBand(ReportBand::Kind::PageHeader, px(19), QStringLiteral("Head"));
    head.add(E::label(QStringLiteral("HL1"), pxRect(0, 0, 230, 0),
                      context.tr(QStringLiteral("ZEITPLAN:"), QStringLiteral("TIMETABLE:")),
                      arial(14)));
    head.add(E::label(QStringLiteral("HL2"), pxRect(240, 0, 350, 0), context.nameLine1, arial(14)));
    head.add(E::label(QStringLiteral("HL3"), pxRect(600, 0, widthPx - 600, 0), context.nameLine2,
                      arial(14)));

    ReportBand& header =
        layout->addBand(ReportBand::Kind::ColumnHeader, px(35), QStringLiteral("ColumnHeader"));
    header.colour = kSilver;
    header.frame.top = header.frame.bottom = true;
    header.add(E::label(QStringLiteral("LP0"), pxRect(0, 15, widthOf(0), 0),
                        context.tr(QStringLiteral("Datum:"), QStringLiteral("TIME:")),
                        arial(10, true)));
    layout->addBand(ReportBand::Kind::Detail, px(16), QStringLiteral("Detail"));
    // Bands are looked up again once all are added: adding a band moves the others.
    ReportBand& columnHeader = *layout->band(QStringLiteral("ColumnHeader"));
    ReportBand& detail = *layout->band(QStringLiteral("Detail"));
    detail.add(E::fieldText(QStringLiteral("R0"), pxRect(0, 0, widthOf(0), 0), QStringLiteral("P0"),
                            narrow(9, true)));
    // Each column prints the range chosen for it. A 0 or anything outside 1 … 12 hides both
    // caption and cell and binds the cell to no field. Captions of columns 1 … 3 are 10 pt, the
    // rest 9 pt.
    for (int k = 1; k <= 6; ++k) {
        const int range = columns[size_t(k - 1)];
        const bool printed = range >= 1 && range <= 12;
        E& caption = columnHeader.add(
            E::label(QStringLiteral("LP%1").arg(k), pxRect(kLeft[size_t(k)], 15, widthOf(k), 0),
                     printed ? (en ? QStringLiteral("Range:%1").arg(range)
                                   : QStringLiteral("Stand %1:").arg(range))
                             : QString(),
                     arial(k <= 3 ? 10 : 9, true)));
        caption.visible = printed;
        E& value = detail.add(E::fieldText(QStringLiteral("R%1").arg(k),
                                           pxRect(kLeft[size_t(k)], 0, widthOf(k), 0),
                                           printed ? shooterField(range) : QString(), narrow(8)));
        value.visible = printed;
    }
    detail.beforePrint = [](ReportBand::Print& p) {
        // A row counts as a header only when it has a non-empty P0. In the rows of
        // buildTimetableWithShooters those are the seven-row block heads.
        const bool slotHeader = p.row && !p.row->text(QStringLiteral("P0")).isEmpty();
        p.band.colour = slotHeader ? kSilver : QColor(Qt::white);
        for (int k = 1; k <= 6; ++k) {
            ReportFont& f = p.element(QStringLiteral("R%1").arg(k))->font;
            // Header rows carry the "Squad / Round" texts: silver, 9 pt, bold and underlined.
            // Place rows return to white, 8 pt and plain, because the same elements are reused for
            // every row.
            f.points = slotHeader ? 9 : 8;
            f.bold = f.underline = slotHeader;
        }
        // The first slot's time stands a size larger than the rest.
        if (!slotHeader)
            p.element(QStringLiteral("R0"))->font.points = 8;
    };

    ReportBand& footer =
        layout->addBand(ReportBand::Kind::PageFooter, px(18), QStringLiteral("Footer"));
    footer.colour = kFooterGrey;
    footer
        .add(E::label(QStringLiteral("Product"), pxRect(0, 0, widthPx, 0),
                      QStringLiteral("Quorvane Tallyvex - ") + context.webAddress, arial(12, true),
                      Align::Center))
        .across();
    // The page number starts 2 px from the left and the time ends at the right edge, both 1 px
    // below the footer's top.
    addPrintedLine(footer, 1, 2, context.tr(QStringLiteral("Seite: "), QStringLiteral("PAGE: ")),
                   widthPx);
    return layout;
}

RenderedReport renderTimetableWithShooters(Cursor& table, const PrintColumns& columns,
                                           const ReportContext& context) {
    // Renders the table as it stands, so buildTimetableWithShooters must have filled it first. The
    // table is opened only if it is closed.
    if (!table.isOpen())
        table.open();
    ControlsHeld held(table);
    auto layout = timetableWithShootersLayout(context, columns);
    CursorRows rows(table);
    return renderReport(*layout, &rows, context);
}

TimetableWithShooters printTimetableWithShooters(TDM& tdm, CompetitionKey competitionKey,
                                                 const CompetitionCopy& copy,
                                                 const QVector<TimetableSlot>& slots,
                                                 const PrintColumns& columns,
                                                 const ReportContext& context) {
    TimetableWithShooters print;
    // The build comes first and fills tdm.TSQT(), the same cursor the render reads straight after.
    print.warnings =
        buildTimetableWithShooters(tdm, competitionKey, copy, slots, context.english());
    print.report = renderTimetableWithShooters(tdm.TSQT(), columns, context);
    return print;
}

QStringList rangeChoiceItems(bool english) {
    // Item 0 is "do not print" and item n is range n, 13 items in all. printColumnOfItem relies on
    // this order.
    QStringList items{english ? QStringLiteral("Do not print") : QStringLiteral("kein Ausdruck")};
    for (int r = 1; r <= 12; ++r)
        items << (english ? QStringLiteral("Range%1").arg(r) : QStringLiteral("Stand %1").arg(r));
    return items;
}

int printColumnOfItem(int position) {
    // Position 5 gives range 5. Position 0 ("do not print"), −1 (nothing chosen) and anything
    // above 12 give 0, a column that is not printed.
    return position >= 1 && position <= 12 ? position : 0;
}

} // namespace tallyvex
