/*
 * Computes one competition's standings in memory: each class's entries ranked like the results
 * window, and the teams summed and ranked from their members' rounds. LiveStandingsKeeper keeps
 * that result in a State and brings it up to date only when asked. A row watcher records which
 * C_COMPDATA rows were updated, or that a full read is needed. current() skips all work while the
 * database generation is unchanged. Otherwise it moves each updated entry within its class and
 * reranks teams when a member moved. It falls back to readInFull when rows appeared, vanished or
 * were rolled back, or when the row counts differ.
 */
#include "live_standings.h"

#include "data/collation.h"
#include "data/database.h"
#include "teamresults/team_ranking.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <array>
#include <numeric>

namespace tallyvex {

namespace {

// NULL stays empty, so an unshot round is told apart from a round of 0.
LiveValue valueOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

// For ranking and summing, an empty value counts as 0.
qint64 orZero(const LiveValue& v) {
    return v.value_or(0);
}

/// The default result order of the results window: finalists by their final total and the
/// shoot-off after it, then everyone by total, shoot-off, the fourth total, the rounds from the
/// last back, and at last the surname (the window's tie-break key is the surname order) and the
/// order of registration. With repeated series: the smallest first round first, then the
/// second, and so on. A strict order, so that every entry has exactly one place to go.
class ResultOrder {
public:
    /// The surname keys are made only when two entries tie in every result (rare once scores
    /// come in, but everyone before the first round), and kept for the next time.
    ResultOrder(bool redo, QHash<qint64, QByteArray>& surnameKeys)
        : redo_(redo), surnameKeys_(&surnameKeys) {}

    // Both orders end on the entry key, so two distinct entries never compare equal, and sort and
    // lower_bound place entries alike.
    bool operator()(const LiveEntry& x, const LiveEntry& y) const {
        return redo_ ? seriesOrder(x, y) : resultOrder(x, y);
    }

private:
    bool resultOrder(const LiveEntry& x, const LiveEntry& y) const {
        // desc answers "x first" when a > b and nothing on a tie, so the loop falls through to the
        // next key.
        const auto desc = [](qint64 a, qint64 b) {
            return a != b ? std::optional(a > b) : std::nullopt;
        };
        // Higher is better for each key, and empty shoot-offs count as 0. Example: totals 95 and
        // 97 with total3 180 and 175 put the first entry above, because total3 is compared first.
        for (auto [p, q] : {std::pair{x.total3, y.total3},
                            {orZero(x.finalShootOff), orZero(y.finalShootOff)},
                            {x.total, y.total},
                            {orZero(x.shootOff), orZero(y.shootOff)},
                            {x.total4, y.total4}})
            if (const auto d = desc(p, q))
                return *d;
        // Rounds from R8 back to R1: of two entries equal so far, the better last round wins.
        for (int k = 7; k >= 0; --k)
            if (const auto d = desc(orZero(x.rounds[size_t(k)]), orZero(y.rounds[size_t(k)])))
                return *d;
        // Surnames compare by their collation key, which is cached per entry key.
        if (const int c = surnameKey(x).compare(surnameKey(y)))
            return c < 0;
        return x.key < y.key;
    }

    // Ascending, round by round: rounds (3,5) come before (3,7), which come before (4,0).
    static bool seriesOrder(const LiveEntry& x, const LiveEntry& y) {
        for (size_t k = 0; k < 8; ++k) {
            const qint64 p = orZero(x.rounds[k]);
            const qint64 q = orZero(y.rounds[k]);
            if (p != q)
                return p < q;
        }
        return x.key < y.key;
    }

    // The key is computed once per entry and kept in the shared cache. applyRow drops it when a
    // surname changes, so it is computed again.
    const QByteArray& surnameKey(const LiveEntry& e) const {
        auto it = surnameKeys_->find(e.key);
        if (it == surnameKeys_->end())
            it = surnameKeys_->insert(e.key, sortKey(e.surname));
        return *it;
    }

    bool redo_;
    // Points at the cache the State owns, so every copy of the order shares it across sorts.
    QHash<qint64, QByteArray>* surnameKeys_;
};

/// A start number as its shortest decimal text: 12, not 12.0; nothing when empty.
QString startNumberText(const QVariant& v) {
    if (v.isNull())
        return {};
    // Read as a number, so a stored 12.0 and 12 give the same text, and 12.5 keeps its fraction.
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

/// The columns of an entry the standings show or rank by; the key is the row's own.
const char* const kEntryColumns =
    "\"AUTOINCREASE\", \"Klasse\", \"STARTNUMMER\", \"NACHNAME\", \"VORNAME\", \"LLANDK\", "
    "\"R1\", \"R2\", \"R3\", \"R4\", \"R5\", \"R6\", \"R7\", \"R8\", \"ABZUG\", \"STECHEN\", "
    "\"FINALE\", \"STECHENFINALE\", \"TOTAL\", \"TOTAL3\", \"TOTAL4\", \"ABZUGWO\", \"LBK\", "
    "\"VBN\", \"INOREF\"";

// An entry as read, with what decides where it belongs: the class it names and the competition of
// its row, which applyRow checks.
struct EntryRow {
    LiveEntry entry;
    QString klasse;
    CompetitionKey competition;
};

// Reads by position in kEntryColumns: 0 key, 1 class, 2 start number, 6 to 13 R1 to R8, 14 to 17
// penalty and shoot-offs, 18 to 20 totals, 24 competition. The two lists must stay in step.
EntryRow entryRow(const Statement& s, bool redo) {
    const QVariantList v = s.columns(0, 25);
    // The results window counts empty or negative totals as 0, except with repeated series,
    // where it leaves them as stored.
    const auto cleaned = [redo](const QVariant& t) {
        const qint64 n = t.toLongLong();
        // Example: a stored -3 becomes 0 unless redo; with redo it stays -3. NULL gives 0 either
        // way through toLongLong.
        return redo || n > 0 ? n : 0;
    };
    EntryRow r;
    LiveEntry& e = r.entry;
    e.key = v[0].toLongLong();
    r.klasse = v[1].toString();
    e.startNumber = startNumberText(v[2]);
    e.surname = v[3].toString();
    e.firstName = v[4].toString();
    e.nation = v[5].toString();
    for (int k = 0; k < 8; ++k)
        e.rounds[size_t(k)] = valueOf(v[6 + k]);
    e.penalty = valueOf(v[14]);
    e.shootOff = valueOf(v[15]);
    e.final = valueOf(v[16]);
    e.finalShootOff = valueOf(v[17]);
    e.total = cleaned(v[18]);
    e.total3 = cleaned(v[19]);
    e.total4 = cleaned(v[20]);
    e.penaltyRound = valueOf(v[21]);
    e.state = v[22].toString();
    e.shooterId = v[23].toString();
    r.competition = v[24].toLongLong();
    return r;
}

/// A team as formed, before its members' results are summed.
struct RosterTeam {
    LiveTeam team;     ///< key, name, nation, class
    qint64 formed = 0; ///< the order the teams were formed, the last tie-break
    QVector<std::pair<qint64, LiveTeamMember>> members; ///< entry key and names, as listed
};

/// How many rows the standings rest on: a table emptied at once by a DELETE without WHERE
/// tells no row's watcher, but changes these.
using RowCounts = std::array<qint64, 4>;

// One query counts this competition's entries and teams, plus all member rows and classes.
// current() compares these with the counts of the last full read. If no row comes back, the counts
// stay 0.
RowCounts rowCounts(Database& db, CompetitionKey competitionKey) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT (SELECT count(*) FROM \"C_COMPDATA\" WHERE \"INOREF\" = ?1), "
        "(SELECT count(*) FROM \"C_TEAM\" WHERE \"INOREF\" = ?1), "
        "(SELECT count(*) FROM \"C_TEAMS2\"), (SELECT count(*) FROM \"C_Classes\")"));
    s.bindAll({competitionKey.value()});
    RowCounts counts{};
    if (s.step())
        for (int i = 0; i < 4; ++i)
            counts[size_t(i)] = s.columnInt64(i);
    s.reset();
    return counts;
}

// Compares only rounds, penalty, shoot-offs, final, total and total3. Names and total4 are left
// out, so a name edit alone never lands in changedEntries.
bool sameResults(const LiveEntry& a, const LiveEntry& b) {
    return a.rounds == b.rounds && a.penalty == b.penalty && a.shootOff == b.shootOff &&
           a.final == b.final && a.finalShootOff == b.finalShootOff && a.total == b.total &&
           a.total3 == b.total3;
}

} // namespace

// Everything the keeper carries between calls: the last standings, cached surname keys, the team
// roster and membership, the row counts, and what the watcher recorded since.
struct LiveStandingsKeeper::State {
    LiveStandings standings;
    QHash<qint64, QByteArray> surnameKeys;
    int countedRounds = 8; ///< the rounds the teams count
    QVector<RosterTeam> roster;
    QSet<qint64> inTeams; ///< entries that are members of a team
    RowCounts counts{};

    // What was written since the standings were last brought up to date.
    bool readAll = true;
    // Rowids of updated C_COMPDATA rows; collected only while readAll is false.
    QSet<qint64> rows;
    // The database's generation and rollback count at the last bring-up.
    qint64 generation = -1;
    qint64 rollbacks = -1;

    // A fresh order over this state's surname cache, taking the redo flag from the standings as
    // now read.
    ResultOrder order() { return ResultOrder(standings.redo, surnameKeys); }

    void readInFull(Database& db, CompetitionKey competitionKey);
    void readRoster(Database& db, CompetitionKey competitionKey);
    void rankTeams();
    enum class Applied { Unchanged, Moved, NeedsFullRead };
    Applied applyRow(Database& db, CompetitionKey competitionKey, qint64 rowid);
};

// Rebuilds everything from the database: the competition header, the classes with entries ranked
// and numbered, the roster and team ranking, and the row counts. Without a competition row, names
// stay empty, rounds stay 0 and redo stays off.
void LiveStandingsKeeper::State::readInFull(Database& db, CompetitionKey competitionKey) {
    LiveStandings s;
    qint64 teamCount = 0;
    {
        Statement& c = db.prepare(QStringLiteral(
            "SELECT \"BEZEICHNUNG1\", \"BEZEICHNUNG2\", \"ROUNDS\", \"REDO\", \"WETTER\", "
            "\"JURY\", \"TEAMCOUNT\" FROM \"C_COMPETE\" WHERE \"LFN\" = ?"));
        c.bindAll({competitionKey.value()});
        if (c.step()) {
            const QVariantList v = c.columns(0, 7);
            s.name1 = v[0].toString();
            s.name2 = v[1].toString();
            // ROUNDS is clamped to the eight round columns; for example, 12 becomes 8 and -1
            // becomes 0.
            s.rounds = std::clamp(int(v[2].toLongLong()), 0, 8);
            s.redo = v[3].toBool();
            s.weather = v[4].toString();
            s.jury = v[5].toString();
            teamCount = v[6].toLongLong();
        }
        c.reset();
    }
    // The count of rounds the teams sum follows from TEAMCOUNT through roundsCounted; rankTeams
    // adds only those.
    countedRounds = roundsCounted(int(teamCount));

    // The classes in the order the all-classes list takes them: the stored classes, then the
    // others in the order the entries were registered.
    QStringList classes;
    QHash<QString, QVector<LiveEntry>> byClass;
    {
        Statement& stored =
            db.prepare(QStringLiteral("SELECT \"Klasse\" FROM \"C_Classes\" ORDER BY rowid"));
        stored.bindAll({});
        while (stored.step()) {
            const QString k = stored.column(0).toString();
            // A class listed twice in C_Classes is kept once, at its first place.
            if (!byClass.contains(k)) {
                byClass.insert(k, {});
                classes << k;
            }
        }
        stored.reset();
    }
    Statement& e = db.prepare(QStringLiteral("SELECT %1 FROM \"C_COMPDATA\" WHERE \"INOREF\" = ? "
                                             "ORDER BY rowid")
                                  .arg(QLatin1String(kEntryColumns)));
    e.bindAll({competitionKey.value()});
    while (e.step()) {
        EntryRow r = entryRow(e, s.redo);
        auto it = byClass.find(r.klasse);
        // A class missing from C_Classes is added after the stored ones, at the position of its
        // first entry.
        if (it == byClass.end()) {
            it = byClass.insert(r.klasse, {});
            classes << r.klasse;
        }
        it->append(std::move(r.entry));
    }
    e.reset();

    // Stored before sorting because order() reads standings.redo. Surname keys are cleared because
    // surnames may have changed.
    standings = std::move(s);
    surnameKeys.clear();
    const ResultOrder by = order();
    for (const QString& klasse : std::as_const(classes)) {
        QVector<LiveEntry>& rows = byClass[klasse];
        // Stored classes without entries are left out of the standings.
        if (rows.isEmpty())
            continue;
        std::sort(rows.begin(), rows.end(), by);
        // Places are the sorted positions 1 to n; the strict order never gives two entries one
        // place.
        for (int i = 0; i < rows.size(); ++i)
            rows[i].place = i + 1;
        standings.classes << LiveClass{klasse, std::move(rows)};
    }
    readRoster(db, competitionKey);
    rankTeams();
    counts = rowCounts(db, competitionKey);
}

void LiveStandingsKeeper::State::readRoster(Database& db, CompetitionKey competitionKey) {
    roster.clear();
    inTeams.clear();
    // Maps a team's LFN to its index in roster so members can be attached; with two teams of one
    // LFN, the later one takes the members.
    QHash<qint64, int> teamOf;
    Statement& ts = db.prepare(
        QStringLiteral("SELECT rowid, \"LFN\", \"TEAMNAME\", \"LAND\", \"Klasse\" FROM \"C_TEAM\" "
                       "WHERE \"INOREF\" = ? ORDER BY rowid"));
    ts.bindAll({competitionKey.value()});
    while (ts.step()) {
        const QVariantList v = ts.columns(0, 5);
        RosterTeam t;
        t.formed = v[0].toLongLong();
        t.team.key = v[1].toLongLong();
        t.team.name = v[2].toString();
        t.team.nation = v[3].toString();
        t.team.klasse = v[4].toString();
        teamOf.insert(t.team.key, int(roster.size()));
        roster << std::move(t);
    }
    ts.reset();

    Statement& ms = db.prepare(QStringLiteral(
        "SELECT \"INOREF\", \"Shooter\", \"NACHNAME\", \"VORNAME\", \"LAND\", \"BUNDESLAND\" "
        "FROM \"C_TEAMS2\" WHERE \"INOREF\" IN (SELECT \"LFN\" FROM \"C_TEAM\" WHERE "
        "\"INOREF\" = ?) ORDER BY rowid"));
    ms.bindAll({competitionKey.value()});
    while (ms.step()) {
        const QVariantList v = ms.columns(0, 6);
        const auto team = teamOf.constFind(v[0].toLongLong());
        // A member is skipped when no team row of that LFN was read.
        if (team == teamOf.cend())
            continue;
        LiveTeamMember m;
        m.surname = v[2].toString();
        m.firstName = v[3].toString();
        m.nation = v[4].toString();
        m.state = v[5].toString();
        // Shooter is the entry key. It counts as a team entry whatever its value, but rankTeams
        // looks up only keys of 1 or more.
        const qint64 entry = v[1].toLongLong();
        inTeams.insert(entry);
        roster[*team].members.append({entry, std::move(m)});
    }
    ms.reset();
}

// Sums each team's counted rounds from its members' current entries and takes off penalties.
// Members are sorted by total, and teams are ranked by total, then rounds from the last back, then
// formation order, with places 1 to n. It uses only the standings in memory, so it can follow each
// entry move without reading the database.
void LiveStandingsKeeper::State::rankTeams() {
    QHash<qint64, const LiveEntry*> byKey;
    for (const LiveClass& c : std::as_const(standings.classes))
        for (const LiveEntry& e : c.entries)
            byKey.insert(e.key, &e);
    const int n = countedRounds;

    QVector<LiveTeam> teams;
    teams.reserve(roster.size());
    for (const RosterTeam& rt : std::as_const(roster)) {
        LiveTeam t = rt.team;
        std::array<qint64, 8> sums{};
        for (const auto& [entryKey, listed] : rt.members) {
            LiveTeamMember m = listed;
            // A member whose entry is not in the standings keeps only its listed names and adds
            // nothing to the team.
            if (const LiveEntry* e = entryKey >= 1 ? byKey.value(entryKey) : nullptr) {
                for (int k = 0; k < n; ++k) {
                    m.rounds[size_t(k)] = e->rounds[size_t(k)];
                    m.total += orZero(m.rounds[size_t(k)]);
                    sums[size_t(k)] += orZero(m.rounds[size_t(k)]);
                }
                // A penalty given in a round not counted is no penalty for the team; one
                // without a round always counts.
                if (orZero(e->penaltyRound) <= n)
                    m.penalty = orZero(e->penalty);
                // Example with n = 6 and rounds summing to 540: a penalty of 2 given in round 7 is
                // dropped and the total is 540; in round 4, or with no round, the total is 538.
                m.total -= m.penalty;
                t.penalty += m.penalty;
            }
            t.members << std::move(m);
        }
        for (int k = 0; k < n; ++k) {
            // A team without members keeps its rounds empty; with members, even a zero sum is
            // stored.
            if (!rt.members.isEmpty())
                t.rounds[size_t(k)] = sums[size_t(k)];
            t.total += sums[size_t(k)];
        }
        t.total -= t.penalty;
        // A stable sort, so members with equal totals keep their listed order.
        std::stable_sort(
            t.members.begin(), t.members.end(),
            [](const LiveTeamMember& a, const LiveTeamMember& b) { return a.total > b.total; });
        teams << std::move(t);
    }

    // Sorts indexes instead of teams, so the last tie-break can reach roster[a].formed; teams and
    // roster share positions.
    QVector<int> order(teams.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const LiveTeam& x = teams[a];
        const LiveTeam& y = teams[b];
        if (x.total != y.total)
            return x.total > y.total;
        for (int k = 7; k >= 0; --k)
            if (orZero(x.rounds[size_t(k)]) != orZero(y.rounds[size_t(k)]))
                return orZero(x.rounds[size_t(k)]) > orZero(y.rounds[size_t(k)]);
        return roster[a].formed < roster[b].formed;
    });
    standings.teams.clear();
    standings.teams.reserve(teams.size());
    for (int i : order) {
        standings.teams << std::move(teams[i]);
        standings.teams.back().place = int(standings.teams.size());
    }
}

// Brings one updated entry row into the standings without a full read. If the row left the
// competition or its class, or is ours but not listed yet, only a full read can place it.
// Otherwise the entry is taken out and put back at its lower_bound position, and only the places
// between its old and new position are renumbered.
LiveStandingsKeeper::State::Applied
LiveStandingsKeeper::State::applyRow(Database& db, CompetitionKey competitionKey, qint64 rowid) {
    Statement& s = db.prepare(QStringLiteral("SELECT %1 FROM \"C_COMPDATA\" WHERE rowid = ?")
                                  .arg(QLatin1String(kEntryColumns)));
    s.bindAll({rowid});
    std::optional<EntryRow> row;
    if (s.step())
        row = entryRow(s, standings.redo);
    s.reset();
    const bool ours = row && row->competition == competitionKey;
    for (LiveClass& c : standings.classes) {
        QVector<LiveEntry>& rows = c.entries;
        const auto at = std::find_if(rows.begin(), rows.end(),
                                     [rowid](const LiveEntry& e) { return e.key == rowid; });
        if (at == rows.end())
            continue;
        // Gone, moved to another competition or class: the classes themselves change.
        if (!ours || row->klasse != c.name)
            return Applied::NeedsFullRead;
        LiveEntry fresh = std::move(row->entry);
        // The old place is copied in so that the equality test sees only the row's own data.
        fresh.place = at->place;
        if (fresh == *at)
            return Applied::Unchanged;
        // A changed surname drops its cached collation key before reinsertion compares it.
        if (fresh.surname != at->surname)
            surnameKeys.remove(rowid);
        const qsizetype from = at - rows.begin();
        rows.erase(at);
        const qsizetype to =
            std::lower_bound(rows.begin(), rows.end(), fresh, order()) - rows.begin();
        rows.insert(to, std::move(fresh));
        // Example: moving from index 5 to index 2 renumbers indexes 2 to 5 as places 3 to 6; the
        // other entries keep their places.
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            rows[i].place = int(i + 1);
        return Applied::Moved;
    }
    // Not found: a row of another competition needs nothing, while a row of ours that is not yet
    // listed needs a full read.
    return ours ? Applied::NeedsFullRead : Applied::Unchanged;
}

// A one-off reading with a throwaway state and no watcher.
LiveStandings computeLiveStandings(Database& db, CompetitionKey competitionKey) {
    LiveStandingsKeeper::State s;
    s.readInFull(db, competitionKey);
    return std::move(s.standings);
}

LiveStandingsKeeper::LiveStandingsKeeper(Database& db, CompetitionKey competitionKey)
    : db_(db), key_(competitionKey), state_(std::make_unique<State>()) {
    // Every insert, update or delete of any table reaches rowWritten; only updates can be applied
    // row by row.
    watcher_ = db_.watchRows([this](const char* table, qint64 rowid, Database::RowChange change) {
        rowWritten(table, rowid, change != Database::RowChange::Updated);
    });
}

LiveStandingsKeeper::~LiveStandingsKeeper() {
    db_.stopWatchingRows(watcher_);
}

// Only records what changed; the work waits for current(). Once readAll is set, nothing more is
// recorded until the next bring-up. C_COMPDATA updates collect their rowids, up to 100. Inserts or
// deletes there, and any write to the competition, team, member or class tables, ask for a full
// read. Writes to other tables are ignored.
void LiveStandingsKeeper::rowWritten(const char* table, qint64 rowid, bool insertedOrDeleted) {
    State& s = *state_;
    if (s.readAll)
        return;
    if (qstrcmp(table, "C_COMPDATA") == 0 && !insertedOrDeleted) {
        s.rows.insert(rowid);
        // A walk over many entries: reading them all at once is quicker than one by one.
        if (s.rows.size() > 100) {
            s.readAll = true;
            s.rows.clear();
        }
    } else if (qstrcmp(table, "C_COMPDATA") == 0 || qstrcmp(table, "C_COMPETE") == 0 ||
               qstrcmp(table, "C_TEAM") == 0 || qstrcmp(table, "C_TEAMS2") == 0 ||
               qstrcmp(table, "C_Classes") == 0) {
        s.readAll = true;
        s.rows.clear();
    }
}

const LiveStandings& LiveStandingsKeeper::current() {
    State& s = *state_;
    const qint64 generation = db_.generation();
    // Same database generation as at the last bring-up: the standings are returned as they are.
    if (generation == s.generation)
        return s.standings;
    // A rollback puts rows back without telling their watchers.
    bool full = s.readAll || db_.rollbackCount() != s.rollbacks;
    bool changed = false;
    if (!full) {
        bool teams = false;
        for (const qint64 rowid : std::as_const(s.rows)) {
            const State::Applied applied = s.applyRow(db_, key_, rowid);
            if (applied == State::Applied::NeedsFullRead) {
                full = true;
                break;
            }
            if (applied == State::Applied::Moved) {
                changed = true;
                // Team totals are recomputed only when a moved entry belongs to a team.
                teams = teams || s.inTeams.contains(rowid);
            }
        }
        if (!full && teams)
            s.rankTeams();
        full = full || rowCounts(db_, key_) != s.counts;
    }
    s.rows.clear();
    if (full) {
        // Copied first, so a full read that finds the same standings is not counted as a change;
        // the first full read always is.
        const LiveStandings before = s.standings;
        s.readInFull(db_, key_);
        changed = fullReads_ == 0 || !(before == s.standings);
        ++fullReads_;
    }
    s.readAll = false;
    s.generation = generation;
    s.rollbacks = db_.rollbackCount();
    // revision_ rises only when the standings actually changed.
    if (changed)
        ++revision_;
    return s.standings;
}

// Reports entries that are new in after, or whose results differ by sameResults. Entries gone from
// after are not reported. Keys are matched across classes, so a change of class with equal results
// is not reported.
QSet<qint64> changedEntries(const LiveStandings& before, const LiveStandings& after) {
    QHash<qint64, const LiveEntry*> old;
    for (const LiveClass& c : before.classes)
        for (const LiveEntry& e : c.entries)
            old.insert(e.key, &e);
    QSet<qint64> changed;
    for (const LiveClass& c : after.classes)
        for (const LiveEntry& e : c.entries)
            if (const LiveEntry* o = old.value(e.key); !o || !sameResults(*o, e))
                changed.insert(e.key);
    return changed;
}

} // namespace tallyvex
