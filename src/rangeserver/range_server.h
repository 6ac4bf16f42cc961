#pragma once

#include "data/competition_copy.h"
#include "data/competition_key.h"
#include "scoring/score_checks.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QUrlQuery>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>

namespace tallyvex {

class TDM;
class LogSync;
class RangeHttpFront;

/// What the server needs to know of the open competition. Handed in whole, so that the server
/// never reads the session of the window program behind the office's back. Its rounds and
/// clays per round are the exception: the server reads them as stored at each request, so that
/// it takes what the score grid takes even after the office changed the setup.
struct RangeSetting {
    CompetitionKey competition;
    CompetitionCopy copy;
    QString name1;
    QString name2;
    bool english = false; ///< the office's language, the page's first choice
};
/// The setting of a competition as the window program and the command line hold it.
RangeSetting rangeSetting(CompetitionKey competition, const CompetitionCopy& copy,
                          const QString& name1, const QString& name2, bool english);

/// The limits that keep a device, or anything else on the range's network, from tying the
/// server up.
struct RangeLimits {
    int maxHeaderBytes = 8 * 1024;
    int maxBodyBytes = 16 * 1024;
    int maxConnections = 64;
    int requestTimeoutMs = 10000;  ///< a request must arrive whole within this time
    int pairingTriesPerMinute = 5; ///< wrong codes from one address before the pause
    int pairingPauseSeconds = 60;
    int pairingCodeMinutes = 10; ///< how long a pairing code is valid
};

/// A request as a route sees it. `device` is set on routes that need a paired device.
struct RangeRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QByteArray body;
    QHostAddress remote;
    QHash<QByteArray, QByteArray> headers; ///< names in lower case
    qint64 device = 0;
    QString deviceName;
};

struct RangeReply {
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QVector<std::pair<QByteArray, QByteArray>> headers;

    static RangeReply json(const QByteArray& body, int status = 200);
    /// {"error": message} with the status.
    static RangeReply error(int status, const QString& message);
};

/// The range-side server: the page for the referees' phones and tablets and its API, on the
/// range's own network. It listens only between start() and stop() (or its end). Everything but
/// the page itself and pairing needs a paired device's token, sent in the Authorization header;
/// no route reaches an office command.
///
/// Routes are kept in one table; other parts of the program add theirs (addRoute) before or
/// while serving. Every request is size-limited and must arrive within the request timeout; a
/// WebSocket upgrade is handed over to whoever listens to newWebSocketConnection of http().
class RangeServer final : public QObject {
    Q_OBJECT
public:
    enum class Access {
        Public, ///< answers anyone on the network: the page, pairing, read-only live views
        Device, ///< needs a paired device's token
    };
    using Handler = std::function<RangeReply(const RangeRequest&)>;

    RangeServer(TDM& tdm, RangeSetting setting, QObject* parent = nullptr);
    ~RangeServer() override;

    /// Starts listening; false with a message naming the address and port when it cannot (a
    /// port in use, an address not of this machine).
    bool start(const QHostAddress& address, quint16 port, QString* error = nullptr);
    /// Stops listening. Scorecards stored and waiting for the disk are answered first, so that
    /// a device is told what became of them.
    void stop();
    bool isServing() const;
    quint16 port() const { return port_; }
    QHostAddress address() const { return address_; }

    /// Adds a route; a later route for the same method and path replaces the earlier one.
    void addRoute(const QByteArray& method, const QString& path, Access access, Handler handler);

    /// The code a device types once to pair; renewed when it has expired.
    QString pairingCode();
    QDateTime pairingCodeExpires() const { return codeExpires_; }
    void renewPairingCode();

    const RangeSetting& setting() const { return setting_; }
    void setSetting(RangeSetting setting) { setting_ = std::move(setting); }
    const RangeLimits& limits() const { return limits_; }
    void setLimits(const RangeLimits& limits) { limits_ = limits; }
    /// The clock the server reads (tests set their own).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    QDateTime now() const { return clock_(); }

    /// The HTTP server underneath, for WebSocket upgrades.
    RangeHttpFront& http() { return *front_; }
    TDM& tdm() { return tdm_; }

    /// Answers one request as if it had come over the network (the route table, the token check
    /// and the limits on the body included). Used by the HTTP front and by tests.
    RangeReply answer(RangeRequest request);
    /// Answers requests that arrived together, in their order, in one transaction: each
    /// scorecard is still stored or refused whole (a savepoint of its own), and all of them are
    /// committed together. `answered` gets the replies once that commit is on the disk: the
    /// commit does not wait for the disk, the log file is synced on a thread of its own while
    /// the office types on, and the answers go out on a later turn of the event loop. A device
    /// is never told "stored" before its scorecard is on the disk. When the commit or the sync
    /// fails, every one of them is answered "not stored", so that the devices send again (a
    /// scorecard sent again is stored once). The windows hear of what was stored after the
    /// commit.
    void answerTogether(QVector<RangeRequest> requests,
                        std::function<void(QVector<RangeReply>)> answered);
    /// The sync of the stored scorecards (tests make it fail or wait).
    LogSync& logSync() { return *logSync_; }

Q_SIGNALS:
    void pairingCodeChanged(const QString& code);
    /// A device was paired, or its scorecards counted.
    void devicesChanged();
    /// A scorecard left a conflict for the office.
    void conflictsChanged();
    void servingChanged(bool serving);

private:
    struct Route {
        QByteArray method;
        QString path;
        Access access;
        Handler handler;
    };
    struct Tries {
        QVector<QDateTime> failures;
        QDateTime pausedUntil;
    };

    void addOwnRoutes();
    RangeReply pair(const RangeRequest& request);
    RangeReply setupReply(const RangeRequest& request);
    RangeReply dayReply(const RangeRequest& request);
    RangeReply squadReply(const RangeRequest& request);
    RangeReply scorecardReply(const RangeRequest& request);
    RangeReply staticFile(const QString& resource, const QByteArray& type) const;
    ScoreLimits scoreLimits();
    /// Tells the windows what was stored and changed: at once, or after the commit of the
    /// requests answered together, then once for all of them.
    void tellWindows();

    TDM& tdm_;
    RangeSetting setting_;
    RangeLimits limits_;
    std::function<QDateTime()> clock_;
    std::unique_ptr<LogSync> logSync_;
    std::unique_ptr<RangeHttpFront> front_;
    QVector<Route> routes_;
    QHostAddress address_;
    quint16 port_ = 0;
    QString code_;
    QDateTime codeExpires_;
    QHash<QString, Tries> tries_;
    /// What the windows are to hear of once it is committed.
    struct Notices {
        QVector<qint64> stored; ///< entries whose round took a device's value
        bool conflicts = false;
        bool devices = false;
    };
    Notices notices_;
    bool together_ = false; ///< answering requests that share one commit
};

/// The plain refusal of a wrong pairing code and of a token the server does not know: the two
/// must not be told apart.
QString rangeRefusal();

} // namespace tallyvex
