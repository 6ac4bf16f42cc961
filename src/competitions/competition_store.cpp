/*
 * Carries out the competition list's operations on the competition cursor alone: it creates a row,
 * deletes the current one and finds a row by its LFN key. It also prepares the competition and
 * class cursors for the setup window. moveToCompetition and prepareCompetitionSetup open a closed
 * competition cursor first, and prepareCompetitionSetup also rereads it before locating. The list
 * columns and the bilingual delete question and notice are fixed data returned from here.
 */
#include "competition_store.h"

#include "data/cursor.h"
#include "data/field_names.h"
#include "data/tdm.h"

namespace tallyvex::competition_store {

namespace {
// Every key this file reads or locates is the LFN column of the competition table.
const QString keyField = fields::competition::LFN;
}

qint64 createCompetition(Cursor& competitions) {
    if (!competitions.isOpen())
        competitions.open();
    // Any pending edit is posted before the append, and last() makes the new row follow the final
    // one.
    competitions.post();
    competitions.last();
    competitions.append();
    // Posting straight after the append stores the empty row, so the table assigns its LFN, which
    // is read on the next line.
    competitions.post();
    return competitions.asInt(keyField);
}

qint64 highlightedKey(const Cursor& competitions) {
    // A closed cursor and a row id of 0 both mean no row and give 0, a key that moveToCompetition
    // never accepts.
    if (!competitions.isOpen() || competitions.currentRowId() == 0)
        return 0;
    return competitions.asInt(keyField);
}

qint64 deleteCompetition(Cursor& competitions) {
    const qint64 key = highlightedKey(competitions);
    if (key == 0)
        return 0;
    competitions.remove();
    return key;
}

bool moveToCompetition(Cursor& competitions, qint64 key) {
    // Keys start at 1, so 0 or a negative key is refused without a locate.
    if (key < 1)
        return false;
    if (!competitions.isOpen())
        competitions.open();
    return competitions.locate(keyField, key);
}

std::optional<CompetitionSetupRows> prepareCompetitionSetup(TDM& tdm, qint64 key) {
    Cursor& competitions = tdm.T_COMPETITION();
    if (!competitions.isOpen())
        competitions.open();
    // The cursor is reread before locating, so the locate runs against the rows as now stored.
    competitions.refresh();
    // On failure this returns before the class cursor is touched, so that cursor stays as it was.
    if (!moveToCompetition(competitions, key))
        return std::nullopt;
    Cursor& classes = tdm.T_CLASSES();
    if (!classes.isOpen())
        classes.open();
    return CompetitionSetupRows{competitions, classes};
}

const QVector<ListColumn>& competitionListColumns() {
    static const QVector<ListColumn> columns{
        {"LFN", "N°.:", "N°.:", {}, 50},
        {"MODE", "Wettkampfart", "Type of competition:", {}, 250, true},
        {"BEZEICHNUNG1", "Wettkampf-Name:", "Competition name-line1", {}, 300},
        {"BEZEICHNUNG2", "Wettkampf-Name - 2. Zeile:", "Competition name-line2", {}, 300},
        {"DATUM1", "Tag 1:", "Day 1:", {}, 100},
        {"DATUM2", "Tag 2:", "Day 2:", {}, 100},
        {"DATUM3", "Tag 3:", "Day 3:", {}, 100},
        {"Datum4", "Tag 4:", "Day 4:", {}, 64},
    };
    return columns;
}

QuestionText deleteCompetitionQuestion(bool english) {
    if (english)
        return {QStringLiteral("Delete?"),
                QStringLiteral("Are you sure about deleting marked competition ?")};
    return {QStringLiteral("Löschen?"),
            QStringLiteral("Wollen Sie wirklich diesen Wettkampf löschen ?")};
}

QString noLongerStoredMessage(bool english) {
    return english ? QStringLiteral("The selected competition is no longer stored.")
                   : QStringLiteral("Der ausgewählte Wettkampf ist nicht mehr gespeichert.");
}

} // namespace tallyvex::competition_store
