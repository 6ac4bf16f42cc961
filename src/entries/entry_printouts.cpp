/*
 * Builds the report layouts for back numbers (portrait and landscape) and for the starter list,
 * and renders them from entry rows. Back numbers are copied from the cursor into BackNumber
 * records and then into map rows, and newPagePerRow gives each entry a sheet of its own. The
 * starter list renders straight from the cursor. Both public print functions switch the cursor to
 * the I_SS order for the walk, then restore that order, the hold and the current entry afterwards;
 * withOnlyEntry narrows the cursor to one entry by a filter in the same way. Captions joined to a
 * field value are filled in each detail band's beforePrint hook.
 */
#include "entry_printouts.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"

#include <memory>

namespace tallyvex {

namespace {

using E = ReportElement;
namespace f = fields::entry;

// HITS is only a key of the rows rowsOf builds, filled from BackNumber::hits, which backNumbersOf
// leaves empty.
const QString kNation = QStringLiteral("LLANDK");
const QString kState = QStringLiteral("LBK");
const QString kHits = QStringLiteral("HITS");
const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kHeaderGrey(0xE5, 0xE5, 0xE5);

// Sets no family, so the font keeps whatever ReportFont::pt gives; only arialBlack names a family.
ReportFont arial(double points, bool bold = false) {
    return ReportFont::pt(points, bold);
}
ReportFont arialBlack(double points, bool bold = false, bool italic = false) {
    ReportFont font = ReportFont::pt(points, bold).withFamily(QStringLiteral("Arial Black"));
    font.italic = italic;
    return font;
}

/// A text on an opaque white background that covers only the text, as the back numbers print
/// their lines over one another.
E whiteText(E e) {
    e.background = Qt::white;
    e.autoSize = true;
    return e;
}

/// A centred text across the band.
E centred(E e) {
    e.align = Align::Center;
    return e.across();
}

// The keys match the field names that the layouts' fieldText elements and beforePrint hooks read,
// so ListRows can feed the same layout a cursor would.
std::vector<QVariantMap> rowsOf(const std::vector<BackNumber>& numbers) {
    std::vector<QVariantMap> rows;
    rows.reserve(numbers.size());
    for (const BackNumber& n : numbers)
        rows.push_back({{QString(f::STARTNUMMER), n.number},
                        {QString(f::NACHNAME), n.lastName},
                        {QString(f::VORNAME), n.firstName},
                        {QString(f::ROTTE), n.squad},
                        {QString(f::Klasse), n.klasse},
                        {kNation, n.nation},
                        {kHits, n.hits}});
    return rows;
}

/// Where the two back numbers differ in their head: the logo's left edge, the line's width in
/// pixels, the web address's top and size.
struct Head {
    double logoLeft, linePx, webTop, webPoints;
};

// The reference is only good until the next addBand, since adding a band can move the others;
// buildLandscape reads the height right away.
const ReportBand& addHead(ReportLayout& layout, const ReportContext& context, const Head& h) {
    ReportBand& head = layout.addBand(ReportBand::Kind::PageHeader, 28.1, QStringLiteral("Head"));
    head.frame.bottom = true;
    head.frame.width = px(h.linePx);
    head.add(E::picture(QStringLiteral("Logo"), mmRect(h.logoLeft, 0, 184.5, 27.8), context.logo));
    head.add(E::label(QStringLiteral("WebAddress"), mmRect(1.0, h.webTop, 180, 0),
                      context.webAddress, arial(h.webPoints)));
    return head;
}

void buildPortrait(ReportLayout& layout, const ReportContext& context, bool finalMode) {
    layout.page.orientation = QPageLayout::Portrait;
    // Header, detail and footer fill the printable height: every shooter gets a page of his own.
    addHead(layout, context, {0, 3, 18.5, 14});

    // With the 28.1 mm head and 42.3 mm foot this makes 271.5 mm, against 297 − 2 × 12.7 = 271.6
    // mm printable on A4.
    ReportBand& detail = layout.addBand(ReportBand::Kind::Detail, 201.1, QStringLiteral("Detail"));
    detail.newPagePerRow = true;
    detail.add(whiteText(centred(E::label(QStringLiteral("Name1"), mmRect(0, 0.0, 0, 0),
                                          context.nameLine1, arial(30, true)))));
    // The number's box runs from 18.5 to 168 mm, so the last name at 122.7 mm and the first name
    // at 143.9 mm lie inside it; their white backgrounds cover the digits behind them.
    detail.add(whiteText(centred(E::fieldText(QStringLiteral("Number"), mmRect(0, 18.5, 0, 149.5),
                                              QString(f::STARTNUMMER), arial(300, true)))));
    detail.add(whiteText(centred(E::fieldText(QStringLiteral("LastName"), mmRect(0, 122.7, 0, 0),
                                              QString(f::NACHNAME), arialBlack(48)))));
    detail.add(whiteText(centred(E::label(QStringLiteral("Name2"), mmRect(0, 13.2, 0, 0),
                                          context.nameLine2, arial(26, true)))));
    detail.add(whiteText(centred(E::fieldText(QStringLiteral("FirstName"), mmRect(0, 143.9, 0, 0),
                                              QString(f::VORNAME), arialBlack(48)))));
    E squadCaption =
        whiteText(E::label(QStringLiteral("SquadCaption"), mmRect(61.8, 172.0, 102.1 - 61.8, 0),
                           context.tr(QStringLiteral("Rotte:"), QStringLiteral("Squad:")),
                           arial(40, true), Align::Right));
    E squad = whiteText(E::fieldText(QStringLiteral("Squad"), mmRect(106.5, 172.0, 70, 0),
                                     QString(f::ROTTE), arial(40, true)));
    // Final mode replaces the squad caption with a centred FINALE/FINAL across the band and hides
    // the squad value; the class line then shows the HITS value instead of the class.
    if (finalMode) {
        squadCaption = whiteText(centred(E::label(
            QStringLiteral("SquadCaption"), mmRect(0, 172.0, 0, 0),
            context.tr(QStringLiteral("FINALE"), QStringLiteral("FINAL")), arial(40, true))));
        squad.visible = false;
    }
    detail.add(squadCaption);
    detail.add(squad);
    // Class and Nation share the line at 190.5 mm: the class is left-aligned in the first 120 mm
    // and the nation right-aligned across the band. Their texts stay empty until beforePrint fills
    // them.
    detail.add(whiteText(
        E::label(QStringLiteral("Class"), mmRect(0, 190.5, 120, 10.6), {}, arial(28, true))));
    detail.add(whiteText(E::label(QStringLiteral("Nation"), mmRect(0, 190.5, 0, 10.6), {},
                                  arial(28, true), Align::Right))
                   .across());
    // The texts of the lines that join a caption and a value are set for each shooter.
    const QString classCaption =
        finalMode ? context.tr(QStringLiteral("Treffer:"), QStringLiteral("Hits:"))
                  : context.tr(QStringLiteral("Klasse:"), QStringLiteral("Class:"));
    const QString classField = finalMode ? kHits : QString(f::Klasse);
    const QString nationCaption =
        finalMode ? context.tr(QStringLiteral("LAND:"), QStringLiteral("Country:"))
                  : context.tr(QStringLiteral("Land:"), QStringLiteral("Country:"));
    // Caption and value are joined with no separator, so "Class:" and "B" print as "Class:B".
    // Without a row the hook leaves the texts unchanged.
    detail.beforePrint = [classCaption, classField, nationCaption](ReportBand::Print& p) {
        if (!p.row)
            return;
        p.element(QStringLiteral("Class"))->text = classCaption + p.row->text(classField);
        p.element(QStringLiteral("Nation"))->text = nationCaption + p.row->text(kNation);
    };

    ReportBand& foot = layout.addBand(ReportBand::Kind::PageFooter, 42.3, QStringLiteral("Foot"));
    foot.colour = kSilver;
    foot.frame = {true, true, true, true};
    foot.add(E::picture(QStringLiteral("Banner"), mmRect(0.3, 0.3, 183.9, 41.3), context.banner));
}

void buildLandscape(ReportLayout& layout, const ReportContext& context) {
    layout.page.orientation = QPageLayout::Landscape;
    const double headHeight = addHead(layout, context, {75.1, 2, 21.5, 12}).height;

    // The detail takes exactly the height left below the header (184.6 − 28.1 mm), so a
    // shooter's sheet never runs into the bottom margin: the lower lines sit 2.9 mm higher
    // and the grey bar is as much shorter than on the first drawings of this sheet.
    const double height = layout.page.printable().height() - headHeight;
    // lift (2.9 mm) changes only the number's height, the grey bar's height and the product and
    // maker lines; for example, the bar runs from 113.8 mm for 45.3 − 2.9 = 42.4 mm, ending at
    // 156.2 mm inside the 156.5 mm band.
    const double lift = 159.4 - height;
    ReportBand& detail = layout.addBand(ReportBand::Kind::Detail, height, QStringLiteral("Detail"));
    detail.newPagePerRow = true;
    detail.add(
        whiteText(centred(E::fieldText(QStringLiteral("Number"), mmRect(0, 13.2, 0, 145.5 - lift),
                                       QString(f::STARTNUMMER), arial(300, true)))));
    // The silver bar lies behind the last name, first name, class and nation; the class is printed
    // in white so that it shows on the bar.
    detail
        .add(
            E::rect(QStringLiteral("GreyBar"), mmRect(0, 113.8, 0, 45.3 - lift), kSilver, QColor()))
        .across();
    detail.add(whiteText(centred(E::label(QStringLiteral("Name1"), mmRect(0, 0, 0, 0),
                                          context.nameLine1, arial(36, true)))));
    detail.add(whiteText(centred(E::label(QStringLiteral("Name2"), mmRect(0, 13.9, 0, 0),
                                          context.nameLine2, arial(36, true)))));
    detail.add(E::fieldText(QStringLiteral("LastName"), mmRect(0, 110.8, 180, 0),
                            QString(f::NACHNAME), arialBlack(60)));
    // The first name and the class end before the nation centred beside them; the class keeps
    // its line below the first name and takes what is left of the sheet's height.
    detail.add(E::fieldText(QStringLiteral("FirstName"), mmRect(0, 130.6, 105, 0),
                            QString(f::VORNAME), arialBlack(48)));
    ReportFont classFont = arialBlack(28, true);
    classFont.color = Qt::white;
    // The class box runs to the foot of the band: 156.5 − 147.2 = 9.3 mm high.
    detail.add(
        E::label(QStringLiteral("Class"), mmRect(0, 147.2, 105, height - 147.2), {}, classFont));
    ReportFont greyFont = arialBlack(48, true, true);
    greyFont.color = kGrey;
    // The squad is right-aligned across the band in the same grey italic font as the nation; its
    // text is set per row in beforePrint.
    detail
        .add(E::label(QStringLiteral("Squad"), mmRect(0, 121.7, 0, 0), {}, greyFont, Align::Right))
        .across();
    detail
        .add(E::label(QStringLiteral("Product"), mmRect(0, 150.8 - lift, 0, 0),
                      QStringLiteral("Quorvane Scoring"), arial(10), Align::Right))
        .across();
    detail
        .add(E::label(QStringLiteral("Maker"), mmRect(0, 154.1 - lift, 0, 0), context.webAddress,
                      arial(10), Align::Right))
        .across();
    detail.add(
        centred(E::fieldText(QStringLiteral("Nation"), mmRect(0, 134.3, 0, 0), kNation, greyFont)));
    const QString classCaption = context.tr(QStringLiteral("Klasse:"), QStringLiteral("Class:"));
    const QString squadCaption = context.tr(QStringLiteral("ROTTE:"), QStringLiteral("SQUAD:"));
    // The landscape sheet uses the upper-case squad caption and never shows hits, because
    // finalMode is not passed here.
    detail.beforePrint = [classCaption, squadCaption](ReportBand::Print& p) {
        if (!p.row)
            return;
        p.element(QStringLiteral("Class"))->text = classCaption + p.row->text(QString(f::Klasse));
        p.element(QStringLiteral("Squad"))->text = squadCaption + p.row->text(QString(f::ROTTE));
    };
}

} // namespace

// finalMode affects only the portrait sheet; the landscape layout has no final variant.
std::unique_ptr<ReportLayout> backNumberLayout(BackNumberPaper paper, const ReportContext& context,
                                               bool finalMode) {
    const bool portrait = paper == BackNumberPaper::Portrait;
    auto layout = std::make_unique<ReportLayout>(
        portrait ? QStringLiteral("TQRSTNR") : QStringLiteral("TQRSTNRQUER"),
        portrait ? QStringLiteral("TQRSTNR") : QStringLiteral("TQRSTNRQUER"));
    layout->title = QStringLiteral("Startnummern");
    layout->titleEnglish = QStringLiteral("Back numbers");
    layout->namesCompetition = true;
    // Back numbers set printIfEmpty to false; the starter list layout does not set it.
    layout->printIfEmpty = false;
    layout->page.size = QPageSize::A4;
    layout->page.margins = QMarginsF(12.7, 12.7, 12.7, 12.7);
    if (portrait)
        buildPortrait(*layout, context, finalMode);
    else
        buildLandscape(*layout, context);
    return layout;
}

RenderedReport renderBackNumbers(const std::vector<BackNumber>& rows, BackNumberPaper paper,
                                 const ReportContext& context, bool finalMode) {
    auto layout = backNumberLayout(paper, context, finalMode);
    ListRows list(rowsOf(rows));
    return renderReport(*layout, &list, context);
}

// The pending edit is posted first so that the copied texts include it. Rows are read by index in
// the cursor's current order as display texts, and hits are left empty.
std::vector<BackNumber> backNumbersOf(Cursor& entries) {
    entries.post();
    std::vector<BackNumber> out;
    const TableDef& t = entries.table();
    const int n = entries.recordCount();
    out.reserve(size_t(n));
    const int number = t.fieldIndex(f::STARTNUMMER), last = t.fieldIndex(f::NACHNAME),
              first = t.fieldIndex(f::VORNAME), squad = t.fieldIndex(f::ROTTE),
              klasse = t.fieldIndex(f::Klasse), nation = t.fieldIndex(kNation);
    for (int i = 0; i < n; ++i)
        out.push_back({entries.displayTextAt(i, number),
                       entries.displayTextAt(i, last),
                       entries.displayTextAt(i, first),
                       entries.displayTextAt(i, squad),
                       entries.displayTextAt(i, klasse),
                       entries.displayTextAt(i, nation),
                       {}});
    return out;
}

namespace {

/// Runs `work` with the entries in start-number order; the order, and the entry the cursor
/// stood on, come back afterwards.
template <class Work> auto inStartNumberOrder(Cursor& entries, Work work) {
    entries.post();
    ControlsHeld held(entries);
    // A row of 0 stands for "no current entry", which is the case when recNo() is negative.
    const qint64 row = entries.recNo() >= 0 ? entries.asInt(f::AUTOINCREASE) : 0;
    // Declared after the hold and before the order swap, so on return the old order comes back
    // first, then this runs, then the hold is released. The entry is thus located under the
    // restored order; when the cursor stood on no row, or the entry cannot be found, it ends on
    // the first row.
    ScopeExit back([&entries, row] {
        if (row == 0 || !entries.locate(f::AUTOINCREASE, row))
            entries.first();
    });
    OrderSwap order(entries, QStringLiteral("I_SS"));
    // The result is returned before the guards unwind, so the work sees the I_SS order throughout.
    return work();
}

} // namespace

RenderedReport printBackNumbers(Cursor& entries, BackNumberPaper paper,
                                const ReportContext& context) {
    return inStartNumberOrder(
        entries, [&] { return renderBackNumbers(backNumbersOf(entries), paper, context); });
}

void withOnlyEntry(Cursor& entries, qint64 entryKey, const std::function<void()>& work) {
    entries.post();
    // Declared first, so it runs last: the entry is found again under the earlier filter.
    ScopeExit reselect([&entries, entryKey] {
        entries.refresh();
        // The result of locate is not checked; the cursor stays wherever refresh left it if the
        // key is not found under the restored filter.
        entries.locate(f::AUTOINCREASE, entryKey);
    });
    // The filter on AUTOINCREASE leaves at most the one entry visible while work runs.
    FilterSwap only(entries, Filter::equals(f::AUTOINCREASE, entryKey));
    work();
}

std::unique_ptr<ReportLayout> starterListLayout(const ReportContext& context) {
    auto layout =
        std::make_unique<ReportLayout>(QStringLiteral("TQRSTARTER"), QStringLiteral("TQRSTARTER"));
    layout->title = QStringLiteral("Starterliste");
    layout->titleEnglish = QStringLiteral("Starter list");
    layout->namesCompetition = true;
    layout->page.size = QPageSize::A4;
    layout->page.orientation = QPageLayout::Portrait;
    layout->page.margins = QMarginsF(12.7, 12.7, 12.7, 10.16);

    // The logo, web address, names and heading sit in a Title band.
    ReportBand& title = layout->addBand(ReportBand::Kind::Title, 55.3, QStringLiteral("Title"));
    title.frame.bottom = true;
    title.add(E::picture(QStringLiteral("Logo"), mmRect(0, 0, 184.7, 27.8), context.logo));
    title.add(E::label(QStringLiteral("WebAddress"), mmRect(1.1, 9.0, 180, 0), context.webAddress,
                       arial(18)));
    // The labels print on white, as the office's form has them; only the web address lies
    // over the logo.
    title.add(whiteText(centred(E::label(QStringLiteral("Name1"), mmRect(0, 27.5, 0, 0),
                                         context.nameLine1, arial(20, true)))));
    title.add(whiteText(centred(E::label(QStringLiteral("Name2"), mmRect(0, 36.0, 0, 0),
                                         context.nameLine2, arial(16, true)))));
    title.add(whiteText(
        centred(E::label(QStringLiteral("Heading"), mmRect(0, 44.5, 0, 0),
                         context.tr(QStringLiteral("STARTLISTE"), QStringLiteral("Entry list:")),
                         arial(20, true)))));

    ReportBand& header =
        layout->addBand(ReportBand::Kind::ColumnHeader, 6.3, QStringLiteral("ColumnHeader"));
    header.colour = kHeaderGrey;
    header.frame.bottom = true;
    // Each caption sits above the value column with the same left and width, except that HName
    // covers only the last-name column and the first name has no caption of its own. The
    // start-number caption is split over two lines, at 0 and 3 mm.
    const struct {
        const char* name;
        double left, width;
        const char* german;
        const char* english;
        double points;
        Align align;
        double top;
    } captions[] = {
        {"HSquad", 0.3, 8.7, "Rotte", "Squad:", 8, Align::Center, 1.5},
        {"HPosition", 9.5, 11.9, "Position:", "Pos:", 8, Align::Center, 1.5},
        {"HStart1", 26.5, 15.8, "Start-", " ", 8, Align::Left, 0.0},
        {"HStart2", 26.5, 15.8, "nummer:", "BiB:", 8, Align::Left, 3.0},
        {"HName", 42.3, 40.3, "Schütze", "Name:", 10, Align::Left, 1.0},
        {"HNation", 112.2, 14.3, "Land", "Country:", 10, Align::Left, 1.0},
        {"HState", 126.5, 21.7, "-", "-", 10, Align::Left, 1.0},
        {"HClass", 148.2, 36.4, "Klasse", "Class:", 10, Align::Left, 1.0},
    };
    for (const auto& c : captions)
        header.add(whiteText(
            E::label(QLatin1String(c.name), mmRect(c.left, c.top, c.width, 0),
                     context.tr(QString::fromUtf8(c.german), QString::fromUtf8(c.english)),
                     arial(c.points), c.align)));

    ReportBand& detail = layout->addBand(ReportBand::Kind::Detail, 4.8, QStringLiteral("Detail"));
    // The line spans the top of every detail row; beforePrint decides per row whether it shows.
    detail.add(E::line(QStringLiteral("SquadLine"), QPointF(3.2, 0), QPointF(184.4, 0)));
    const struct {
        const char* name;
        QString field;
        double left, width;
        Align align;
    } values[] = {
        {"Squad", QString(f::ROTTE), 0.3, 8.7, Align::Center},
        {"Position", QString(f::STARTNUMMERNEU), 9.5, 11.9, Align::Center},
        {"StartNumber", QString(f::STARTNUMMER), 26.5, 15.8, Align::Left},
        {"LastName", QString(f::NACHNAME), 42.3, 40.3, Align::Left},
        {"FirstName", QString(f::VORNAME), 82.6, 29.6, Align::Left},
        {"Nation", kNation, 112.2, 14.3, Align::Left},
        {"State", kState, 126.5, 21.7, Align::Left},
        {"Class", QString(f::Klasse), 148.2, 36.4, Align::Left},
    };
    for (const auto& v : values)
        detail.add(E::fieldText(QLatin1String(v.name), mmRect(v.left, 0.4, v.width, 0), v.field,
                                arial(9), v.align));
    // Each squad from the second on starts under a line: the squad is compared with the row
    // printed just before (0 before the first; an empty squad counts as 0).
    auto previous = std::make_shared<qint64>(0);
    // Adding a band moves the others: the title is looked up again.
    layout->band(QStringLiteral("Title"))->beforePrint = [previous](ReportBand::Print&) {
        *previous = 0;
    };
    detail.beforePrint = [previous](ReportBand::Print& p) {
        if (!p.row)
            return;
        const QVariant v = p.row->value(QString(f::ROTTE));
        const qint64 squad = v.isNull() ? 0 : v.toLongLong();
        p.element(QStringLiteral("SquadLine"))->visible = squad > *previous && squad >= 2;
        *previous = squad;
    };

    ReportBand& foot = layout->addBand(ReportBand::Kind::PageFooter, 6.3, QStringLiteral("Foot"));
    foot.colour = kSilver;
    foot.frame = {true, true, true, true};
    // The foot carries the page number with its caption on the left, the product line with the web
    // address in the centre, and the print date and time on the right.
    foot.add(E::systemValue(
        QStringLiteral("PageNumber"), mmRect(1.0, 1.0, 40, 0), E::SystemValue::PageNumber,
        context.tr(QStringLiteral("Seite: "), QStringLiteral("Page: ")), arial(10)));
    foot.add(centred(E::label(QStringLiteral("Product"), mmRect(0, 0.5, 0, 0),
                              QStringLiteral("Quorvane Tallyvex - ") + context.webAddress,
                              arial(12, true))));
    foot.add(E::systemValue(QStringLiteral("Printed"), mmRect(140.0, 1.0, 43.6, 0),
                            E::SystemValue::DateTime, {}, arial(10), Align::Right));
    return layout;
}

RenderedReport printStarterList(Cursor& entries, const ReportContext& context) {
    return inStartNumberOrder(entries, [&] {
        auto layout = starterListLayout(context);
        // CursorRows reads the cursor itself, so the list prints in the I_SS order that
        // inStartNumberOrder has set.
        CursorRows rows(entries);
        return renderReport(*layout, &rows, context);
    });
}

} // namespace tallyvex
