/*
 * Keeps what the range server stores in the competition's database: paired devices (by token hash
 * only), rounds the office has locked per squad, the marks behind each round's value, an audit
 * trail and the conflicts the office must decide. receiveScorecard does most of the work. It
 * checks a card against the competition's current limits and answers a repeated card id with its
 * first outcome. For each shooter it then stores the round through the score grid's cursor and
 * totals rule, reports it unchanged, or files a conflict, all in one transaction with the card's
 * record. resolveConflict later either stores a conflict's device value the same way or keeps the
 * stored value. The other functions read tables that ensureTables creates; only currentMarksOf
 * checks first and answers empty when RANGE_MARKS is missing.
 */
#include "range_store.h"

#include "data/competition_rounds.h"
#include "data/control_characters.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/tdm.h"
#include "scoring/office_edits.h"
#include "scoring/score_checks.h"
#include "scoring/totals_rule.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <memory>

namespace tallyvex::range_store {

namespace {

namespace f = fields::entry;

// Times are stored as UTC text with milliseconds, the same form fromStamp parses back.
QString stamp(const QDateTime& t) {
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// A NULL column gives an invalid QDateTime rather than a parse of empty text.
QDateTime fromStamp(const QVariant& v) {
    return v.isNull() ? QDateTime() : QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
}

// The C_COMPDATA column of a round, e.g. 3 gives "R3". It is spliced into SQL text, and since
// round is an int only digits can reach the statement.
QString roundField(int round) {
    return QStringLiteral("R%1").arg(round);
}

// A NULL round (not yet scored) becomes empty text in audit and conflict rows, so it stays
// distinct from a stored "0".
QString valueText(const QVariant& v) {
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

// Every store, conflict and decision in this file writes one row here, inside the caller's open
// transaction.
void audit(Database& db, CompetitionKey competition, const QDateTime& now, qint64 device,
           const QString& deviceName, qint64 entry, int round, const QString& what,
           const QString& oldValue, const QString& newValue) {
    db.run(QStringLiteral("INSERT INTO RANGE_AUDIT (COMPETITION, TIME, DEVICE, DEVICENAME, ENTRY, "
                          "ROUND, WHAT, OLDVALUE, NEWVALUE) VALUES (?,?,?,?,?,?,?,?,?)"),
           {competition, stamp(now), device, deviceName, entry, round, what, oldValue, newValue});
}

/// Makes these marks the ones behind the round's stored value.
void keepMarks(Database& db, CompetitionKey competition, qint64 entry, int round,
               const QString& marks, int hits, qint64 device, const QString& deviceName,
               const QDateTime& received) {
    // Clearing the previous current row first leaves at most one CURRENT = 1 row per competition,
    // entry and round written here; the older marks stay as history.
    db.run(QStringLiteral("UPDATE RANGE_MARKS SET CURRENT = 0 WHERE COMPETITION = ? AND ENTRY = ? "
                          "AND ROUND = ? AND CURRENT = 1"),
           {competition, entry, round});
    db.run(
        QStringLiteral("INSERT INTO RANGE_MARKS (COMPETITION, ENTRY, ROUND, MARKS, HITS, DEVICE, "
                       "DEVICENAME, RECEIVED, CURRENT) VALUES (?,?,?,?,?,?,?,?,1)"),
        {competition, entry, round, marks, hits, device, deviceName, stamp(received)});
}

/// The competition's entries as the score grid edits them, for storing rounds of one scorecard
/// or decision.
std::unique_ptr<Cursor> entriesOf(TDM& tdm, CompetitionKey competition) {
    // A private cursor on the entries table, filtered to this competition, so locate in storeRound
    // only finds this competition's entries.
    auto t44 = tdm.privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("range"));
    t44->open();
    t44->setFilter(competitionFilter(competition));
    t44->setFiltered(true);
    return t44;
}

/// The entry's round through the score grid's own rule: the totals follow the new value.
/// Returns the value the round held before.
QVariant storeRound(Cursor& t44, qint64 entry, int round, int hits) {
    // A missing entry throws instead of silently storing nothing, so the caller's transaction
    // never reaches its commit.
    if (!t44.locate(QString(f::AUTOINCREASE), entry))
        throw std::runtime_error("entry vanished while its scorecard was stored");
    // The old value is read before the edit so that callers can audit it as the value replaced.
    const QVariant old = t44.value(roundField(round));
    t44.edit();
    t44.setValue(roundField(round), hits);
    // The totals are recomputed on the edited row before post, so the round and its totals are
    // written together.
    applyTotalsRule(t44);
    t44.post();
    return old;
}

// The parts of one entry a scorecard line needs: its squad, the card round's current value (NULL
// when not shot) and its start number for messages.
struct EntryRow {
    qint64 key = 0;
    int squad = 0;
    QVariant roundValue;
    qint64 startNumber = 0;
};

std::optional<EntryRow> entryRow(Database& db, CompetitionKey competition, qint64 entry,
                                 int round) {
    // Matching both the entry key and INOREF means an entry of another competition yields no row,
    // which the caller refuses as "not in squad".
    Statement& s = db.prepare(QStringLiteral("SELECT ROTTE, %1, STARTNUMMER FROM C_COMPDATA "
                                             "WHERE AUTOINCREASE = ? AND INOREF = ?")
                                  .arg(roundField(round)));
    s.bindAll({entry, competition});
    std::optional<EntryRow> row;
    if (s.step())
        row = EntryRow{entry, int(s.column(0).toLongLong()), s.column(1), s.column(2).toLongLong()};
    // The prepared statement belongs to the database and is reset so the next call can bind it
    // again.
    s.reset();
    return row;
}

// The column order must match the SELECT lists in currentMarksWhere and currentMarks.
Marks marksFrom(Statement& s) {
    Marks m;
    m.id = s.columnInt64(0);
    m.entry = s.columnInt64(1);
    m.round = int(s.columnInt64(2));
    m.marks = s.column(3).toString();
    m.hits = int(s.columnInt64(4));
    m.device = s.columnInt64(5);
    m.deviceName = s.column(6).toString();
    m.received = fromStamp(s.column(7));
    return m;
}

/// The marks behind the rounds' values that pass the condition, oldest first.
QVector<Marks> currentMarksWhere(Database& db, const QString& condition,
                                 const QVariantList& params) {
    // The condition is spliced as text and only fixed conditions from this file are passed; all
    // values go through params.
    Statement& s = db.prepare(
        QStringLiteral("SELECT ID, ENTRY, ROUND, MARKS, HITS, DEVICE, DEVICENAME, RECEIVED FROM "
                       "RANGE_MARKS WHERE %1 AND CURRENT = 1 ORDER BY ID")
            .arg(condition));
    s.bindAll(params);
    QVector<Marks> list;
    while (s.step())
        list.append(marksFrom(s));
    s.reset();
    return list;
}

// Keys go into JSON as numbers, i.e. doubles, exact for keys up to 2^53.
QJsonArray keysJson(const QVector<qint64>& keys) {
    QJsonArray a;
    for (qint64 k : keys)
        a.append(k);
    return a;
}

// A missing or non-array value gives an empty list, so an outcome record without a key reads as
// nothing of that kind.
QVector<qint64> keysOf(const QJsonValue& v) {
    QVector<qint64> keys;
    for (const QJsonValue& k : v.toArray())
        keys << qint64(k.toDouble());
    return keys;
}

// Picks the text in the office's language; both arguments are UTF-8 literals.
QString refusalText(bool english, const char* german, const char* englishText) {
    return english ? QString::fromUtf8(englishText) : QString::fromUtf8(german);
}

} // namespace

// Every statement uses IF NOT EXISTS, so this can run on each start. The RANGE_CARDS primary key
// (DEVICE, CARDID) makes a card id unique per device, which the repeat check in receiveScorecard
// relies on. The UNIQUE TOKENHASH keeps a hash from naming two devices.
void ensureTables(Database& db) {
    db.exec(QStringLiteral(
        "CREATE TABLE IF NOT EXISTS RANGE_DEVICES (ID INTEGER PRIMARY KEY AUTOINCREMENT, NAME "
        "TEXT NOT NULL, TOKENHASH TEXT NOT NULL UNIQUE, PAIRED TEXT, LASTSEEN TEXT, CARDS "
        "INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE IF NOT EXISTS RANGE_CARDS (DEVICE INTEGER NOT NULL, CARDID TEXT NOT NULL, "
        "COMPETITION INTEGER, RECEIVED TEXT, OUTCOME TEXT, PRIMARY KEY (DEVICE, CARDID));"
        "CREATE TABLE IF NOT EXISTS RANGE_MARKS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "COMPETITION INTEGER NOT NULL, ENTRY INTEGER NOT NULL, ROUND INTEGER NOT NULL, MARKS "
        "TEXT NOT NULL, HITS INTEGER NOT NULL, DEVICE INTEGER, DEVICENAME TEXT, RECEIVED TEXT, "
        "CURRENT INTEGER NOT NULL DEFAULT 0);"
        "CREATE INDEX IF NOT EXISTS RANGE_MARKS_ROUND ON RANGE_MARKS (COMPETITION, ENTRY, ROUND, "
        "CURRENT);"
        "CREATE TABLE IF NOT EXISTS RANGE_AUDIT (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "COMPETITION INTEGER NOT NULL, TIME TEXT NOT NULL, DEVICE INTEGER, DEVICENAME TEXT, "
        "ENTRY INTEGER, ROUND INTEGER, WHAT TEXT NOT NULL, OLDVALUE TEXT, NEWVALUE TEXT);"
        "CREATE TABLE IF NOT EXISTS RANGE_CONFLICTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
        "COMPETITION INTEGER NOT NULL, ENTRY INTEGER NOT NULL, ROUND INTEGER NOT NULL, KIND TEXT "
        "NOT NULL, STOREDVALUE TEXT, STOREDMARKS TEXT, STOREDDEVICE TEXT, MARKS TEXT NOT NULL, "
        "HITS INTEGER NOT NULL, DEVICE INTEGER, DEVICENAME TEXT, RECEIVED TEXT, STATE TEXT NOT "
        "NULL DEFAULT 'open', DECIDED TEXT);"
        // Every line of a scorecard asks whether its round has a conflict open, and the window
        // lists the open ones: without the index each look reads every conflict ever kept.
        "CREATE INDEX IF NOT EXISTS RANGE_CONFLICTS_OPEN ON RANGE_CONFLICTS (COMPETITION, STATE, "
        "ENTRY, ROUND);"
        "CREATE TABLE IF NOT EXISTS RANGE_LOCKS (COMPETITION INTEGER NOT NULL, SQUAD INTEGER NOT "
        "NULL, ROUND INTEGER NOT NULL, LOCKED TEXT, PRIMARY KEY (COMPETITION, SQUAD, ROUND));"));
}

// --- devices -----------------------------------------------------------------------------------

QString newToken() {
    // 32 bytes from the system generator, filled as eight quint32 values; base64url without
    // padding makes that 43 characters.
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                          bytes.size() / int(sizeof(quint32)));
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Only this SHA-256 hex of a token is stored; deviceOfToken hashes the presented token the same
// way to find the device.
QString tokenHash(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// PAIRED and LASTSEEN both start at the pairing time, and CARDS takes its default of 0.
qint64 addDevice(Database& db, const QString& name, const QString& token, const QDateTime& now) {
    db.run(QStringLiteral("INSERT INTO RANGE_DEVICES (NAME, TOKENHASH, PAIRED, LASTSEEN) VALUES "
                          "(?,?,?,?)"),
           {name, tokenHash(token), stamp(now), stamp(now)});
    return db.lastInsertRowId();
}

// An empty token is answered "no device" before any hashing or query.
std::optional<Device> deviceOfToken(Database& db, const QString& token) {
    if (token.isEmpty())
        return std::nullopt;
    Statement& s = db.prepare(QStringLiteral(
        "SELECT ID, NAME, PAIRED, LASTSEEN, CARDS FROM RANGE_DEVICES WHERE TOKENHASH = ?"));
    s.bindAll({tokenHash(token)});
    std::optional<Device> d;
    if (s.step())
        d = Device{s.columnInt64(0), s.column(1).toString(), fromStamp(s.column(2)),
                   fromStamp(s.column(3)), int(s.columnInt64(4))};
    s.reset();
    return d;
}

QVector<Device> devices(Database& db) {
    Statement& s = db.prepare(
        QStringLiteral("SELECT ID, NAME, PAIRED, LASTSEEN, CARDS FROM RANGE_DEVICES ORDER BY ID"));
    s.bindAll({});
    QVector<Device> list;
    while (s.step())
        list.append(Device{s.columnInt64(0), s.column(1).toString(), fromStamp(s.column(2)),
                           fromStamp(s.column(3)), int(s.columnInt64(4))});
    s.reset();
    return list;
}

// True only when a row was deleted. The device's cards, marks and audit rows in the other tables
// are not touched here.
bool removeDevice(Database& db, qint64 id) {
    return db.run(QStringLiteral("DELETE FROM RANGE_DEVICES WHERE ID = ?"), {id}) > 0;
}

// Only the last-seen time changes here; receiveScorecard also sets it when it counts a card.
void touchDevice(Database& db, qint64 id, const QDateTime& now) {
    db.run(QStringLiteral("UPDATE RANGE_DEVICES SET LASTSEEN = ? WHERE ID = ?"), {stamp(now), id});
}

// --- locks -------------------------------------------------------------------------------------

void setRoundLocked(Database& db, CompetitionKey competition, int squad, int round, bool locked,
                    const QDateTime& now) {
    // INSERT OR IGNORE keeps the first LOCKED time when an already locked round is locked again.
    // Unlocking deletes the row, and unlocking an unlocked round changes nothing.
    if (locked)
        db.run(QStringLiteral("INSERT OR IGNORE INTO RANGE_LOCKS (COMPETITION, SQUAD, ROUND, "
                              "LOCKED) VALUES (?,?,?,?)"),
               {competition, squad, round, stamp(now)});
    else
        db.run(QStringLiteral(
                   "DELETE FROM RANGE_LOCKS WHERE COMPETITION = ? AND SQUAD = ? AND ROUND = ?"),
               {competition, squad, round});
}

// A round counts as locked when its row exists; the LOCKED time plays no part.
bool isRoundLocked(Database& db, CompetitionKey competition, int squad, int round) {
    return db.scalar(QStringLiteral("SELECT count(*) FROM RANGE_LOCKS WHERE COMPETITION = ? AND "
                                    "SQUAD = ? AND ROUND = ?"),
                     {competition, squad, round})
               .toLongLong() > 0;
}

// Sorted by squad and then round, for the office's list.
QVector<LockedRound> lockedRounds(Database& db, CompetitionKey competition) {
    Statement& s = db.prepare(QStringLiteral("SELECT SQUAD, ROUND, LOCKED FROM RANGE_LOCKS WHERE "
                                             "COMPETITION = ? ORDER BY SQUAD, ROUND"));
    s.bindAll({competition});
    QVector<LockedRound> list;
    while (s.step())
        list.append({int(s.columnInt64(0)), int(s.columnInt64(1)), fromStamp(s.column(2))});
    s.reset();
    return list;
}

// --- marks, audit, conflicts -------------------------------------------------------------------

std::optional<Marks> currentMarks(Database& db, CompetitionKey competition, qint64 entry,
                                  int round) {
    // ORDER BY ID DESC LIMIT 1 takes the newest current row, should more than one be marked
    // current.
    Statement& s = db.prepare(QStringLiteral(
        "SELECT ID, ENTRY, ROUND, MARKS, HITS, DEVICE, DEVICENAME, RECEIVED FROM RANGE_MARKS "
        "WHERE COMPETITION = ? AND ENTRY = ? AND ROUND = ? AND CURRENT = 1 ORDER BY ID DESC "
        "LIMIT 1"));
    s.bindAll({competition, entry, round});
    std::optional<Marks> m;
    if (s.step())
        m = marksFrom(s);
    s.reset();
    return m;
}

QVector<Marks> currentMarksOf(Database& db, CompetitionKey competition) {
    // Checking sqlite_master first lets this run on a database where ensureTables never ran,
    // answering an empty list instead of failing on the missing table.
    if (db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND "
                                 "name = 'RANGE_MARKS'"))
            .toLongLong() == 0)
        return {};
    return currentMarksWhere(db, QStringLiteral("COMPETITION = ?"), {competition});
}

// Same rows as currentMarksOf, narrowed to one entry, oldest first.
QVector<Marks> currentMarksOfEntry(Database& db, CompetitionKey competition, qint64 entry) {
    return currentMarksWhere(db, QStringLiteral("COMPETITION = ? AND ENTRY = ?"),
                             {competition, entry});
}

// Only rows with an ID above `after` are returned, so a caller can fetch what is new since the
// last ID it saw; 0 gives them all.
QVector<AuditRow> auditRows(Database& db, CompetitionKey competition, qint64 after) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT ID, TIME, DEVICE, DEVICENAME, ENTRY, ROUND, WHAT, OLDVALUE, NEWVALUE FROM "
        "RANGE_AUDIT WHERE ID > ? AND COMPETITION = ? ORDER BY ID"));
    s.bindAll({after, competition});
    QVector<AuditRow> rows;
    while (s.step())
        rows.append({s.columnInt64(0), fromStamp(s.column(1)), s.columnInt64(2),
                     s.column(3).toString(), s.columnInt64(4), int(s.columnInt64(5)),
                     s.column(6).toString(), s.column(7).toString(), s.column(8).toString()});
    s.reset();
    return rows;
}

QString auditCsv(const QVector<AuditRow>& rows) {
    // Each text field is reduced to one line and quoted, with inner quotes doubled. E.g. a device
    // name =SUM(A1) becomes "'=SUM(A1)" so a spreadsheet shows it as text.
    auto field = [](const QString& stored) {
        QString t = oneLineText(stored);
        // A device name is typed on the device: quoted always, and a leading formula character
        // is defused so that a spreadsheet shows it as text.
        if (!t.isEmpty() && QStringLiteral("=+-@").contains(t.front()))
            t.prepend(QLatin1Char('\''));
        return QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
               QLatin1Char('"');
    };
    // Lines end in CRLF, the usual CSV line end; time, device, entry and round are written
    // unquoted as they are not typed text.
    QString out =
        QStringLiteral("time,device,device_name,entry,round,what,old_value,new_value\r\n");
    for (const AuditRow& r : rows)
        out += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\r\n")
                   .arg(r.time.toString(Qt::ISODate))
                   .arg(r.device)
                   .arg(field(r.deviceName))
                   .arg(r.entry)
                   .arg(r.round)
                   .arg(field(r.what), field(r.oldValue), field(r.newValue));
    return out;
}

// Only open conflicts, oldest first. Any KIND other than "device" reads as an office conflict.
QVector<Conflict> openConflicts(Database& db, CompetitionKey competition) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT ID, KIND, ENTRY, ROUND, STOREDVALUE, STOREDMARKS, STOREDDEVICE, MARKS, HITS, "
        "DEVICE, DEVICENAME, RECEIVED FROM RANGE_CONFLICTS WHERE COMPETITION = ? AND STATE = "
        "'open' ORDER BY ID"));
    s.bindAll({competition});
    QVector<Conflict> list;
    while (s.step()) {
        Conflict c;
        c.id = s.columnInt64(0);
        c.kind = s.column(1).toString() == QLatin1String("device") ? Conflict::Kind::Device
                                                                   : Conflict::Kind::Office;
        c.entry = s.columnInt64(2);
        c.round = int(s.columnInt64(3));
        c.storedValue = s.column(4).toString();
        c.storedMarks = s.column(5).toString();
        c.storedDeviceName = s.column(6).toString();
        c.marks = s.column(7).toString();
        c.hits = int(s.columnInt64(8));
        c.device = s.columnInt64(9);
        c.deviceName = s.column(10).toString();
        c.received = fromStamp(s.column(11));
        list.append(c);
    }
    s.reset();
    return list;
}

// The same open conflicts as openConflicts, ids only.
QVector<qint64> openConflictIds(Database& db, CompetitionKey competition) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT ID FROM RANGE_CONFLICTS WHERE COMPETITION = ? AND STATE = 'open' ORDER BY ID"));
    s.bindAll({competition});
    QVector<qint64> ids;
    while (s.step())
        ids.append(s.columnInt64(0));
    s.reset();
    return ids;
}

// Returns false, changing nothing, when the id is not an open conflict of this competition.
// changedEntry gets the entry whose round changed, or 0 when none did.
bool resolveConflict(TDM& tdm, CompetitionKey competition, qint64 conflictId, bool takeDevice,
                     const QDateTime& now, bool english, qint64* changedEntry) {
    Database& db = tdm.db();
    Transaction tx(db);
    Conflict c;
    bool found = false;
    // A conflict that is already decided, unknown or of another competition is never found here,
    // so deciding it twice has no effect.
    for (const Conflict& open : openConflicts(db, competition))
        if (open.id == conflictId) {
            c = open;
            found = true;
        }
    if (!found)
        return false;
    if (takeDevice) {
        // The device's count is checked against the competition's limits as they stand now, since
        // the setup may have changed since the card arrived.
        checkScore(scoreLimitsOf(db, competition), roundField(c.round), c.hits, english);
        // Storing goes through the score grid's own cursor and totals rule, as for a fresh
        // scorecard. The device's marks then become the current marks behind the value.
        const QVariant old = storeRound(*entriesOf(tdm, competition), c.entry, c.round, c.hits);
        keepMarks(db, competition, c.entry, c.round, c.marks, c.hits, c.device, c.deviceName,
                  c.received);
        audit(db, competition, now, c.device, c.deviceName, c.entry, c.round,
              QStringLiteral("R%1 (conflict: device's version taken by the office)").arg(c.round),
              valueText(old), QString::number(c.hits));
    } else {
        // When the office keeps its value, the round is untouched and the audit shows the stored
        // value as both old and new.
        audit(db, competition, now, c.device, c.deviceName, c.entry, c.round,
              QStringLiteral("R%1 (conflict: stored value kept by the office)").arg(c.round),
              c.storedValue, c.storedValue);
    }
    // STATE records who won. Since it is no longer 'open', the conflict leaves openConflicts and
    // no longer blocks that round in receiveScorecard.
    db.run(
        QStringLiteral("UPDATE RANGE_CONFLICTS SET STATE = ?, DECIDED = ? WHERE ID = ?"),
        {takeDevice ? QStringLiteral("device") : QStringLiteral("office"), stamp(now), conflictId});
    tx.commit();
    // The entry is reported only when the device's value was taken, since only then did a round
    // change.
    if (changedEntry)
        *changedEntry = takeDevice ? c.entry : 0;
    return true;
}

// --- scorecards --------------------------------------------------------------------------------

ScorecardOutcome receiveScorecard(TDM& tdm, const ScorecardRules& rules, const Device& device,
                                  const Scorecard& card, const QDateTime& now, bool english) {
    Database& db = tdm.db();
    ScorecardOutcome out;
    // Sets the status to Refused with the reason and returns a copy of the outcome, so each check
    // can end the function in one line.
    auto refuse = [&](const QString& why) {
        out.status = ScorecardOutcome::Status::Refused;
        out.refusal = why;
        return out;
    };
    // 8 to 64 letters, digits and hyphens; this also bounds the id before it becomes part of
    // RANGE_CARDS' key.
    static const QRegularExpression cardId(QStringLiteral("^[A-Za-z0-9-]{8,64}$"));
    if (!cardId.match(card.id).hasMatch())
        return refuse(refusalText(english, "Die Kennung der Karte ist ungültig.",
                                  "The scorecard's id is not valid."));
    if (rules.repeatedSeries)
        return refuse(refusalText(english,
                                  "Dieser Wettkampf mit Wiederholung wird im Büro erfasst.",
                                  "This competition with repeated series is scored in the "
                                  "office."));
    if (card.squad < 1)
        return refuse(refusalText(english, "Die Rotte fehlt.", "The squad is missing."));
    // One to six lines; an empty card and a seventh shooter are refused alike.
    if (card.lines.isEmpty() || card.lines.size() > 6)
        return refuse(refusalText(english, "Eine Karte hat ein bis sechs Schützen.",
                                  "A scorecard holds one to six shooters."));

    // The transaction begins after the checks that need no database. The repeat check and every
    // store below share it with the card's record, so a card counts as received only with its
    // effects.
    Transaction tx(db);
    // Sent again after a lost answer: the first answer stands.
    const QVariant before =
        db.scalar(QStringLiteral("SELECT OUTCOME FROM RANGE_CARDS WHERE DEVICE = ? AND CARDID = ?"),
                  {device.id, card.id});
    if (!before.isNull()) {
        const QJsonObject o = QJsonDocument::fromJson(before.toString().toUtf8()).object();
        out.duplicate = true;
        out.stored = keysOf(o.value(QStringLiteral("stored")));
        out.unchanged = keysOf(o.value(QStringLiteral("unchanged")));
        out.conflicts = keysOf(o.value(QStringLiteral("conflicts")));
        return out;
    }
    // What the office's typing would refuse, as the competition stands now: the device may
    // have loaded the squad before the office changed the rounds or the clays.
    const ScoreLimits limits = scoreLimitsOf(db, rules.competition);
    // Rounds outside 1 to 8 are refused before the round number is spliced into any SQL through
    // roundField.
    if (card.round < 1 || card.round > 8)
        return refuse(roundNotShotMessage(card.round, limits.rounds, english));
    // Asked with zero hits, a refusal here concerns the round itself, not a count. The error's
    // field mark is replaced by the round's column name.
    if (const QString refusal = scoreRefusal(limits, roundField(card.round), 0, english);
        !refusal.isEmpty())
        return refuse(QString(refusal).replace(Error::fieldMark(), roundField(card.round)));
    // A lock is per squad and round and gives its own status, Locked, rather than Refused.
    if (isRoundLocked(db, rules.competition, card.squad, card.round)) {
        out.status = ScorecardOutcome::Status::Locked;
        out.refusal = (english ? QStringLiteral("Round %1 of squad %2 was confirmed by the "
                                                "office; it can only be changed there.")
                               : QStringLiteral("Runde %1 der Rotte %2 ist vom Büro bestätigt; "
                                                "sie kann nur noch dort geändert werden."))
                          .arg(card.round)
                          .arg(card.squad);
        return out;
    }

    // This first loop checks every line before anything is stored, so one bad line refuses the
    // whole card. A shooter listed twice gets the same "not in squad" refusal.
    QSet<qint64> seen;
    QVector<EntryRow> rows;
    for (const ScorecardLine& line : card.lines) {
        const auto row = entryRow(db, rules.competition, line.entry, card.round);
        if (!row || row->squad != card.squad || seen.contains(line.entry))
            return refuse((english ? QStringLiteral("Shooter %1 is not in squad %2.")
                                   : QStringLiteral("Schütze %1 ist nicht in Rotte %2."))
                              .arg(line.entry)
                              .arg(card.squad));
        seen.insert(line.entry);
        const QString notMarks =
            (english ? QStringLiteral("Start number %1: the marks are not %2 hits and misses.")
                     : QStringLiteral("Startnummer %1: die Markierungen sind nicht %2 Treffer und "
                                      "Fehler."))
                .arg(row->startNumber)
                .arg(limits.claysPerRound);
        // Marks may hold only '0' and '1'; the hits are the count of '1'.
        if (line.marks.contains(QRegularExpression(QStringLiteral("[^01]"))))
            return refuse(notMarks);
        // The count is checked before the length, so a count over the limit is reported as a score
        // error first.
        const QString refusal = scoreRefusal(limits, roundField(card.round),
                                             line.marks.count(QLatin1Char('1')), english);
        if (!refusal.isEmpty())
            return refuse(QString(refusal).replace(Error::fieldMark(),
                                                   (english ? QStringLiteral("Start number %1, %2")
                                                            : QStringLiteral("Startnummer %1, %2"))
                                                       .arg(row->startNumber)
                                                       .arg(roundField(card.round))));
        // E.g. with 25 clays per round, 24 marks are refused even when their count of hits is
        // allowed.
        if (line.marks.size() != limits.claysPerRound)
            return refuse(notMarks);
        rows.append(*row);
    }

    // The entries cursor is opened only when the first line is stored, so cards that store nothing
    // never open it.
    std::unique_ptr<Cursor> t44;
    for (int i = 0; i < card.lines.size(); ++i) {
        const ScorecardLine& line = card.lines[i];
        const EntryRow& row = rows[i];
        const int hits = int(line.marks.count(QLatin1Char('1')));
        const auto marks = currentMarks(db, rules.competition, line.entry, card.round);
        const bool empty = row.roundValue.isNull();
        // The stored value counts as the range's only while the current marks' hits still equal
        // it. Once the office typed over it, the hits differ and the value counts as the office's.
        const bool fromRange = marks && !empty && marks->hits == row.roundValue.toLongLong();
        const bool openConflict =
            db.scalar(QStringLiteral("SELECT count(*) FROM RANGE_CONFLICTS WHERE COMPETITION = ? "
                                     "AND ENTRY = ? AND ROUND = ? AND STATE = 'open'"),
                      {rules.competition, line.entry, card.round})
                .toLongLong() > 0;

        // The cases are tried in this order. The same marks as stored give Same. An entry the
        // office is editing, or a round with an open conflict, gives an office conflict. An empty
        // round and a device's own earlier value are stored. Another device's value gives a device
        // conflict. An office value equal to the count keeps the marks and gives Same. Any other
        // office value gives a conflict. E.g. device A stored 23: device B sending 22 is a device
        // conflict, while A sending 22 overwrites its own value.
        enum class Step { Store, Same, Conflict } step = Step::Store;
        QString kind = QStringLiteral("office");
        if (fromRange && marks->marks == line.marks)
            step = Step::Same;
        else if (OfficeEdits::isEditing(line.entry) || openConflict)
            step = Step::Conflict;
        else if (empty)
            step = Step::Store;
        else if (fromRange && marks->device == device.id)
            step = Step::Store; // the referee corrected his own scorecard
        else if (fromRange) {
            step = Step::Conflict;
            kind = QStringLiteral("device");
        } else if (row.roundValue.toLongLong() == hits) {
            // The office typed the same count: the marks are kept behind it.
            keepMarks(db, rules.competition, line.entry, card.round, line.marks, hits, device.id,
                      device.name, now);
            step = Step::Same;
        } else
            step = Step::Conflict;

        switch (step) {
        case Step::Same:
            out.unchanged << line.entry;
            break;
        case Step::Store: {
            if (!t44)
                t44 = entriesOf(tdm, rules.competition);
            const QVariant old = storeRound(*t44, line.entry, card.round, hits);
            keepMarks(db, rules.competition, line.entry, card.round, line.marks, hits, device.id,
                      device.name, now);
            audit(db, rules.competition, now, device.id, device.name, line.entry, card.round,
                  roundField(card.round), valueText(old), QString::number(hits));
            out.stored << line.entry;
            break;
        }
        case Step::Conflict:
            // The conflict keeps the round's current value; the stored marks and device name are
            // filled in only when that value came from the range.
            db.run(QStringLiteral("INSERT INTO RANGE_CONFLICTS (COMPETITION, ENTRY, ROUND, KIND, "
                                  "STOREDVALUE, STOREDMARKS, STOREDDEVICE, MARKS, HITS, DEVICE, "
                                  "DEVICENAME, RECEIVED) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {rules.competition, line.entry, card.round, kind, valueText(row.roundValue),
                    fromRange ? marks->marks : QString(), fromRange ? marks->deviceName : QString(),
                    line.marks, hits, device.id, device.name, stamp(now)});
            // The audit records the value the round keeps and the count that was not stored.
            audit(db, rules.competition, now, device.id, device.name, line.entry, card.round,
                  roundField(card.round) + QStringLiteral(" (conflict, not stored)"),
                  valueText(row.roundValue), QString::number(hits));
            out.conflicts << line.entry;
            break;
        }
    }

    // The lists are saved as compact JSON so that a repeat of this card id gets exactly this
    // answer back.
    const QJsonObject record{{QStringLiteral("stored"), keysJson(out.stored)},
                             {QStringLiteral("unchanged"), keysJson(out.unchanged)},
                             {QStringLiteral("conflicts"), keysJson(out.conflicts)}};
    db.run(QStringLiteral("INSERT INTO RANGE_CARDS (DEVICE, CARDID, COMPETITION, RECEIVED, "
                          "OUTCOME) VALUES (?,?,?,?,?)"),
           {device.id, card.id, rules.competition, stamp(now),
            QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact))});
    // Only cards that reach this point are counted; refusals, lock answers and repeats return
    // earlier.
    db.run(QStringLiteral("UPDATE RANGE_DEVICES SET CARDS = CARDS + 1, LASTSEEN = ? WHERE ID = ?"),
           {stamp(now), device.id});
    tx.commit();
    return out;
}

} // namespace tallyvex::range_store
