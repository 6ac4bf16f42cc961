/*
 * Checks the demo data generator against a fresh database in a temporary folder. The fixture opens
 * the database before each test, and a small helper counts the rows of a table by name. The tests
 * check three things. Every text the generator writes must fit the width its schema field
 * declares. The default run must build one complete competition whose entries are drawn, squaded
 * and scored for the first day. A second run on a database that already holds a competition must
 * throw and leave the rows as they were.
 */
#include "data/cursor.h"
#include "data/errors.h"
#include "data/filter.h"
#include "data/schema.h"
#include "data/tdm.h"
#include "demo/demo_data.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyvex;

namespace {

class DemoDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here ends SetUp, so the test body never runs on a database that was not
        // opened.
        ASSERT_TRUE(dir.isValid());
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
    }
    // The table name is spliced into the SQL inside double quotes, so only known table names may
    // be passed. The count is read back as a 64-bit integer.
    qint64 count(const char* table) {
        return tdm->db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(QLatin1String(table)))
            .toLongLong();
    }
    // Declared before tdm, so the database handle is destroyed first and the temporary folder
    // holding its file is removed after it.
    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
};

TEST_F(DemoDataTest, EveryTextFitsItsField) {
    // Uses more clubs, shooters and entries than the default run, which puts more generated text
    // through the width check.
    fillDemoData(*tdm, DemoOptions{.clubs = 30, .shooters = 400, .entries = 200});
    for (const TableDef& table : schemaTables()) {
        for (const FieldDef& f : table.fields) {
            // Non-text fields are skipped, and so are text fields whose width is zero or less.
            if (!f.isText() || f.width <= 0)
                continue;
            // SQL length counts characters rather than bytes, so an umlaut counts as one. On an
            // empty table max gives NULL, which reads as 0 and passes.
            const qint64 longest =
                tdm->db()
                    .scalar(QStringLiteral("SELECT max(length(\"%1\")) FROM \"%2\"")
                                .arg(f.name, table.name))
                    .toLongLong();
            // The streamed text names the table and field whose longest value was too long.
            EXPECT_LE(longest, f.width) << table.name.toStdString() << "." << f.name.toStdString();
        }
    }
}

TEST_F(DemoDataTest, FillsARealisticCompetition) {
    // The fresh database holds no competition yet; the last test shows that a database which does
    // hold one is refused.
    EXPECT_FALSE(holdsCompetitions(*tdm));
    const DemoSummary s = fillDemoData(*tdm);
    // The default run gives 10 clubs, 150 shooters, 6 classes, one competition and 60 entries.
    EXPECT_EQ(count("C_Vereine"), 10);
    EXPECT_EQ(count("C_SHOOTERS"), 150);
    EXPECT_EQ(count("C_Classes"), 6);
    EXPECT_EQ(count("C_COMPETE"), 1);
    EXPECT_EQ(s.entries, 60);
    EXPECT_TRUE(holdsCompetitions(*tdm));

    auto comp = tdm->privateCursor(QStringLiteral("C_COMPETE"), QStringLiteral("c"));
    comp->open();
    EXPECT_EQ(comp->asInt(QStringLiteral("ROUNDS")), 5);
    // The five rounds are split over the two days, and the second day is the day after the first.
    EXPECT_EQ(comp->asInt(QStringLiteral("ROUNDSDAY1")) + comp->asInt(QStringLiteral("ROUNDSDAY2")),
              5);
    EXPECT_EQ(comp->asDate(QStringLiteral("DATUM2")),
              comp->asDate(QStringLiteral("DATUM1")).addDays(1));

    auto entries = tdm->privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("e"));
    entries->setFilter(competitionFilter(s.competitionKey));
    entries->setFiltered(true);
    // The loop below depends on this index order: the n-th row must carry NUMBER n.
    entries->setIndexName(QStringLiteral("I_N"));
    entries->open();
    ASSERT_EQ(entries->recordCount(), 60);
    QSet<QString> classes, nations, shooters;
    bool umlaut = false;
    int number = 0;
    for (entries->first(); !entries->eof(); entries->next()) {
        EXPECT_EQ(entries->asInt(QStringLiteral("NUMBER")), ++number) << "numbered by last name";
        const QString cls = entries->asString(QStringLiteral("Klasse"));
        classes << cls;
        nations << entries->asString(QStringLiteral("LLANDK"));
        shooters << entries->asString(QStringLiteral("SHOOTER"));
        // The fee is the competition's fee of the entry's class.
        for (int k = 1; k <= 6; ++k)
            if (comp->asString(QStringLiteral("klasse%1").arg(k)) == cls) {
                // Only a class found among klasse1 to klasse6 is checked; its fee must equal the
                // ng field with the same number.
                EXPECT_DOUBLE_EQ(entries->asFloat(QStringLiteral("NG")),
                                 comp->asFloat(QStringLiteral("ng%1").arg(k)));
            }
        const QString text = entries->asString(QStringLiteral("NACHNAME")) +
                             entries->asString(QStringLiteral("ORT"));
        // At least one last name or town among the 60 entries must hold an umlaut or ß.
        umlaut = umlaut || text.contains(QRegularExpression(QStringLiteral("[äöüÄÖÜß]")));
    }
    // Drawn, squaded and the first day scored.
    EXPECT_EQ(tdm->db()
                  .scalar(QStringLiteral(
                      "SELECT count(DISTINCT STARTNUMMER) || '/' || min(STARTNUMMER) || '/' || "
                      "max(STARTNUMMER) || '/' || max(ROTTE) || '/' || count(STARTNUMMERNEU) "
                      "FROM C_COMPDATA"))
                  .toString(),
              QStringLiteral("60/1.0/60.0/10/60"));
    // Start numbers are stored as reals, which is why the check above reads 1.0 and 60.0; the 60
    // entries lie in squads numbered up to 10. Here all 60 entries must show only rounds 1 to 3
    // scored, each from 0 to 25, with a total of their sum minus the deduction (NULL counting as
    // 0) and a second total of 0.
    EXPECT_EQ(tdm->db()
                  .scalar(QStringLiteral(
                      "SELECT count(*) FROM C_COMPDATA WHERE R1 BETWEEN 0 AND 25 AND R2 BETWEEN "
                      "0 AND 25 AND R3 BETWEEN 0 AND 25 AND R4 IS NULL AND R5 IS NULL AND "
                      "TOTAL = R1 + R2 + R3 - coalesce(ABZUG, 0) AND TOTAL2 = 0"))
                  .toInt(),
              60);
    // Exactly one entry carries a deduction.
    EXPECT_EQ(
        tdm->db().scalar(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE ABZUG > 0")).toInt(),
        1);
    // Fewer than 60 distinct totals means at least two entries tie.
    EXPECT_LT(
        tdm->db().scalar(QStringLiteral("SELECT count(DISTINCT TOTAL) FROM C_COMPDATA")).toInt(),
        60)
        << "a few totals are equal";
    EXPECT_GE(classes.size(), 3);
    EXPECT_GE(nations.size(), 3);
    // Sixty distinct shooter keys over sixty entries means no shooter is entered twice.
    EXPECT_EQ(shooters.size(), 60) << "each shooter is registered once";
    EXPECT_TRUE(umlaut);
}

TEST_F(DemoDataTest, RefusesADatabaseWithCompetitionsAndChangesNothing) {
    // A small run with positional options is enough to leave one competition in the database.
    fillDemoData(*tdm, DemoOptions{2, 20, 10, 7});
    const qint64 shooters = count("C_SHOOTERS");
    // The second run throws, and the row counts checked next must be those of the first run.
    EXPECT_THROW(fillDemoData(*tdm), StorageError);
    EXPECT_EQ(count("C_SHOOTERS"), shooters);
    EXPECT_EQ(count("C_COMPETE"), 1);
}

} // namespace
