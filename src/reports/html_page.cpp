/*
 * Turns result-page text into the bytes of the page file. htmlText escapes and flattens stored
 * texts. HtmlPage::line encodes each markup line through toWindows1252Html, ends it with CR LF and
 * keeps the bytes until save passes them to writeWholeFile. The other helpers shape what goes into
 * and around a page: printed results, a file name made from typed names, and the message shown
 * once the page is written.
 */
#include "html_page.h"

#include "data/control_characters.h"
#include "data/whole_file.h"

#include <QDir>
#include <QFileInfo>
#include <array>

namespace tallyvex {

namespace {

/// The characters Windows-1252 puts at 0x80..0x9F; 0 where the code page leaves a gap.
constexpr std::array<char16_t, 32> kHighControls{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

/// The Windows-1252 byte of a character; 0 when the code page has none.
unsigned char windows1252(char32_t c) {
    // Below 0x80, and from 0xA0 to 0xFF, the code point is its own byte; for example U+00E9 gives
    // byte 0xE9.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    // Entry i of the table stands for byte 0x80 + i, and the zero entries are skipped so a gap can
    // never match.
    for (size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

} // namespace

QByteArray toWindows1252Html(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // NUL is written as a raw byte because windows1252 also returns 0 for it, which would
        // otherwise turn it into a character reference.
        if (c == 0) {
            out.append('\0');
            continue;
        }
        // A character with no byte becomes its decimal reference: U+0141 is written as "&#321;".
        if (const unsigned char b = windows1252(c))
            out.append(static_cast<char>(b));
        else
            out.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    return out;
}

void HtmlPage::line(const QString& markup) {
    bytes_.append(toWindows1252Html(markup));
    bytes_.append("\r\n");
}

void HtmlPage::save(const QString& path) const {
    writeWholeFile(path, bytes_);
}

void htmlPageHead(HtmlPage& page, const QString& name1, const QString& name2) {
    page.line(QStringLiteral("<html>"));
    page.line(QStringLiteral("<head>"));
    page.line(QStringLiteral("</head>"));
    page.line(QStringLiteral("<body>"));
    page.line(QStringLiteral("<p align=\"center\"><font face=\"Arial\" size=\"5\"><b>") +
              htmlText(name1) + QLatin1Char('-') + htmlText(name2) +
              QStringLiteral("</b></font></p>"));
}

QString htmlText(const QString& stored) {
    const QString text = oneLineText(stored);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            out += QStringLiteral("&quot;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString htmlResult(const QVariant& value) {
    // A null variant and a value whose toLongLong is 0 both print as nothing, and text that is not
    // a number also reads as 0; 7 prints "7" and -5 prints "-5".
    if (value.isNull())
        return {};
    const qint64 n = value.toLongLong();
    return n == 0 ? QString() : QString::number(n);
}

QString cleanFileName(const QString& name) {
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    QString out;
    out.reserve(name.size());
    for (const QChar c : name)
        out += (c.unicode() < 0x20 || forbidden.contains(c)) ? QLatin1Char('_') : c;
    qsizetype start = 0;
    // Each forbidden character has already become "_", so "../Klasse A" is now ".._Klasse A", and
    // cutting leading dots and blanks leaves "_Klasse A"; a name made only of dots or blanks ends
    // up empty and is returned as "_".
    while (start < out.size() && (out[start] == QLatin1Char('.') || out[start].isSpace()))
        ++start;
    out = out.mid(start);
    return out.isEmpty() ? QStringLiteral("_") : out;
}

QString htmlWrittenMessage(bool english, bool allClasses, const QString& path) {
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (english)
        return QStringLiteral("html-file has been exported to folder %1\n%2")
            .arg(folder, file.fileName());
    // Only the German text uses allClasses, putting "!" after the folder; the English one ignores
    // it.
    return QStringLiteral("html-datei im verzeichnins %1 erstellt%2\n%3")
        .arg(folder, allClasses ? QStringLiteral("!") : QString(), file.fileName());
}

} // namespace tallyvex
