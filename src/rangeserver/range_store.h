#pragma once

#include "data/competition_key.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace tallyvex {

class Database;
class TDM;

/// What the range server keeps beside the competition's tables: the paired devices, the
/// scorecards received, the marks behind every round a device sent, the audit of every change a
/// device made, the conflicts the office decides, and the rounds the office has confirmed.
/// These tables belong to the server alone; no window edits them as a table.
namespace range_store {

/// Creates the server's tables in a database that lacks them; harmless when they are there.
void ensureTables(Database& db);

// --- devices ---------------------------------------------------------------------------------

struct Device {
    qint64 id = 0;
    QString name;
    QDateTime paired;
    QDateTime lastSeen;
    int cards = 0; ///< scorecards received from it
};

/// A new random token for a device: long enough that guessing one is hopeless. Only its hash
/// is stored; the device holds the token itself.
QString newToken();
QString tokenHash(const QString& token);

/// Stores a newly paired device under the hash of its token; returns its id.
qint64 addDevice(Database& db, const QString& name, const QString& token, const QDateTime& now);
/// The device that holds this token, if it is still paired.
std::optional<Device> deviceOfToken(Database& db, const QString& token);
QVector<Device> devices(Database& db);
/// Unpairs a device: its token is refused from now on. What it sent stays.
bool removeDevice(Database& db, qint64 id);
void touchDevice(Database& db, qint64 id, const QDateTime& now);

// --- rounds confirmed by the office ----------------------------------------------------------

/// A round of a squad the office has confirmed ("bestätigt"): devices can no longer change it.
void setRoundLocked(Database& db, CompetitionKey competition, int squad, int round, bool locked,
                    const QDateTime& now);
bool isRoundLocked(Database& db, CompetitionKey competition, int squad, int round);
struct LockedRound {
    int squad = 0;
    int round = 0;
    QDateTime locked;
};
QVector<LockedRound> lockedRounds(Database& db, CompetitionKey competition);

// --- marks, audit, conflicts -----------------------------------------------------------------

/// The marks of one shooter and round as a device sent them: '1' hit, '0' miss.
struct Marks {
    qint64 id = 0;
    qint64 entry = 0;
    int round = 0;
    QString marks;
    int hits = 0;
    qint64 device = 0;
    QString deviceName;
    QDateTime received;
};
/// The marks behind the value stored in that round, when it came from the range.
std::optional<Marks> currentMarks(Database& db, CompetitionKey competition, qint64 entry,
                                  int round);
/// Every round of the competition whose value came from the range, with its marks. Reads
/// nothing (and creates nothing) in a database the range server never served.
QVector<Marks> currentMarksOf(Database& db, CompetitionKey competition);
/// The rounds of one entry whose value came from the range, with their marks.
QVector<Marks> currentMarksOfEntry(Database& db, CompetitionKey competition, qint64 entry);

struct AuditRow {
    qint64 id = 0;
    QDateTime time;
    qint64 device = 0;
    QString deviceName;
    qint64 entry = 0;
    int round = 0;
    QString what;
    QString oldValue;
    QString newValue;
};
/// The audit of the competition in the order it was written; with `after`, only the rows
/// written after the row of that id (what a window showing the others lacks).
QVector<AuditRow> auditRows(Database& db, CompetitionKey competition, qint64 after = 0);
/// The audit as CSV for the office's records: a header line, one line per change.
QString auditCsv(const QVector<AuditRow>& rows);

/// A device's version of a round that was not stored because the office, or another device,
/// had already stored a different value.
struct Conflict {
    enum class Kind { Office, Device };
    qint64 id = 0;
    Kind kind = Kind::Office;
    qint64 entry = 0;
    int round = 0;
    QString storedValue;      ///< the value in the round when the device's version came
    QString storedMarks;      ///< the marks behind it, when another device sent it
    QString storedDeviceName; ///< that device
    QString marks;
    int hits = 0;
    qint64 device = 0;
    QString deviceName;
    QDateTime received;
};
QVector<Conflict> openConflicts(Database& db, CompetitionKey competition);
/// The ids of the open conflicts in their order: whether the list changed, in one look.
QVector<qint64> openConflictIds(Database& db, CompetitionKey competition);

/// The office's decision on a conflict: keep what is stored, or take the device's version
/// (stored through the totals rule like a typed value, and refused with RangeError like one
/// when the competition can no longer hold it). Runs in one transaction; false when the
/// conflict is no longer open. The entry whose round changed is in `changedEntry`.
bool resolveConflict(TDM& tdm, CompetitionKey competition, qint64 conflictId, bool takeDevice,
                     const QDateTime& now, bool english, qint64* changedEntry = nullptr);

// --- scorecards ------------------------------------------------------------------------------

/// One shooter's line of a scorecard.
struct ScorecardLine {
    qint64 entry = 0;
    QString marks;
};

/// A round of a squad as a referee confirmed it on a device. `id` is chosen by the device and
/// makes a scorecard sent again (after a lost answer) recognisable.
struct Scorecard {
    QString id;
    int squad = 0;
    int round = 0;
    QVector<ScorecardLine> lines;
};

/// The competition a scorecard is for. Its rounds and clays per round are read as they are
/// stored when the scorecard comes, so a change in the office's setup counts at once.
struct ScorecardRules {
    CompetitionKey competition;
    bool repeatedSeries = false;
};

/// The answer to a scorecard.
struct ScorecardOutcome {
    enum class Status { Stored, Refused, Locked };
    Status status = Status::Stored;
    QString refusal;           ///< for Refused: what was wrong, in the office's language
    bool duplicate = false;    ///< the same scorecard had come before; nothing was stored again
    QVector<qint64> stored;    ///< entries whose round took the device's value
    QVector<qint64> unchanged; ///< entries whose round already held exactly this
    QVector<qint64> conflicts; ///< entries whose version waits for the office
};

/// Checks a scorecard against the competition (squad, one line per shooter of the squad, marks
/// of '1' and '0' as many as the round's clays, and every round's count through scoreRefusal,
/// the check of a value typed into the score grid) and stores it in one
/// transaction: rounds not yet scored take the device's count through the totals rule, a round
/// the office typed differently, or another device sent differently, or whose row the office is
/// editing, becomes a conflict; a round the office confirmed refuses the whole scorecard. A
/// scorecard whose id was already received from the device is answered as it was the first
/// time and changes nothing.
ScorecardOutcome receiveScorecard(TDM& tdm, const ScorecardRules& rules, const Device& device,
                                  const Scorecard& card, const QDateTime& now, bool english);

} // namespace range_store

} // namespace tallyvex
