#include "app/main_window.h"
#include "data/database.h"
#include "modal.h"
#include "rangeserver/range_window.h"
#include "scoring/score_events.h"
#include "session_fixture.h"
#include "shell/data_folder.h"
#include "shell/settings.h"
#include "widgets/command_panel.h"
#include "widgets/error_presenter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSpinBox>
#include <QTcpServer>
#include <QWebSocket>

namespace tallyvex::test {
namespace {

bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

/// The surnames of the first class, in place order, as the live page reads them.
QStringList leaders(const QByteArray& json) {
    QStringList names;
    const QJsonArray classes =
        QJsonDocument::fromJson(json).object()[QStringLiteral("classes")].toArray();
    if (!classes.isEmpty())
        for (const QJsonValue e : classes[0].toObject()[QStringLiteral("entries")].toArray())
            names << e.toObject()[QStringLiteral("surname")].toString();
    return names;
}

/// The main window's range scoring over a competition of two shooters in one class: the
/// office switches serving on, closes the window and goes on typing scores.
class RangeMenuTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        prepareDataFolder(dir.path());
        Database& db = tdm().db();
        db.run("INSERT INTO C_COMPETE (ROUNDS, BEZEICHNUNG1) VALUES (3, 'Herbstcup')");
        key = db.lastInsertRowId();
        db.run("INSERT INTO C_COMPDATA (INOREF, Klasse, STARTNUMMER, NACHNAME, R1, TOTAL) "
               "VALUES (?, 'Herren', 1, 'Adler', 20, 20), (?, 'Herren', 2, 'Berg', 18, 18)",
               {key, key});
        berg =
            db.scalar("SELECT AUTOINCREASE FROM C_COMPDATA WHERE NACHNAME = 'Berg'").toLongLong();
    }

    /// Chooses the competition and switches serving on in the range-scoring window; the
    /// address label as the office saw it.
    QString serveFromTheWindow(TF_MAIN& window) {
        window.setSelectionWindow([this] { session->setCompetitionKey(key); });
        window.command(QStringLiteral("Panel6"))->click();
        {
            QTcpServer probe;
            EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        QString addresses;
        ModalAnswer<RangeScoringWindow> answer([&](RangeScoringWindow* w) {
            w->findChild<QSpinBox*>(QStringLiteral("port"))->setValue(port);
            w->setServing(true);
            addresses = w->addressLabel()->text();
            w->accept();
        });
        window.command(QStringLiteral("PanelRange"))->click();
        return addresses;
    }

    /// GET on the running server; the status and the body.
    std::pair<int, QByteArray> get(const QString& path) {
        QNetworkAccessManager net;
        QNetworkReply* reply = net.get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path))));
        waitUntil([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        reply->deleteLater();
        return {status, body};
    }

    qint64 key = 0;
    qint64 berg = 0;
    quint16 port = 0;
    QStringList shown;
    ScopedErrorPresenter capture{[this](QWidget*, const QString& text) { shown << text; }};
};

// Served from the office's window, /live follows a score typed in the office at once: pushed
// to an open page and answered to a page that polls.
TEST_F(RangeMenuTest, ServingFromTheWindowServesTheLivePageThatFollowsTheOffice) {
    TF_MAIN window(*session);
    window.show();
    window.showStep();
    const QString addresses = serveFromTheWindow(window);
    EXPECT_TRUE(addresses.contains(QStringLiteral(":%1/live").arg(port)))
        << addresses.toStdString();

    const auto [pageStatus, page] = get(QStringLiteral("/live"));
    EXPECT_EQ(pageStatus, 200);
    EXPECT_TRUE(page.contains("live.js"));

    QWebSocket socket;
    QList<QByteArray> pushed;
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&pushed](const QString& m) { pushed << m.toUtf8(); });
    socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live/ws").arg(port)));
    ASSERT_TRUE(waitUntil([&] { return !pushed.isEmpty(); }));
    EXPECT_EQ(leaders(pushed.last()), (QStringList{"Adler", "Berg"}));
    const qint64 before =
        QJsonDocument::fromJson(pushed.last()).object()[QStringLiteral("version")].toInteger();

    // The office types Berg's second round; the score grid announces it after its commit.
    tdm().db().run("UPDATE C_COMPDATA SET R2 = 25, TOTAL = 43 WHERE AUTOINCREASE = ?", {berg});
    ScoreEvents::announce(key, berg, ScoreSource::Office);
    ASSERT_TRUE(waitUntil([&] { return pushed.size() >= 2; }));
    EXPECT_EQ(leaders(pushed.last()), (QStringList{"Berg", "Adler"}));

    const auto [status, polled] = get(QStringLiteral("/api/live?since=%1").arg(before));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(leaders(polled), (QStringList{"Berg", "Adler"}));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
}

// The office that switched the live page off in the settings serves the referees only.
TEST_F(RangeMenuTest, ALivePageSwitchedOffInTheSettingsIsNotServed) {
    QFile ini(settingsPath(dir.path()));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("livePage=false\n");
    ini.close();
    TF_MAIN window(*session);
    window.show();
    window.showStep();
    const QString addresses = serveFromTheWindow(window);
    EXPECT_FALSE(addresses.contains(QStringLiteral("/live")));
    EXPECT_EQ(get(QStringLiteral("/live")).first, 404);
    EXPECT_EQ(get(QStringLiteral("/api/live")).first, 404);
    EXPECT_EQ(get(QStringLiteral("/")).first, 200) << "the referees' page is served";
}

} // namespace
} // namespace tallyvex::test
