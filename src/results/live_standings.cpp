#include "live_standings.h"

#include "data/collation.h"
#include "data/database.h"
#include "result_operations.h"
#include "teamresults/team_ranking.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace tallyvex {

namespace {

LiveValue valueOf(const QVariant& v) {
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

qint64 orZero(const LiveValue& v) {
    return v.value_or(0);
}

/// An entry with the keys its class is ordered by.
struct Ranked {
    LiveEntry entry;
    QString klasse;
    qint64 rowid = 0;
    /// Made only when two entries tie in every result, which is rare once scores come in.
    mutable std::optional<QByteArray> surnameKey;
    const QByteArray& surnameOrder() const {
        if (!surnameKey)
            surnameKey = sortKey(entry.surname);
        return *surnameKey;
    }
    qint64 total4 = 0;
    LiveValue penaltyRound;
};

/// The default result order of the results window: finalists by their final total and the
/// shoot-off after it, then everyone by total, shoot-off, the fourth total, the rounds from the
/// last back, and at last the surname (the window's tie-break key is the surname order).
bool resultOrder(const Ranked& a, const Ranked& b) {
    const auto desc = [](qint64 x, qint64 y) {
        return x != y ? std::optional(x > y) : std::nullopt;
    };
    const LiveEntry& x = a.entry;
    const LiveEntry& y = b.entry;
    for (auto [p, q] : {std::pair{x.total3, y.total3},
                        {orZero(x.finalShootOff), orZero(y.finalShootOff)},
                        {x.total, y.total},
                        {orZero(x.shootOff), orZero(y.shootOff)},
                        {a.total4, b.total4}})
        if (const auto d = desc(p, q))
            return *d;
    for (int k = 7; k >= 0; --k)
        if (const auto d = desc(orZero(x.rounds[size_t(k)]), orZero(y.rounds[size_t(k)])))
            return *d;
    if (const int c = a.surnameOrder().compare(b.surnameOrder()))
        return c < 0;
    return a.rowid < b.rowid;
}

/// Repeated series: the smallest first round first, then the second, and so on.
bool seriesOrder(const Ranked& a, const Ranked& b) {
    for (size_t k = 0; k < 8; ++k) {
        const qint64 p = orZero(a.entry.rounds[k]);
        const qint64 q = orZero(b.entry.rounds[k]);
        if (p != q)
            return p < q;
    }
    return a.rowid < b.rowid;
}

/// A start number as its shortest decimal text: 12, not 12.0; nothing when empty.
QString startNumberText(const QVariant& v) {
    if (v.isNull())
        return {};
    return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
}

QVector<Ranked> readEntries(Database& db, double competitionKey, bool redo) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT rowid, \"AUTOINCREASE\", \"Klasse\", \"STARTNUMMER\", \"NACHNAME\", \"VORNAME\", "
        "\"LLANDK\", \"R1\", \"R2\", \"R3\", \"R4\", \"R5\", \"R6\", \"R7\", \"R8\", \"ABZUG\", "
        "\"STECHEN\", \"FINALE\", \"STECHENFINALE\", \"TOTAL\", \"TOTAL3\", \"TOTAL4\", "
        "\"ABZUGWO\", \"LBK\", \"VBN\" FROM \"C_COMPDATA\" WHERE \"INOREF\" = ? ORDER BY rowid"));
    s.bindAll({competitionKey});
    QVector<Ranked> rows;
    // The results window counts empty or negative totals as 0, except with repeated series,
    // where it leaves them as stored.
    const auto cleaned = [redo](const QVariant& v) {
        const qint64 t = v.toLongLong();
        return redo || t > 0 ? t : 0;
    };
    while (s.step()) {
        const QVariantList v = s.columns(0, 25);
        Ranked r;
        r.rowid = v[0].toLongLong();
        r.entry.key = v[1].toLongLong();
        r.klasse = v[2].toString();
        r.entry.startNumber = startNumberText(v[3]);
        r.entry.surname = v[4].toString();
        r.entry.firstName = v[5].toString();
        r.entry.nation = v[6].toString();
        for (int k = 0; k < 8; ++k)
            r.entry.rounds[size_t(k)] = valueOf(v[7 + k]);
        r.entry.penalty = valueOf(v[15]);
        r.entry.shootOff = valueOf(v[16]);
        r.entry.final = valueOf(v[17]);
        r.entry.finalShootOff = valueOf(v[18]);
        r.entry.total = cleaned(v[19]);
        r.entry.total3 = cleaned(v[20]);
        r.total4 = cleaned(v[21]);
        r.penaltyRound = valueOf(v[22]);
        r.entry.state = v[23].toString();
        r.entry.shooterId = v[24].toString();
        rows << std::move(r);
    }
    s.reset();
    return rows;
}

QVector<LiveTeam> rankTeams(Database& db, double competitionKey, const QVector<Ranked>& entries) {
    QHash<qint64, const Ranked*> byKey;
    for (const Ranked& r : entries)
        byKey.insert(r.entry.key, &r);
    const qint64 teamCount =
        db.scalar(QStringLiteral("SELECT \"TEAMCOUNT\" FROM \"C_COMPETE\" WHERE \"LFN\" = ?"),
                  {competitionKey})
            .toLongLong();
    const int n = roundsCounted(int(teamCount));

    QVector<LiveTeam> teams;
    QVector<qint64> formed; // the order the teams were formed, the last tie-break
    Statement& ts = db.prepare(
        QStringLiteral("SELECT rowid, \"LFN\", \"TEAMNAME\", \"LAND\", \"Klasse\" FROM \"C_TEAM\" "
                       "WHERE \"INOREF\" = ? ORDER BY rowid"));
    ts.bindAll({competitionKey});
    while (ts.step()) {
        const QVariantList v = ts.columns(0, 5);
        LiveTeam t;
        t.key = v[1].toLongLong();
        t.name = v[2].toString();
        t.nation = v[3].toString();
        t.klasse = v[4].toString();
        formed << v[0].toLongLong();
        teams << std::move(t);
    }
    ts.reset();

    Statement& ms = db.prepare(QStringLiteral(
        "SELECT \"Shooter\", \"NACHNAME\", \"VORNAME\", \"LAND\", \"BUNDESLAND\" FROM "
        "\"C_TEAMS2\" WHERE \"INOREF\" = ? ORDER BY rowid"));
    for (LiveTeam& t : teams) {
        ms.bindAll({t.key});
        std::array<qint64, 8> sums{};
        bool hasMembers = false;
        while (ms.step()) {
            hasMembers = true;
            LiveTeamMember m;
            const QVariantList v = ms.columns(0, 5);
            const qint64 entryKey = v[0].toLongLong();
            m.surname = v[1].toString();
            m.firstName = v[2].toString();
            m.nation = v[3].toString();
            m.state = v[4].toString();
            if (const Ranked* r = entryKey >= 1 ? byKey.value(entryKey) : nullptr) {
                for (int k = 0; k < n; ++k) {
                    m.rounds[size_t(k)] = r->entry.rounds[size_t(k)];
                    m.total += orZero(m.rounds[size_t(k)]);
                    sums[size_t(k)] += orZero(m.rounds[size_t(k)]);
                }
                // A penalty given in a round not counted is no penalty for the team; one
                // without a round always counts.
                if (orZero(r->penaltyRound) <= n)
                    m.penalty = orZero(r->entry.penalty);
                m.total -= m.penalty;
                t.penalty += m.penalty;
            }
            t.members << std::move(m);
        }
        ms.reset();
        for (int k = 0; k < n; ++k) {
            if (hasMembers)
                t.rounds[size_t(k)] = sums[size_t(k)];
            t.total += sums[size_t(k)];
        }
        t.total -= t.penalty;
        std::stable_sort(
            t.members.begin(), t.members.end(),
            [](const LiveTeamMember& a, const LiveTeamMember& b) { return a.total > b.total; });
    }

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
        return formed[a] < formed[b];
    });
    QVector<LiveTeam> ranked;
    ranked.reserve(teams.size());
    for (int i : order) {
        ranked << std::move(teams[i]);
        ranked.back().place = int(ranked.size());
    }
    return ranked;
}

bool sameResults(const LiveEntry& a, const LiveEntry& b) {
    return a.rounds == b.rounds && a.penalty == b.penalty && a.shootOff == b.shootOff &&
           a.final == b.final && a.finalShootOff == b.finalShootOff && a.total == b.total &&
           a.total3 == b.total3;
}

} // namespace

LiveStandings computeLiveStandings(Database& db, double competitionKey) {
    LiveStandings s;
    {
        Statement& c = db.prepare(
            QStringLiteral("SELECT \"BEZEICHNUNG1\", \"BEZEICHNUNG2\", \"ROUNDS\", \"REDO\", "
                           "\"WETTER\", \"JURY\" FROM \"C_COMPETE\" WHERE \"LFN\" = ?"));
        c.bindAll({competitionKey});
        if (c.step()) {
            const QVariantList v = c.columns(0, 6);
            s.name1 = v[0].toString();
            s.name2 = v[1].toString();
            s.rounds = std::clamp(int(v[2].toLongLong()), 0, 8);
            s.redo = v[3].toBool();
            s.weather = v[4].toString();
            s.jury = v[5].toString();
        }
        c.reset();
    }
    QVector<Ranked> entries = readEntries(db, competitionKey, s.redo);

    QHash<QString, QVector<const Ranked*>> byClass;
    for (const Ranked& r : entries)
        byClass[r.klasse] << &r;
    for (const QString& klasse : classesInRankingOrder(db, competitionKey)) {
        QVector<const Ranked*> rows = byClass.value(klasse);
        if (rows.isEmpty())
            continue;
        std::sort(rows.begin(), rows.end(), [redo = s.redo](const Ranked* a, const Ranked* b) {
            return redo ? seriesOrder(*a, *b) : resultOrder(*a, *b);
        });
        LiveClass c{klasse, {}};
        c.entries.reserve(rows.size());
        for (const Ranked* r : rows) {
            c.entries << r->entry;
            c.entries.back().place = int(c.entries.size());
        }
        s.classes << std::move(c);
    }
    s.teams = rankTeams(db, competitionKey, entries);
    return s;
}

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
