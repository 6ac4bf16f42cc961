#pragma once

#include "data/competition_key.h"
#include "live_standings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

namespace tallyvex {

class Database;

/// The names the published pages carry in the office's folder: fixed, so that a web server
/// copying the folder always finds the newest standings under the same address.
QString publishedResultsFileName(); ///< the all-classes page
QString publishedTeamsFileName();   ///< the team page

/// What the published pages print besides the standings.
struct PublishedTexts {
    QString webAddress;
    bool english = false;
};

/// Writes the all-classes page and the team page of the standings into the folder. Each page
/// is written beside its target and renamed in only when complete, so whoever copies the folder
/// never reads half a page. Raises FileError naming the path when a page cannot be written.
void publishLivePages(const LiveStandings& standings, const PublishedTexts& texts,
                      const QDateTime& now, const QString& folder);

/// Keeps the published pages of a competition up to date: after each stored score, at most
/// every so many seconds, it computes the standings in memory (no stored place moves) and
/// writes both pages. A failure never reaches the scoring that triggered it: it is reported
/// once through failed(), and again only after a publication has succeeded in between.
class LivePublisher final : public QObject {
    Q_OBJECT
public:
    LivePublisher(Database& db, CompetitionKey competitionKey, QString folder, int everySeconds,
                  PublishedTexts texts, QObject* parent = nullptr);

    /// Writes both pages now; false when they could not be written (see lastError()).
    bool publishNow();
    QString lastError() const { return lastError_; }
    const QString& folder() const { return folder_; }

Q_SIGNALS:
    void published();
    void failed(const QString& message);

private:
    void scoreStored(CompetitionKey competitionKey);

    CompetitionKey key_;
    LiveStandingsKeeper keeper_;
    QString folder_;
    int everyMs_;
    PublishedTexts texts_;
    QTimer timer_;
    QElapsedTimer since_; ///< since the last publication; invalid before the first
    bool failing_ = false;
    QString lastError_;
};

} // namespace tallyvex
