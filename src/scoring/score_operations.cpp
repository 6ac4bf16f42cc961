/*
 * Describes and feeds the score-entry grid: its columns with titles and widths, the cursor it
 * reads entries from, and the checks and conversions around typed values. A fixed base column list
 * is built once. It is copied and adjusted for each competition, and it also answers which fields
 * are typed and which order a title click picks. For competitions with repeated series, readSeries
 * turns the eight typed texts into sorted rounds, storeSeries writes them to the entry and
 * seriesTexts reads them out again.
 */
#include "score_operations.h"

#include "data/competition_copy.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"

#include <algorithm>

namespace tallyvex {

namespace {

// Maps a 0-based round index to its field name: 0 gives R1, 7 gives R8.
QString roundName(int i) {
    return QStringLiteral("R%1").arg(i + 1);
}

/// R1 … R8.
const QStringList& roundNames() {
    static const QStringList names = [] {
        QStringList n;
        for (int i = 0; i < 8; ++i)
            n << roundName(i);
        return n;
    }();
    return names;
}

/// The grid as the office knows it, in a normal competition. Width 0: the title's.
const QVector<ListColumn>& baseColumns() {
    // Built once. Each column holds the field, the German and English titles, an index name such
    // as I_SS where a title click orders the grid, and the width in pixels; the rounds stand
    // between VBN and ABZUG.
    static const QVector<ListColumn> columns = [] {
        QVector<ListColumn> c{
            {"NUMBER", "N°.:", "N°.:", "I_NN", 36},
            {"NACHNAME", "Nachname", "Last name:", "I_N", 120},
            {"VORNAME", "Vorname", "First name:", "I_V", 100},
            {"STARTNUMMER", "Startno.:", "BiB:", "I_SS", 56},
            {"ROTTE", "Rotte", "Squad:", "I_ROT", 44},
            {"LLANDK", "Land", "Country:", "I_LK", 44},
            {"VBN", "WK-Ausweis", "Comp.L.:", {}, 80},
        };
        // The eight round columns use their field name as both titles, 34 pixels wide.
        for (int i = 0; i < 8; ++i)
            c.append({roundName(i), roundName(i), roundName(i), {}, 34});
        c += QVector<ListColumn>{
            {"ABZUG", "Abzug", "Penalty:", {}, 44},
            {"ABZUGWO", "Abzug Runde", "in round:", {}, 44},
            {"TOTAL", "Tot1:", "Tot1:", {}, 44},
            {"STECHEN", "Stechen", "S/o-1", {}, 44},
            {"TOTAL2", "Tot2:", "Tot2:", {}, 44},
            {"FINALE", "Finale", "Finale", {}, 44},
            {"TOTAL3", "TOTAL3", "TOTAL3", {}, 44},
            {"STECHENFINALE", "Shoot of Final", "S/o-2", {}, 44},
            {"TOTAL4", "TOTAL4", "TOTAL4", {}, 44},
            {"TITEL", "Titel:", "Titel:", "I_TT", 56},
            {"GEBDAT", "Date of birth", "Date of birth", "I_GEB", 84},
            {"PLZ", "Zip", "Zip", "I_P", 56},
            {"ORT", "Town", "Town", "I_O", 120},
            {"LBK", "State", "State", {}, 44},
            {"Klasse", "Class", "Class", "I_KL", 90},
            {"Internalpos", "Internalpos", "Internalpos", {}, 64},
        };
        return c;
    }();
    return columns;
}

} // namespace

// The filter is set before the index and first(), so the cursor ends on the competition's first
// entry in start-number order; the caller owns the returned cursor.
std::unique_ptr<Cursor> prepareScoreEntry(TDM& tdm, CompetitionKey competitionKey) {
    auto t44 = tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("t44"));
    t44->open();
    t44->setFilter(competitionFilter(competitionKey));
    t44->setFiltered(true);
    t44->setIndexName(QStringLiteral("I_SS"));
    t44->first();
    return t44;
}

QVector<ListColumn> scoreEntryColumns(const CompetitionCopy& competition) {
    // A copy, so the shared base list stays as it is for scoreOrderForField and isScoreEntryField.
    QVector<ListColumn> columns = baseColumns();
    // Beside the rounds, the columns a competition with repeated series shows.
    static const QStringList shownWithSeries{fields::entry::NUMBER, fields::entry::NACHNAME,
                                             fields::entry::VORNAME};
    // The rounds and the columns kept are found by field, so that a column added to the grid
    // does not shift which ones are renamed or hidden.
    for (ListColumn& c : columns) {
        // -1 for every field that is not R1..R8, so a round of 0..7 indexes competition.R
        // directly.
        const qsizetype round = roundNames().indexOf(c.field);
        if (competition.ISSPORTING && round >= 0) {
            // A Sporting round takes the competition's round name plus a colon as both titles (a
            // name X gives X:), and its width grows from 34 to 55 pixels.
            c.german = c.english = competition.R[size_t(round)] + QLatin1Char(':');
            c.width = 55;
        }
        // A series is typed as a whole: the grid shows the shooter and the rounds only.
        if (competition.REDO && round < 0 && !shownWithSeries.contains(c.field))
            c.hidden = true;
    }
    return columns;
}

QString scoreOrderForField(const QString& field) {
    return orderOfColumn(baseColumns(), field);
}

// Field names match ignoring case; an unknown field and NUMBER both give false.
bool isScoreEntryField(const QString& field) {
    for (const ListColumn& c : baseColumns())
        if (c.field.compare(field, Qt::CaseInsensitive) == 0)
            return c.field != fields::entry::NUMBER;
    return false;
}

int targetsPerRound(Database& db, CompetitionKey competitionKey) {
    return scoreLimitsOf(db, competitionKey).claysPerRound;
}

QString finalShootOffRefusal(const Cursor& entry, const QString& typed, bool english) {
    bool ok = false;
    // An empty, non-numeric, zero or negative text is never refused, so a shoot-off can still be
    // cleared. Any other value is refused only while FINALE is 0 or less: typing 2 with FINALE
    // empty returns the refusal.
    const double value = typed.trimmed().toDouble(&ok);
    if (!ok || value <= 0 || entry.asInt(fields::entry::FINALE) > 0)
        return {};
    return english ? QStringLiteral("'{field}' needs a final result: enter the final first.")
                   : QStringLiteral("Für '{field}' fehlt das Finalergebnis: Erfassen Sie zuerst "
                                    "das Finale.");
}

SeriesInput readSeries(const QStringList& texts, const ScoreLimits& limits, bool english) {
    SeriesInput in;
    std::vector<qint64> values;
    // Texts past the eighth are ignored; toInt with base 10 refuses decimals such as 12.5, and
    // every value is checked against the limits of R1, whichever round it ends in.
    for (int i = 0; i < 8 && i < texts.size(); ++i) {
        const QString t = texts[i].trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        const qint64 v = t.toInt(&ok, 10);
        // A series is bound by the clays of a round wherever it lands: how many series a
        // shooter has is the competition's rule of repetition, not its rounds.
        const QString refusal =
            ok ? scoreRefusal(limits, roundName(0), v, english) : seriesInputError();
        if (!refusal.isEmpty()) {
            // On a refusal the rounds stay all 0, and the field mark becomes M with the 1-based
            // field number, such as M3 for the third text.
            in.badField = i;
            in.refusal =
                QString(refusal).replace(Error::fieldMark(), QStringLiteral("M%1").arg(i + 1));
            return in;
        }
        // A 0 passes the check but is dropped, so it acts as empty.
        if (v > 0)
            values.push_back(v);
    }
    // Sorted largest first; the at most eight values then fill R1 onward. Texts 20, empty, 25, 0
    // give rounds 25, 20 and six zeros.
    std::sort(values.begin(), values.end(), std::greater<>());
    std::copy(values.begin(), values.end(), in.rounds.begin());
    return in;
}

QStringList seriesTexts(const Cursor& entries) {
    QStringList texts;
    for (int i = 0; i < 8; ++i) {
        const qint64 v = entries.asInt(roundName(i));
        // A round of 0, below 0 or empty shows as an empty text.
        texts << (v > 0 ? QString::number(v) : QString());
    }
    return texts;
}

void storeSeries(Cursor& entries, const std::array<qint64, 8>& rounds) {
    // The cursor must stand on the entry; all eight rounds are written, each 0 as a null value,
    // and posted together.
    entries.edit();
    for (int i = 0; i < 8; ++i)
        entries.setValue(roundName(i),
                         rounds[size_t(i)] > 0 ? QVariant(rounds[size_t(i)]) : QVariant());
    entries.post();
}

QString scoreEntryHeading(bool english) {
    return english ? QStringLiteral("Result collection") : QStringLiteral("ERGEBNISSE ERFASSEN");
}

// German in either language.
QString seriesHint() {
    return QStringLiteral("Zur Ergebniseingabe Name doppelklicken");
}

QString seriesInputError() {
    return QStringLiteral("Eingabe fehlerhaft");
}

} // namespace tallyvex
