/*
 * Builds the three printed result lists (a class on A4, a class on A3, all classes on A4) and
 * renders one over the ranking's entries cursor. A Geometry picks the paper and measures, and
 * columnsOf gives the column table for the layout class. resultListLayout turns both into title,
 * header, detail and footer bands, then renames captions, hides rounds beyond the competition's
 * and moves columns for Sporting. A beforePrint hook on the detail band fills the name, colours
 * rounds and finals per row, and keeps the last class seen between rows to draw a line where a new
 * class begins. renderResultList runs the all-classes pass when needed, renders, and puts the
 * cursor back on its row.
 */
#include "result_lists.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "result_operations.h"

#include <optional>

namespace tallyvex {

namespace f = fields::entry;

namespace {

const QColor kHeaderGrey(0xE5, 0xE5, 0xE5);
const QColor kSilver(0xC0, 0xC0, 0xC0);

/// The measures in which the three lists differ, in pixels of 1/96 inch.
struct Geometry {
    QPageSize::PageSizeId paper;
    double width;       ///< band width
    QString family;     ///< detail and header texts
    double textPx;      ///< their height
    QString nameFamily; ///< the name line
    // Heights of the detail band and the column header band, and the width of the header's bottom
    // rule.
    double detail, header, headerLine;
    // Title band height, the logo's left edge, and the pixel size and top of the two name lines
    // and of the heading.
    double title, logoLeft, name1Px, name1Top, name2Px, name2Top, headingPx, headingTop;
    // Top of the two filter texts T1 and T2.
    double filterTop;
    // Height of the page footer band.
    double footer;
};

// Values follow the member order. On A4 the heading and the filters share the top at 160, so the
// filters stand left and right of the heading on one line.
const Geometry kA4{QPageSize::A4,
                   756,
                   "Arial Narrow",
                   13,
                   "Arial Narrow",
                   18,
                   22,
                   1,
                   185,
                   0,
                   27,
                   104,
                   21,
                   136,
                   19,
                   160,
                   160,
                   68};
// The 698-wide logo starts at 384, so it ends at 1082, inside the band width of 1085. The name
// line uses Arial, not Arial Narrow.
const Geometry kA3{QPageSize::A3,
                   1085,
                   "Arial Narrow",
                   21,
                   "Arial",
                   25,
                   32,
                   2,
                   261,
                   384,
                   48,
                   112,
                   32,
                   168,
                   32,
                   208,
                   222,
                   56};
/// The Sporting list is the A4 list in smaller print.
const Geometry kSporting = [] {
    // Keeps every A4 measure but the text height (13 to 12) and the detail band (18 to 14).
    Geometry g = kA4;
    g.textPx = 12;
    g.detail = 14;
    return g;
}();

/// One column: its caption in the header band and its value in the detail band.
struct Column {
    // Null for the eight round columns, which resultListLayout names R1..R8 by their position
    // among the null names.
    const char* name; ///< the value's element name; the caption is "H" + name
    const char* caption;
    // An empty string makes the detail element a plain label, which the hook fills; for round
    // columns it is null and never read, since the round's name is its field.
    const char* field; ///< empty: filled by a hook (the name line)
    double left, width;
    Align align;
    bool lineRight = false; ///< the rounds' vertical line
    // Negative means the caption stands above the value. Only STECHENFINALE on A3 sets it, at
    // 1049, one pixel left of its value.
    double headerLeft = -1; ///< where the caption stands when not above the value
};

ReportFont font(const QString& family, double pixels, bool bold = false) {
    return ReportFont::pixels(pixels, bold).withFamily(family);
}

QString roundField(int k) {
    return QStringLiteral("R%1").arg(k);
}

// A3 has a table of its own. TR_ELIST and TR_E_SPLIST share the A4 table and differ in the name
// width, the person columns, the round lines and the final columns.
std::vector<Column> columnsOf(const QString& layoutClass) {
    std::vector<Column> c;
    if (layoutClass == QLatin1String("TR_ELISTA3")) {
        c = {{"PLATZIERUNG", "Pos.:", "PLATZIERUNG", 0, 40, Align::Right},
             {"NAME", "Schütze:", "", 48, 250, Align::Left},
             {"STARTNUMMER", "St.N°.:", "STARTNUMMER", 300, 60, Align::Right},
             {"VBN", "Vb-N°.:", "VBN", 372, 66, Align::Left},
             {"LLANDK", "Nat.", "LLANDK", 440, 40, Align::Center},
             {"LBK", "Bundesl:", "LBK", 488, 70, Align::Center}};
        // Round k starts at 565 + 35(k-1): R8 at 810 ends at 839, before ABZUG at 850. Every A3
        // round gets a line at its right edge.
        for (int k = 1; k <= 8; ++k)
            c.push_back({nullptr, nullptr, nullptr, 565.0 + 35 * (k - 1), 29, Align::Center, true});
        c.insert(c.end(),
                 {{"ABZUG", "Pen.:", "ABZUG", 850, 42, Align::Center},
                  {"TOTAL", "Tot:", "TOTAL", 900, 32, Align::Right},
                  {"STECHEN", "S1", "STECHEN", 940, 22, Align::Right},
                  {"FINALE", "Fin:", "FINALE", 970, 30, Align::Center},
                  {"TOTAL3", "Tot2:", "TOTAL3", 1000, 42, Align::Right},
                  {"STECHENFINALE", "S2", "STECHENFINALE", 1050, 22, Align::Right, false, 1049}});
        return c;
    }
    const bool sporting = layoutClass == QLatin1String("TR_E_SPLIST");
    c = {{"PLATZIERUNG", "Pos.:", "PLATZIERUNG", 0, 30, Align::Center},
         {"NAME", "Schütze:", "", 32, sporting ? 115.0 : 158.0, Align::Left}};
    if (sporting)
        c.insert(c.end(), {{"STARTNUMMER", "St.N°.:", "STARTNUMMER", 149, 54, Align::Center},
                           {"VBN", "Vb-N°.:", "VBN", 205, 38, Align::Left},
                           {"LBK", "Bundesl:", "LBK", 245, 43, Align::Left},
                           {"LLANDK", "Nat.", "LLANDK", 290, 33, Align::Left}});
    else
        c.insert(c.end(), {{"STARTNUMMER", "St.N°.:", "STARTNUMMER", 192, 28, Align::Right},
                           {"VBN", "Vb-N°.:", "VBN", 225, 58, Align::Left},
                           {"LBK", "Bundesl:", "LBK", 285, 43, Align::Left},
                           {"LLANDK", "Nat.", "LLANDK", 330, 33, Align::Left}});
    // Rounds sit at 365 + 20(k-1), so R8 at 505 ends at 525, where ABZUG starts. Sporting gets no
    // round lines.
    for (int k = 1; k <= 8; ++k)
        c.push_back(
            {nullptr, nullptr, nullptr, 365.0 + 20 * (k - 1), 20, Align::Center, !sporting});
    c.insert(c.end(), {{"ABZUG", "Pen.:", "ABZUG", 525, 20, Align::Center},
                       {"TOTAL", "Tot:", "TOTAL", 550, 19, Align::Right},
                       {"STECHEN", "S1", "STECHEN", 575, 20, Align::Right}});
    // Sporting has no FINALE or TOTAL3 elements; the hook touches them only when colourFinal is
    // set, which excludes Sporting.
    if (!sporting)
        c.insert(c.end(), {{"FINALE", "Fin:", "FINALE", 600, 20, Align::Center},
                           {"TOTAL3", "Tot2:", "TOTAL3", 625, 20, Align::Center}});
    // Every A4 table gets a Klasse column; it is shown only on the all-classes list.
    c.insert(c.end(), {{"STECHENFINALE", "S2", "STECHENFINALE", 650, 20, Align::Center},
                       {"Klasse", "Klasse:", "Klasse", 675, 81, Align::Left}});
    return c;
}

/// Moves a column, caption and value alike.
void place(ReportLayout& l, const QString& name, double left, double width, Align align) {
    for (const QString& n : {name, QStringLiteral("H") + name}) {
        ReportElement& e = l.element(n);
        e.box.moveLeft(px(left));
        e.box.setWidth(px(width));
        e.align = align;
    }
}

// Also takes the round's vertical line. findElement lets names without a line, and columns this
// layout lacks, pass untouched.
void hide(ReportLayout& l, const QString& name) {
    for (const QString& n : {name, QStringLiteral("H") + name, QStringLiteral("L") + name})
        if (ReportElement* e = l.findElement(n))
            e->visible = false;
}

// Red for 25, blue for 24, black for any other number or an empty field; for example, R3 = 24
// prints blue.
QColor roundColour(const QVariant& v) {
    if (v.isNull())
        return Qt::black;
    const qint64 hits = v.toLongLong();
    return hits == 25 ? QColor(Qt::red) : hits == 24 ? QColor(Qt::blue) : QColor(Qt::black);
}

} // namespace

bool resultListNeedsClass(ResultList list) {
    return list != ResultList::AllClasses;
}

std::unique_ptr<ReportLayout> resultListLayout(ResultList list, const CompetitionCopy& competition,
                                               const ResultListTexts& texts,
                                               const ReportContext& context) {
    const bool a3 = list == ResultList::ClassA3;
    // A3 always uses TR_ELISTA3, so ISSPORTING only changes the A4 class list.
    const bool sporting = !a3 && competition.ISSPORTING;
    const bool allClasses = list == ResultList::AllClasses;
    const bool redo = competition.REDO;
    const bool en = context.english();
    const QString className = a3         ? QStringLiteral("TR_ELISTA3")
                              : sporting ? QStringLiteral("TR_E_SPLIST")
                                         : QStringLiteral("TR_ELIST");
    const Geometry& g = a3 ? kA3 : sporting ? kSporting : kA4;

    auto layout = std::make_unique<ReportLayout>(className, className);
    ReportLayout& l = *layout;
    l.page.size = g.paper;
    l.page.margins = QMarginsF(5.08, 12.7, 5.08, 12.7);
    l.namesCompetition = true;
    l.title = allClasses ? QStringLiteral("Ergebnisliste alle Klassen")
                         : QStringLiteral("Ergebnisliste ") + texts.klasse;
    l.titleEnglish = allClasses ? QStringLiteral("Result list all classes")
                                : QStringLiteral("Result list ") + texts.klasse;

    // The bands first: adding a band moves the others.
    l.addBand(ReportBand::Kind::Title, px(g.title), QStringLiteral("Title"));
    l.addBand(ReportBand::Kind::ColumnHeader, px(g.header), QStringLiteral("Header"));
    l.addBand(ReportBand::Kind::Detail, px(g.detail), QStringLiteral("Detail"));
    l.addBand(ReportBand::Kind::PageFooter, px(g.footer), QStringLiteral("Footer"));

    // Title band, first page only.
    ReportBand& title = *l.band(QStringLiteral("Title"));
    title.frame.bottom = true;
    // The logo box is 698 by 105 from logoLeft, with lines along its top and bottom edges.
    title.add(ReportElement::line(QStringLiteral("LogoTop"), {px(g.logoLeft), 0},
                                  {px(g.logoLeft + 698), 0}));
    title.add(ReportElement::picture(QStringLiteral("Logo"), pxRect(g.logoLeft, 0, 698, 105),
                                     context.logo));
    title.add(ReportElement::line(QStringLiteral("LogoBottom"), {px(g.logoLeft), px(105)},
                                  {px(g.logoLeft + 698), px(105)}));
    // Each label spans the full band width and is 1.3 times its pixel size high; for example,
    // Name1 on A4 at 27 px gets a 35.1 high box from top 104.
    const auto centred = [&](const char* name, const QString& text, double top, double size,
                             bool bold) {
        title
            .add(ReportElement::label(QLatin1String(name), pxRect(0, top, g.width, size * 1.3),
                                      text, font(QStringLiteral("Arial"), size, bold),
                                      Align::Center))
            .across();
    };
    centred("Name1", context.nameLine1, g.name1Top, g.name1Px, true);
    centred("Name2", context.nameLine2, g.name2Top, g.name2Px, true);
    centred("Heading", en ? QStringLiteral("RESULT LIST") : QStringLiteral("Ergebnisliste:"),
            g.headingTop, g.headingPx, false);
    // On a class list without a nation, t2 stays empty in German but reads All Nations in English.
    QString t1, t2;
    if (allClasses) {
        t1 = en ? QStringLiteral("All Classes") : QStringLiteral("Alle Klassen");
        t2 = en ? QStringLiteral("All Nations") : QStringLiteral("Alle Nationen");
    } else {
        t1 = (en ? QStringLiteral("Class filter:") : QStringLiteral("Klasse:")) + texts.klasse;
        if (!texts.nation.isEmpty())
            t2 = (en ? QStringLiteral("Nation filter:") : QStringLiteral("Nation:")) + texts.nation;
        else if (en)
            t2 = QStringLiteral("All Nations");
    }
    const ReportFont filterFont = font(QStringLiteral("Arial"), 19);
    // The filters take the outer thirds of the line; the heading stands in the middle one.
    title.add(ReportElement::label(QStringLiteral("T1"), pxRect(0, g.filterTop, g.width / 3, 25),
                                   t1, filterFont));
    // On A4, T2 starts at 756 * 2/3 = 504 with width 252 and is right-aligned, so it ends at the
    // band edge.
    title.add(ReportElement::label(QStringLiteral("T2"),
                                   pxRect(g.width * 2 / 3, g.filterTop, g.width / 3, 25), t2,
                                   filterFont, Align::Right));

    // Column header and detail.
    ReportBand& header = *l.band(QStringLiteral("Header"));
    header.colour = kHeaderGrey;
    header.frame.bottom = true;
    header.frame.width = px(g.headerLine);
    ReportBand& detail = *l.band(QStringLiteral("Detail"));
    const ReportFont text = font(g.family, g.textPx);
    // Counts the null-named columns, so the k-th of them becomes Rk; this holds only while rounds
    // are the only columns without a name.
    int round = 0;
    for (const Column& c : columnsOf(className)) {
        const bool isRound = c.name == nullptr;
        if (isRound)
            ++round;
        const QString name = isRound ? roundField(round) : QLatin1String(c.name);
        const QString caption = isRound ? name + QLatin1Char(':') : QString::fromUtf8(c.caption);
        // A caption stands above its value unless headerLeft is set.
        const double headerLeft = c.headerLeft >= 0 ? c.headerLeft : c.left;
        header.add(ReportElement::label(QStringLiteral("H") + name,
                                        pxRect(headerLeft, 3, c.width, g.header - 4), caption, text,
                                        c.align));
        // Rounds and columns with a field become field texts. NAME has an empty field, so it
        // becomes an empty label in the name font, which the beforePrint hook fills.
        if (isRound || QLatin1String(c.field) != QLatin1String(""))
            detail.add(ReportElement::fieldText(name, pxRect(c.left, 2, c.width, g.detail - 2),
                                                isRound ? name : QLatin1String(c.field), text,
                                                c.align));
        else
            detail.add(ReportElement::label(name, pxRect(c.left, 2, c.width, g.detail - 2), {},
                                            font(g.nameFamily, g.textPx), c.align));
        // The line stands at the column's right edge over the whole detail height.
        if (c.lineRight)
            detail.add(ReportElement::line(QStringLiteral("L") + name, {px(c.left + c.width), 0},
                                           {px(c.left + c.width), px(g.detail)}));
    }
    // Only the A4 tables have Klasse. On A3 findElement returns null, and neither the value nor
    // the caption is touched.
    if (ReportElement* klasse = l.findElement(QStringLiteral("Klasse"))) {
        klasse->visible = allClasses;
        l.element(QStringLiteral("HKlasse")).visible = allClasses;
    }
    // Hidden by default; the hook shows it on the first row of each class.
    detail.add(ReportElement::line(QStringLiteral("ClassLine"), {0, 0}, {px(g.width), 0})).visible =
        false;

    // findElement skips captions absent from this layout, such as HKlasse on A3.
    if (en)
        for (const auto& [name, caption] : {std::pair{"HNAME", "Shooter:"},
                                            {"HLBK", "State:"},
                                            {"HVBN", "BIB:"},
                                            {"HSTARTNUMMER", "B.N°:"},
                                            {"HKlasse", "class:"}})
            if (ReportElement* e = l.findElement(QLatin1String(name)))
                e->text = QString::fromUtf8(caption);

    // Rounds beyond the competition's are not printed.
    if (competition.ROUNDS >= 1 && competition.ROUNDS <= 7)
        for (int k = competition.ROUNDS + 1; k <= 8; ++k)
            hide(l, roundField(k));

    // Sporting moves the rounds to 325 + 30(k-1) with width 35 and takes their captions from the
    // competition's round texts plus a space, in place of R1:..R8:.
    if (sporting) {
        for (int k = 1; k <= 8; ++k) {
            place(l, roundField(k), 325.0 + 30 * (k - 1), 35, Align::Center);
            l.setText(QStringLiteral("HR%1").arg(k),
                      competition.R[size_t(k - 1)] + QLatin1Char(' '));
        }
        place(l, QStringLiteral("ABZUG"), 565, 35, Align::Center);
        place(l, QStringLiteral("TOTAL"), 590, 35, Align::Center);
        place(l, QStringLiteral("STECHEN"), 620, 35, Align::Center);
        place(l, QStringLiteral("STECHENFINALE"), 640, 35, Align::Center);
        l.setText(QStringLiteral("HABZUG"), QStringLiteral("Abzug:"));
        l.setText(QStringLiteral("HTOTAL"), QStringLiteral("Total:"));
        l.setText(QStringLiteral("HSTECHEN"), QStringLiteral("S1:"));
        l.setText(QStringLiteral("HSTECHENFINALE"), QStringLiteral("S2:"));
        // Repeated series keep only the position, name, start number values and rounds. The rounds
        // are spread 60 apart from 200, so R8 stands at 620.
        if (redo) {
            for (const char* n :
                 {"ABZUG", "TOTAL", "STECHEN", "STECHENFINALE", "VBN", "LBK", "LLANDK"})
                hide(l, QLatin1String(n));
            // Only the caption goes; the start number values still print.
            l.element(QStringLiteral("HSTARTNUMMER")).visible = false;
            for (int k = 1; k <= 8; ++k)
                place(l, roundField(k), 200.0 + 60 * (k - 1), 35, Align::Center);
        }
    }

    // Footer, every page.
    ReportBand& footer = *l.band(QStringLiteral("Footer"));
    footer.colour = kSilver;
    footer.frame = {true, true, true, true};
    const ReportFont small = font(QStringLiteral("Arial"), 12);
    const auto left = [&](const char* name, const QString& caption, const QString& value,
                          double top) {
        footer.add(
            ReportElement::label(QLatin1String(name), pxRect(8, top, 56, 16), caption, small));
        footer.add(ReportElement::label(QLatin1String(name) + QStringLiteral("Value"),
                                        pxRect(64, top, 220, 16), value, small));
    };
    left("Wetter", en ? QStringLiteral("Weather:") : QStringLiteral("Wetter:"), competition.WETTER,
         0);
    left("Richter", en ? QStringLiteral("Referees:") : QStringLiteral("Richter:"),
         competition.RICHTER, 16);
    left("Jury", QStringLiteral("Jury:"), competition.JURY, a3 ? 32 : 32);
    const QString signature = (en ? QStringLiteral("Signature classification referee:")
                                  : QStringLiteral("Unterschrift Hauptrichter.:")) +
                              QStringLiteral("_________________________________________");
    // On A3 the signature shares the jury's row at 32; on A4 it takes a row of its own at 48.
    footer.add(ReportElement::label(QStringLiteral("Signature"),
                                    a3 ? pxRect(288, 32, 450, 16) : pxRect(8, 48, 480, 16),
                                    signature, small));
    const double right = a3 ? 1085 : 724;
    // The banner is 420 wide and right-aligned to 724 on A4, so it starts at 304; on A3 it ends at
    // 1085.
    footer.add(ReportElement::label(QStringLiteral("Banner"), pxRect(right - 420, 5, 420, 20),
                                    QStringLiteral("Quorvane Tallyvex - ") + context.webAddress,
                                    font(QStringLiteral("Arial"), 16, true), Align::Right));
    const double pageRight = a3 ? 1069 : 724;
    footer.add(ReportElement::systemValue(
        QStringLiteral("Page"), pxRect(pageRight - 120, a3 ? 32 : 24, 120, 16),
        ReportElement::SystemValue::PageNumber,
        en ? QStringLiteral("Page:") : QStringLiteral("Seite :"), small, Align::Right));
    const double dateRight = a3 ? 901 : 724;
    footer.add(ReportElement::systemValue(
        QStringLiteral("Printed"), pxRect(dateRight - 160, a3 ? 32 : 44, 160, 16),
        ReportElement::SystemValue::DateTime, {}, small, Align::Right));

    // Per-row rules.
    const bool colourFinal = !sporting;
    const bool classLines = !a3 && allClasses;
    // The hook is copied by value ([=]), so the last class lives behind a shared pointer to
    // survive from row to row. It is empty before the first row, which therefore always shows the
    // line.
    auto lastClass = std::make_shared<std::optional<QString>>();
    // ROUNDS is captured when the layout is built; later changes to the competition do not reach
    // this hook.
    detail.beforePrint = [=, rounds = competition.ROUNDS](ReportBand::Print& p) {
        // Calls without a row change nothing.
        if (!p.row)
            return;
        const RowSource& row = *p.row;
        p.element(QStringLiteral("NAME"))->text =
            row.text(f::NACHNAME) + QStringLiteral(", ") + row.text(f::VORNAME);
        for (int k = 1; k <= 8; ++k) {
            ReportElement* e = p.element(roundField(k));
            const QVariant v = row.value(roundField(k));
            e->font.color = roundColour(v);
            // With Sporting repeated series, a round prints only if it is within ROUNDS and above
            // 0. For example, with ROUNDS = 3, R4 stays hidden even with a value, and R2 = 0 is
            // hidden too.
            if (sporting && redo) {
                const bool hiddenRound = rounds >= 1 && rounds <= 7 && k > rounds;
                e->visible = !hiddenRound && !v.isNull() && v.toLongLong() > 0;
            }
        }
        if (colourFinal) {
            p.element(QStringLiteral("FINALE"))->font.color = roundColour(row.value(f::FINALE));
            const qint64 place = row.value(QStringLiteral("PLATZIERUNG")).toLongLong();
            // On A3, TOTAL3 shows for places 1 to 6; on A4, only where FINALE is above 0.
            p.element(QStringLiteral("TOTAL3"))->visible =
                a3 ? place >= 1 && place <= 6 : row.value(f::FINALE).toLongLong() > 0;
        }
        // The line marks a change of class between consecutive rows, so rows must come grouped by
        // class, as the all-classes pass orders them by realfinalpos.
        if (classLines) {
            const QString klasse = row.text(f::Klasse);
            p.element(QStringLiteral("ClassLine"))->visible =
                !lastClass->has_value() || **lastClass != klasse;
            *lastClass = klasse;
        }
    };
    return layout;
}

RenderedReport renderResultList(IndividualRanking& ranking, ResultList list,
                                const CompetitionCopy& competition, const ResultListTexts& texts,
                                const ReportContext& context) {
    // The pass rewrites realfinalpos class by class and leaves the cursor ordered by it over the
    // whole competition.
    if (list == ResultList::AllClasses)
        ranking.allClassesPass(IndividualRanking::AllClasses::List);
    Cursor& c = ranking.entries();
    // Pending edits are stored before printing walks the rows.
    c.post();
    // Printing walks the rows; the grid keeps its row.
    ControlsHeld held(c);
    // Remembers the current entry by AUTOINCREASE, or 0 when there is no current row (negative
    // recNo).
    const qint64 row = c.recNo() >= 0 ? c.asInt(f::AUTOINCREASE) : 0;
    // Runs on every way out of the function, a thrown error included. It falls back to the first
    // row when no row was remembered or the entry can no longer be found.
    ScopeExit back([&c, row] {
        if (row == 0 || !c.locate(f::AUTOINCREASE, row))
            c.first();
    });
    auto layout = resultListLayout(list, competition, texts, context);
    // The report reads the rows straight from the ranking's cursor, in the order it stands.
    CursorRows rows(c);
    return renderReport(*layout, &rows, context);
}

} // namespace tallyvex
