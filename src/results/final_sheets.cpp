/*
 * Builds the score sheets and back numbers for shoot-offs and finals from an entries cursor. Rows
 * reads the cursor's rows by index, and flaggedRows picks the rows that carry a sheet's flag, in
 * cursor order. finalSheetValues cuts those rows into sheets of at most six shooter lines.
 * renderFinalSheets renders every sheet with one TScoresheet, reused each time, and appends all
 * pages to the first report. finalistBackNumbers numbers the finalists for the back-number
 * printout.
 */
#include "final_sheets.h"

#include "data/cursor.h"
#include "data/database.h"
#include "data/field_names.h"

#include <QLocale>

namespace tallyvex {

namespace f = fields::entry;

namespace {

constexpr int kPlacesPerSheet = 6;

/// Reads the rows of a cursor by position, so the window's grid never moves under a printout.
struct Rows {
    explicit Rows(Cursor& c) : c(c) { c.post(); }
    QVariant at(int row, const QString& field) {
        // The field's column index is looked up by name on every call.
        return c.valueAt(row, c.table().fieldIndex(field));
    }
    QString text(int row, const QString& field) { return at(row, field).toString(); }
    int count() { return c.recordCount(); }
    Cursor& c;
};

/// The rows whose flag is set, in the cursor's order.
std::vector<int> flaggedRows(Rows& rows, EntryFlag flag) {
    const QString field = flagField(flag);
    std::vector<int> out;
    const int n = rows.count();
    for (int i = 0; i < n; ++i)
        if (rows.at(i, field).toBool())
            out.push_back(i);
    return out;
}

QString wholeNumber(const QVariant& v) {
    // A null value gives an empty string; any other value is cut to a whole number through
    // toLongLong.
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

} // namespace

EntryFlag sheetFlag(FinalSheet sheet) {
    switch (sheet) {
    case FinalSheet::ShootOffBeforeFinal:
        return EntryFlag::ShootOffForFinal;
    case FinalSheet::Final:
        return EntryFlag::Final;
    case FinalSheet::ShootOffAfterFinal:
        return EntryFlag::ShootOffAfterFinal;
    }
    // Reached only for a value outside the enum.
    return EntryFlag::Final;
}

QString sheetSquadText(FinalSheet sheet) {
    switch (sheet) {
    case FinalSheet::ShootOffBeforeFinal:
        return QStringLiteral("Stechen für Finale");
    case FinalSheet::Final:
        return QStringLiteral("Finale");
    case FinalSheet::ShootOffAfterFinal:
        return QStringLiteral("Shoot off");
    }
    return {};
}

QString finalSheetLine(const QVariant& startNumber, const QString& lastName,
                       const QString& firstName, const QString& nation, const QVariant& total) {
    // The shortest form drops a needless decimal: 12.0 gives "12", 12.5 gives "12.5", and null
    // gives an empty string.
    const QString number = startNumber.isNull() ? QString()
                                                : QString::number(startNumber.toDouble(), 'f',
                                                                  QLocale::FloatingPointShortest);
    // The line reads "<number> <last name>,<first name> (<nation>) Res.:<total>", with no space
    // after the comma.
    return number + QLatin1Char(' ') + lastName + QLatin1Char(',') + firstName +
           QStringLiteral(" (") + nation + QStringLiteral(") Res.:") + wholeNumber(total);
}

std::vector<ScoresheetValues> finalSheetValues(Cursor& entries, FinalSheet sheet,
                                               const QString& competitionName, bool fiftyClays) {
    Rows rows(entries);
    const std::vector<int> flagged = flaggedRows(rows, sheetFlag(sheet));
    std::vector<ScoresheetValues> sheets;
    // The sheets.empty() test yields one blank sheet when no row is flagged; 13 flagged rows start
    // sheets at 0, 6 and 12, so the third sheet has one line.
    for (size_t start = 0; start < flagged.size() || sheets.empty(); start += kPlacesPerSheet) {
        ScoresheetValues v;
        v.squad = sheetSquadText(sheet);
        v.round = QStringLiteral("-");
        v.stand = QStringLiteral("-");
        v.compname = competitionName;
        v.dividingLines = fiftyClays;
        // Fills shooter slots 0 to 5; slots past the last flagged row keep their default value.
        for (size_t k = 0; k < kPlacesPerSheet && start + k < flagged.size(); ++k) {
            const int r = flagged[start + k];
            v.shooters[k] = finalSheetLine(
                rows.at(r, QString(f::STARTNUMMER)), rows.text(r, QString(f::NACHNAME)),
                rows.text(r, QString(f::VORNAME)), rows.text(r, QStringLiteral("LLANDK")),
                rows.at(r, QString(f::TOTAL)));
        }
        sheets.push_back(std::move(v));
    }
    return sheets;
}

bool fiftyClaysPerRound(Database& db, CompetitionKey competitionKey) {
    return db.scalar(QStringLiteral("SELECT Anzahlwurfscheiben FROM C_COMPETE WHERE LFN = ?"),
                     {competitionKey.value()})
               .toInt() == 50;
}

RenderedReport renderFinalSheets(const std::vector<ScoresheetValues>& sheets,
                                 const ReportContext& context) {
    TScoresheet layout;
    RenderedReport all;
    bool first = true;
    for (const ScoresheetValues& v : sheets) {
        // The same layout is filled anew for each sheet before it is rendered.
        layout.fill(v, context);
        RenderedReport one = layout.render(context);
        // The first render supplies the whole report, title and paper included; later renders add
        // only their pages. No sheets at all gives a default RenderedReport.
        if (first) {
            all = std::move(one);
            first = false;
            continue;
        }
        for (RenderedPage& page : one.pages)
            all.pages.push_back(std::move(page));
    }
    return all;
}

std::vector<BackNumber> finalistBackNumbers(Cursor& entries) {
    Rows rows(entries);
    const std::vector<int> finalists = flaggedRows(rows, EntryFlag::Final);
    // The first six finalists are numbered downward from their count: with 4 finalists they get 4,
    // 3, 2, 1; with 8 they get 6 down to 1, and the seventh and eighth show their PLATZIERUNG
    // value.
    const int numbered = std::min<int>(int(finalists.size()), kPlacesPerSheet);
    std::vector<BackNumber> out;
    out.reserve(finalists.size());
    for (size_t i = 0; i < finalists.size(); ++i) {
        const int r = finalists[i];
        const qint64 total = rows.at(r, QString(f::TOTAL)).toLongLong();
        out.push_back({int(i) < numbered ? QString::number(numbered - int(i))
                                         : wholeNumber(rows.at(r, QStringLiteral("PLATZIERUNG"))),
                       rows.text(r, QString(f::NACHNAME)),
                       rows.text(r, QString(f::VORNAME)),
                       {},
                       rows.text(r, QString(f::Klasse)),
                       rows.text(r, QStringLiteral("LLANDK")),
                       total == 0 ? QString() : QString::number(total)});
    }
    return out;
}

RenderedReport renderFinalistBackNumbers(Cursor& entries, const ReportContext& context) {
    return renderBackNumbers(finalistBackNumbers(entries), BackNumberPaper::Portrait, context,
                             true);
}

} // namespace tallyvex
