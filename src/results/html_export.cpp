/*
 * Builds the HTML result pages: one table for a chosen class from a cursor's rows, or one table
 * for each class, either from a ranking pass over the cursor or from live standings held in
 * memory. Every source is read through RowReader, which looks a field up by name, so headerRow and
 * dataRow write the same columns whatever feeds them. A page is the head, then for each class an
 * optional caption, the header row, the data rows and the table end, then the foot lines and the
 * closing tags. The write functions build the page, name the file from the competition and the
 * print moment, and save it into the given folder.
 */
#include "html_export.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "live_standings.h"
#include "result_operations.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace tallyvex {

namespace f = fields::entry;

namespace {

// Fields of the entries only the result pages read.
const QString kPlace = QStringLiteral("PLATZIERUNG");
// The cursor reader looks these names up in the cursor's table and liveRow matches the same
// strings, so both readers must keep them alike.
const QString kNation = QStringLiteral("LLANDK");
const QString kState = QStringLiteral("LBK");
const QString kShooterId = QStringLiteral("VBN");

// The cell openings differ only in alignment and background colour; each is followed by the cell's
// text and kClose.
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

/// The fields of one row by name: a row of the window's cursor, read by position so the walk
/// never moves it, or an entry of the live standings.
class RowReader {
public:
    // Takes any lookup from a field name to a value; the cursor constructor and liveRow both come
    // down to this form.
    explicit RowReader(std::function<QVariant(const QString&)> value) : value_(std::move(value)) {}
    // Holds the cursor by reference and the row by value, so a reader is usable only while its
    // cursor lives; the field's index is looked up again on every read.
    RowReader(Cursor& c, int row)
        : value_([&c, row](const QString& field) {
              return c.valueAt(row, c.table().fieldIndex(field));
          }) {}
    QVariant value(const QString& field) const { return value_(field); }
    // text escapes the field's string for HTML, while result passes the raw value to htmlResult.
    QString text(const QString& field) const { return htmlText(value(field).toString()); }
    QString result(const QString& field) const { return htmlResult(value(field)); }

private:
    std::function<QVariant(const QString&)> value_;
};

// An unset live value becomes a null QVariant rather than a number.
QVariant stored(const LiveValue& v) {
    return v ? QVariant(*v) : QVariant();
}

/// An entry of the live standings as the page reads a row.
RowReader liveRow(const LiveEntry& e) {
    // The entry is held by reference, so the reader must not outlive the standings it came from; a
    // field not matched below reads as null.
    return RowReader([&e](const QString& field) -> QVariant {
        if (field == kPlace)
            return e.place;
        if (field == QLatin1String(f::NACHNAME))
            return e.surname;
        if (field == QLatin1String(f::VORNAME))
            return e.firstName;
        if (field == kNation)
            return e.nation;
        if (field == kState)
            return e.state;
        if (field == kShooterId)
            return e.shooterId;
        if (field == QLatin1String(f::STARTNUMMER))
            return e.startNumber.isEmpty() ? QVariant() : QVariant(e.startNumber.toDouble());
        // Round fields are R1 to R8: R3, for instance, has digit 3 and reads rounds[2].
        if (field.size() == 2 && field[0] == QLatin1Char('R'))
            return stored(e.rounds[size_t(field[1].digitValue() - 1)]);
        if (field == QLatin1String(f::ABZUG))
            return stored(e.penalty);
        if (field == QLatin1String(f::TOTAL))
            return e.total;
        if (field == QLatin1String(f::STECHEN))
            return stored(e.shootOff);
        if (field == QLatin1String(f::FINALE))
            return stored(e.final);
        if (field == QLatin1String(f::TOTAL3))
            return e.total3;
        if (field == QLatin1String(f::STECHENFINALE))
            return stored(e.finalShootOff);
        return {};
    });
}

/// A start number as its shortest decimal text: 12, not 12.0; nothing when empty.
QString startNumberText(const QVariant& v) {
    if (v.isNull())
        return {};
    // Example: 12.0 prints as 12, since the shortest form drops the zero fraction.
    return QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest);
}

// Opens the table and writes its caption row; the columns must match dataRow cell for cell:
// nineteen, or twenty with the BN column, which only the all-classes page asks for.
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
    // These six captions head, in order, the ABZUG, TOTAL, STECHEN, FINALE, TOTAL3 and
    // STECHENFINALE cells of dataRow.
    for (const char* caption : {"Abz:", "Total 1:", "Qual:", "Final:", "Total 2:", "Shoot off:"})
        page.line(kHeaderMiddle + QLatin1String(caption) + kClose);
    page.line(QStringLiteral("</tr>"));
}

/// One row of a table. The all-classes page leaves the place of an unplaced entry empty, adds
/// the back number and shows the final total of the finalists' places only.
void dataRow(HtmlPage& page, const RowReader& r, bool allClasses) {
    page.line(QStringLiteral("<tr bgColor=\"#E0E0E0\">"));
    // Example: a place of 0 or none leaves the cell blank on the all-classes page; on the class
    // page a place of 3 prints "3." and a null place prints only the dot.
    const QVariant place = r.value(kPlace);
    // A null place converts to 0, so p is 0 for an unplaced row and the finalist test below fails
    // for it.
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
    // Odd rounds get the dark cell and even ones the light, so R1 is dark and R2 light.
    for (int k = 1; k <= 8; ++k)
        page.line((k % 2 == 1 ? kDark : kLight) + r.result(QStringLiteral("R%1").arg(k)) + kClose);
    page.line(kDark + r.result(QString(f::ABZUG)) + kClose);
    page.line(kLight + r.result(QString(f::TOTAL)) + kClose);
    page.line(kDark + r.result(QString(f::STECHEN)) + kClose);
    page.line(kLight + r.result(QString(f::FINALE)) + kClose);
    // Places 1 to 6 count as finalists: on the all-classes page a place of 7 leaves the TOTAL3
    // cell empty, while the class page always fills it.
    const bool finalist = p >= 1 && p <= 6;
    page.line(kDark + (!allClasses || finalist ? r.result(QString(f::TOTAL3)) : QString()) +
              kClose);
    page.line(kLight + r.result(QString(f::STECHENFINALE)) + kClose);
    page.line(QStringLiteral("</tr>"));
}

void footLine(HtmlPage& page, const QString& text) {
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"2\"><b>") + text +
              QStringLiteral("</b></font></p>"));
}

void tableEnd(HtmlPage& page) {
    page.line(QStringLiteral("</tbody>"));
    page.line(QStringLiteral("</table>"));
}

// The time is written with dots instead of colons, so the stem has no colon; the foot's date and
// time come from the same printedAt.
QString fileStem(const OpenCompetition& competition, const ReportContext& context) {
    return competition.name1 + QLatin1Char('-') + competition.name2 + QLatin1Char(' ') +
           context.printedAt.toString(QStringLiteral("dd.MM.yyyy hh.mm.ss"));
}

// day and time are the captions put before the date and the time: "Datum:" gives "Datum:" followed
// by the dd.MM.yyyy date, then " Zeit:" and the hh:mm time.
QString dayAndTime(const ReportContext& context, const char* day, const char* time) {
    return QLatin1String(day) + context.printedAt.toString(QStringLiteral("dd.MM.yyyy")) +
           QLatin1String(time) + context.printedAt.toString(QStringLiteral("hh:mm"));
}

} // namespace

HtmlPage classHtmlPage(Cursor& entries, const QString& klasse, const OpenCompetition& competition,
                       const ReportContext& context) {
    entries.post();
    HtmlPage page;
    htmlPageHead(page, competition.name1, competition.name2);
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"4\"><b>") +
              htmlText(klasse) + QStringLiteral("</b></font></p>"));
    headerRow(page, false);
    // Every row the cursor holds is written in its order, without the BN column.
    const int n = entries.recordCount();
    for (int i = 0; i < n; ++i)
        dataRow(page, RowReader(entries, i), false);
    tableEnd(page);
    // The chosen-class page has always had the German foot.
    footLine(page, QStringLiteral("Wetter:") + htmlText(competition.setup.WETTER));
    footLine(page, QStringLiteral("Jury:") + htmlText(competition.setup.JURY));
    footLine(page, dayAndTime(context, "Datum:", " Zeit:"));
    footLine(page, QStringLiteral("Scoring: ") + htmlText(context.webAddress));
    page.line(QStringLiteral("</body>"));
    page.line(QStringLiteral("</html>"));
    return page;
}

QString classHtmlFileName(const OpenCompetition& competition, const ReportContext& context,
                          const QString& klasse) {
    return cleanFileName(fileStem(competition, context) + QStringLiteral(" Class ") + klasse +
                         QStringLiteral(".html"));
}

QString allClassesHtmlFileName(const OpenCompetition& competition, const ReportContext& context) {
    return cleanFileName(fileStem(competition, context) + QStringLiteral(" alle klassen.html"));
}

QString writeClassHtml(Cursor& entries, const QString& klasse, const OpenCompetition& competition,
                       const ReportContext& context, const QString& folder) {
    // The name carries printedAt to the second, so two writes at the same printedAt give the same
    // path.
    const QString path = QDir(folder).filePath(classHtmlFileName(competition, context, klasse));
    classHtmlPage(entries, klasse, competition, context).save(path);
    return path;
}

namespace {

// A class with no rows writes nothing, not even its caption; otherwise it writes the "Klasse:"
// caption, the header with BN and one row for each index passed to row.
void classTable(HtmlPage& page, const QString& klasse, int rows,
                const std::function<RowReader(int)>& row) {
    if (rows == 0)
        return;
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"4\"><b>Klasse:") +
              htmlText(klasse) + QStringLiteral("</b></font></p>"));
    headerRow(page, true);
    for (int i = 0; i < rows; ++i)
        dataRow(page, row(i), true);
    tableEnd(page);
}

void allClassesFoot(HtmlPage& page, const OpenCompetition& competition,
                    const ReportContext& context) {
    // Only this foot follows the report's language; the jury line reads the same in both.
    const bool en = context.english();
    footLine(page, (en ? QStringLiteral("Weather:") : QStringLiteral("Wetter:")) +
                       htmlText(competition.setup.WETTER));
    footLine(page, QStringLiteral("Jury:") + htmlText(competition.setup.JURY));
    footLine(page,
             en ? dayAndTime(context, "date:", " time:") : dayAndTime(context, "Datum:", " Zeit:"));
    footLine(page, QStringLiteral("Scoring by Quorvane Tallyvex ") + htmlText(context.webAddress));
    page.line(QStringLiteral("</body>"));
    page.line(QStringLiteral("</html>"));
}

} // namespace

HtmlPage allClassesHtmlPage(IndividualRanking& ranking, const OpenCompetition& competition,
                            const ReportContext& context) {
    HtmlPage page;
    htmlPageHead(page, competition.name1, competition.name2);
    Cursor& entries = ranking.entries();
    // recordCount is read inside the callback, when the pass reports each class, so each table
    // takes the count the cursor shows at that moment.
    ranking.allClassesPass(IndividualRanking::AllClasses::Html, [&](const QString& klasse) {
        classTable(page, klasse, entries.recordCount(),
                   [&entries](int i) { return RowReader(entries, i); });
    });
    allClassesFoot(page, competition, context);
    return page;
}

QString writeAllClassesHtml(IndividualRanking& ranking, const OpenCompetition& competition,
                            const ReportContext& context, const QString& folder) {
    // The page is built first and the path formed after; both rest on the same printedAt.
    const HtmlPage page = allClassesHtmlPage(ranking, competition, context);
    const QString path = QDir(folder).filePath(allClassesHtmlFileName(competition, context));
    page.save(path);
    return path;
}

HtmlPage allClassesHtmlPage(const LiveStandings& standings, const OpenCompetition& competition,
                            const ReportContext& context) {
    HtmlPage page;
    htmlPageHead(page, competition.name1, competition.name2);
    // Classes come in the standings' order, and classTable skips any with no entries.
    for (const LiveClass& c : standings.classes)
        classTable(page, c.name, int(c.entries.size()),
                   [&c](int i) { return liveRow(c.entries[i]); });
    allClassesFoot(page, competition, context);
    return page;
}

} // namespace tallyvex
