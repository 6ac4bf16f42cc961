/*
 * Sets each entry's fee from its class, adds the fees up per class and turns that sum into the
 * texts of the fee tab. accountFees calls feeWalk first, which stores the fees and leaves the
 * cursor in `I_NN` order, and then feeSummary, which reads the cursor's rows in that same order.
 * So the class groups come out in the order in which each class first occurs by running number.
 * The rest are helpers: the office's amount format, start-number order for the printouts, and a
 * one-entry view for a single receipt.
 */
#include "fee_operations.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/database.h"
#include "data/field_names.h"
#include "data/filter.h"
#include "data/values.h"
#include "entries/entry_operations.h"

#include <QHash>
#include <cmath>

namespace tallyvex {

namespace {
namespace f = fields::entry;
const QString kFee = QStringLiteral("NG");
} // namespace

FeeWalkResult feeWalk(Cursor& entries, const CompetitionCopy& competition) {
    ControlsHeld held(entries);
    // A pending edit is stored before anything else, because the statement below reads the table
    // itself and not the cursor's edit buffer; without this, a fee typed but not yet stored would
    // be compared and then overwritten.
    entries.post();
    entries.setIndexName(QStringLiteral("I_NN"));
    entries.refresh();
    const TableDef& t = entries.table();

    // The fees do not depend on the order, so the entries are read by one statement rather than
    // row by row through the list; only the class of the last entry is taken from the list.
    QVariantList params;
    // The statement reads only the row id, the class and the stored fee, and gets the same filter
    // the cursor has, so it walks exactly the entries the list shows; toSql fills params, which
    // are bound before the first step.
    QString sql =
        QStringLiteral("SELECT rowid, \"%1\", \"%2\" FROM \"%3\"").arg(f::Klasse, kFee, t.name);
    // With no filter, or an empty one, there is no WHERE clause and every row of the table is
    // read.
    if (entries.filtered() && !entries.filter().isEmpty())
        sql += QStringLiteral(" WHERE ") +
               entries.filter().toSql(t, entries.filterIgnoresCase(), params);
    Database& db = entries.database();
    QVector<qint64> changed;
    QVariantList fees;
    FeeWalkResult result;
    {
        Statement& rows = db.prepare(sql);
        // The statement comes back from the database by reference, so here it is reset and not
        // freed; the reset also runs when a bind or step throws.
        ScopeExit done([&rows] { rows.reset(); });
        rows.bindAll(params);
        while (rows.step()) {
            ++result.entries;
            const QString klasse = rows.column(1).toString();
            // A class without a fee line (a split class, a class typed later) keeps what the
            // shooter was charged at registration: the walk must not undo paid fees.
            if (!hasFeeLine(competition.klasse, klasse))
                continue;
            const double fee = feeOfClass(competition.klasse, competition.ng, klasse);
            const QVariant stored = rows.column(2);
            // Only a missing fee or a different one is collected. Example: the class fee is 25; a
            // stored 20 or NULL is rewritten, a stored 25 is skipped, so an unchanged entry costs
            // no write.
            if (stored.isNull() || stored.toDouble() != fee) {
                changed << rows.columnInt64(0);
                fees << fee;
            }
        }
    }
    // The changed row ids and their new fees go in one call, in matching order; when nothing
    // changed, both lists are empty.
    storeFieldOfRows(entries, kFee, changed, fees);
    // The refresh makes the cursor show the new fees. The last row in `I_NN` order is the entry
    // with the highest running number that the cursor shows; with no rows, lastClass stays empty.
    entries.refresh();
    const int n = entries.recordCount();
    if (n > 0)
        result.lastClass = entries.valueAt(n - 1, t.fieldIndex(f::Klasse)).toString();
    entries.first();
    return result;
}

// Opens a cursor of its own on `C_TEAM`, filtered to the competition, so the entry cursor is not
// moved; the result is its row count.
int teamsOfCompetition(Database& db, CompetitionKey competitionKey) {
    Cursor teams(db, QStringLiteral("C_TEAM"), QStringLiteral("feeTeams"));
    teams.setFilter(competitionFilter(competitionKey));
    teams.setFiltered(true);
    teams.open();
    return teams.recordCount();
}

FeeSummary feeSummary(Cursor& entries, Database& db, CompetitionKey competitionKey,
                      double teamFee) {
    FeeSummary s;
    const TableDef& t = entries.table();
    const int classField = t.fieldIndex(f::Klasse);
    const int feeField = t.fieldIndex(kFee);
    // Rows are read by index, so the cursor's position does not change during the loop. groupOf
    // maps a class to its place in s.groups, which keeps the order of first occurrence. Example:
    // classes A, B, A with fees 10, 20, 10 give A (2 entries, 20) and B (1, 20), and a total of 3
    // entries and 40.
    const int n = entries.recordCount();
    QHash<QString, size_t> groupOf;
    for (int i = 0; i < n; ++i) {
        const QString klasse = entries.valueAt(i, classField).toString();
        // An entry with no fee counts as 0, since a null variant converts to 0.0.
        const double fee = entries.valueAt(i, feeField).toDouble();
        auto it = groupOf.constFind(klasse);
        if (it == groupOf.constEnd()) {
            it = groupOf.insert(klasse, s.groups.size());
            s.groups.push_back({klasse, 0, 0.0});
        }
        FeeGroup& g = s.groups[*it];
        ++g.entries;
        g.fees += fee;
        ++s.totalEntries;
        s.totalFees += fee;
    }
    s.teams = teamsOfCompetition(db, competitionKey);
    // Example: 2 teams at a team fee of 15 add 30 to totalFees, while totalEntries stays at the
    // entry count.
    if (s.teams > 0) {
        s.teamFees = s.teams * teamFee;
        s.totalFees += s.teamFees;
    }
    entries.first();
    return s;
}

FeeAccount accountFees(Cursor& entries, CompetitionKey competitionKey,
                       const CompetitionCopy& competition) {
    FeeAccount a;
    a.walk = feeWalk(entries, competition);
    a.summary =
        feeSummary(entries, entries.database(), competitionKey, competition.Nenngeldmanschaft);
    return a;
}

QString amountText(double amount) {
    QString text = formatMoney(amount);
    // The office's format writes no digit before the separator for amounts below 1.
    if (std::abs(amount) < 1.0) {
        const qsizetype zero = text.indexOf(QLatin1Char('0'));
        if (zero >= 0 && zero + 1 < text.size() && !text.at(zero + 1).isDigit())
            text.remove(zero, 1);
    }
    return text;
}

QString feeAmountText(double amount) {
    return amountText(amount) + QStringLiteral("  ");
}

FeeSummaryTexts feeSummaryTexts(const FeeSummary& summary, bool english) {
    FeeSummaryTexts t;
    t.header = english ? FeeRowTexts{QStringLiteral(" Class:"), QStringLiteral(" N° of entries:"),
                                     QStringLiteral(" Total:")}
                       : FeeRowTexts{QStringLiteral(" Klasse:"), QStringLiteral("Teilnehmer:"),
                                     QStringLiteral("Summe Nenngeld:  ")};
    // Only the first kFeeRowsShown groups get a row, but the total row still counts all of them.
    // With 8 classes, 6 rows are shown and the total covers all 8 classes.
    const size_t shown = std::min(summary.groups.size(), size_t(kFeeRowsShown));
    for (size_t i = 0; i < shown; ++i) {
        const FeeGroup& g = summary.groups[i];
        t.classRows.push_back(
            {QLatin1Char(' ') + g.className, QString::number(g.entries), feeAmountText(g.fees)});
    }
    t.hasTeams = summary.teams > 0;
    if (t.hasTeams)
        t.teams = {QStringLiteral(" Teams:"), QString::number(summary.teams),
                   feeAmountText(summary.teamFees)};
    t.total = {english ? QStringLiteral("  Total:") : QStringLiteral("  Summe:"),
               QString::number(summary.totalEntries), feeAmountText(summary.totalFees)};
    return t;
}

void orderByStartNumber(Cursor& entries) {
    // Stored before the order changes, for the same reason as in feeWalk.
    entries.post();
    entries.setIndexName(QStringLiteral("I_SS"));
    entries.refresh();
    entries.first();
}

bool withOnlyEntryVisible(Cursor& entries, qint64 entryKey, const std::function<void()>& work) {
    // When the entry cannot be found, nothing is changed and work does not run.
    if (!goToEntry(entries, entryKey))
        return false;
    // Declared first, so it runs after the filter is back: the list shows every entry again
    // and stands on the same one, whatever happened in between.
    ScopeExit selectAgain([&entries, entryKey] {
        entries.refresh();
        goToEntry(entries, entryKey);
    });
    FilterSwap onlyThisEntry(entries, Filter::equals(f::AUTOINCREASE, entryKey));
    entries.refresh();
    // Under this filter the first row is the chosen entry, so work sees it as the current row.
    entries.first();
    work();
    return true;
}

} // namespace tallyvex
