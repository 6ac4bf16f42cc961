#include "html_export.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "result_operations.h"

#include <QDir>
#include <QFileInfo>

namespace tallyvex {

namespace f = fields::entry;

namespace {

// Fields of the entries only the result pages read.
const QString kPlace = QStringLiteral("PLATZIERUNG");
const QString kNation = QStringLiteral("LLANDK");
const QString kState = QStringLiteral("LBK");
const QString kShooterId = QStringLiteral("VBN");

const QString kHeaderMiddle =
    QStringLiteral("<th align=\"middle\" bgcolor=\"#B0C0C0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">&nbsp;");
const QString kHeaderLeft =
    QStringLiteral("<th align=\"left\" bgcolor=\"#B0C0C0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">&nbsp;");
const QString kPosition =
    QStringLiteral("<th align=\"right\" bgcolor=\"#E0E0E0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">");
const QString kName =
    QStringLiteral("<th align=\"left\" bgcolor=\"#D0D0D0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">&nbsp;");
const QString kLight =
    QStringLiteral("<th align=\"middle\" bgcolor=\"#E0E0E0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">&nbsp;");
const QString kDark =
    QStringLiteral("<th align=\"middle\" bgcolor=\"#D0D0D0\"><font size=\"2\" color=\"#000000\" "
                   "face=\"Arial Narrow\">&nbsp;");
const QString kClose = QStringLiteral("</font>");

/// The fields of one row, read by position so the walk never moves the window's cursor.
class RowReader {
public:
    RowReader(Cursor& c, int row) : c_(c), row_(row) {}
    QVariant value(const QString& field) const {
        return c_.valueAt(row_, c_.table().fieldIndex(field));
    }
    QString text(const QString& field) const { return htmlText(value(field).toString()); }
    QString result(const QString& field) const { return htmlResult(value(field)); }

private:
    Cursor& c_;
    int row_;
};

/// A start number as its shortest decimal text: 12, not 12.0; nothing when empty.
QString startNumberText(const QVariant& v) {
    if (v.isNull())
        return {};
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

void headerRow(HtmlPage& page, bool withBackNumber) {
    page.line(QStringLiteral(
        "<table align=\"center\" border=\"1\" cellspacing=\"0\" cellpadding=\"0\">"));
    page.line(QStringLiteral("<tbody>"));
    page.line(QStringLiteral("<tr bgColor=\"#B0C0C0\">"));
    page.line(kHeaderMiddle + QStringLiteral("Pos:") + kClose);
    for (const char* caption : {"Name:", "Nat:", "-"})
        page.line(kHeaderLeft + QLatin1String(caption) + kClose);
    if (withBackNumber)
        page.line(kHeaderLeft + QStringLiteral("BN:") + kClose);
    page.line(kHeaderLeft + QStringLiteral("ID\u00B0:") + kClose);
    for (int k = 1; k <= 8; ++k)
        page.line(kHeaderMiddle + QStringLiteral("R%1:").arg(k) + kClose);
    for (const char* caption : {"Abz:", "Total 1:", "Qual:", "Final:", "Total 2:", "Shoot off:"})
        page.line(kHeaderMiddle + QLatin1String(caption) + kClose);
    page.line(QStringLiteral("</tr>"));
}

/// One row of a table. The all-classes page leaves the place of an unplaced entry empty, adds
/// the back number and shows the final total of the finalists' places only.
void dataRow(HtmlPage& page, const RowReader& r, bool allClasses) {
    page.line(QStringLiteral("<tr bgColor=\"#E0E0E0\">"));
    const QVariant place = r.value(kPlace);
    const qint64 p = place.toLongLong();
    if (allClasses && (place.isNull() || p < 1))
        page.line(kPosition + QStringLiteral("&nbsp;") + kClose);
    else
        page.line(kPosition + (place.isNull() ? QString() : QString::number(p)) +
                  QStringLiteral(".") + kClose);
    page.line(kName + r.text(QString(f::NACHNAME)) + QStringLiteral(", ") +
              r.text(QString(f::VORNAME)) + kClose);
    page.line(kLight + r.text(kNation) + kClose);
    page.line(kDark + r.text(kState) + kClose);
    if (allClasses)
        page.line(kDark + startNumberText(r.value(QString(f::STARTNUMMER))) + kClose);
    page.line(kLight + r.text(kShooterId) + kClose);
    for (int k = 1; k <= 8; ++k)
        page.line((k % 2 == 1 ? kDark : kLight) + r.result(QStringLiteral("R%1").arg(k)) + kClose);
    page.line(kDark + r.result(QString(f::ABZUG)) + kClose);
    page.line(kLight + r.result(QString(f::TOTAL)) + kClose);
    page.line(kDark + r.result(QString(f::STECHEN)) + kClose);
    page.line(kLight + r.result(QString(f::FINALE)) + kClose);
    const bool finalist = p >= 1 && p <= 6;
    page.line(kDark + (!allClasses || finalist ? r.result(QString(f::TOTAL3)) : QString()) +
              kClose);
    page.line(kLight + r.result(QString(f::STECHENFINALE)) + kClose);
    page.line(QStringLiteral("</tr>"));
}

void pageHead(HtmlPage& page, const ResultPageTexts& texts) {
    page.line(QStringLiteral("<html>"));
    page.line(QStringLiteral("<head>"));
    page.line(QStringLiteral("</head>"));
    page.line(QStringLiteral("<body>"));
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"5\"><b>") +
              htmlText(texts.name1) + QLatin1Char('-') + htmlText(texts.name2) +
              QStringLiteral("</b></font></p>"));
}

void footLine(HtmlPage& page, const QString& text) {
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>") + text +
              QStringLiteral("</b></font></p>"));
}

void tableEnd(HtmlPage& page) {
    page.line(QStringLiteral("</tbody>"));
    page.line(QStringLiteral("</table>"));
}

QString fileStem(const ResultPageTexts& texts) {
    return texts.name1 + QLatin1Char('-') + texts.name2 + QLatin1Char(' ') +
           texts.now.toString(QStringLiteral("dd.MM.yyyy hh.mm.ss"));
}

QString dayAndTime(const ResultPageTexts& texts, const char* day, const char* time) {
    return QLatin1String(day) + texts.now.toString(QStringLiteral("dd.MM.yyyy")) +
           QLatin1String(time) + texts.now.toString(QStringLiteral("hh:mm"));
}

} // namespace

HtmlPage classHtmlPage(Cursor& entries, const QString& klasse, const ResultPageTexts& texts) {
    entries.post();
    HtmlPage page;
    pageHead(page, texts);
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"4\"><b>") +
              htmlText(klasse) + QStringLiteral("</b></font></p>"));
    headerRow(page, false);
    const int n = entries.recordCount();
    for (int i = 0; i < n; ++i)
        dataRow(page, RowReader(entries, i), false);
    tableEnd(page);
    // The chosen-class page has always had the German foot.
    footLine(page, QStringLiteral("Wetter:") + htmlText(texts.weather));
    footLine(page, QStringLiteral("Jury:") + htmlText(texts.jury));
    footLine(page, dayAndTime(texts, "Datum:", " Zeit:"));
    footLine(page, QStringLiteral("Scoring: ") + htmlText(texts.webAddress));
    page.line(QStringLiteral("</body>"));
    page.line(QStringLiteral("</html>"));
    return page;
}

QString classHtmlFileName(const ResultPageTexts& texts, const QString& klasse) {
    return cleanFileName(fileStem(texts) + QStringLiteral(" Class ") + klasse +
                         QStringLiteral(".html"));
}

QString allClassesHtmlFileName(const ResultPageTexts& texts) {
    return cleanFileName(fileStem(texts) + QStringLiteral(" alle klassen.html"));
}

QString writeClassHtml(Cursor& entries, const QString& klasse, const ResultPageTexts& texts,
                       const QString& folder) {
    const QString path = QDir(folder).filePath(classHtmlFileName(texts, klasse));
    classHtmlPage(entries, klasse, texts).save(path);
    return path;
}

QString writeAllClassesHtml(IndividualRanking& ranking, const ResultPageTexts& texts,
                            const QString& folder) {
    HtmlPage page;
    pageHead(page, texts);
    Cursor& entries = ranking.entries();
    ranking.allClassesPass(IndividualRanking::AllClasses::Html, [&](const QString& klasse) {
        const int n = entries.recordCount();
        if (n == 0)
            return;
        page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"4\"><b>Klasse:") +
                  htmlText(klasse) + QStringLiteral("</b></font></p>"));
        headerRow(page, true);
        for (int i = 0; i < n; ++i)
            dataRow(page, RowReader(entries, i), true);
        tableEnd(page);
    });
    const bool en = texts.english;
    footLine(page, (en ? QStringLiteral("Weather:") : QStringLiteral("Wetter:")) +
                       htmlText(texts.weather));
    footLine(page, QStringLiteral("Jury:") + htmlText(texts.jury));
    footLine(page,
             en ? dayAndTime(texts, "date:", " time:") : dayAndTime(texts, "Datum:", " Zeit:"));
    footLine(page, QStringLiteral("Scoring by Quorvane Tallyvex ") + htmlText(texts.webAddress));
    page.line(QStringLiteral("</body>"));
    page.line(QStringLiteral("</html>"));
    const QString path = QDir(folder).filePath(allClassesHtmlFileName(texts));
    page.save(path);
    return path;
}

} // namespace tallyvex
