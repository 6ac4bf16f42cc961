#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tallyvex {

/// The office's error log qtv.log in the data folder: one line per error that no window
/// answered. The log is kept only while the file exists; deleting it turns logging off.
class ErrorLog final {
public:
    /// "dd.mm.yy hh:nn QTVA:" + text + CR LF.
    static QByteArray line(const QDateTime& when, const QString& text);
    /// Appends one line when the file exists; never creates it, and a failure to write is
    /// ignored (the error is shown anyway).
    static void append(const QString& logPath, const QString& text,
                       const QDateTime& when = QDateTime::currentDateTime());
};

} // namespace tallyvex
