/*
 * Runs the command line through the CliTest fixture on a demo folder and checks what it answers
 * about history and backups. The demo with history adds an earlier competition, so one shooter
 * appears in two competitions; the JSON history and the shooter-history printout both show them. A
 * second test makes an automatic backup directly through the database, then reads it back through
 * "backup list". It also checks that "backup FILE" still writes a copy.
 */
#include "cli_fixture.h"

#include "data/backups.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tallyvex::test {

TEST_F(CliTest, TheDemoWithHistoryGivesAShooterTwoCompetitions) {
    ASSERT_EQ(cli({"init"}).code, 0);
    const Result demo = cli({"demo", "--history"});
    ASSERT_EQ(demo.code, 0) << demo.err.toStdString();
    EXPECT_TRUE(demo.out.contains(QStringLiteral("year before")));
    // A shooter of this year's competition who also came the year before.
    const qint64 shooter =
        stored(QStringLiteral("SELECT \"SHOOTER\" FROM \"C_COMPDATA\" WHERE \"INOREF\" = 2 "
                              "ORDER BY \"AUTOINCREASE\" LIMIT 1"))
            .toLongLong();
    ASSERT_GT(shooter, 0);
    // With --format json the history comes back as a JSON array, one object per competition the
    // shooter entered.
    const Result json = cli({"shooters", "history", QString::number(shooter), "--format", "json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(rows.size(), 2) << json.out.toStdString();
    // Newest first; the earlier one finished, with all five rounds and a stored place.
    EXPECT_TRUE(rows[0].toObject()["name1"].toString().endsWith(QStringLiteral("2025")));
    const QJsonObject earlier = rows[1].toObject();
    EXPECT_TRUE(earlier["name1"].toString().endsWith(QStringLiteral("2024")));
    EXPECT_FALSE(earlier["R5"].isNull());
    EXPECT_GE(earlier["PLATZIERUNG"].toInt(), 1);
    EXPECT_TRUE(rows[0].toObject()["R4"].isNull()) << "rounds not shot yet stay empty";

    // An unknown shooter key fails with exit code 1 and names the key. A printout without
    // --shooter is wrong usage with exit code 2.
    expectAnswers({
        {{"print", "shooter-history", "--shooter", QString::number(shooter), "--json", "-"},
         0,
         "Großer Preis von Grünwald 2024",
         ""},
        {{"shooters", "history", "9999"}, 1, "", "9999"},
        {{"print", "shooter-history", "--json", "-"}, 2, "", "--shooter"},
    });
}

TEST_F(CliTest, TheBackupListTellsOccasionAndCheckAndBackupFileStillWrites) {
    demo();
    {
        // Opened non-exclusively and closed at the end of the block, so the commands that follow
        // can take the database.
        Database::Options options;
        options.exclusive = false;
        auto db = Database::open(databasePath(dir.path()), options);
        makeAutomaticBackup(*db, dir.path(), occasion::SecondDay, 20);
    }
    const Result list = cli({"backup", "list", "--format", "csv"});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // The CSV list names the backup's occasion as "second-day" and reports its check as "sound".
    EXPECT_TRUE(list.out.contains(QStringLiteral("second-day"))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("sound"))) << list.out.toStdString();
    // A word that is none of its verbs is still the file of "backup FILE".
    expectAnswers({{{"backup", path("copy.db")}, 0, "copy.db", ""}});
    EXPECT_TRUE(QFile::exists(path("copy.db")));
}

} // namespace tallyvex::test
