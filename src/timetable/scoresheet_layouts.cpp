/*
 * Builds the printable scoresheet as a report layout of named elements on one title band, and
 * fills it by setting element texts and images through those names. Scoresheet::build lays out the
 * header, the six shooter blocks and the footer. For each block it calls the design's addRow for
 * its boxes, and it uses captionSpans to place the total and signature captions. TScoresheet and
 * TCPS build themselves in their constructors. fill sets every variable field, the captions'
 * language, the QR image and the dividing lines, and render then turns the layout into pages. So
 * one sheet object can be filled and rendered once per cell.
 */
#include "scoresheet_layouts.h"

#include "reports/qr_code.h"
#include "reports/report_engine.h"

namespace tallyvex {

namespace {

using E = ReportElement;

// Silver backs the place, total and signature captions and the bars. Light grey fills the rows and
// total fields, and mid grey colours the clay numbers.
const QColor kSilver(192, 192, 192);
const QColor kRowGrey(225, 225, 225);
const QColor kNumberGrey(128, 128, 128);

// A fixed caption by element name, with its German and English text.
struct Caption {
    const char* name;
    const char* german;
    const char* english;
};

// The fixed captions of the header and the referee's footer.
const Caption kCaptions[] = {
    {"QRLabel6", "Runde:", "Round:"},
    {"QRLabel7", "Rotte", "Squad:"},
    {"TEST", "Stand:", "Range:"},
    {"QRLabel1", "Datum:", "Date:"},
    {"QRLabel2", "Zeit:", "Time:"},
    {"QRLabel10", "Name Richter:________________", "Name of referee:_______________________"},
    {"QRLabel12", "Unterschrift Richter:_______________________",
     "Signature/referee:_______________________"},
    {"QRLabel3", "Anmerkungen:", "Remarks:"},
};

// Two digits with a leading zero, so clay 7 gives "07" and the element name becomes, for example,
// Box3_07.
QString n2(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// The small grey number of clay `clay` in block k, named Clay{k}_{NN}. Each design places it
// inside its box.
E clayNumber(int k, int clay, double x, double y) {
    ReportFont font = ReportFont::pt(10);
    font.color = kNumberGrey;
    return E::label(QStringLiteral("Clay%1_%2").arg(k).arg(n2(clay)), pxRect(x, y, 24, 0), n2(clay),
                    font);
}

// Dividing line DT{k}, hidden until setDividingLines or fill shows it. It starts 1 px from the
// left edge and runs `length` px.
E dividingLine(int k, double y, double length) {
    E line = E::line(QStringLiteral("DT%1").arg(k), QPointF(px(1), px(y)),
                     QPointF(px(1 + length), px(y)));
    line.visible = false;
    return line;
}

} // namespace

// Built once on first call and shared. build and applyLanguage both address the six signature
// captions through it.
const std::array<QString, 6>& Scoresheet::signatureCaptions() {
    static const std::array<QString, 6> names{
        QStringLiteral("QRLabel9"),  QStringLiteral("QRLabel13"), QStringLiteral("QRLabel17"),
        QStringLiteral("QRLabel24"), QStringLiteral("QRLabel26"), QStringLiteral("QRLabel28")};
    return names;
}

// The layout is named after the design's class and report name. Both titles carry that name, and
// the page is A4 landscape.
Scoresheet::Scoresheet(const QString& className, const QString& name) : layout_(className, name) {
    layout_.title = QStringLiteral("Rottenzettel ") + name;
    layout_.titleEnglish = QStringLiteral("Scoresheet ") + name;
    layout_.namesCompetition = true;
    layout_.page.size = QPageSize::A4;
    layout_.page.orientation = QPageLayout::Landscape;
    layout_.page.margins = QMarginsF(6.35, 6.35, 12.7, 12.7);
}

void Scoresheet::build() {
    // All elements sit on one band 737 px high, whose bottom is the lower edge of the
    // competition-name strip.
    ReportBand& sheet = layout_.addBand(ReportBand::Kind::Title, px(737), QStringLiteral("Sheet"));

    sheet.add(E::picture(QStringLiteral("LOGO"), pxRect(0, 0, 698, 105)));
    sheet.add(E::label(QStringLiteral("QRLabel6"), pxRect(708, 2, 110, 0), {}, ReportFont::pt(18)));
    sheet.add(
        E::label(QStringLiteral("QRLabel7"), pxRect(708, 42, 110, 0), {}, ReportFont::pt(18)));
    sheet.add(E::label(QStringLiteral("TEST"), pxRect(708, 82, 110, 0), {}, ReportFont::pt(18)));
    // The value fields start out as "-" and take their texts in fill.
    sheet.add(E::label(QStringLiteral("Round"), pxRect(820, 0, 70, 0), QStringLiteral("-"),
                       ReportFont::pt(20)));
    // The squad (or the shoot-off and final names) ends where "Zeit:" begins.
    sheet.add(E::label(QStringLiteral("Squad"), pxRect(820, 40, 72, 0), QStringLiteral("-"),
                       ReportFont::pt(20)));
    sheet.add(E::label(QStringLiteral("Stand"), pxRect(820, 80, 230, 0), QStringLiteral("-"),
                       ReportFont::pt(20)));
    sheet.add(E::label(QStringLiteral("QRLabel1"), pxRect(892, 16, 62, 0), {}, ReportFont::pt(14)));
    sheet.add(E::label(QStringLiteral("QRLabel2"), pxRect(892, 48, 62, 0), {}, ReportFont::pt(14)));
    sheet.add(E::label(QStringLiteral("Date"), pxRect(956, 16, 95, 0), QStringLiteral("-"),
                       ReportFont::pt(14)));
    sheet.add(E::label(QStringLiteral("Time"), pxRect(956, 48, 95, 0), QStringLiteral("-"),
                       ReportFont::pt(14)));

    // Asked once: the design decides where the total and signature captions sit above each box
    // row.
    const CaptionSpans spans = captionSpans();
    for (int k = 1; k <= 6; ++k) {
        // The elements of block k are placed relative to its row top y. For block 1, y = 137, so
        // the place square spans 104 to 137 and the captions span 123 to 137, just above the row.
        const double y = kRowTops[std::size_t(k - 1)];
        sheet.add(E::rect(QStringLiteral("Square%1").arg(k), pxRect(0, y - 33, 33, 33), kSilver));
        sheet
            .add(E::label(QStringLiteral("Place%1").arg(k), pxRect(5, y - 29, 26, 0),
                          QStringLiteral("(%1)").arg(k), ReportFont::pt(14)))
            .opaque(kSilver)
            .autoSize = true;
        sheet.add(E::label(QStringLiteral("Shooter%1").arg(k), pxRect(44, y - 25, 820, 0),
                           QStringLiteral("Shooter%1:").arg(k), ReportFont::pt(14)));
        sheet
            .add(E::label(QStringLiteral("Total%1").arg(k),
                          pxRect(spans.totalX, y - 14, spans.totalW, 14), QStringLiteral("Total:"),
                          ReportFont::pt(8), Align::Center))
            .opaque(kSilver);
        sheet
            .add(E::label(signatureCaptions()[std::size_t(k - 1)],
                          pxRect(spans.signatureX, y - 14, spans.signatureW, 14), {},
                          ReportFont::pt(8), Align::Center))
            .opaque(kSilver);
        // The grey row is 1000 px wide from x = 1, so it ends at 1001, where each design's
        // signature field also ends.
        sheet.add(E::rect(QStringLiteral("Row%1").arg(k), pxRect(1, y, 1000, 45), kRowGrey));
        // The design adds the block's boxes, numbers, fields and dividing line after the shared
        // elements.
        addRow(sheet, k, y);
    }

    sheet.add(
        E::label(QStringLiteral("QRLabel10"), pxRect(0, 632, 470, 0), {}, ReportFont::pt(14)));
    sheet.add(
        E::label(QStringLiteral("QRLabel12"), pxRect(0, 672, 470, 0), {}, ReportFont::pt(14)));
    // The remarks box runs from 480 to 1001, matching the rows' right end.
    sheet.add(E::rect(QStringLiteral("RemarksBox"), pxRect(480, 624, 521, 73), Qt::white));
    sheet.add(
        E::label(QStringLiteral("QRLabel3"), pxRect(488, 632, 200, 0), {}, ReportFont::pt(10)));
    sheet.add(E::label(QStringLiteral("Footer"), pxRect(698, 696, 352, 0), {}, ReportFont::pt(10)));
    // In the white strip right of the remarks and the clay boxes: the one free place on the
    // sheet, and a phone held over the remarks finds it.
    sheet.add(E::picture(QStringLiteral("RangeQR"), pxRect(1003, 637, 47, 47)));
    // The competition name sits between two lines, at 712 and at 737, the band's bottom edge.
    sheet.add(
        E::line(QStringLiteral("compnameAbove"), QPointF(0, px(712)), QPointF(px(1050), px(712))));
    sheet.add(E::label(QStringLiteral("compname"), pxRect(0, 712, 1050, 25), {}, ReportFont::pt(16),
                       Align::Center));
    sheet.add(
        E::line(QStringLiteral("compnameBelow"), QPointF(0, px(737)), QPointF(px(1050), px(737))));

    // A freshly built sheet carries the German captions until fill applies the context's language.
    applyLanguage(false);
}

// Sets only the fixed captions and leaves the filled values untouched, so it can be called at any
// time after build.
void Scoresheet::applyLanguage(bool english) {
    for (const Caption& c : kCaptions)
        layout_.setText(QLatin1String(c.name),
                        english ? QString::fromUtf8(c.english) : QString::fromUtf8(c.german));
    for (const QString& name : signatureCaptions())
        layout_.setText(name,
                        english ? QStringLiteral("Signature:") : QStringLiteral("Unterschrift:"));
}

void Scoresheet::setDividingLines(bool on) {
    for (int k = 1; k <= 6; ++k)
        layout_.element(QStringLiteral("DT%1").arg(k)).visible = on;
}

// Every variable element is set on each call, so nothing of the previous cell's sheet remains when
// one object prints many cells.
void Scoresheet::fill(const ScoresheetValues& v, const ReportContext& context) {
    layout_.setText(QStringLiteral("Round"), v.round);
    layout_.setText(QStringLiteral("Squad"), v.squad);
    layout_.setText(QStringLiteral("Stand"), v.stand);
    layout_.setText(QStringLiteral("Date"), v.date);
    layout_.setText(QStringLiteral("Time"), v.time);
    for (int k = 1; k <= 6; ++k)
        layout_.setText(QStringLiteral("Shooter%1").arg(k), v.shooters[std::size_t(k - 1)]);
    layout_.setText(QStringLiteral("compname"), v.compname);
    // The footer is a fixed prefix followed by the context's web address.
    layout_.setText(QStringLiteral("Footer"),
                    QStringLiteral("QUORVANE Tallyvex - ") + context.webAddress);
    layout_.element(QStringLiteral("LOGO")).image = context.logo;
    // Drawn large and scaled down on the page, so the modules stay sharp at any resolution.
    layout_.element(QStringLiteral("RangeQR")).image =
        v.deviceLink.isEmpty() ? QImage() : qrCodeImage(v.deviceLink, 8, QrMedium::Paper);
    // Language and dividing lines come after the texts. An empty device link above gave a null
    // image, which clears any QR code left by the previous fill.
    applyLanguage(context.english());
    setDividingLines(v.dividingLines);
}

RenderedReport Scoresheet::render(const ReportContext& context) {
    return renderReport(layout_, nullptr, context);
}

TScoresheet::TScoresheet()
    : Scoresheet(QStringLiteral("TScoresheet"), QStringLiteral("SCORESHEET")) {
    build();
}

// Box row of the standard design: 25 white boxes, 36 px wide, at kBoxX, each with its number near
// the bottom edge (y + 31).
void TScoresheet::addRow(ReportBand& sheet, int k, double y) {
    for (int i = 0; i < 25; ++i) {
        const double x = kBoxX[std::size_t(i)];
        sheet.add(E::rect(QStringLiteral("Box%1_%2").arg(k).arg(n2(i + 1)), pxRect(x, y, 36, 45),
                          Qt::white));
    }
    // The numbers follow all the boxes in the band's element order.
    for (int i = 0; i < 25; ++i)
        sheet.add(clayNumber(k, i + 1, kBoxX[std::size_t(i)] + 10, y + 31));
    // Right of the boxes: the total field runs from 875 to 914, a 2 px bar to 916, and the
    // signature field to 1001, the row's end.
    sheet.add(E::rect(QStringLiteral("TotalField%1").arg(k), pxRect(875, y, 39, 45), kRowGrey));
    sheet.add(E::rect(QStringLiteral("Bar%1").arg(k), pxRect(914, y + 1, 2, 44), kSilver, kSilver));
    sheet.add(
        E::rect(QStringLiteral("SignatureField%1").arg(k), pxRect(916, y, 85, 45), Qt::white));
    // Per-block offsets of the dividing line below the row top. The line runs 875 px, up to the
    // total field.
    static constexpr int kLineOffset[6] = {21, 21, 22, 24, 24, 23};
    sheet.add(dividingLine(k, y + kLineOffset[k - 1], 875));
}

TCPS::TCPS() : Scoresheet(QStringLiteral("TCPS"), QStringLiteral("CPS")) {
    build();
}

void TCPS::addRow(ReportBand& sheet, int k, double y) {
    // In block k the group 6 - k stays one undivided field: block 1 at the right end, block 6
    // at the left.
    const int undivided = 6 - k;
    // In block 1 the undivided group starts at kSlotX[25] = 724 and, being 146 wide, ends at 870,
    // where the total field begins.
    const double undividedWidth = k == 1 ? 146 : (k == 6 ? 149 : 150);
    sheet.add(E::rect(QStringLiteral("Undivided%1").arg(k),
                      pxRect(kSlotX[std::size_t(undivided * 5)], y, undividedWidth, 45),
                      Qt::white));
    // Clays are numbered only in divided slots, so the numbers run 1 … 25 across the gap. In block
    // 3, slots 15 … 19 are skipped, and slot 20 gets clay 16.
    int clay = 0;
    std::vector<ReportElement> numbers;
    for (int slot = 0; slot < 30; ++slot) {
        if (slot / 5 == undivided)
            continue;
        ++clay;
        const double x = kSlotX[std::size_t(slot)];
        sheet.add(E::rect(QStringLiteral("Box%1_%2").arg(k).arg(n2(clay)), pxRect(x, y, 30, 45),
                          Qt::white));
        // Numbers sit near the top of each 30 px slot and are collected so that they follow all
        // the boxes in element order.
        numbers.push_back(clayNumber(k, clay, x + 10, y + 3));
    }
    for (auto& n : numbers)
        sheet.add(std::move(n));
    // The total field runs from 870 to 912, a 1 px bar to 913, and the signature field to 1001.
    sheet.add(E::rect(QStringLiteral("TotalField%1").arg(k), pxRect(870, y, 42, 45), kRowGrey));
    sheet.add(E::rect(QStringLiteral("Bar%1").arg(k), pxRect(912, y + 1, 1, 44), kSilver, kSilver));
    sheet.add(
        E::rect(QStringLiteral("SignatureField%1").arg(k), pxRect(913, y, 88, 45), Qt::white));
    // This design's offsets of DT1 … DT6 below each row top. The line stops at the total field.
    static constexpr int kLineOffset[6] = {15, 15, 14, 16, 16, 15};
    sheet.add(dividingLine(k, y + kLineOffset[k - 1], 870));
}

} // namespace tallyvex
