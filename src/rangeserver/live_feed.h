#pragma once

#include "data/competition_key.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>

class QWebSocket;

namespace tallyvex {

class RangeServer;
class LiveStandingsKeeper;
struct LiveStandings;

/// The standings as the live page reads them: the classes with their entries in place order
/// and the teams, each value a number or null (a round not shot yet), texts as text; `english`
/// is the office's language, the page's first choice.
QByteArray liveStandingsJson(const LiveStandings& standings, qint64 version, bool english);

/// The live results for the shooters' phones, served by the range server: the page at /live,
/// the standings at /api/live and a WebSocket at /live/ws that pushes them after every stored
/// score. Everything here only reads, answers without a device token, and can be switched off
/// by the office. Open pages are bounded, and a page that does not take what is pushed is let
/// go rather than held on to: a slow phone never holds the server up.
class LiveFeed final : public QObject {
    Q_OBJECT
public:
    explicit LiveFeed(RangeServer& server, QObject* parent = nullptr);
    ~LiveFeed() override;

    void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }
    /// How many pages may follow the push at once; more are refused (they poll instead).
    void setMaxClients(int n) { maxClients_ = n; }
    int clients() const { return int(sockets_.size()); }

    /// Reads the standings and sends them to every open page now.
    void push();

Q_SIGNALS:
    /// The standings went out to this many pages.
    void pushed(int pages);

private:
    void takeConnections();
    QByteArray currentJson();

    RangeServer& server_;
    bool enabled_ = true;
    int maxClients_ = 48;
    qint64 version_ = 0;
    QByteArray json_;
    std::unique_ptr<LiveStandingsKeeper> keeper_; ///< of the competition served
    CompetitionKey keeperCompetition_;
    qint64 jsonRevision_ = -1;
    QTimer pushSoon_;
    std::vector<std::unique_ptr<QWebSocket>> sockets_;
};

/// A page that holds this much unsent data is too slow to follow and is let go.
inline constexpr qint64 kLiveBacklogBytes = 512 * 1024;

} // namespace tallyvex
