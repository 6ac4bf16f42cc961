/*
 * Checks the HTML page writer's helpers: lines encoded in the Windows-1252 code page with CRLF
 * ends, escaping and cleaning of text values, printing of result numbers, file names made from
 * typed text, and saving that overwrites an existing file or throws a FileError.
 */
#include "data/errors.h"
#include "reports/html_page.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyvex;

namespace {

TEST(HtmlPage, LinesAreWindows1252WithReferencesForWhatItCannotHold) {
    HtmlPage page;
    // Characters the code page lacks become numeric character references; the emoji, outside the
    // 16-bit range, becomes one reference for its whole code point rather than two.
    page.line(QStringLiteral("Müller €5 – Łukasz 😀"));
    // An empty line still ends with CRLF, so the page holds two line ends.
    page.line(QString());
    EXPECT_EQ(page.bytes(), QByteArray("M\xFCller \x80"
                                       "5 \x96 &#321;ukasz &#128512;\r\n\r\n"));
}

TEST(HtmlPage, TextValuesAreEscapedAndResultsPrintedWithoutZero) {
    // Each of &, <, > and the double quote becomes its entity while umlauts pass unchanged.
    EXPECT_EQ(htmlText(QStringLiteral("Jagd & Sport <\"Süd\">")),
              QStringLiteral("Jagd &amp; Sport &lt;&quot;Süd&quot;&gt;"));
    // A name stored with control characters stays on its line and whole.
    EXPECT_EQ(htmlText(QStringLiteral("Mül") + QChar(0) + QStringLiteral("ler\nJo\x1b\tsef")),
              QStringLiteral("Müller Jo\tsef"));
    // Null and zero both print as empty text; a numeric string loses its leading zero.
    const struct {
        QVariant value;
        const char* text;
    } results[] = {{QVariant(), ""}, {0, ""}, {25, "25"}, {-3, "-3"}, {QString("07"), "7"}};
    for (const auto& r : results)
        EXPECT_EQ(htmlResult(r.value), QLatin1String(r.text)) << r.value.toString().toStdString();
}

TEST(HtmlPage, FileNamesFromTypedTextStayInTheFolder) {
    // The expected names turn each separator or reserved character into an underscore, drop
    // leading dots so nothing climbs out of the folder, and turn an empty result into a single
    // underscore.
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"Herbstcup 12.10.2025", "Herbstcup 12.10.2025"},
        {"Trap/Skeet: Final?", "Trap_Skeet_ Final_"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"a\\b|c*d\"e<f>g", "a_b_c_d_e_f_g"},
        {"..", "_"},
        {"", "_"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleanFileName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.clean)) << c.typed;
}

TEST(HtmlPage, SavingReplacesAnEarlierPageOrNamesThePathItCouldNotWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    HtmlPage first, second;
    first.line(QStringLiteral("<html>"));
    second.line(QStringLiteral("<body>"));
    // The second, shorter page must replace the first completely, leaving nothing of "<html>"
    // behind.
    first.save(path);
    second.save(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<body>\r\n"));

    const QString missing = dir.filePath(QStringLiteral("no/such/folder/page.html"));
    try {
        // The folder does not exist, so save throws a FileError whose message carries the path in
        // native separators.
        first.save(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(missing)));
    }
}

} // namespace
