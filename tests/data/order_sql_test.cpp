/*
 * Checks OrderSql, which builds the SQL that reads C_COMPDATA in an index's order: a scope, whole
 * selects forward and backward, counts, and conditions that cut the order before or after a row.
 * SetUp fills the table with 60 rows drawn from a fixed seed, so many rows tie on the leading
 * keys. The helpers run a statement and collect the rowids, the first row or the query plan. Every
 * cut is compared with a slice of the order that a plain ORDER BY gives.
 */
#include "data/order_sql.h"
#include "data/sql_text.h"
#include "test_db.h"

#include <QRandomGenerator>
#include <algorithm>

using namespace tallyvex;
using tallyvex::test::TempDb;

namespace {

class OrderSqlTest : public TempDb {
protected:
    void SetUp() override {
        TempDb::SetUp();
        // Few distinct values, so that rows tie on every key but the last.
        const QVariantList names{"Müller", "mueller", "Muller", "Ärmel", "armel", "", QVariant()};
        const QVariantList classes{"Herren", "Damen", QVariant()};
        // A fixed seed gives the same rows on every run, so a failure can be reproduced.
        QRandomGenerator rng(99);
        // Gives 0 to n-1, or NULL with one chance in n+1, so nulls mix into the ordering keys.
        const auto some = [&](int n) {
            const int v = int(rng.bounded(n + 1));
            return v == n ? QVariant() : QVariant(v);
        };
        Transaction tx(*db);
        for (int i = 0; i < 60; ++i) {
            // INOREF is 1 or 2, which splits the rows between the competitions that
            // competitionFilter(1) and competitionFilter(2) select and gives the team link two
            // values.
            QVariantList v{1 + int(rng.bounded(2)),
                           some(3),
                           some(3),
                           names[int(rng.bounded(names.size()))],
                           names[int(rng.bounded(names.size()))],
                           classes[int(rng.bounded(classes.size()))]};
            // R1 to R8 each get 0, 1 or NULL.
            for (int r = 0; r < 8; ++r)
                v << some(2);
            db->run(QStringLiteral("INSERT INTO C_COMPDATA (INOREF, NUMBER, TOTAL, NACHNAME, "
                                   "VORNAME, Klasse, R1, R2, R3, R4, R5, R6, R7, R8) VALUES "
                                   "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                    v);
        }
        tx.commit();
    }

    /// The first column of every row of a statement.
    QVector<qint64> ids(const QString& text, const QVariantList& params) {
        Statement& st = db->prepare(text).bindAll(params);
        QVector<qint64> out;
        while (st.step())
            out << st.columnInt64(0);
        // The statement is reset so that no read is left open on it when the next query runs.
        st.reset();
        return out;
    }

    QVariantList firstRow(const QString& text, const QVariantList& params) {
        Statement& st = db->prepare(text).bindAll(params);
        QVariantList out;
        if (st.step())
            for (int i = 0; i < st.columnCount(); ++i)
                out << st.column(i);
        st.reset();
        return out;
    }

    QString plan(const QString& text, const QVariantList& params) {
        // In SQLite's EXPLAIN QUERY PLAN output, column 3 holds the step's detail text. The steps
        // are joined so that one search can find a temporary sort.
        Statement& st = db->prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + text).bindAll(params);
        QStringList steps;
        while (st.step())
            steps << st.column(3).toString();
        st.reset();
        return steps.join(QStringLiteral("; "));
    }
};

QVector<qint64> reversed(QVector<qint64> v) {
    std::reverse(v.begin(), v.end());
    return v;
}

} // namespace

// The rows after a row (or before it) are exactly those that follow (or precede) it in the
// order, for every row of every kind of order; the order itself is the one the plain ORDER BY
// of the named order gives, and the stored index delivers it without sorting.
TEST_F(OrderSqlTest, CutsAtEveryRowAgreeWithTheOrder) {
    const TableDef& t = tableDef(QStringLiteral("C_COMPDATA"));
    struct Case {
        const char* what;
        const char* index;
        Filter filter;
        QString link;
        QVariant linkValue;
    };
    // Each case pairs an index with a filter or a team link. The first case uses no index, so its
    // order comes from sql::orderBy with a null index.
    const Case cases[] = {
        {"natural order", nullptr, {}, {}, {}},
        {"numbers of one competition", "I_NN", competitionFilter(1), {}, {}},
        {"result, descending over nine keys", "I_TOTAL", competitionFilter(2), {}, {}},
        {"names ignoring case, every competition", "I_N", {}, {}, {}},
        {"class list over four keys", "I_KL", competitionFilter(2), {}, {}},
        {"members of one team", "I_NN", {}, QStringLiteral("INOREF"), 2},
        {"numbers beside another filter",
         "I_NN",
         Filter::compare(QStringLiteral("TOTAL"), CompareOp::GreaterOrEqual, 1),
         {},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const IndexDef* ix = k.index ? t.index(QString::fromLatin1(k.index)) : nullptr;
        const OrderSql o(t, ix, k.filter, false, k.link);
        const SqlPart scope = o.scope(k.linkValue);
        // In SQLite, LIMIT -1 with OFFSET 0 reads every row, so these selects return the whole
        // order.
        const QVariantList all{-1, 0}; // LIMIT, OFFSET

        const QVector<qint64> order = ids(QStringLiteral("SELECT rowid FROM C_COMPDATA WHERE ") +
                                              scope.text + sql::orderBy(t, ix),
                                          scope.params);
        // More than ten rows make sure that the cuts below are tried at many positions and not
        // just a few.
        ASSERT_GT(order.size(), 10);
        EXPECT_EQ(ids(o.selectRows(scope.text, {}, false), scope.params + all), order);
        EXPECT_EQ(ids(o.selectRows(scope.text, {}, true), scope.params + all), reversed(order));
        EXPECT_EQ(db->scalar(o.countRows(scope.text, {}), scope.params).toInt(), order.size());
        // A TEMP B-TREE step would mean SQLite sorts the rows instead of walking the index, in
        // either direction.
        for (const QString& step : {plan(o.selectRows(scope.text, {}, false), scope.params + all),
                                    plan(o.selectRows(scope.text, {}, true), scope.params + all)})
            EXPECT_FALSE(step.contains(QStringLiteral("TEMP B-TREE"))) << step.toStdString();

        QVector<QVariant> firstKeys;
        for (int i = 0; i < order.size(); ++i) {
            // When selectKeysOfRow is empty, the order has no key columns to fetch and the row is
            // known by its rowid alone.
            const RowKey row{o.selectKeysOfRow().isEmpty()
                                 ? QVariantList()
                                 : firstRow(o.selectKeysOfRow(), {order[i]}),
                             order[i]};
            firstKeys << row.keys.value(0);
            const SqlPart ties = o.tiesBefore(row);
            // tiesBefore must count exactly the earlier rows that share this row's first key.
            // firstKeys already holds this row's key as its last entry, which end() - 1 leaves
            // out.
            ASSERT_EQ(
                db->scalar(o.countRows(scope.text, ties.text), scope.params + ties.params).toInt(),
                std::count(firstKeys.begin(), firstKeys.end() - 1, row.keys.value(0)))
                << "ties before row " << i;
            if (!o.selectKeysOfValues().isEmpty()) {
                // mid(1) drops the first column, so the positions that keyFields returns line up
                // with the remaining values. selectKeysOfValues must then give the same keys from
                // the field values as selectKeysOfRow gave from the rowid.
                const QVariantList values = firstRow(o.selectRowById(), {order[i]}).mid(1);
                QVariantList keyValues;
                for (int f : o.keyFields())
                    keyValues << values[f];
                ASSERT_EQ(firstRow(o.selectKeysOfValues(), keyValues), row.keys) << i;
            }
            const SqlPart after = o.after(row);
            const SqlPart before = o.before(row);
            // after must yield exactly the rows behind position i, and before, read backward, the
            // rows ahead of it in reverse. For i = 0 the before list is empty, and for the last
            // row the after list is.
            ASSERT_EQ(
                ids(o.selectRows(scope.text, after.text, false), scope.params + after.params + all),
                order.mid(i + 1))
                << "after row " << i;
            ASSERT_EQ(ids(o.selectRows(scope.text, before.text, true),
                          scope.params + before.params + all),
                      reversed(order.mid(0, i)))
                << "before row " << i;
        }
        if (!k.link.isEmpty()) {
            const SqlPart none = o.scope(std::nullopt); // the team list stands on no team
            // A team scope given no team value must match no row at all.
            EXPECT_EQ(db->scalar(o.countRows(none.text, {}), none.params).toInt(), 0);
        }
    }
}
