/*
 * Unpacks an .xlsx file's zip container into memory and parses three of its XML parts so tests can
 * check sheet names and the first sheet's cells without a spreadsheet library. The constructor
 * reads the file, inflates every zip member into files_, then readSheets builds the sheet list,
 * the shared-string table and the cell map from those stored parts. The accessors only return what
 * the constructor stored, so a reader that could not open or unzip its file has no files and
 * reports not ok.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <zlib.h>

namespace tallyvex::test {

/// Reads back what a test needs of an .xlsx workbook: the files of its zip container, the sheet
/// names, and the cells of the first sheet by reference ("A1") with their kind.
class XlsxReader {
public:
    // One cell as a test sees it: shared strings are already resolved to their text, and number is
    // true only for cells typed "n" or left untyped.
    struct Cell {
        QString value;
        bool number = false;
        int style = 0;
    };

    explicit XlsxReader(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return;
        readZip(f.readAll());
        readSheets();
    }

    // False when the file could not be opened or no zip end record was found, since files_ then
    // stays empty.
    bool ok() const { return !files_.isEmpty(); }
    QByteArray file(const QString& name) const { return files_.value(name); }
    const QStringList& sheetNames() const { return sheets_; }
    const QMap<QString, Cell>& cells() const { return cells_; }
    // An unknown reference, or a cell with no v element, yields a default Cell: empty value, not a
    // number, style 0.
    Cell cell(const QString& ref) const { return cells_.value(ref); }

private:
    // Zip fields are little-endian, so the bytes 0x10 0x00 0x00 0x00 read as 16.
    static quint32 u32(const QByteArray& b, qsizetype at) {
        return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 |
               quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
    }
    static quint16 u16(const QByteArray& b, qsizetype at) {
        return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
    }

    void readZip(const QByteArray& zip) {
        // The central directory, found from its end record, lists every file.
        const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
        if (end < 0)
            return;
        // By the zip format, offset 16 of the end record holds where the central directory starts
        // and offset 10 the total number of entries.
        qsizetype at = u32(zip, end + 16);
        const int count = u16(zip, end + 10);
        for (int i = 0; i < count; ++i) {
            const int method = u16(zip, at + 10);
            const quint32 packed = u32(zip, at + 20), size = u32(zip, at + 24);
            const int nameLength = u16(zip, at + 28), extra = u16(zip, at + 30),
                      comment = u16(zip, at + 32);
            const quint32 local = u32(zip, at + 42);
            const QString name = QString::fromUtf8(zip.mid(at + 46, nameLength));
            // Each central-directory header is 46 fixed bytes followed by its name, extra field
            // and comment, so this steps to the next header.
            at += 46 + nameLength + extra + comment;
            // The data starts after the local header's own 30 bytes, name and extra field, whose
            // lengths can differ from the central copy, so they are read from the local header.
            const qsizetype data = local + 30 + u16(zip, local + 26) + u16(zip, local + 28);
            const QByteArray raw = zip.mid(data, packed);
            // Method 0 means the member is stored uncompressed; anything else is treated as
            // deflate.
            files_.insert(name, method == 0 ? raw : inflate(raw, size));
        }
    }

    static QByteArray inflate(const QByteArray& raw, quint32 size) {
        QByteArray out(qsizetype(size), '\0');
        z_stream z{};
        // A negative window size makes zlib read raw deflate data without a zlib header, which is
        // how zip stores it.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
        z.avail_in = uInt(raw.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = uInt(out.size());
        ::inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return out;
    }

    // Reads the sheet names from the workbook, every t element of the shared strings in order, and
    // then only the first worksheet.
    void readSheets() {
        QXmlStreamReader book(files_.value(QStringLiteral("xl/workbook.xml")));
        while (!book.atEnd())
            if (book.readNext() == QXmlStreamReader::StartElement &&
                book.name() == QLatin1String("sheet"))
                sheets_ << book.attributes().value(QLatin1String("name")).toString();
        QStringList shared;
        QXmlStreamReader strings(files_.value(QStringLiteral("xl/sharedStrings.xml")));
        while (!strings.atEnd())
            if (strings.readNext() == QXmlStreamReader::StartElement &&
                strings.name() == QLatin1String("t"))
                shared << strings.readElementText();
        QXmlStreamReader sheet(files_.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        QString ref, type;
        int style = 0;
        while (!sheet.atEnd()) {
            if (sheet.readNext() != QXmlStreamReader::StartElement)
                continue;
            // A c element only records its reference, type and style; the value is stored when its
            // following v element is read.
            if (sheet.name() == QLatin1String("c")) {
                ref = sheet.attributes().value(QLatin1String("r")).toString();
                type = sheet.attributes().value(QLatin1String("t")).toString();
                style = sheet.attributes().value(QLatin1String("s")).toInt();
            } else if (sheet.name() == QLatin1String("v")) {
                const QString v = sheet.readElementText();
                // For type "s" the value is an index into the shared strings, so v "2" gives the
                // third string; an index out of range gives an empty value.
                cells_.insert(ref,
                              type == QLatin1String("s")
                                  ? Cell{shared.value(v.toInt()), false, style}
                                  : Cell{v, type.isEmpty() || type == QLatin1String("n"), style});
            }
        }
    }

    QMap<QString, QByteArray> files_;
    QStringList sheets_;
    QMap<QString, Cell> cells_;
};

} // namespace tallyvex::test
