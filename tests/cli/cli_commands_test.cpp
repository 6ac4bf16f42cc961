/*
 * Runs the command-line tool against the demo data and checks its exit codes, its messages and the
 * rows it leaves behind. CliDemoTest loads the demo data before each test. Each test then calls
 * cli or expectAnswers in sequence, so later commands see what earlier ones stored, and stored
 * reads the database directly to check the outcome. One test drives the shooter window to compare
 * its print preview with the JSON the command line writes. Another test renders one scoresheet to
 * JSON, PDF and PNG in a single call.
 */
#include "cli_fixture.h"

#include "data/tdm.h"
#include "fake_print_dialogs.h"
#include "masterdata/masterdata_lists.h"
#include "masterdata/shooter_window.h"
#include "recording_prompts.h"
#include "reports/report_json.h"
#include "shell/session.h"
#include "widgets/command_panel.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tallyvex::test {
namespace {

class CliDemoTest : public CliTest {
protected:
    // A failed assertion here stops the test before demo() runs, so no test works on a missing
    // directory; every test then starts from the same 60 demo entries.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        demo();
    }
    // Counts the entries stored for INOREF 1, read straight from the table rather than through the
    // command line.
    qint64 entryCount() const {
        return stored(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE INOREF = 1"))
            .toLongLong();
    }
};

// One command after the other on the demo data, each with its exit code and what it says.
TEST_F(CliDemoTest, CommandsAnswerWithTheWindowsMessagesAndExitCodes) {
    // A shooter who already has an entry, so registering him again must be refused.
    const QString registered =
        stored(QStringLiteral("SELECT SHOOTER FROM C_COMPDATA WHERE INOREF = 1 LIMIT 1"))
            .toString();
    // The lowest shooter key with no entry in any competition, so registering it can succeed;
    // taking min makes the choice the same on every run.
    const QString free = stored(QStringLiteral("SELECT min(Autoincrease) FROM C_SHOOTERS WHERE "
                                               "Autoincrease NOT IN (SELECT SHOOTER FROM "
                                               "C_COMPDATA)"))
                             .toString();
    // The key of the entry numbered 3; deleting it later leaves a gap in the numbering that the
    // command must close.
    const QString entry =
        stored(QStringLiteral("SELECT AUTOINCREASE FROM C_COMPDATA WHERE NUMBER = 3")).toString();
    // The rows run in order on one database: registering free raises the count to 61, and the
    // delete with --yes brings it back to 60, while the delete without --yes only repeats the
    // window's question. Rows with code 2 are mistyped commands or options, and rows with code 1
    // are commands the data refuse.
    expectAnswers({
        {{"entries", "list"}, 0, "Anzahl Schützen:60", ""},
        {{"--lang", "EN", "entries", "list", "--format", "csv"},
         0,
         "AUTOINCREASE,NUMBER,STARTNUMMER,STARTNUMMERNEU,ROTTE,NACHNAME,VORNAME,Klasse",
         ""},
        {{"entries", "register", registered},
         1,
         "",
         "ACHTUNG! Dieser Schütze ist bereits für diesen Wettkampf angemeldet!"},
        {{"entries", "register", free, "--class", "Keine"}, 1, "", "nicht in der Klassenliste"},
        {{"entries", "register", "99999"}, 1, "", "keinen Schützen mit dem Schlüssel 99999"},
        {{"--lang", "EN", "entries", "register", free, "--class", "Damen"},
         0,
         "N° of shooters:61",
         ""},
        {{"entries", "delete", entry},
         1,
         "",
         "\"Wollen Sie wirklich diesen Schützen aus dem Wettkampf löschen ?\" (Löschen?)"},
        {{"entries", "delete", entry, "--yes"}, 0, "Anzahl Schützen:60", ""},
        {{"entries", "edit", "1", "TOTAL=3"}, 1, "", "kein Feld der Teilnehmerdetails"},
        {{"entries", "edit", "1", "Klasse=Junioren", "ROTTE=3"}, 0, "Eintrag 1 gespeichert.", ""},
        {{"entries", "edit", "1", "ROTTE=10000"}, 1, "", "RangeError ==>"},
        {{"shooters", "edit", free, "Geburtsdatum=12.05.65"}, 1, "", "das Jahr vierstellig"},
        {{"clubs", "add", "Vereinsname=SV Kleinzell", "Abkuerzung=AUT"},
         0,
         "Angelegt mit dem Schlüssel 11.",
         ""},
        {{"clubs", "export-addresses", "--order", "Abkuerzung"},
         0,
         "Alle Adressdaten wurden exportiert in:",
         ""},
        {{"--lang", "EN", "shooters", "export-addresses"},
         0,
         "All shooters have been exported",
         ""},
        {{"competitions", "set", "1", "ROUNDS=9"}, 1, "", "RangeError ==> \"Anzahl Runden:\""},
        {{"competitions", "set", "1", "SHOOTINGDAYS=0"}, 1, "", "zwischen 1 und 4"},
        {{"--lang", "EN", "competitions", "set", "1", "SAR1=111111"},
         1,
         "",
         "is not a sequence of the list"},
        {{"competitions", "set", "1", "DATUM3=31.02.26"}, 1, "", "ist kein gültiges Datum"},
        {{"competitions", "set", "1", "Anzahlwurfscheiben=30"}, 1, "", "nur 25 oder 50"},
        {{"competitions", "set", "1", "ISISSF=true"}, 1, "", "ISISSF"},
        {{"competitions", "set", "1", "Stand=3"}, 1, "", "kein Feld der Wettkampfdaten"},
        {{"competitions", "set", "1", "SAR2=654321", "Rundendauer=30", "Zeit2=8:15", "DATUM3=1.7"},
         0,
         "Wettkampf 1 gespeichert.",
         ""},
        {{"competitions", "delete", "1"}, 1, "", "Wollen Sie wirklich diesen Wettkampf löschen ?"},
        {{"--competition", "7", "entries", "list"},
         1,
         "",
         "Der ausgewählte Wettkampf ist nicht mehr gespeichert."},
        {{"demo"}, 1, "", "already holds competitions; the demo data were not added"},
        {{"entries"}, 2, "", "\"entries\" needs one of: list, register"},
        {{"entires", "list"}, 2, "", "Did you mean \"entries\"?"},
        {{"entries", "lst"}, 2, "", "Did you mean \"entries list\"?"},
        {{"entries", "list", "--ordr", "ORT"}, 2, "", "Did you mean \"--order\"?"},
        {{"entries", "list", "--order", "Strasse"}, 2, "", "--order takes a field of the list"},
        {{"entries", "register"}, 2, "", "Usage: tallyvex-cli entries register SHOOTER"},
        {{"--lang", "FR", "entries", "list"}, 2, "", "--lang takes DE or EN"},
        {{"print", "shooter-lables", "--pdf", "x.pdf"}, 2, "", "Did you mean \"shooter-labels\"?"},
        {{"entries", "register", "--help"}, 0, "--class NAME", ""},
    });

    // The rows the commands wrote: the new entry with the fee of its class, the list numbered
    // without a gap after the deletion, the setup as typed.
    EXPECT_EQ(entryCount(), 60);
    // Sixty distinct numbers running from 1 to 60 leave no room for a gap or a duplicate once
    // number 3 was deleted.
    EXPECT_EQ(stored(QStringLiteral("SELECT count(DISTINCT NUMBER) || '/' || min(NUMBER) || '/' "
                                    "|| max(NUMBER) FROM C_COMPDATA WHERE INOREF = 1"))
                  .toString(),
              QStringLiteral("60/1/60"));
    // Class and fee are read as one string, so a single compare checks both.
    EXPECT_EQ(stored(QStringLiteral("SELECT Klasse || ' ' || NG FROM C_COMPDATA WHERE SHOOTER = ?"),
                     {free})
                  .toString(),
              QStringLiteral("Damen 50.0"));
    // The deleted entry's key must be gone, not just renumbered.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT count(*) FROM C_COMPDATA WHERE AUTOINCREASE = ?"), {entry})
            .toInt(),
        0);
    // Changing the class in the details leaves the fee for the next fee walk.
    EXPECT_EQ(stored(QStringLiteral("SELECT Klasse || ' ' || ROTTE || ' ' || NG FROM C_COMPDATA "
                                    "WHERE AUTOINCREASE = 1"))
                  .toString(),
              QStringLiteral("Junioren 3 50.0"));
    // The club export is written beside the database; the expected line quotes each field, leaves
    // the empty ones between name and abbreviation, and ends in CRLF.
    QFile clubsFile(path(QStringLiteral("tallyvex_vereine_adressdaten.txt")));
    ASSERT_TRUE(clubsFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(clubsFile.readAll().contains("\"SV Kleinzell\",\"\",\"\",\"\",\"\",\"AUT\"\r\n"));
    // ROUNDS is still 5 because ROUNDS=9 was refused, and the later successful set changed only
    // the fields it named.
    EXPECT_EQ(stored(QStringLiteral("SELECT SAR2 || ' ' || Rundendauer || ' ' || ROUNDS FROM "
                                    "C_COMPETE WHERE LFN = 1"))
                  .toString(),
              QStringLiteral("654321 30 5"));
}

// A set that mixes a valid field with an invalid one stores neither, and a refused create adds no
// competition.
TEST_F(CliDemoTest, ACommandRefusedHalfwayChangesNothing) {
    const QVariant name = stored(QStringLiteral("SELECT BEZEICHNUNG1 FROM C_COMPETE"));
    // The new name is valid but ROUNDS=0 is not, so the whole command is refused and the old name
    // must survive.
    EXPECT_EQ(cli({"competitions", "set", "1", "BEZEICHNUNG1=Neu", "ROUNDS=0"}).code, 1);
    // A create that gives no ROUNDS is refused.
    EXPECT_EQ(cli({"competitions", "create", "BEZEICHNUNG1=Ohne Runden"}).code, 1);
    EXPECT_EQ(stored(QStringLiteral("SELECT BEZEICHNUNG1 FROM C_COMPETE")), name);
    EXPECT_EQ(stored(QStringLiteral("SELECT count(*) FROM C_COMPETE")).toInt(), 1);

    // A competition made and chosen is the one the next commands work on.
    const Result made = cli({"--lang", "EN", "competitions", "create", "ROUNDS=3",
                             "BEZEICHNUNG1=Herbstcup", "DATUM1=12.10.25"});
    // The choice made by create persists into the following separate cli calls.
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_TRUE(made.out.contains("created and chosen: Herbstcup")) << made.out;
    // The new competition has no entries yet; use 1 switches back to the demo competition with its
    // 60.
    EXPECT_TRUE(cli({"entries", "list"}).out.contains("Anzahl Schützen:0"));
    EXPECT_EQ(cli({"competitions", "use", "1"}).code, 0);
    EXPECT_TRUE(cli({"entries", "list"}).out.contains("Anzahl Schützen:60"));
}

// A typed text too long for its field is stored shortened, and the command says so; one with a
// control character is refused and changes nothing.
TEST_F(CliDemoTest, TypedTextsCutToTheirFieldAreSaidAndControlCharactersRefused) {
    // The key of the entry numbered 3, whose class is cut and then changed below.
    const QString entry =
        stored(QStringLiteral("SELECT AUTOINCREASE FROM C_COMPDATA WHERE NUMBER = 3")).toString();
    // The limits traced: "Seniorenklasse-Damen-Nord" has 25 characters and the field holds 20,
    // leaving "Seniorenklasse-Damen". Positions count from 1: in "Da\nmen" the newline is third,
    // and in "A\0B" the NUL is second.
    expectAnswers({
        {{"entries", "set-class", entry, "Seniorenklasse-Damen-Nord"},
         0,
         "Der Text für das Feld Klasse hatte 25 Zeichen; das Feld fasst 20, gespeichert wurde "
         "\"Seniorenklasse-Damen\".",
         ""},
        {{"--lang", "EN", "teams", "create", "TEAMNAME=Schützengesellschaft Grünwald II",
          "LAND=GER"},
         0,
         "The text for field TEAMNAME had 32 characters; the field holds 25, so "
         "\"Schützengesellschaft Grün\" was stored.",
         ""},
        {{"competitions", "set", "1",
          "BEZEICHNUNG1=Internationaler Frühjahrs-Grand-Prix der Wurfscheibenschützen"},
         0,
         "Der Text für das Feld BEZEICHNUNG1 hatte 61 Zeichen; das Feld fasst 50",
         ""},
        {{"shooters", "add", "Nachname=Müller-Lüdenscheidt von Österreich", "Vorname=Anna"},
         0,
         "Der Text für das Feld Nachname hatte 34 Zeichen; das Feld fasst 25",
         ""},
        {{"entries", "set-class", entry, "Da\nmen"}, 1, "", "Steuerzeichen (U+000A an Stelle 3)"},
        {{"--lang", "EN", "teams", "create", QStringLiteral("TEAMNAME=A") + QChar(0) + "B"},
         1,
         "",
         "control character (U+0000 at position 2)"},
    });
    // The cut value stays stored: the refused "Da\nmen" that followed left it unchanged.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT Klasse FROM C_COMPDATA WHERE AUTOINCREASE = ?"), {entry})
            .toString(),
        QStringLiteral("Seniorenklasse-Damen"));
    // A text that fits its field produces no notice about characters.
    EXPECT_FALSE(cli({"entries", "set-class", entry, "Damen"}).out.contains("Zeichen"));
}

// The labels the command line writes are the labels the shooter window shows in its preview.
TEST_F(CliDemoTest, AddressLabelsAsDataAreWhatThePreviewShows) {
    const QString json = path(QStringLiteral("labels.json"));
    // The labels are written as JSON to a file, to be compared byte for byte with the window's
    // preview.
    const Result r = cli({"print", "shooter-labels", "--json", json});
    ASSERT_EQ(r.code, 0) << r.err;
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();

    // The recorder collects the reports the window hands to its print preview, and
    // ScopedPrintDialogs keeps it in use until preview goes out of scope.
    FakePrintDialogs recorder;
    recorder.acceptPrinter = false;
    ScopedPrintDialogs preview(recorder);
    RecordingPrompts prompts;
    {
        // The session and window live in their own block, so they are gone before the results are
        // compared; they open the same database the command line wrote.
        Session session(dir.path());
        session.setDataModule(TDM::open(databasePath(dir.path())));
        TF_SHO window(session, prepareShooterList(session.tdm()), nullptr);
        window.show();
        QCoreApplication::processEvents();
        // Clicking the panel named Panel8 must lead to exactly one preview, checked next.
        window.findChild<CommandPanel*>(QStringLiteral("Panel8"))->click();
    }
    ASSERT_EQ(recorder.previewed.size(), 1u);
    // The preview, turned into JSON by reportJson, must equal the file byte for byte.
    EXPECT_EQ(reportJson(recorder.previewed.front()), written);

    // A script finds a printed value by its field.
    const QJsonArray items =
        QJsonDocument::fromJson(written)["pages"].toArray().first()["items"].toArray();
    // The first item belongs to the first shooter in the list's order, which sorts by
    // tvkey(Nachname) and breaks ties by rowid.
    const QJsonObject first = items.first().toObject();
    EXPECT_EQ(first["field"].toString(), QStringLiteral("Nachname"));
    EXPECT_EQ(first["band"].toString(), QStringLiteral("DetailBand1"));
    EXPECT_EQ(first["element"].toString(), QStringLiteral("QRDBText1"));
    EXPECT_EQ(first["text"].toString(),
              stored(QStringLiteral("SELECT Nachname FROM C_SHOOTERS ORDER BY "
                                    "tvkey(Nachname), rowid LIMIT 1"))
                  .toString());
}

TEST_F(CliDemoTest, ScoresheetsWithTheValuesGiven) {
    const QString json = path(QStringLiteral("sheet.json"));
    const QString pdf = path(QStringLiteral("sheet.pdf"));
    const QString png = path(QStringLiteral("pages"));
    // One call writes the same printout in all three forms; --dpi 30 keeps the PNG pages small.
    const Result r = cli({"--lang",    "EN",          "print",     "sporting-scoresheet",
                          "--round",   "2",           "--squad",   "4",
                          "--shooter", "Müller Hans", "--shooter", "Bauer Eva",
                          "--json",    json,          "--pdf",     pdf,
                          "--png",     png,           "--dpi",     "30"});
    ASSERT_EQ(r.code, 0) << r.err;
    QFile file(json);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    EXPECT_EQ(doc["paper"]["orientation"].toString(), QStringLiteral("landscape"));
    // Text items are gathered by element name; a later item with the same name replaces an earlier
    // one.
    QHash<QString, QString> texts;
    for (const QJsonValue item : doc["pages"].toArray().first()["items"].toArray())
        if (item["kind"] == QStringLiteral("text"))
            texts.insert(item["element"].toString(), item["text"].toString());
    EXPECT_EQ(texts.value("Round"), QStringLiteral("2"));
    EXPECT_EQ(texts.value("Shooter2"), QStringLiteral("Bauer Eva"));
    // The two --shooter values fill Shooter1 and Shooter2, so Shooter3 is empty or absent, and
    // value() returns an empty string either way.
    EXPECT_EQ(texts.value("Shooter3"), QString());
    EXPECT_EQ(texts.value("QRLabel9"), QStringLiteral("Signature:"));
    // The competition name comes from the demo data, not from an option.
    EXPECT_TRUE(texts.value("compname").startsWith(QStringLiteral("Großer Preis")));
    QFile pdfFile(pdf);
    ASSERT_TRUE(pdfFile.open(QIODevice::ReadOnly));
    // A PDF file starts with these five bytes.
    EXPECT_TRUE(pdfFile.read(5) == "%PDF-");
    // The PNG pages go into the given directory, named after the printout with a three-digit page
    // number.
    EXPECT_TRUE(QFile::exists(png + QStringLiteral("/sporting-scoresheet-001.png")));

    EXPECT_EQ(cli({"print", "scoresheet"}).code, 2); // no output named
}

} // namespace
} // namespace tallyvex::test
