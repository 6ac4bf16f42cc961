/*
 * Builds the entry-fee printouts: the receipt layout (one page per entry), the starter list with
 * fees, and the one-page fee account. The two layouts are bands of labels and field texts,
 * measured in mm, that renderReport fills row by row from FeeRows. FeeRows wraps the entry cursor
 * and rewrites only the `NG` field, as an amountText with an optional currency. The fee account
 * bypasses the band layout: it puts text, line and frame items straight onto one page, in 0.1 mm,
 * and sizes its fonts by measuring text at 1200 dpi.
 */
#include "fee_printouts.h"

#include "reports/painter_backend.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"

#include <QFontMetricsF>
#include <QImage>
#include <cmath>

namespace tallyvex {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kLightGrey(0xE0, 0xE0, 0xE0);
// A4 width minus two 12.7 mm margins: 210 − 25.4 = 184.6 mm. This is the width across which
// centred labels are laid out.
constexpr double kContentWidth = 210.0 - 2 * 12.7;

ReportFont arial(double points, bool bold = false) {
    return ReportFont::pt(points, bold);
}

/// The logo with the web address written over it, as every entry printout starts.
void addLogo(ReportBand& band, const ReportContext& context) {
    // The web address is a label drawn over the logo picture, 9 mm below the logo's top.
    band.add(ReportElement::picture(QStringLiteral("Logo"), {0, 0, 184.7, 27.8}, context.logo));
    band.add(ReportElement::label(QStringLiteral("WebAddress"), {1.1, 9.0, 183.6, 8.0},
                                  context.webAddress, arial(18)));
}

void addCentred(ReportBand& band, const QString& name, const QString& text, double top,
                const ReportFont& font) {
    // The box spans the whole content width, and its height is the font's line height, so the text
    // is centred between the margins.
    band.add(ReportElement::label(name, {0, top, kContentWidth, font.lineHeight()}, text, font,
                                  Align::Center))
        .across();
}

/// Silver page foot with the page number, the product line and the moment of printing.
void addFooter(ReportLayout& layout, const ReportContext& context, const QString& pagePrefix,
               const ReportFont& productFont) {
    // A footer band 6.3 mm high, framed on all four sides, with three items: the page number at
    // the left, the product line centred and the print moment at the right.
    ReportBand& footer =
        layout.addBand(ReportBand::Kind::PageFooter, 6.3, QStringLiteral("PageFooterBand1"));
    footer.colour = kSilver;
    footer.frame = {true, true, true, true};
    const ReportFont small = arial(10);
    footer.add(ReportElement::systemValue(QStringLiteral("PageNumber"), {1.0, 1.2, 40, 4.2},
                                          ReportElement::SystemValue::PageNumber, pagePrefix,
                                          small));
    addCentred(footer, QStringLiteral("Product"),
               QStringLiteral("Quorvane Tallyvex - ") + context.webAddress, 0.8, productFont);
    // The box starts at 184.6 − 36 = 148.6 mm and is 35 mm wide, so it ends 1 mm before the
    // content edge.
    footer.add(
        ReportElement::systemValue(QStringLiteral("Printed"), {kContentWidth - 36.0, 1.2, 35, 4.2},
                                   ReportElement::SystemValue::DateTime, {}, small, Align::Right));
}

} // namespace

std::unique_ptr<ReportLayout> receiptLayout(const ReportContext& context) {
    auto layout = std::make_unique<ReportLayout>(QStringLiteral("TQR_NG"), QStringLiteral("QR_NG"));
    const bool en = context.english();
    layout->title = QStringLiteral("Nenngeld-Bestätigung");
    layout->titleEnglish = QStringLiteral("Entry fee receipt");
    layout->namesCompetition = true;
    // With no entries, no receipt is printed at all.
    layout->printIfEmpty = false;
    const ReportFont bold = arial(12, true);

    layout->addBand(ReportBand::Kind::PageHeader, 63.8, QStringLiteral("PageHeaderBand1"));
    layout->addBand(ReportBand::Kind::ColumnHeader, 10.3, QStringLiteral("ColumnHeaderBand1"));
    layout->addBand(ReportBand::Kind::Detail, 139.7, QStringLiteral("DetailBand1"));
    // The receipt passes its 12 pt bold font for the footer's product line; the starter list
    // passes its own.
    addFooter(*layout, context, context.tr(QStringLiteral("Seite"), QStringLiteral("Page ")), bold);

    ReportBand& h = *layout->band(QStringLiteral("PageHeaderBand1"));
    addLogo(h, context);
    addCentred(h, QStringLiteral("Name1"), context.nameLine1, 29.6, bold);
    addCentred(h, QStringLiteral("Name2"), context.nameLine2, 40.2, bold);
    addCentred(h, QStringLiteral("Heading"),
               en ? QStringLiteral("Confirmation of entry fee received:")
                  : QStringLiteral("NENNGELD-BESTÄTIGUNG"),
               55.0, bold);

    ReportBand& c = *layout->band(QStringLiteral("ColumnHeaderBand1"));
    c.colour = kSilver;
    c.frame.bottom = true;
    c.add(ReportElement::label(
        QStringLiteral("Confirmation"), {0.3, 4.2, kContentWidth - 0.3, bold.lineHeight()},
        en ? QStringLiteral("We hereby confirm to have received following entry fee from:")
           : QStringLiteral("  Der Erhalt des Nenngeldes für tieferstehenden Schützen wird "
                            "bestätigt:"),
        bold));

    ReportBand& d = *layout->band(QStringLiteral("DetailBand1"));
    // Each entry gets a page of its own; the 139.7 mm detail band holds one receipt.
    d.newPagePerRow = true;
    struct Row {
        double top;
        const char* german;
        const char* english;
        const char* field;
    };
    // Each row sets its top in mm within the detail band, the German and English captions, and the
    // field that is printed next to them. Captions start at 10.3 mm and values at about 72 mm.
    static const Row rows[] = {
        {6.6, "Nenngeld bezahlt:", "Entry fee:", "NG"},
        {17.2, " Startnummer:", "BiB:", "STARTNUMMER"},
        {29.6, " Name des Schützen:", "Last name:", "NACHNAME"},
        {41.8, " Vorname:", "First name:", "VORNAME"},
        {54.2, " Nation:", "Country:", "LLANDK"},
        {66.4, " Bundesland.:", "State:", "LBK"},
        {78.8, " Wettkampf-Ausweis-N°:", "Comp. license N°:", "VBN"},
        {91.0, " Klasse:", "Class:", "Klasse"},
    };
    const double h6 = bold.lineHeight();
    for (const Row& r : rows) {
        const QString field = QLatin1String(r.field);
        d.add(ReportElement::label(QStringLiteral("Caption") + field, {10.3, r.top, 58.2, h6},
                                   QString::fromUtf8(en ? r.english : r.german), bold))
            .opaque(kSilver);
        // The fee gets a 50 mm box, centred; the start number gets a narrow 11.9 mm box, centred;
        // every other field gets a 100 mm box, aligned left.
        if (field == QLatin1String("NG"))
            d.add(ReportElement::fieldText(field, {74.6, r.top, 50.0, h6}, field, bold,
                                           Align::Center));
        else if (field == QLatin1String("STARTNUMMER"))
            d.add(ReportElement::fieldText(field, {72.0, r.top, 11.9, h6}, field, bold,
                                           Align::Center));
        else
            d.add(ReportElement::fieldText(field, {72.0, r.top, 100.0, h6}, field, bold));
    }
    // The confirmation picture sits under the class row, at 91.0 mm, starting at 99.5 mm.
    d.add(ReportElement::picture(QStringLiteral("ConfirmationPicture"), {38.1, 99.5, 105.8, 39.7},
                                 context.confirmation));
    return layout;
}

std::unique_ptr<ReportLayout> starterListWithFeesLayout(const ReportContext& context) {
    auto layout =
        std::make_unique<ReportLayout>(QStringLiteral("TQR_STARTNG"), QStringLiteral("QR_STARTNG"));
    const bool en = context.english();
    layout->title = QStringLiteral("Starterliste mit Nenngeld");
    layout->titleEnglish = QStringLiteral("List of entries with entry fees");
    layout->namesCompetition = true;
    // Left, top, right and bottom margins in mm; the bottom one is smaller.
    layout->page.margins = QMarginsF(12.7, 12.7, 12.7, 10.16);

    layout->addBand(ReportBand::Kind::Title, 55.3, QStringLiteral("TitleBand1"));
    layout->addBand(ReportBand::Kind::ColumnHeader, 6.3, QStringLiteral("ColumnHeaderBand1"));
    layout->addBand(ReportBand::Kind::Detail, 5.3, QStringLiteral("DetailBand1"));
    addFooter(*layout, context, context.tr(QStringLiteral("Seite: "), QStringLiteral("Page: ")),
              arial(12, true));

    ReportBand& title = *layout->band(QStringLiteral("TitleBand1"));
    title.frame.bottom = true;
    addLogo(title, context);
    addCentred(title, QStringLiteral("Name1"), context.nameLine1, 27.5, arial(20, true));
    addCentred(title, QStringLiteral("Name2"), context.nameLine2, 36.0, arial(16, true));
    addCentred(title, QStringLiteral("Heading"),
               en ? QStringLiteral("List of entries with entry fee remarks:")
                  : QStringLiteral("STARTLISTE MIT NENNGELD-VERMERK"),
               44.5, arial(20, true));

    ReportBand& header = *layout->band(QStringLiteral("ColumnHeaderBand1"));
    header.colour = kLightGrey;
    header.frame.bottom = true;
    ReportBand& detail = *layout->band(QStringLiteral("DetailBand1"));
    const ReportFont small = arial(8);
    const ReportFont head = arial(10);
    const ReportFont row = arial(9);
    struct Column {
        const char* name;
        double left;
        double width; ///< 0: up to the next column
        const char* german;
        const char* english;
        bool smallHead;
        const char* field;
        Align align;
    };
    // Columns without a field (NAME, Bezahlt) are empty labels that beforePrint fills. STARTNUMMER
    // has no German caption, which makes the loop give it the two-line head.
    static const Column cols[] = {
        {"ROTTE", 0.3, 8.7, "Rotte", "Squad:", true, "ROTTE", Align::Center},
        {"STARTNUMMERNEU", 9.5, 11.9, "Position:", "Pos:", true, "STARTNUMMERNEU", Align::Center},
        {"STARTNUMMER", 26.5, 15.0, nullptr, nullptr, true, "STARTNUMMER", Align::Left},
        {"NAME", 42.3, 52.0, "Schütze", "Name:", false, nullptr, Align::Left},
        {"LLANDK", 95.2, 15.0, "Land", "Country:", false, "LLANDK", Align::Left},
        {"LBK", 111.1, 15.0, "-", "-", false, "LBK", Align::Left},
        {"Klasse", 127.0, 20.5, "Klasse", "Class:", false, "Klasse", Align::Left},
        {"NG", 148.2, 15.9, "Nenngeld", "Amount:", false, "NG", Align::Right},
        {"Bezahlt", 168.0, 15.9, "Bezahlt:", "Payed:", false, nullptr, Align::Center},
    };
    for (const Column& c : cols) {
        const QString name = QLatin1String(c.name);
        // Heads marked smallHead use 8 pt and are centred; the others use 10 pt and are aligned
        // left.
        const ReportFont& hf = c.smallHead ? small : head;
        if (c.german) {
            const Align ha = c.smallHead ? Align::Center : Align::Left;
            header.add(ReportElement::label(QStringLiteral("Head") + name,
                                            {c.left, 1.0, c.width, hf.lineHeight()},
                                            QString::fromUtf8(en ? c.english : c.german), hf, ha));
        } else {
            // The start number's head takes two lines.
            header.add(ReportElement::label(QStringLiteral("Head") + name + QLatin1Char('1'),
                                            {c.left, 0.0, c.width, hf.lineHeight()},
                                            en ? QStringLiteral(" ") : QStringLiteral("Start-"),
                                            hf));
            header.add(ReportElement::label(QStringLiteral("Head") + name + QLatin1Char('2'),
                                            {c.left, 3.0, c.width, hf.lineHeight()},
                                            en ? QStringLiteral("BiB:") : QStringLiteral("nummer:"),
                                            hf));
        }
        // The detail box has the column's left edge and width, so the head and the value line up.
        const QRectF box{c.left, 0.6, c.width, row.lineHeight()};
        if (c.field)
            detail.add(ReportElement::fieldText(name, box, QLatin1String(c.field), row, c.align));
        else
            detail.add(ReportElement::label(name, box, QString(), row, c.align));
    }
    // This runs before each detail row is printed; with no row there is nothing to fill.
    detail.beforePrint = [](ReportBand::Print& p) {
        if (!p.row)
            return;
        const RowSource& r = *p.row;
        // The name column is built as "last name, first name" from the row's texts.
        p.element(QStringLiteral("NAME"))->text = r.text(QStringLiteral("NACHNAME")) +
                                                  QStringLiteral(", ") +
                                                  r.text(QStringLiteral("VORNAME"));
        // Nothing is marked paid on the list: the office ticks it off by hand.
        p.element(QStringLiteral("Bezahlt"))->text = QStringLiteral("0");
    };
    return layout;
}

namespace {

/// The entries with the fee written as the office writes amounts (",00" for nothing paid) and,
/// where given, the currency of the settings instead of the one of the field's format.
class FeeRows final : public RowSource {
public:
    // The cursor is wrapped in CursorRows; the currency is moved in.
    FeeRows(Cursor& entries, QString currency) : rows_(entries), currency_(std::move(currency)) {}
    void first() override { rows_.first(); }
    bool atEnd() const override { return rows_.atEnd(); }
    void next() override { rows_.next(); }
    QVariant value(const QString& field) const override { return rows_.value(field); }
    QString text(const QString& field) const override {
        // The field name is compared without case, so "NG" and "ng" both get the fee format; every
        // other field goes through unchanged.
        if (field.compare(QLatin1String("NG"), Qt::CaseInsensitive) != 0)
            return rows_.text(field);
        // The value goes through amountText, so a missing fee prints like 0. Example: 25 with the
        // currency "EUR" gives the formatted 25 amount followed by " EUR"; with an empty currency,
        // no blank is added.
        const QString fee = amountText(rows_.value(field).toDouble());
        return currency_.isEmpty() ? fee : fee + QLatin1Char(' ') + currency_;
    }

private:
    CursorRows rows_;
    QString currency_;
};

} // namespace

RenderedReport renderReceipts(Cursor& entries, const ReportContext& context,
                              const QString& currency) {
    auto layout = receiptLayout(context);
    FeeRows rows(entries, currency);
    return renderReport(*layout, &rows, context);
}

RenderedReport renderStarterListWithFees(Cursor& entries, const ReportContext& context) {
    auto layout = starterListWithFeesLayout(context);
    // The starter list passes an empty currency, so its fee column holds only the amount.
    FeeRows rows(entries, QString());
    return renderReport(*layout, &rows, context);
}

namespace {

/// Width of a text in 0.1 mm, measured at a printer's resolution so that the result does not
/// depend on the screen.
double widthInTenthMm(const ReportFont& font, int points, const QString& text) {
    // A fixed 1200 dpi image makes the metrics independent of the screen; dots per metre = 1200 /
    // 0.0254 ≈ 47244.
    static const double dpi = 1200.0;
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    device.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    ReportFont sized = font;
    sized.points = points;
    const QFontMetricsF metrics(printFont(sized), &device);
    // The advance is in device pixels at 1200 dpi. Dividing by 1200 gives inches, and multiplying
    // by 254 gives tenths of a mm. Example: 1200 px is 1 inch, which gives 254 tenths, or 25.4 mm.
    return metrics.horizontalAdvance(text) / dpi * 254.0;
}

} // namespace

/// The widest text the frame of the heading holds, in 0.1 mm.
constexpr double kFrameWidth = 1900;

// Scales the size in proportion, so that "TestString" comes out about target tenths of a mm wide.
// Example: 700 tenths wide at 10 pt with a target of 350 gives 5 pt. A zero width returns
// startSize unchanged, and the result is never below 1.
int measuredFontSize(const ReportFont& font, int startSize, double target) {
    const double w = widthInTenthMm(font, startSize, QStringLiteral("TestString"));
    if (w <= 0)
        return startSize;
    return std::max(1, int(std::lround(startSize * target / w)));
}

RenderedReport feeAccountPage(const FeeSummaryTexts& summary, const ReportContext& context) {
    const bool en = context.english();
    // Uses the context's print moment when it is valid, so the date and time lines can be given
    // from outside; otherwise the current time.
    const QDateTime printedAt =
        context.printedAt.isValid() ? context.printedAt : QDateTime::currentDateTime();
    ReportPage page;
    RenderedReport report;
    report.title = QStringLiteral("Tallyvex - Abrechnung Wettkampf Nenngeld");
    report.fileTitle = report.title + QStringLiteral(" - ") + context.nameLine1.trimmed();
    report.pageLayout = page.pageLayout();
    report.paperSize = page.paperSize();
    RenderedPage out;

    // Positions in 0.1 mm from the printable area's top-left corner, y counted downwards as
    // negative numbers, as the office's printer mapping has them.
    const auto at = [](double x, double y) {
        // x and y are in 0.1 mm; y is negative going down, so subtracting y/10 moves down the
        // page. Example: at(80, -460) is 8 mm right and 46 mm down from the inset.
        return QPointF(kPrintableInset + x / 10.0, kPrintableInset - y / 10.0);
    };
    ReportFont font = ReportFont::pt(10, true);
    int size = 10;
    // font and size are shared by every lambda below. Each scale starts from the size of the
    // previous one and sets bold, so the order of the scale calls changes the sizes that follow.
    const auto scale = [&](bool bold, double target) {
        font.bold = bold;
        size = measuredFontSize(font, size, target);
        font.points = size;
    };
    const auto text = [&](const QString& name, const QString& value, double x, double y) {
        // The item is as wide as the measured text plus 1 mm, so the text is not clipped.
        const double width = widthInTenthMm(font, size, value) / 10.0 + 1.0;
        out.items.push_back(TextItem{name,
                                     QRectF(at(x, y), QSizeF(width, font.lineHeight())),
                                     value,
                                     font,
                                     Align::Left,
                                     {},
                                     false,
                                     QStringLiteral("Page")});
    };
    const auto centred = [&](const QString& name, const QString& value, double y) {
        const double w = widthInTenthMm(font, size, value);
        // Centres the text in 1950 tenths. Example: a width of 1000 gives round(950 / 2) + 1 =
        // 476, that is 47.6 mm in.
        text(name, value, std::round((1950 - w) / 2) + 1, y);
    };
    const auto line = [&](const QString& name, double y) {
        out.items.push_back(LineItem{name, QLineF(at(1, y), at(1960, y)), Qt::black, px(1),
                                     QStringLiteral("Page")});
    };

    // The heading frame runs from 1 mm to 195 mm across and from 0 to 29 mm down.
    out.items.push_back(RectItem{QStringLiteral("Frame"), QRectF(at(10, 0), at(1950, -290)),
                                 Qt::white, Qt::black, px(1), QStringLiteral("Page")});
    // The heading is sized first; the names line below starts from the heading's size.
    scale(true, 350);
    centred(QStringLiteral("Heading"),
            en ? QStringLiteral("Report of money/entry fees received:")
               : QStringLiteral("Abrechnung Wettkampf"),
            -80);
    scale(true, 350);
    const QString names = context.nameLine1 + QLatin1Char(' ') + context.nameLine2;
    // A long competition name is drawn smaller rather than off the paper's edges.
    const double namesWidth = widthInTenthMm(font, size, names);
    // Example: names 2500 tenths wide at 20 pt give floor(20 × 1900 / 2500) = 15 pt.
    if (namesWidth > kFrameWidth) {
        size = std::max(1, int(std::floor(size * kFrameWidth / namesWidth)));
        font.points = size;
    }
    centred(QStringLiteral("Names"), names, -200);
    // The column heads, at 46 mm down, sit between the lines drawn at 45 and 50 mm.
    scale(false, 140);
    text(QStringLiteral("HeadClass"), en ? QStringLiteral("Class:") : QStringLiteral("Klasse"), 80,
         -460);
    text(QStringLiteral("HeadCount"),
         en ? QStringLiteral("N° of shooters:") : QStringLiteral("Anzahl Teilnehmer"), 520, -460);
    text(QStringLiteral("HeadFee"), en ? QStringLiteral("Entry fee:") : QStringLiteral("Nenngeld"),
         850, -460);
    const auto row = [&](const QString& name, const FeeRowTexts& cells, double y) {
        scale(false, 140);
        text(name + QStringLiteral("Class"), cells.klasse, 80, y);
        text(name + QStringLiteral("Count"), cells.count, 520, y);
        text(name + QStringLiteral("Fee"), cells.sum, 850, y);
    };
    // The class rows are 5 mm apart, from 56 mm to 81 mm for the sixth. The teams row is at 86 mm,
    // the line at 92 mm separates the total at 95 mm, and the two lines at 100 and 100.3 mm
    // underline it twice.
    for (size_t i = 0; i < summary.classRows.size() && i < size_t(kFeeRowsShown); ++i)
        row(QStringLiteral("Row%1").arg(i + 1), summary.classRows[i], -560.0 - 50.0 * double(i));
    if (summary.hasTeams)
        row(QStringLiteral("Teams"), summary.teams, -860);
    row(QStringLiteral("Total"), summary.total, -950);
    line(QStringLiteral("Line1"), -920);
    line(QStringLiteral("Line2"), -1000);
    line(QStringLiteral("Line3"), -1003);
    scale(false, 140);
    // Date and time come from the same moment, in day.month.year and 24-hour formats.
    text(QStringLiteral("Date"),
         (en ? QStringLiteral("Date:") : QStringLiteral("Datum:")) +
             printedAt.toString(QStringLiteral("dd.MM.yyyy")),
         80, -1200);
    text(QStringLiteral("Time"),
         (en ? QStringLiteral("Time:") : QStringLiteral("Zeit:")) +
             printedAt.toString(QStringLiteral("hh:mm:ss")),
         80, -1250);
    line(QStringLiteral("HeadTop"), -450);
    line(QStringLiteral("HeadBottom"), -500);
    report.pages.push_back(std::move(out));
    return report;
}

} // namespace tallyvex
