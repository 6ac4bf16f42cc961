#pragma once

#include "data/list_columns.h"
#include "data/question_text.h"

#include <QtGlobal>
#include <optional>

namespace tallyvex {

class Cursor;
class TDM;

/// What the competition office does to the list of competitions, on the competition cursor and
/// without any window: make a new one, delete one, find the one a command is meant for. A
/// competition's entries, teams and timetable are never touched here; they stay under a key the
/// table never hands out again.
namespace competition_store {

/// Appends an empty competition after the last one and stores it at once, so it receives its
/// key; the cursor stands on it. Returns the key.
qint64 createCompetition(Cursor& competitions);

/// The key of the row the cursor stands on; 0 when it stands on none (an empty list).
qint64 highlightedKey(const Cursor& competitions);

/// Deletes the row the cursor stands on; the following row becomes current. Returns the key of
/// the deleted competition, 0 when there was no row (then nothing is deleted).
qint64 deleteCompetition(Cursor& competitions);

/// Moves the cursor to the competition with that key. False, without moving, when no row carries
/// it: the caller must then not edit whatever row the cursor happens to stand on.
bool moveToCompetition(Cursor& competitions, qint64 key);

/// What the setup window edits: the competition cursor standing on the competition, and the
/// class list its class drop-downs offer.
struct CompetitionSetupRows {
    Cursor& competition;
    Cursor& classes;
};

/// The shared cursors as the setup window opens on them: the competition cursor read afresh and
/// standing on the competition with that key, the class list open for the class drop-downs.
/// None, with nothing opened, when no competition carries the key: the setup must then not
/// open on whatever row the cursor happens to stand on.
std::optional<CompetitionSetupRows> prepareCompetitionSetup(TDM& tdm, qint64 key);

/// The columns of the competition list, in the natural order of the competitions.
const QVector<ListColumn>& competitionListColumns();

/// The question before a competition is deleted.
QuestionText deleteCompetitionQuestion(bool english);

/// The notice when the competition chosen for the run is no longer stored.
QString noLongerStoredMessage(bool english);

} // namespace competition_store
} // namespace tallyvex
