#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tallyvex {

/// A result page for the range's web site, written line by line in the bytes the office's
/// pages have always had: Windows-1252, CR LF after every line. A character that Windows-1252
/// cannot hold (a Polish or Czech letter in a name) is written as a numeric character
/// reference, so every name survives whatever the reader's browser assumes.
class HtmlPage {
public:
    /// Appends a line of markup as it stands.
    void line(const QString& markup);
    const QByteArray& bytes() const { return bytes_; }

    /// Writes the page through a save-file: an earlier page of the same name is replaced only
    /// once the new one is complete. Raises FileError naming the path when it cannot be written.
    void save(const QString& path) const;

private:
    QByteArray bytes_;
};

/// Opens a result page: the markup's head and the competition's two name lines as its first
/// line, as every result and team page of the office begins.
void htmlPageHead(HtmlPage& page, const QString& name1, const QString& name2);

/// A stored text as page text: & < > and " escaped, so a club called "Jagd & Sport" or a name
/// typed with a "<" shows as typed and cannot open a tag; on one line (oneLineText), so no
/// stray control byte or bare line break reaches the page.
QString htmlText(const QString& text);

/// A whole-number result as the pages print it: the number without leading zeros, nothing for
/// 0 or an empty field, a minus sign kept.
QString htmlResult(const QVariant& value);

/// The text as Windows-1252 bytes; what the code page cannot hold becomes "&#NNN;".
QByteArray toWindows1252Html(const QString& text);

/// A file name built from texts the office typed (competition or class names): path separators,
/// characters no file system takes and control characters become "_", so the page stays in the
/// data folder; leading dots and blanks are dropped, so the name can never climb out of the folder
/// or hide the file.
QString cleanFileName(const QString& name);

/// What the office is told once a page is written: the folder and the file's name, as they
/// really are.
QString htmlWrittenMessage(bool english, bool allClasses, const QString& path);

} // namespace tallyvex
