/*
 * Writes the shooter or club address lines to a text file in code page 1252, and reads office
 * files back as UTF-8 or code page 1252. addressFileDef fixes each list's file name and six
 * fields. exportAddresses reads those fields from every cursor row into one block of addressLine
 * lines, then appends the block with POSIX calls, so a failed write can be cut back off the file.
 * toWindows1252 and fromOfficeBytes share the table for the 0x80..0x9F range.
 */
#include "address_export.h"

#include "data/control_characters.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/field_names.h"
#include "data/whole_file.h"

#include <QDir>
#include <QFile>

#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace tallyvex {

const AddressFileDef& addressFileDef(AddressList list) {
    namespace s = fields::shooter;
    // Function-local statics are built on the first call, and the returned reference stays valid
    // for the rest of the run.
    static const AddressFileDef shooters{QStringLiteral("tallyvex_schuetzen_adressdaten.txt"),
                                         {s::Nachname, s::Vorname, QStringLiteral("Strasse"),
                                          QStringLiteral("Postleitzahl"), s::Ort,
                                          QStringLiteral("Land")}};
    static const AddressFileDef clubs{
        QStringLiteral("tallyvex_vereine_adressdaten.txt"),
        {QStringLiteral("Vereinsname"), QStringLiteral("Ansprechperson"), QStringLiteral("Strasse"),
         QStringLiteral("Postleitzahl"), QStringLiteral("Ort"), QStringLiteral("Abkuerzung")}};
    // Any value other than Shooters gives the club definition.
    return list == AddressList::Shooters ? shooters : clubs;
}

namespace {
// Code page 1252 differs from Latin-1 only in 0x80..0x9F, where it holds typographic signs
// instead of control codes; five places there are unused (0).
constexpr char32_t cp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char toCp1252(char32_t c) {
    // ASCII and 0xA0..0xFF map to the same byte value; anything else is looked up in the table,
    // and whatever the table lacks becomes '?'.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i)
        if (cp1252High[i] != 0 && cp1252High[i] == c)
            return char(0x80 + i);
    return '?';
}
} // namespace

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    // toUcs4 joins surrogate pairs, so a character beyond 0xFFFF is one value and becomes a single
    // '?'.
    for (char32_t c : text.toUcs4())
        out.append(toCp1252(c));
    return out;
}

QString fromOfficeBytes(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // Valid UTF-8 wins, so pure ASCII files read the same either way; the byte-order mark is
    // removed only on this path.
    if (!utf8.hasError())
        return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    text.clear();
    text.reserve(bytes.size());
    for (const char b : bytes) {
        const auto u = uchar(b);
        // Only 0x80..0x9F go through the table; every other byte is the code point of the same
        // value.
        const char32_t c = u >= 0x80 && u < 0xA0 ? cp1252High[u - 0x80] : char32_t(u);
        // The five unused places of the code page are kept as the replacement character.
        text += c ? QChar(char16_t(c)) : QChar(QChar::ReplacementCharacter);
    }
    return text;
}

namespace {
[[noreturn]] void addressFileFailed(const QString& path, const QString& cause) {
    throw FileError(inMessageLanguage(QStringLiteral("Die Adressdatei \"%1\" konnte nicht "
                                                     "geschrieben werden: %2."),
                                      QStringLiteral("The address file \"%1\" could not be "
                                                     "written: %2."))
                        .arg(QDir::toNativeSeparators(path), cause));
}
} // namespace

QByteArray addressLine(const QStringList& values) {
    QByteArray line;
    for (int i = 0; i < values.size(); ++i) {
        if (i > 0)
            line.append(',');
        line.append('"');
        // Encoding comes before the quotes are doubled, so a value He said "hi" becomes "He said
        // ""hi""" in the line.
        line.append(toWindows1252(oneLineText(values[i])).replace("\"", "\"\""));
        line.append('"');
    }
    line.append("\r\n");
    return line;
}

int exportAddresses(Cursor& cursor, AddressList list, const QString& path) {
    const AddressFileDef& def = addressFileDef(list);
    QFile file(path);
    // Append creates a missing file and never truncates an existing one. Unbuffered keeps QFile
    // from holding back bytes alongside the raw write below.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        addressFileFailed(path, file.error() == QFileDevice::PermissionsError
                                    ? fileErrorCause(EACCES)
                                    : file.errorString());

    // The whole block is gathered first and written at once, so a failing walk adds nothing.
    QByteArray block;
    int lines = 0;
    {
        ControlsHeld held(cursor);
        QStringList values;
        for (cursor.first(); !cursor.eof(); cursor.next()) {
            values.clear();
            for (const QString& field : def.fields)
                values << cursor.asString(field);
            block.append(addressLine(values));
            ++lines;
        }
    }
    // Written straight to the file, so a failure is known with its cause; the file is then
    // cut back to what it held before, and a failed export adds nothing.
    const int fd = file.handle();
    // The size before writing, which a failure cuts the file back to; a result of -1 skips the
    // cut.
    const off_t before = ::lseek(fd, 0, SEEK_END);
    qint64 written = 0;
    while (written < block.size()) {
        const ssize_t n = ::write(fd, block.constData() + written, size_t(block.size() - written));
        // An interrupted write is retried, and nothing is lost.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write returning 0 made no progress; it is reported as a full disk instead of
            // looping forever.
            const int error = n < 0 ? errno : ENOSPC;
            if (before >= 0 && ::ftruncate(fd, before) != 0) {
                // Nothing more can be done; the message below still names the cause.
            }
            file.close();
            addressFileFailed(path, fileErrorCause(error));
        }
        written += n;
    }
    // fsync forces the bytes out so that a failure shows here. EINVAL, which fsync gives for files
    // that cannot be synced, is not treated as a failure.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const int error = errno;
        if (before >= 0 && ::ftruncate(fd, before) != 0) {
        }
        file.close();
        addressFileFailed(path, fileErrorCause(error));
    }
    file.close();
    // An empty cursor writes nothing and returns 0, but the file has still been created by the
    // open.
    return lines;
}

QString addressExportMessage(AddressList list, const QString& path, bool english) {
    const QString shown = QDir::toNativeSeparators(path);
    if (list == AddressList::Shooters)
        return QStringLiteral("All shooters have been exported to file: \"%1\"!").arg(shown);
    return english ? QStringLiteral("All data have been exported to file: \"%1\"!").arg(shown)
                   : QStringLiteral("Alle Adressdaten wurden exportiert in: \"%1\"!").arg(shown);
}

} // namespace tallyvex
