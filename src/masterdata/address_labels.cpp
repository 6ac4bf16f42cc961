/*
 * Builds the label report for shooters or clubs: an A4 portrait page with three label columns,
 * each label a detail band holding six bound text fields. Shooter and club labels share every
 * position and differ only in the title and the fields on the first, second and last lines.
 */
#include "address_labels.h"

namespace tallyvex {

namespace {
// A label is 60.6 wide and 37 high. Three columns, two gaps of 6 and side margins of 8 take 3 ×
// 60.6 + 12 + 16 = 209.8 across the page.
constexpr double labelWidth = 60.6;
constexpr double labelHeight = 37.0;
constexpr double textLeft = 0.8;
// The town starts here, so the postcode field is 11.4 - 0.8 = 10.6 wide and the town gets 60.6 -
// 11.4 = 49.2.
constexpr double townLeft = 11.4;
} // namespace

std::unique_ptr<ReportLayout> addressLabelLayout(AddressList list) {
    auto layout =
        std::make_unique<ReportLayout>(QStringLiteral("TQRETT"), QStringLiteral("TQRETT"));
    layout->titleEnglish = list == AddressList::Shooters ? QStringLiteral("Shooters' labels")
                                                         : QStringLiteral("Club labels");
    layout->title = list == AddressList::Shooters ? QStringLiteral("Etiketten Schützen")
                                                  : QStringLiteral("Etiketten Vereine");
    layout->page.size = QPageSize::A4;
    layout->page.orientation = QPageLayout::Portrait;
    layout->page.margins = QMarginsF(8.0, 0.0, 8.0, 0.0);
    layout->page.columns = 3;
    layout->page.columnGap = 6.0;
    layout->page.columnWidth = labelWidth;
    // The report is printed even when the cursor shows no rows.
    layout->printIfEmpty = true;

    const bool clubs = list == AddressList::Clubs;
    const ReportFont font = ReportFont::pt(9);
    // Every field is one 9-point line high; the line tops 10.3 through 22.5 all lie well inside
    // the label height of 37.
    const double h = font.lineHeight();
    const double w = labelWidth - textLeft;
    ReportBand& detail =
        layout->addBand(ReportBand::Kind::Detail, labelHeight, QStringLiteral("DetailBand1"));
    detail.add(ReportElement::fieldText(
        QStringLiteral("QRDBText1"), {textLeft, 10.3, w, h},
        clubs ? QStringLiteral("Vereinsname") : QStringLiteral("Nachname"), font));
    detail.add(ReportElement::fieldText(
        QStringLiteral("QRDBText2"), {textLeft, 13.5, w, h},
        clubs ? QStringLiteral("Ansprechperson") : QStringLiteral("Vorname"), font));
    detail.add(ReportElement::fieldText(QStringLiteral("QRDBText3"), {textLeft, 16.7, w, h},
                                        QStringLiteral("Strasse"), font));
    detail.add(ReportElement::fieldText(QStringLiteral("QRDBText4"),
                                        {textLeft, 19.6, townLeft - textLeft, h},
                                        QStringLiteral("Postleitzahl"), font));
    detail.add(ReportElement::fieldText(QStringLiteral("QRDBText5"),
                                        {townLeft, 19.6, labelWidth - townLeft, h},
                                        QStringLiteral("Ort"), font));
    detail.add(ReportElement::fieldText(
        QStringLiteral("QRDBText6"), {textLeft, 22.5, w, h},
        clubs ? QStringLiteral("Abkuerzung") : QStringLiteral("Land"), font));
    return layout;
}

} // namespace tallyvex
