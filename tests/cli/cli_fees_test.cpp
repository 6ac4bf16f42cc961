/*
 * Checks the fee commands on the demo data: changing a class and the fee walk that follows, the
 * fee summary and its totals, money in JSON and in the entry list, splitting into classes, and the
 * fee printouts. CliFeesTest reads single entry fields straight from the database with entryValue.
 * It reads printouts that were written as JSON to standard output with pages and texts.
 */
#include "cli_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace tallyvex::test {
namespace {

class CliFeesTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
    // The field name is pasted into the SQL in quotes while the key is bound; a key with no row
    // gives a null QVariant.
    QVariant entryValue(const char* field, qint64 key) const {
        return stored(QStringLiteral("SELECT \"%1\" FROM C_COMPDATA WHERE AUTOINCREASE = ?")
                          .arg(QLatin1String(field)),
                      {key});
    }
    /// The pages of a printout written as JSON to standard output.
    QJsonArray pages(const QStringList& args) const {
        // "-" as the --json target sends the JSON to standard output; the exit code is checked
        // with EXPECT, so a failed run still returns, with an empty array.
        const Result r = cli(args + QStringList{"--json", "-"});
        EXPECT_EQ(r.code, 0) << r.err;
        return QJsonDocument::fromJson(r.out.toUtf8()).object().value("pages").toArray();
    }
    /// The texts of a page's element of that name, in drawing order.
    static QStringList texts(const QJsonArray& pages, const char* element) {
        // Collects matching texts across every page, so a printout with one page per entry yields
        // one text per entry.
        QStringList out;
        for (const QJsonValue& page : pages)
            for (const QJsonValue& item : page.toObject().value("items").toArray())
                if (item.toObject().value("element").toString() == QLatin1String(element))
                    out << item.toObject().value("text").toString();
        return out;
    }
};

TEST_F(CliFeesTest, ClassChangeFeeWalkAndSummary) {
    // The fee of entry 3 before its class changes, compared twice below.
    const double before = entryValue("NG", 3).toDouble();
    // set-class without a class is a usage error with code 2.
    expectAnswers({
        {{"entries", "set-class", "3", "Gäste"}, 0, "Eintrag 3: Klasse \"Gäste\".", ""},
        {{"entries", "set-class", "9999", "Damen"}, 1, "", "keinen Eintrag mit dem Schlüssel 9999"},
        {{"entries", "set-class", "3"}, 2, "", ""},
    });
    EXPECT_EQ(entryValue("NG", 3).toDouble(), before); // the fee waits for the walk
    expectAnswers({{{"--lang", "EN", "fees", "recompute"}, 0, "Entry fee of 60 entries", ""}});
    EXPECT_EQ(entryValue("NG", 3).toDouble(), before) << "a class without a fee line keeps it";

    const Result r = cli({"fees", "summary", "--format", "csv"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The summary row for Gäste counts the one moved entry and its unchanged fee with two
    // decimals.
    EXPECT_TRUE(r.out.contains(QStringLiteral("Gäste,1,%1\n").arg(before, 0, 'f', 2))) << r.out;
    // The total counts every entry and every fee: the entries' stored fees and the teams'.
    const QStringList lines = r.out.trimmed().split(QLatin1Char('\n'));
    // The last line is the total over all 60 entries.
    ASSERT_TRUE(lines.last().startsWith("Summe,60,")) << r.out;
    // The team fees come from the third column of the Teams line and stay 0 if there is none.
    double teams = 0;
    for (const QString& line : lines)
        if (line.startsWith(QStringLiteral("Teams,")))
            teams = line.section(QLatin1Char(','), 2).toDouble();
    // The printed total must equal the stored entry fees plus the team fees, to within a tenth of
    // a cent.
    EXPECT_NEAR(lines.last().section(QLatin1Char(','), 2).toDouble(),
                stored("SELECT sum(NG) FROM C_COMPDATA").toDouble() + teams, 0.001)
        << r.out;
}

// Fees of 22.10 summed one by one are no exact binary number: scripts get the amount to the
// cent, with its two places.
TEST_F(CliFeesTest, MoneyInJsonIsExactToTheCent) {
    // All six fee lines are set to 22.1, so the sums carry the rounding error of binary fractions.
    expectAnswers({{{"competitions", "set", "1", "ng1=22.1", "ng2=22.1", "ng3=22.1", "ng4=22.1",
                     "ng5=22.1", "ng6=22.1"},
                    0,
                    "",
                    ""}});
    // Matches an NG value with exactly two decimals, or null, followed by a comma or a closing
    // brace.
    const QRegularExpression amount(QStringLiteral("\"NG\": (-?\\d+\\.\\d\\d|null)[,}]"));
    for (const QStringList& args : {QStringList{"fees", "summary", "--format", "json"},
                                    QStringList{"entries", "list", "--format", "json"}}) {
        const Result r = cli(args);
        ASSERT_EQ(r.code, 0) << r.err;
        // Every "NG": occurrence must match the pattern, so a value like 22.100000000000001 fails
        // the test.
        const qsizetype values = r.out.count(QStringLiteral("\"NG\": "));
        EXPECT_GT(values, 0) << r.out;
        EXPECT_EQ(r.out.count(amount), values) << r.out;
    }
    const Result r = cli({"fees", "summary", "--format", "json"});
    const QJsonArray rows = QJsonDocument::fromJson(r.out.toUtf8()).array();
    ASSERT_FALSE(rows.isEmpty()) << r.out;
    // Sums the rows in cents, leaving out the last row, which is the total; three rows of 22.10
    // give 6630 cents, which must appear as "66.30".
    qint64 cents = 0;
    for (qsizetype i = 0; i + 1 < rows.size(); ++i)
        cents += qRound64(rows[i].toObject().value("NG").toDouble() * 100);
    EXPECT_TRUE(r.out.contains(QStringLiteral("\"NG\": %1.%2}")
                                   .arg(cents / 100)
                                   .arg(cents % 100, 2, 10, QLatin1Char('0'))))
        << r.out;
}

TEST_F(CliFeesTest, TheEntryListShowsFeesInTheCurrencyOfTheSettings) {
    Result r = cli({"entries", "list"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.contains(",00 EUR")) << r.out;
    EXPECT_FALSE(r.out.contains(QStringLiteral("\u20ac"))) << r.out;
    // The currency is written straight into the settings table; the next list must use CHF.
    stored(QStringLiteral("UPDATE GENERELL SET WAEHRUNG = 'CHF'"));
    r = cli({"entries", "list"});
    EXPECT_TRUE(r.out.contains(",00 CHF")) << r.out;
}

TEST_F(CliFeesTest, SplitPreviewChangesNothingAndTheSplitStoresTheClasses) {
    // The preview prints the classes it would make, numbered with four digits, but stores nothing.
    const Result preview = cli({"classes", "split", "--into", "4", "--dry-run"});
    ASSERT_EQ(preview.code, 0) << preview.err;
    EXPECT_TRUE(preview.out.contains(" Anzahl Schützen:  60\n")) << preview.out;
    EXPECT_TRUE(preview.out.contains("\nKlasse D\n")) << preview.out;
    EXPECT_TRUE(preview.out.contains("\n0015 ")) << preview.out;
    // No entry carries a class name from the preview.
    EXPECT_EQ(stored("SELECT count(*) FROM C_COMPDATA WHERE Klasse LIKE 'Klasse %'").toInt(), 0);

    expectAnswers({
        {{"classes", "split", "--into", "5"}, 2, "", "--into takes 2, 3 or 4"},
        {{"classes", "split"}, 2, "", "needs --into"},
        {{"--lang", "EN", "classes", "split", "--into", "3"},
         0,
         "Class A: 20, Class B: 20, Class C: 20",
         ""},
    });
    // Sixty entries split three ways give three classes of 20 each.
    EXPECT_EQ(stored("SELECT group_concat(n) FROM (SELECT Klasse || '=' || count(*) AS n FROM "
                     "C_COMPDATA GROUP BY Klasse ORDER BY Klasse)")
                  .toString(),
              QStringLiteral("Class A=20,Class B=20,Class C=20"));
    // The best total went to class A.
    EXPECT_EQ(stored("SELECT Klasse FROM C_COMPDATA ORDER BY TOTAL DESC LIMIT 1").toString(),
              QStringLiteral("Class A"));
}

TEST_F(CliFeesTest, FeePrintouts) {
    // One receipt page per entry.
    const QJsonArray all = pages({"print", "receipts"});
    EXPECT_EQ(all.size(), 60);
    // --entry limits the receipts to one page, and its NACHNAME must be that entry's stored name.
    const QJsonArray one = pages({"--lang", "EN", "print", "receipts", "--entry", "5"});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(texts(one, "NACHNAME"), QStringList{entryValue("NACHNAME", 5).toString()});
    // An unknown entry is refused, and the message names its key.
    expectAnswers({{{"print", "receipts", "--entry", "9999", "--json", "-"}, 1, "", "9999"}});

    // The fee account is one page whose total counts all 60 entries.
    const QJsonArray account = pages({"print", "fee-account"});
    ASSERT_EQ(account.size(), 1);
    EXPECT_EQ(texts(account, "TotalCount"), QStringList{"60"});
    EXPECT_EQ(texts(account, "Heading"), QStringList{"Abrechnung Wettkampf"});

    // The starter list with fees shows one Bezahlt text per entry.
    const QJsonArray list = pages({"print", "starter-list-fees"});
    EXPECT_EQ(texts(list, "Bezahlt").size(), 60);
}

} // namespace
} // namespace tallyvex::test
