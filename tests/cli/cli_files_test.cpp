/*
 * Checks the file commands on a fresh database made by init: importing shooters from CSV,
 * exporting and importing whole table rows as JSON or CSV, backup and restore, and check with its
 * repairs. The last test also covers a database written through a plain sqlite3 connection.
 * CliFilesTest writes input files into the test directory with file and lists the stored shooters
 * with shooters. Each test builds its own data, some by running demo first.
 */
#include "cli_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <sqlite3.h>

namespace tallyvex::test {
namespace {

class CliFilesTest : public CliTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(cli({"init"}).code, 0);
    }
    // Writes the bytes as given and returns the full path for passing to cli; a failed open is
    // recorded, but the test goes on.
    QString file(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // One "Nachname Vorname Ort" string per shooter in key order, with '-' for a missing town;
    // SkipEmptyParts makes an empty table give an empty list rather than one empty string.
    QStringList shooters() const {
        return stored(QStringLiteral("SELECT group_concat(Nachname || ' ' || Vorname || ' ' || "
                                     "coalesce(Ort, '-'), '|') FROM (SELECT * FROM C_SHOOTERS "
                                     "ORDER BY Autoincrease)"))
            .toString()
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    }
};

TEST_F(CliFilesTest, ImportReportsRefusedLinesAndAddsNoShooterTwice) {
    ASSERT_EQ(
        cli({"shooters", "add", "Nachname=Huber", "Vorname=Eva", "Geburtsdatum=03.04.1971"}).code,
        0);
    // The federation's list as an older office program writes it: Windows-1252, semicolons,
    // German column titles with and without their colon.
    const QString federation =
        file("federation.csv",
             "Nachname;Vorname;Geburtsdatum;Ort:\r\n"
             "M\xfcller;J\xf6rg;12.05.1965;W\xfcrzburg\r\n" // line 2: added
             "huber;EVA;03.04.1971;Graz\r\n"                // line 3: already stored
             "Wei\xdf;Anna;12.05.65;Linz\r\n"               // line 4: year in 2 digits
             ";Otto;01.01.1980;Bern\r\n"                    // line 5: no last name
             "M\xfcller;J\xf6rg;12.05.1965;W\xfcrzburg\r\n" // line 6: twice in the file
             // line 7 over two lines: a line break is no part of a town's name
             "\"Gr\xfc\x62\x65r; Sohn\";Karl;1980-02-29;\"Bad\r\nIschl\"\r\n"
             "\"Gr\xfc\x62\x65r; Sohn\";Karl;1980-02-29;\"Bad Ischl\"\r\n" // line 9
             "Bauer;Max;01.01.1990;Linz;zu viel\r\n"); // line 10: one value too many
    // Refused lines make the exit code 1, yet without --strict the good lines are still stored.
    const Result r = cli({"shooters", "import", federation});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("Zeile 4: '12.05.65' ist kein gültiges Datum")) << r.err;
    EXPECT_TRUE(r.err.contains("Zeile 5: kein Nachname.")) << r.err;
    EXPECT_TRUE(r.err.contains("Zeile 7: Der Text für das Feld 'Ort' enthält ein Steuerzeichen "
                               "(U+000A an Stelle 4)"))
        << r.err;
    EXPECT_TRUE(r.err.contains("Zeile 10: 5 Werte, die Kopfzeile hat 4 Spalten.")) << r.err;
    EXPECT_TRUE(r.out.contains("Zeile 3: huber, EVA steht schon in der Schützendatenbank"))
        << r.out;
    EXPECT_TRUE(r.out.contains("Zeile 6: Müller, Jörg steht schon")) << r.out;
    EXPECT_TRUE(r.out.contains("2 Schützen angelegt, 2 schon vorhanden, 4 Zeilen abgelehnt."))
        << r.out;
    // The pre-stored shooter comes first by key, then the imported ones in file order; the quotes
    // kept the semicolon inside the last name.
    EXPECT_EQ(shooters(),
              (QStringList{"Huber Eva -", "Müller Jörg Würzburg", "Grüber; Sohn Karl Bad Ischl"}));

    // UTF-8 with its mark, commas and English titles; with --strict one refused line keeps out
    // every other.
    const QString english = file("english.csv", "\xef\xbb\xbfLast name:,First name:,Town\n"
                                                "Søndergaard,Ida,Århus\n"
                                                ",Nobody,Nowhere\n");
    // With --strict the one refused line keeps Ida out as well, so the count stays 3.
    EXPECT_EQ(cli({"--lang", "EN", "shooters", "import", english, "--strict"}).code, 1);
    EXPECT_EQ(shooters().size(), 3);
    const Result ok = cli({"--lang", "EN", "shooters", "import", english});
    EXPECT_TRUE(ok.err.contains("Line 3: no last name.")) << ok.err;
    EXPECT_EQ(shooters().last(), QStringLiteral("Søndergaard Ida Århus"));

    // A column title the import does not know refuses the whole file.
    const Result wrongHeader =
        cli({"shooters", "import", file("x.csv", "Nachname;Schuhgröße\nA;42\n")});
    EXPECT_EQ(wrongHeader.code, 1);
    EXPECT_TRUE(wrongHeader.err.contains("Die Spalte \"Schuhgröße\"")) << wrongHeader.err;
}

TEST_F(CliFilesTest, WholeRowsGoOutAndComeBackWithTheirKeys) {
    // The values are typed in local forms: a short date, "ja" for a flag and a decimal comma.
    ASSERT_EQ(cli({"competitions", "create", "ROUNDS=5", "BEZEICHNUNG1=Frühjahr", "DATUM1=3.5.25",
                   "Zeit1=09:30", "ISSPORTING=ja", "ng1=12,5"})
                  .code,
              0);
    // Both --where conditions must hold; the date is matched in ISO form.
    const Result out =
        cli({"tables", "export", "C_COMPETE", "--where", "LFN=1", "--where", "DATUM1=2025-05-03"});
    ASSERT_EQ(out.code, 0) << out.err;
    const QJsonObject row = QJsonDocument::fromJson(out.out.toUtf8()).array().first().toObject();
    EXPECT_EQ(row["LFN"].toInt(), 1);
    EXPECT_EQ(row["BEZEICHNUNG1"].toString(), QStringLiteral("Frühjahr"));
    EXPECT_EQ(row["DATUM1"].toString(), QStringLiteral("2025-05-03"));
    // A time alone is exported with 1899-12-30 as its date part.
    EXPECT_EQ(row["Zeit1"].toString(), QStringLiteral("1899-12-30 09:30"));
    EXPECT_EQ(row["ISSPORTING"], QJsonValue(true));
    EXPECT_EQ(row["ng1"].toDouble(), 12.5);
    // Fields never set come out as JSON null.
    EXPECT_TRUE(row["WETTER"].isNull());

    // The same row again is refused by its key; with another key it is taken, all or nothing.
    const QString json = file("c.json", out.out.toUtf8());
    // The table name is accepted in lower case, and the existing key 1 is refused.
    const Result again = cli({"tables", "import", "c_compete", json});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains("Zeile 1: der Schlüssel 1 ist schon vergeben.")) << again.err;
    const QString csv = file("c.csv", "LFN;BEZEICHNUNG1;DATUM1;ROUNDSDAY1\n"
                                      "7;Sommer;2025-07-01;2\n"
                                      "8;Herbst;01.10.2025;11\n");
    // Row 3 has an out-of-range ROUNDSDAY1, so the whole file is refused and row 7 is not stored
    // either.
    const Result range = cli({"tables", "import", "C_COMPETE", csv});
    EXPECT_EQ(range.code, 1);
    EXPECT_TRUE(range.err.contains("Zeile 3:")) << range.err;
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM C_COMPETE")).toInt(), 1);
    // The empty LFN takes the next key, 8 after 7, and an empty DATUM1 is accepted.
    const QString good = file("d.csv", "LFN,BEZEICHNUNG1,DATUM1\n7,Sommer,2025-07-01\n,Herbst,\n");
    ASSERT_EQ(cli({"tables", "import", "C_COMPETE", good}).code, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(LFN || ':' || BEZEICHNUNG1) FROM "
                                    "C_COMPETE"))
                  .toString(),
              QStringLiteral("1:Frühjahr,7:Sommer,8:Herbst"));
    // With --replace, importing the exported file leaves only its own row 1.
    ASSERT_EQ(cli({"tables", "import", "C_COMPETE", json, "--replace"}).code, 0);
    EXPECT_EQ(stored(QStringLiteral("SELECT group_concat(LFN) FROM C_COMPETE")).toString(),
              QStringLiteral("1"));

    // A misspelled table name is a usage error.
    EXPECT_EQ(cli({"tables", "export", "C_COMPET"}).code, 2);
    EXPECT_TRUE(cli({"tables", "export", "C_COMPETE", "--format", "csv"})
                    .out.startsWith("LFN,MODE,BEZEICHNUNG1,"));
}

// A row whose text has a control character or is longer than its field is refused with its
// row, field and what is wrong, and the file brings in nothing; --cut takes texts too long cut.
TEST_F(CliFilesTest, TablesImportRefusesTextsItWouldStoreOtherThanGiven) {
    // Three hundred characters is far over the 25 that the messages give for these fields; CSV
    // rows are counted with the header as row 1, and JSON rows by their place in the array.
    const QString longName(300, QLatin1Char('x'));
    const struct {
        const char* lang;
        QByteArray bytes;
        const char* err;
    } cases[] = {
        {"DE", "[{\"Nachname\": \"Huber\"}, {\"Nachname\": \"M\\u00fcl\\u0000ler\"}]",
         "Zeile 2: Der Text für das Feld 'Nachname' enthält ein Steuerzeichen (U+0000 an Stelle "
         "4)"},
        {"EN", "Nachname;Vorname\nHuber;Eva\nBauer;\"Max\nMoritz\"\n",
         "Row 3: The text for field 'Vorname' holds a control character (U+000A at position 4)"},
        {"DE", "[{\"Nachname\": \"Huber\"}, {\"Nachname\": \"" + longName.toUtf8() + "\"}]",
         "Zeile 2: der Text für das Feld 'Nachname' hat 300 Zeichen, das Feld fasst 25.\nNichts "
         "wurde übernommen. Mit --cut werden zu lange Texte auf die Breite ihres Feldes gekürzt."},
        {"EN", "Nachname,Vorname\nHuber," + longName.toUtf8() + "\n",
         "Row 2: the text for field 'Vorname' has 300 characters; the field holds 25."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const Result r =
            cli({"--lang", c.lang, "tables", "import", "C_SHOOTERS", file("rows.txt", c.bytes)});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err;
        // Each case leaves the table empty, even its valid Huber row.
        EXPECT_EQ(shooters(), QStringList());
    }
    // The too-long JSON case again with --cut: both rows are stored, the long name cut to 25
    // characters.
    const Result cut =
        cli({"tables", "import", "C_SHOOTERS", file("rows.txt", cases[2].bytes), "--cut"});
    EXPECT_EQ(cut.code, 0) << cut.err;
    EXPECT_TRUE(cut.out.contains("Texte auf die Breite ihres Feldes gekürzt: 1.")) << cut.out;
    EXPECT_EQ(stored(QStringLiteral("SELECT Nachname FROM C_SHOOTERS ORDER BY Autoincrease DESC"))
                  .toString(),
              longName.left(25));
}

TEST_F(CliFilesTest, BackupAndRestoreKeepTheDatabaseWhole) {
    ASSERT_EQ(cli({"demo"}).code, 0);
    const QString copy = path("copy.db");
    // The second backup to the same file is refused without --force.
    EXPECT_EQ(cli({"backup", copy}).code, 0);
    EXPECT_EQ(cli({"backup", copy}).code, 1) << "an existing file is kept";
    EXPECT_EQ(cli({"backup", copy, "--force"}).code, 0);
    EXPECT_EQ(cli({"check"}).code, 0);

    // Deleting entry 5 makes the database differ from the copy, so restoring must bring the count
    // back to 60.
    ASSERT_EQ(cli({"entries", "delete", "5", "--yes"}).code, 0);

    // A damaged copy is refused and the database stays exactly as it was.
    QFile f(copy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // Overwrites 512 bytes after the first 8192, leaving the start of the file untouched.
    for (qsizetype i = 8192; i < 8192 + 512; ++i)
        bytes[i] = char(0x5a);
    const QString damaged = file("damaged.db", bytes);
    // The database file is compared byte for byte before and after the refused restore.
    const QByteArray before = databaseBytes();
    const Result refused = cli({"restore", damaged});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("wird nicht zurückgespielt: it is damaged")) << refused.err;
    EXPECT_EQ(databaseBytes(), before);
    // A file holding only this header text is refused as well.
    EXPECT_EQ(cli({"restore", file("other.db", "SQLite format 3")}).code, 1);

    const Result restored = cli({"restore", copy});
    ASSERT_EQ(restored.code, 0) << restored.err;
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM C_COMPDATA")).toInt(), 60);
    // The replaced database is kept beside it with the .before-restore suffix.
    EXPECT_TRUE(QFile::exists(databasePath(dir.path()) + ".before-restore"));
}

TEST_F(CliFilesTest, CheckFindsAndRepairsOrdersAndNumbering) {
    ASSERT_EQ(cli({"demo"}).code, 0);
    {
        // A direct connection in its own block, closed before cli runs, drops an index and sets
        // the C_COMPDATA sequence below the highest key of 60.
        Database::Options options;
        options.exclusive = false;
        auto db = Database::open(databasePath(dir.path()), options);
        db->exec(QStringLiteral("DROP INDEX \"ix_C_SHOOTERS_I_Nachname\""));
        db->exec(QStringLiteral("UPDATE sqlite_sequence SET seq = 3 WHERE name = 'C_COMPDATA'"));
    }
    const Result found = cli({"check"});
    EXPECT_EQ(found.code, 1);
    EXPECT_TRUE(found.err.contains("The order ix_C_SHOOTERS_I_Nachname of C_SHOOTERS is missing"))
        << found.err;
    EXPECT_TRUE(found.err.contains("The numbering of C_COMPDATA stands at 3, below its highest "
                                   "key 60"))
        << found.err;
    // The repair restores both the index and the sequence, and a new check finds nothing.
    const Result repaired = cli({"check", "--repair"});
    EXPECT_EQ(repaired.code, 0) << repaired.err;
    EXPECT_EQ(cli({"check"}).code, 0);
}

// Support copies and mends the data with the standard sqlite3 tool, which knows nothing of
// this program: it must be able to check, rebuild and write the file.
TEST_F(CliFilesTest, StandardToolsCheckAndWriteTheDatabaseAndCheckMendsTheirRows) {
    ASSERT_EQ(cli({"demo"}).code, 0);
    // An integrity check and REINDEX, then an insert and a rename that bypass the program's sort
    // keys, then a second integrity check.
    const QStringList sql{QStringLiteral("PRAGMA integrity_check"), QStringLiteral("REINDEX"),
                          QStringLiteral("INSERT INTO C_SHOOTERS (Nachname, Vorname) VALUES "
                                         "('zzyzx', 'Zoe')"),
                          QStringLiteral("UPDATE C_SHOOTERS SET Nachname = 'Aab' WHERE "
                                         "Autoincrease = 1"),
                          QStringLiteral("PRAGMA integrity_check")};
    {
        sqlite3* stock = nullptr; // a plain connection, as the sqlite3 tool opens it
        ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath(dir.path())).constData(), &stock),
                  SQLITE_OK);
        for (const QString& statement : sql) {
            sqlite3_stmt* st = nullptr;
            ASSERT_EQ(sqlite3_prepare_v2(stock, statement.toUtf8().constData(), -1, &st, nullptr),
                      SQLITE_OK)
                << statement << ": " << sqlite3_errmsg(stock);
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW)
                EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
            else
                EXPECT_EQ(rc, SQLITE_DONE) << statement << ": " << sqlite3_errmsg(stock);
            sqlite3_finalize(st);
        }
        sqlite3_close(stock);
    }
    // The second CSV column of the last row when shooters are listed in Nachname order.
    const auto lastByName = [this] {
        const QString csv = cli({"shooters", "list", "--order", "Nachname", "--format", "csv"}).out;
        return csv.trimmed().split(QLatin1Char('\n')).last().section(QLatin1Char(','), 1, 1);
    };
    EXPECT_NE(lastByName(), QStringLiteral("zzyzx")) << "a row without keys stands first";
    const Result found = cli({"check"});
    EXPECT_EQ(found.code, 1);
    // The two rows are the inserted shooter and the renamed one.
    EXPECT_TRUE(found.err.contains("2 row(s) of C_SHOOTERS have sort keys that do not match"))
        << found.err;
    EXPECT_EQ(cli({"check", "--repair"}).code, 0);
    EXPECT_EQ(cli({"check"}).code, 0);
    // After the repair the inserted name sorts last, as its letters say it should.
    EXPECT_EQ(lastByName(), QStringLiteral("zzyzx"));
    // The program's own writes keep the keys: a name typed in re-sorts at once.
    ASSERT_EQ(cli({"shooters", "edit", "1", "Nachname=Zzz"}).code, 0);
    EXPECT_EQ(lastByName(), QStringLiteral("Zzz"));
    EXPECT_EQ(cli({"check"}).code, 0);
}

} // namespace
} // namespace tallyvex::test
