/*
 * Formats one timestamped line per error and appends it to the log, only while the log file
 * exists.
 */
#include "error_log.h"

#include <QFile>

namespace tallyvex {

// Two-digit year and 24-hour time, then " QTVA:", the text as UTF-8 and a CR LF ending.
QByteArray ErrorLog::line(const QDateTime& when, const QString& text) {
    return (when.toString(QStringLiteral("dd.MM.yy hh:mm")) + QStringLiteral(" QTVA:") + text)
               .toUtf8() +
           "\r\n";
}

void ErrorLog::append(const QString& logPath, const QString& text, const QDateTime& when) {
    if (logPath.isEmpty() || !QFile::exists(logPath))
        return;
    QFile file(logPath);
    // ExistingOnly: a file removed in the meantime stays removed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return;
    file.write(line(when, text));
    file.flush();
    file.close();
}

} // namespace tallyvex
