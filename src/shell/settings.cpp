/*
 * Reads the office's choices from tallyvex.ini in the data folder and from the GENERAL table. Each
 * reader opens the ini file anew and falls back to a fixed default when a key is missing or out of
 * range. storeLastCompetition edits the file as raw text instead of through QSettings, so the
 * office's comments survive. The GENERAL reads and writes go through a guard that leaves the
 * cursor open or closed as it was found.
 */
#include "settings.h"

#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/tdm.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <QUrl>

namespace tallyvex {

QString defaultWebAddress() {
    return QStringLiteral("www.tallyvex.org");
}

QString settingsPath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("tallyvex.ini"));
}

// A new file gets explanatory comment lines and a [General] section with webAddress set to the
// default.
QByteArray defaultSettingsFile() {
    return "; Settings of this Tallyvex installation.\n"
           "; webAddress: the web address printed at the head of every printout,\n"
           "; for example the address of your club.\n"
           "[General]\n"
           "webAddress=" +
           defaultWebAddress().toUtf8() + "\n";
}

QString readWebAddress(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    // A missing key or one holding only spaces falls back to the default address.
    const QString text = ini.value(QStringLiteral("webAddress")).toString().trimmed();
    return text.isEmpty() ? defaultWebAddress() : text;
}

PublishSettings readPublishSettings(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    PublishSettings p;
    p.folder = ini.value(QStringLiteral("publishFolder")).toString().trimmed();
    bool ok = false;
    const int every = ini.value(QStringLiteral("publishEverySeconds")).toString().toInt(&ok);
    // The default of 30 stays unless the value is a whole number of 1 or more: "15" gives 15,
    // while "0" or "abc" keep 30.
    if (ok && every >= 1)
        p.everySeconds = every;
    return p;
}

bool readLivePageOn(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    const QString v = ini.value(QStringLiteral("livePage")).toString().trimmed().toLower();
    // A missing key reads as an empty text and so counts as on. Only the four listed words, in any
    // case, switch it off.
    return !(v == QLatin1String("false") || v == QLatin1String("no") || v == QLatin1String("off") ||
             v == QLatin1String("0"));
}

QString readRangeAddress(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    const QString text = ini.value(QStringLiteral("rangeAddress")).toString().trimmed();
    const QUrl url(text, QUrl::StrictMode);
    const bool web =
        url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    return web && !url.host().isEmpty() ? text : QString();
}

namespace {
const QString kLastCompetition = QStringLiteral("lastCompetition");
} // namespace

int readBackupsKept(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    bool ok = false;
    const int n = ini.value(QStringLiteral("backupsKept")).toString().trimmed().toInt(&ok);
    // Out-of-range or unreadable values give 20: "0" and "5000" both become 20.
    return ok && n >= 1 && n <= 1000 ? n : 20;
}

qint64 readLastCompetition(const QString& dataFolder) {
    QSettings ini(settingsPath(dataFolder), QSettings::IniFormat);
    bool ok = false;
    const qint64 key = ini.value(kLastCompetition).toString().trimmed().toLongLong(&ok);
    // Zero, negative or unreadable keys read as 0, meaning none.
    return ok && key > 0 ? key : 0;
}

// Edits the file line by line. Every lastCompetition line in [General] is replaced; without one, a
// line is inserted after the section's last line. Example: "[General]\nwebAddress=x\n[Other]" gets
// the key inserted before "[Other]". A file with no [General] gets the section appended at its
// end. A missing file becomes "[General]\nlastCompetition=N\n".
void storeLastCompetition(const QString& dataFolder, qint64 key) {
    const QString path = settingsPath(dataFolder);
    QByteArray text;
    if (QFile in(path); in.exists()) {
        if (!in.open(QIODevice::ReadOnly))
            throw FileError(QStringLiteral("The settings file %1 cannot be read: %2")
                                .arg(QDir::toNativeSeparators(path), in.errorString()));
        text = in.readAll();
    }
    // QSettings would write the file anew without the comments; only our line is replaced,
    // or added at the end of the [General] section.
    const QByteArray line = kLastCompetition.toLatin1() + '=' + QByteArray::number(key);
    QList<QByteArray> lines = text.split('\n');
    // Splitting text that ends in a newline leaves an empty last piece. It is dropped so the join
    // below does not add a blank line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool replaced = false;
    qsizetype generalEnd = -1;
    bool inGeneral = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray t = lines[i].trimmed();
        if (t.startsWith('[')) {
            // Each section header switches the flag. Lines before the first header, such as
            // leading comments, belong to no section.
            inGeneral = t == "[General]";
            if (inGeneral)
                generalEnd = i;
            continue;
        }
        // Comment and blank lines inside [General] also move the end, so an added key goes after
        // them.
        if (inGeneral)
            generalEnd = i;
        // The text after the key name must start with '=' once trimmed, so a key such as
        // lastCompetitionX is left alone.
        if (inGeneral && t.startsWith(kLastCompetition.toLatin1()) &&
            t.mid(kLastCompetition.size()).trimmed().startsWith('=')) {
            lines[i] = line;
            replaced = true;
        }
    }
    if (!replaced) {
        if (generalEnd < 0) {
            generalEnd = lines.size();
            lines.append("[General]");
        }
        lines.insert(generalEnd + 1, line);
    }
    const QByteArray out = lines.join('\n') + '\n';
    // QSaveFile writes to a temporary file and replaces the settings only on commit, so a failed
    // write leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw FileError(QStringLiteral("The settings file %1 cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString()));
}

namespace {
/// Opens GENERAL for a moment and leaves it as it was found.
class OpenForAMoment final {
public:
    // Remembers whether the cursor was already open; the destructor closes it only if it was not.
    explicit OpenForAMoment(Cursor& c) : c_(c), wasOpen_(c.isOpen()) { c_.open(); }
    ~OpenForAMoment() {
        if (!wasOpen_) {
            // A destructor must not throw, so close errors are logged instead.
            try {
                c_.close();
            } catch (const std::exception& error) {
                logFailure(error);
            } catch (...) {
                logFailure(std::runtime_error("unknown error"));
            }
        }
    }
    OpenForAMoment(const OpenForAMoment&) = delete;
    OpenForAMoment& operator=(const OpenForAMoment&) = delete;

private:
    Cursor& c_;
    bool wasOpen_;
};
} // namespace

GeneralSettings readGeneralSettings(TDM& tdm) {
    Cursor& general = tdm.GENERAL();
    OpenForAMoment guard(general);
    general.first();
    GeneralSettings s;
    // With no row, both texts stay empty. Otherwise the language is trimmed and uppercased, while
    // the currency is kept as stored.
    if (general.eof())
        return s;
    s.currency = general.asString(QStringLiteral("WAEHRUNG"));
    s.language = general.asString(QStringLiteral("LANGUAGE")).trimmed().toUpper();
    return s;
}

void storeLanguage(TDM& tdm, const QString& language) {
    Cursor& general = tdm.GENERAL();
    OpenForAMoment guard(general);
    general.first();
    // An empty table gets its first row; otherwise the first row is edited. The post stores the
    // change either way.
    if (general.eof())
        general.append();
    else
        general.edit();
    general.setValue(QStringLiteral("LANGUAGE"), language);
    general.post();
}

} // namespace tallyvex
