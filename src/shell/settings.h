#pragma once

#include <QByteArray>
#include <QString>

namespace tallyvex {

class TDM;

/// The web address printed at the head of every printout when the office has not set its own.
QString defaultWebAddress();
/// The settings file of the data folder, tallyvex.ini.
QString settingsPath(const QString& dataFolder);
/// The contents of a new settings file.
QByteArray defaultSettingsFile();
/// The web address of tallyvex.ini (key webAddress), else the default.
QString readWebAddress(const QString& dataFolder);

/// Where the office publishes its result pages for a web server that copies the folder (key
/// publishFolder of tallyvex.ini; empty: nothing is published) and at most how often (key
/// publishEverySeconds, 30 when not set or not a number of 1 or more).
struct PublishSettings {
    QString folder;
    int everySeconds = 30;
};
PublishSettings readPublishSettings(const QString& dataFolder);

/// Whether the range server shows the live results at /live (key livePage of tallyvex.ini):
/// on unless the office wrote false, no, off or 0.
bool readLivePageOn(const QString& dataFolder);

/// The address the referees' devices open for range scoring (key rangeAddress of tallyvex.ini,
/// for example http://192.168.1.20:8080/, as the range-scoring window shows it). While it is
/// set, the scoresheets printed from the timetable carry a QR code that opens their squad and
/// round on a device. Empty when not set, or when it is no http or https address.
QString readRangeAddress(const QString& dataFolder);

/// The competition the office chose last in the window program (key lastCompetition of
/// tallyvex.ini); the command-line program works on it unless told another. 0 when none.
qint64 readLastCompetition(const QString& dataFolder);
/// Stores that choice in tallyvex.ini, keeping every other line of the file as it is (the
/// office's comments included). Raises FileError when the file cannot be written.
void storeLastCompetition(const QString& dataFolder, qint64 key);

/// How many of its own backups the window program keeps in backup/ (key backupsKept of
/// tallyvex.ini, 1 to 1000); 20 when the file does not say.
int readBackupsKept(const QString& dataFolder);

/// The settings row of GENERELL as the start reads it.
struct GeneralSettings {
    QString currency;
    QString language;
};
/// Reads WAEHRUNG and LANGUAGE of the first GENERELL row; empty texts when there is none.
GeneralSettings readGeneralSettings(TDM& tdm);
/// Stores the UI language in GENERELL.LANGUAGE for the next start (adding the row if missing).
void storeLanguage(TDM& tdm, const QString& language);

} // namespace tallyvex
