/*
 * Builds the results export: a fixed column list, a workbook of the cursor's rows with a German or
 * English sheet title, and a file for it in a folder. resultWorkbookFields builds its list on the
 * first call and then returns that same list. resultsWorkbook hands it to workbookOfCursor,
 * writeResultsWorkbook writes what that returns, and exportResultsWorkbook picks the file's path
 * first.
 */
#include "results_workbook.h"

#include "data/cursor.h"
#include "data/errors.h"
#include "reports/xlsx_workbook.h"

#include <QDir>

namespace tallyvex {

const QStringList& resultWorkbookFields() {
    static const QStringList fields = [] {
        QStringList f{"AUTOINCREASE", "INOREF",        "SHOOTER", "NACHNAME",
                      "VORNAME",      "ROTTE",         "Klasse",  "PLATZIERUNG",
                      "MANSCHAFT",    "MANNSCHAFTREF", "NUMBER"};
        // R1 to R8 sit between NUMBER and STECHEN, so the round columns come in order before the
        // shoot-offs and totals.
        for (int k = 1; k <= 8; ++k)
            f << QStringLiteral("R%1").arg(k);
        f << QStringList{
            "STECHEN",     "FINALE",   "STECHENFINALE", "ABZUG", "ABZUGWO",     "TOTAL",
            "TOTAL2",      "TOTAL3",   "TOTAL4",        "S1",    "S2",          "SF1",
            "F1",          "LLANDK",   "LBL",           "PLZ",   "LBK",         "VBN",
            "GEBDAT",      "ORT",      "VEREIN",        "TITEL", "STARTNUMMER", "STARTNUMMERNEU",
            "Internalpos", "FINALPOS", "realfinalpos",  "NG"};
        return f;
    }();
    return fields;
}

Workbook resultsWorkbook(Cursor& entries) {
    return workbookOfCursor(
        entries, resultWorkbookFields(),
        inMessageLanguage(QStringLiteral("Ergebnisse"), QStringLiteral("Results")));
}

void writeResultsWorkbook(Cursor& entries, const QString& path) {
    writeWorkbook(resultsWorkbook(entries), path);
}

QString exportResultsWorkbook(Cursor& entries, const QString& folder,
                              const QString& competitionName, const QDateTime& now) {
    // With no rows, no file is written and the returned path is empty.
    if (entries.isEmpty())
        return {};
    // The file's name comes from the competition name and the moment, and the folder is joined in
    // front of it.
    const QString path = QDir(folder).filePath(workbookFileName(competitionName, {}, now));
    writeResultsWorkbook(entries, path);
    return path;
}

} // namespace tallyvex
