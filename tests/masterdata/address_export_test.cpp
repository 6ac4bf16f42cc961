/*
 * Checks the address export from single conversions up to whole files. toWindows1252 and
 * addressLine are tested alone. exportAddresses is then driven through the fixture's shooter and
 * club cursors, and the test reads back the exact bytes it writes. A list is written in the
 * cursor's current index order and appended to whatever the file already held. A failed open or a
 * write cut short must leave the file as it was and raise a FileError naming the path or the
 * cause. The last test covers the confirmation text for each list and flag.
 */
#include "masterdata/address_export.h"

#include "data/errors.h"
#include "masterdata_fixture.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>

namespace tallyvex::test {
namespace {

// Each case pairs a text with the exact bytes toWindows1252 must return, and every character
// without a code-page byte becomes one "?". The "Łódź" bytes are split into two adjacent literals
// because a C++ hex escape swallows every following hex digit, and "d" is one.
TEST(Windows1252, MapsLatin1AndTheTypographicBlockAndMarksTheRest) {
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QStringLiteral("Müller Öß"), QByteArray("M\xfcller \xd6\xdf")},
        {QStringLiteral("€ „Jäger“ – Œ Ÿ ™"),
         QByteArray("\x80 \x84J\xe4ger\x93 \x96 \x8c \x9f \x99")},
        {QStringLiteral("Łódź"), QByteArray("?\xf3"
                                            "d?")},
        // C1 control codes are no characters of the code page; a character outside the basic
        // plane is one "?", not two.
        {QString(QChar(0x81)) + QStringLiteral("x") + QString::fromUcs4(U"\U0001F3AF"),
         QByteArray("?x?")},
    };
    // The streamed text names the failing case in the test output.
    for (const auto& c : cases)
        EXPECT_EQ(toWindows1252(c.text), c.bytes) << c.text.toStdString();
}

// Every field is quoted, the empty second one included, and inner quotes are doubled, so Weg "3"
// becomes "Weg ""3""". Every line ends in CRLF.
TEST(AddressLine, QuotesEveryFieldAndDoublesQuotesInside) {
    EXPECT_EQ(addressLine({"Huber", "", "Weg \"3\"", "1010", "Wien", "AUT"}),
              QByteArray("\"Huber\",\"\",\"Weg \"\"3\"\"\",\"1010\",\"Wien\",\"AUT\"\r\n"));
    // One record stays one line: line breaks become blanks, a NUL is left out.
    EXPECT_EQ(addressLine({QStringLiteral("Bad\r\nIschl"),
                           QStringLiteral("a") + QChar(0) + QStringLiteral("b\nc")}),
              QByteArray("\"Bad  Ischl\",\"ab c\"\r\n"));
}

// Adds the full path of a list's export file inside the fixture's data folder, as exportAddresses
// is given it.
class AddressExportTest : public MasterDataTest {
protected:
    QString path(AddressList list) const { return dir.filePath(addressFileDef(list).fileName); }
};

// Alt has no street and carries a WK_VEREIN value, yet its line has only the six fields with an
// empty third one, so the club field is not written.
TEST_F(AddressExportTest, ShooterFileIsByteExactInTheShownOrderAndAppendedEachTime) {
    addShooter({{"Nachname", "Wöhrle"},
                {"Vorname", "Jürgen"},
                {"Strasse", "Hauptstraße 1"},
                {"Postleitzahl", "01067"},
                {"Ort", "Dresden"},
                {"Land", "GER"}});
    addShooter({{"Nachname", "Alt"},
                {"Vorname", "Anna"},
                {"Postleitzahl", "6020"},
                {"Ort", "Innsbruck"},
                {"Land", "AUT"},
                {"WK_VEREIN", "SV Tirol"}});
    Cursor& c = shooters();
    // Under I_Nachname, Alt sorts before Wöhrle, which is the order of the lines in block.
    c.setIndexName(QStringLiteral("I_Nachname"));

    // The literal is split after the escaped byte for the same reason as in the code-page test:
    // the "e" that follows would otherwise join the hex escape.
    const QByteArray block = "\"Alt\",\"Anna\",\"\",\"6020\",\"Innsbruck\",\"AUT\"\r\n"
                             "\"W\xf6hrle\",\"J\xfcrgen\",\"Hauptstra\xdf"
                             "e 1\",\"01067\","
                             "\"Dresden\",\"GER\"\r\n";
    // The return value is the number of records written, and the cursor is left at eof after the
    // walk.
    EXPECT_EQ(exportAddresses(c, AddressList::Shooters, path(AddressList::Shooters)), 2);
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Shooters).fileName), block);

    // Under I_PLZ, "01067" sorts before "6020", so the Wöhrle line comes first. The second export
    // is appended, so the file must hold block followed by the reordered pair.
    c.setIndexName(QStringLiteral("I_PLZ"));
    exportAddresses(c, AddressList::Shooters, path(AddressList::Shooters));
    // Swaps the two lines by cutting block where the Wöhrle line starts.
    const QByteArray byPostcode =
        block.mid(block.indexOf("\"W")) + block.left(block.indexOf("\"W"));
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Shooters).fileName), block + byPostcode);
}

// The club line takes Vereinsname, Ansprechperson, an empty field, Postleitzahl and Ort, and ends
// with Abkuerzung ("SUI") rather than the numeric Land 41.
TEST_F(AddressExportTest, ClubFileEndsWithTheShortFieldAndKeepsWhatTheFileHeld) {
    {
        // The inner block closes the QFile, so "earlier" is on disk before the export opens the
        // file again.
        QFile f(path(AddressList::Clubs));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    addClub({{"Vereinsname", "SC \"Hubertus\""},
             {"Ansprechperson", "Eva Roth"},
             {"Abkuerzung", "SUI"},
             {"Land", 41},
             {"Postleitzahl", "8000"},
             {"Ort", "Zürich"}});
    exportAddresses(clubs(), AddressList::Clubs, path(AddressList::Clubs));
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Clubs).fileName),
              QByteArray("earlier\r\n\"SC \"\"Hubertus\"\"\",\"Eva Roth\",\"\",\"8000\","
                         "\"Z\xfcrich\",\"SUI\"\r\n"));
}

// The cursor holds an unposted Ort. The written line already contains "Graz", so the export posts
// the row first, and the cursor ends in Browse.
TEST_F(AddressExportTest, RowBeingEditedIsStoredBeforeItIsWritten) {
    addShooter({{"Nachname", "Berg"}});
    Cursor& c = shooters();
    c.first();
    c.edit();
    c.setValue(QStringLiteral("Ort"), QStringLiteral("Graz"));
    exportAddresses(c, AddressList::Shooters, path(AddressList::Shooters));
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Shooters).fileName),
              QByteArray("\"Berg\",\"\",\"\",\"\",\"Graz\",\"\"\r\n"));
    EXPECT_EQ(c.state(), Cursor::State::Browse);
}

// The "missing" folder does not exist, so the file cannot be opened. The message must contain the
// path with native separators, and no file may be left behind.
TEST_F(AddressExportTest, FileThatCannotBeWrittenNamesThePathAndLeavesNothing) {
    addShooter({{"Nachname", "Berg"}});
    const QString bad =
        dir.filePath(QStringLiteral("missing/") + addressFileDef(AddressList::Shooters).fileName);
    try {
        exportAddresses(shooters(), AddressList::Shooters, bad);
        // Reached only when exportAddresses returns instead of throwing.
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(bad)))
            << e.message().toStdString();
    }
    EXPECT_FALSE(QFile::exists(bad));
}

// The disk running full halfway through the export: the file keeps exactly what it held, and
// the message says why. The limit on a file's size stands in for the full disk.
TEST_F(AddressExportTest, AFailedWriteLeavesTheFileAsItWasAndNamesTheCause) {
    // Each line is about 32 bytes, so 200 shooters need over 6000 bytes and cross the 4096-byte
    // limit partway through.
    for (int i = 0; i < 200; ++i)
        addShooter({{"Nachname", QStringLiteral("Schütze %1").arg(i)}, {"Ort", "Graz"}});
    const QString file = path(AddressList::Shooters);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"earlier\",\"export\"\r\n");
    }
    const QByteArray before = fileBytes(addressFileDef(AddressList::Shooters).fileName);

    // The old limit is kept so it can be restored after the export.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By POSIX, a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default.
    // Ignoring it makes the write fail with EFBIG instead, and the export then reports that
    // failure.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so setrlimit can raise the soft limit
    // back afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString message;
    try {
        exportAddresses(shooters(), AddressList::Shooters, file);
    } catch (const FileError& e) {
        message = e.message();
    }
    // The limit and the handler are restored before any check, so the follow-up export and later
    // tests run without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_TRUE(message.contains(QStringLiteral("die Datei ist zu groß geworden")))
        << message.toStdString();
    // Nothing of the partial export may remain: the file equals the bytes read before.
    EXPECT_EQ(fileBytes(addressFileDef(AddressList::Shooters).fileName), before);
    // The next export appends after the earlier one, not after a cut line.
    exportAddresses(shooters(), AddressList::Shooters, file);
    // With the limit gone, the new lines must follow the earlier intact content.
    EXPECT_TRUE(fileBytes(addressFileDef(AddressList::Shooters).fileName).startsWith(before));
}

// For shooters, both flag values give the same English text. For clubs, false gives the German
// text and true the English one. The path appears in quotes exactly as passed.
TEST(AddressExportMessage, ShowsTheRealPathInTheLanguage) {
    const QString p = QStringLiteral("/home/office/Tallyvex/f.txt");
    EXPECT_EQ(addressExportMessage(AddressList::Shooters, p, false),
              QStringLiteral(
                  "All shooters have been exported to file: \"/home/office/Tallyvex/f.txt\"!"));
    EXPECT_EQ(addressExportMessage(AddressList::Shooters, p, true),
              addressExportMessage(AddressList::Shooters, p, false));
    EXPECT_EQ(
        addressExportMessage(AddressList::Clubs, p, false),
        QStringLiteral("Alle Adressdaten wurden exportiert in: \"/home/office/Tallyvex/f.txt\"!"));
    EXPECT_EQ(
        addressExportMessage(AddressList::Clubs, p, true),
        QStringLiteral("All data have been exported to file: \"/home/office/Tallyvex/f.txt\"!"));
}

} // namespace
} // namespace tallyvex::test
