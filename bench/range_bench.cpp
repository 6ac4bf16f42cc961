// Range scoring under a competition day's load: 24 devices, each sending a six-shooter scorecard
// every second, to the range server on 127.0.0.1, while the office has the score-entry window
// open and types into it. Measured:
// - from a device confirming a scorecard to its answer, which the server gives once the rows
//   are committed, and from then until the open score grid has read them again (together the
//   budget: under 200 ms at the 99th percentile). Scores that come while the office has typed
//   part of a value wait for that edit to end, so that no row is read again under the office's
//   hands: those waits, as long as the office takes to type, are reported apart;
// - the office's typing meanwhile, as the office feels it (the budget: 16 ms, one frame). Each
//   key is posted into the event queue, as the window system delivers a key, to the cell editor
//   that has the keyboard; it is timed from its posting to the end of its handling: for a digit,
//   until it stands in the editor; for Enter, until the value is stored (the row saved through
//   the totals rule) and the grid's row gives the new value. So a key that arrives while the
//   program is storing a batch of scorecards, or refreshing a window, waits for that first and
//   counts the wait, as the office's key would; what the program does after the key was handled
//   counts for the next key only if it is still busy when that comes. Keystrokes and Enter with
//   its save are reported apart. The keys come one every 100 ms (a quick typist), a key only
//   when the one before was handled.
// - The earlier measure of typing, kept for comparison: a value and Enter sent straight to the
//   editor (QTest), then everything waiting in the event queue run (processEvents), all timed
//   together. It counts the server's batches that happen to be waiting as if the office's keys
//   had waited for them, which a real keystroke does not. Values alternate between the two ways.
// The load is bounded: 24 devices, one scorecard a second each, for --seconds (default 120),
// only to the loopback address; it stops by itself. With --range-window the office also has the
// range window open, which follows the devices and the audit.

#include "data/cursor.h"
#include "data/quiet_checkpoints.h"
#include "data/tdm.h"
#include "demo/demo_data.h"
#include "rangeserver/range_server.h"
#include "rangeserver/range_store.h"
#include "rangeserver/range_window.h"
#include "scoring/score_entry_window.h"
#include "scoring/score_events.h"
#include "scoring/score_operations.h"
#include "shell/session.h"
#include "widgets/data_grid.h"
#include "widgets/prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

using namespace tallyvex;

namespace {

constexpr int kDevices = 24;

struct Figures {
    std::vector<double> ms;
    int late = 0; ///< sends skipped because the previous answer had not come yet
    int failed = 0;

    double percentile(double p) const {
        if (ms.empty())
            return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5))];
    }
};

/// Prints the figures and, when there is one, the budget of their 99th percentile.
void report(const char* what, const Figures& f, double budgetMs = 0) {
    std::printf("%-44s n=%5zu  p50 %7.2f ms  p99 %7.2f ms  max %7.2f ms", what, f.ms.size(),
                f.percentile(0.5), f.percentile(0.99), f.percentile(1.0));
    if (f.late || f.failed)
        std::printf("  late %d  failed %d", f.late, f.failed);
    if (budgetMs > 0)
        std::printf("  (budget p99 %.0f ms: %s)", budgetMs,
                    f.percentile(0.99) < budgetMs ? "met" : "MISSED");
    std::printf("\n");
}

/// One referee's device: a kept-alive connection, one scorecard of its squad a second.
class Device final : public QObject {
public:
    Device(quint16 port, QString token, int squad, QVector<qint64> shooters, int rounds,
           Figures& figures, std::mutex& lock)
        : port_(port), token_(std::move(token)), squad_(squad), shooters_(std::move(shooters)),
          rounds_(rounds), figures_(figures), lock_(lock), socket_(this), tick_(this) {
        connect(&socket_, &QTcpSocket::readyRead, this, [this] { read(); });
    }

    void start(int offsetMs) {
        socket_.connectToHost(QHostAddress::LocalHost, port_);
        QTimer::singleShot(offsetMs, this, [this] {
            send();
            connect(&tick_, &QTimer::timeout, this, [this] { send(); });
            tick_.start(1000);
        });
    }
    void stop() { tick_.stop(); }

private:
    void send() {
        if (waiting_) {
            std::lock_guard g(lock_);
            ++figures_.late;
            return;
        }
        QJsonArray lines;
        for (qint64 entry : shooters_) {
            QString marks;
            for (int i = 0; i < 25; ++i)
                marks += QRandomGenerator::global()->bounded(10) < 8 ? QLatin1Char('1')
                                                                     : QLatin1Char('0');
            lines.append(QJsonObject{{"entry", entry}, {"marks", marks}});
        }
        const QByteArray body =
            QJsonDocument(
                QJsonObject{{"id", QStringLiteral("bench-%1-%2").arg(squad_).arg(++sent_)},
                            {"squad", squad_},
                            {"round", 1 + sent_ % rounds_},
                            {"shooters", lines}})
                .toJson(QJsonDocument::Compact);
        buffer_.clear();
        waiting_ = true;
        clock_.start();
        socket_.write("POST /api/scorecard HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                      "application/json\r\nAuthorization: Bearer " +
                      token_.toLatin1() + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\n\r\n" + body);
    }

    void read() {
        buffer_ += socket_.readAll();
        const qsizetype head = buffer_.indexOf("\r\n\r\n");
        if (head < 0)
            return;
        const qsizetype at = buffer_.toLower().indexOf("content-length:");
        const qsizetype end = buffer_.indexOf("\r\n", at);
        const int length = buffer_.mid(at + 15, end - at - 15).trimmed().toInt();
        if (buffer_.size() < head + 4 + length)
            return;
        const double ms = double(clock_.nsecsElapsed()) / 1e6;
        std::lock_guard g(lock_);
        if (buffer_.startsWith("HTTP/1.1 200"))
            figures_.ms.push_back(ms);
        else
            ++figures_.failed;
        waiting_ = false;
    }

    quint16 port_;
    QString token_;
    int squad_;
    QVector<qint64> shooters_;
    int rounds_;
    Figures& figures_;
    std::mutex& lock_;
    QTcpSocket socket_;
    QTimer tick_;
    QElapsedTimer clock_;
    QByteArray buffer_;
    bool waiting_ = false;
    int sent_ = 0;
};

/// The application, timing the office's keys from their posting to the end of their handling.
/// One key is on its way at a time.
class OfficeApplication final : public QApplication {
public:
    using QApplication::QApplication;

    /// Posts a key press and its release to the widget that has the keyboard; `handled` is
    /// called with the milliseconds from posting to the end of the press's handling.
    void postKey(QWidget* to, int key, const QString& text, std::function<void(double)> handled) {
        auto* press = new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text);
        pending_ = press;
        handled_ = std::move(handled);
        posted_.start();
        QCoreApplication::postEvent(to, press);
        QCoreApplication::postEvent(to,
                                    new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    }
    /// The last key posted has not been handled yet.
    bool keyOnItsWay() const { return pending_ != nullptr; }
    /// Forgets a key whose widget went before it came (the editor closed meanwhile).
    void dropKey() { pending_ = nullptr; }

    bool notify(QObject* receiver, QEvent* event) override {
        if (event != pending_ || pending_ == nullptr)
            return QApplication::notify(receiver, event);
        pending_ = nullptr;
        const bool result = QApplication::notify(receiver, event);
        const double ms = double(posted_.nsecsElapsed()) / 1e6;
        if (handled_)
            std::exchange(handled_, {})(ms);
        return result;
    }

private:
    QEvent* pending_ = nullptr;
    QElapsedTimer posted_;
    std::function<void(double)> handled_;
};

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    OfficeApplication app(argc, argv);
    int seconds = 120;
    bool rangeWindow = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--seconds" && i + 1 < argc)
            seconds = std::clamp(QByteArray(argv[i + 1]).toInt(), 5, 120);
        // The office's range window open beside the grid, following devices and audit.
        if (QByteArray(argv[i]) == "--range-window")
            rangeWindow = true;
    }

    QTemporaryDir dir;
    Session session(dir.path());
    session.setDataModule(TDM::open(dir.filePath(QStringLiteral("DBX.db"))));
    const DemoSummary demo = fillDemoData(session.tdm(), DemoOptions{10, 1200, 1000, 1});
    session.setCompetitionKey(demo.competitionKey);
    const qint64 competition = demo.competitionKey.value();
    CompetitionCopy copy;
    copy.ROUNDS = 5;
    copy.SAR.fill(QStringLiteral("123456"));
    RangeServer server(session.tdm(), rangeSetting(competition, copy, {}, {}, false));
    QString error;
    if (!server.start(QHostAddress::LocalHost, 0, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    // The log file goes into the database file at quiet moments, as in the window program.
    QuietCheckpoints checkpoints([&session] { return &session.tdm().db(); });

    // The office's score grid, open on the competition, showing what the devices send.
    TF_EDIT window(session, *session.openCompetition(),
                   prepareScoreEntry(session.tdm(), demo.competitionKey), nullptr);
    window.resize(1400, 900);
    window.show();
    std::unique_ptr<RangeScoringWindow> rangeScoring;
    if (rangeWindow) {
        rangeScoring = std::make_unique<RangeScoringWindow>(server, prompts(), false);
        rangeScoring->show();
    }
    QApplication::processEvents();

    // The devices: squads 1 .. 24 of six shooters each.
    Database& db = session.tdm().db();
    std::vector<std::pair<QString, QVector<qint64>>> devices;
    for (int squad = 1; squad <= kDevices; ++squad) {
        QVector<qint64> shooters;
        Statement& s = db.prepare(QStringLiteral("SELECT AUTOINCREASE FROM C_COMPDATA WHERE "
                                                 "INOREF = ? AND ROTTE = ? ORDER BY STARTNUMMER"));
        s.bindAll({competition, squad});
        while (s.step() && shooters.size() < 6)
            shooters << s.columnInt64(0);
        s.reset();
        const QString token = range_store::newToken();
        range_store::addDevice(db, QStringLiteral("Stand %1").arg(squad), token,
                               QDateTime::currentDateTimeUtc());
        devices.emplace_back(token, shooters);
    }

    Figures scorecards;
    std::mutex lock;
    QThread clients;
    std::vector<std::unique_ptr<Device>> running;
    for (int i = 0; i < kDevices; ++i) {
        running.push_back(std::make_unique<Device>(server.port(), devices[size_t(i)].first, i + 1,
                                                   devices[size_t(i)].second, copy.ROUNDS,
                                                   scorecards, lock));
        running.back()->moveToThread(&clients);
    }
    clients.start();
    for (int i = 0; i < kDevices; ++i)
        QMetaObject::invokeMethod(running[size_t(i)].get(), [d = running[size_t(i)].get(), i] {
            d->start(i * 1000 / kDevices);
        });

    // How long a stored score waits for the grid to read it: from the first score announced to
    // the grid's next re-read. While the office has a value typed and not yet stored, the grid
    // reads nothing again under its hands and waits for the edit to end; such waits are
    // counted apart.
    Figures gridLag, gridLagAfterEdit;
    QElapsedTimer sinceStart;
    sinceStart.start();
    qint64 pendingSince = -1;
    bool editOpen = false;      // the office has typed a digit of a value not stored yet
    bool waitedForEdit = false; // the scores waiting were announced or kept during such an edit
    QObject::connect(&ScoreEvents::instance(), &ScoreEvents::scoreStored,
                     [&](CompetitionKey, qint64, ScoreSource source) {
                         if (source == ScoreSource::Range && pendingSince < 0) {
                             pendingSince = sinceStart.nsecsElapsed();
                             waitedForEdit = editOpen;
                         }
                     });
    // The grid shows arrivals by reading their rows again in place, or all rows when they may
    // have moved.
    auto shown = [&] {
        if (pendingSince >= 0 && !window.scores().isEmpty() &&
            window.scores().state() == Cursor::State::Browse) {
            (waitedForEdit ? gridLagAfterEdit : gridLag)
                .ms.push_back(double(sinceStart.nsecsElapsed() - pendingSince) / 1e6);
            pendingSince = -1;
        }
    };
    QObject::connect(&window.scores(), &Cursor::rowsChanged, shown);
    QObject::connect(&window.scores(), &Cursor::rowValuesChanged, shown);

    // The office types round 4 shooter by shooter while the load runs: two digits and Enter,
    // a key every 100 ms. Every other value is typed the earlier way, for comparison.
    DataGrid* grid = window.grid();
    const int column = grid->tableModel()->columnOfField(QStringLiteral("R4"));
    Figures keystrokes, enters, oldTyping;
    int typed = 0;
    int notShown = 0; // Enter handled, but the grid's row did not give the value
    int keysStep = 0; // of the value typed by posted keys: 0, 1 digits, 2 Enter
    QPointer<QLineEdit> keyEditor;
    int enterRow = -1; // the row of the Enter on its way, if any
    QString enterValue;
    QElapsedTimer enterPosted;
    const auto enterDone = [&] {
        if (enterRow < 0 || window.scores().state() != Cursor::State::Browse)
            return;
        if (grid->model()->index(enterRow, column).data(Qt::DisplayRole).toString() == enterValue)
            enters.ms.push_back(double(enterPosted.nsecsElapsed()) / 1e6);
        else
            ++notShown;
        enterRow = -1;
        editOpen = false;
    };
    QObject::connect(&window.scores(), &Cursor::stateChanged, enterDone);
    QTimer typer;
    QObject::connect(&typer, &QTimer::timeout, [&] {
        if (enterRow >= 0)
            return; // the row of the last Enter is still being stored
        if (app.keyOnItsWay()) {
            if (keyEditor)
                return; // the office's key still waits; the next one comes after it
            app.dropKey();
            keysStep = 0;
            editOpen = false;
        }
        if (!grid->indexWidget(grid->currentIndex())) {
            grid->setFocus();
            grid->setCurrentIndex(grid->model()->index(200 + typed % 100, column));
            keysStep = 0;
            editOpen = false;
            return; // the editor opens meanwhile, as it would for the office
        }
        auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(grid->currentIndex()));
        if (!editor)
            return;
        const QString value = QString::number(15 + typed % 11);
        if (typed % 2 == 1) {
            QElapsedTimer t;
            t.start();
            QTest::keyClicks(editor, value);
            QTest::keyClick(editor, Qt::Key_Return);
            QApplication::processEvents();
            oldTyping.ms.push_back(double(t.nsecsElapsed()) / 1e6);
            ++typed;
            return;
        }
        keyEditor = editor;
        editOpen = true;
        if (pendingSince >= 0)
            waitedForEdit = true;
        if (keysStep < 2) {
            const QString digit = value.mid(keysStep, 1);
            app.postKey(editor, Qt::Key_0 + digit.toInt(), digit,
                        [&keystrokes, editor = QPointer<QLineEdit>(editor), digit](double ms) {
                            if (editor && editor->text().endsWith(digit))
                                keystrokes.ms.push_back(ms);
                            else
                                ++keystrokes.failed;
                        });
            ++keysStep;
            return;
        }
        // Enter hands the value to the row at once; storing the row and moving down follow
        // in the event queue. Timed until the row is stored and gives the value.
        enterRow = grid->currentIndex().row();
        enterValue = value;
        enterPosted.start();
        app.postKey(editor, Qt::Key_Return, QStringLiteral("\r"), [&](double) { enterDone(); });
        keysStep = 0;
        ++typed;
    });
    typer.start(100);

    QTimer::singleShot(seconds * 1000, &app, [&] {
        typer.stop();
        for (auto& d : running)
            QMetaObject::invokeMethod(d.get(), [p = d.get()] { p->stop(); });
        // The answers still on the way come in, then everything ends.
        // exit, not quit: the score-entry window refuses to close by other means than its own
        // close command, which would keep quit from ending the loop.
        QTimer::singleShot(1500, &app, [] { QCoreApplication::exit(0); });
    });
    QApplication::exec();
    // The devices go in their own thread, which then ends.
    for (auto& d : running)
        d.release()->deleteLater();
    clients.quit();
    clients.wait();

    std::printf("range scoring, %d devices, one six-shooter scorecard a second each, %d s, "
                "score grid open%s\n",
                kDevices, seconds, rangeWindow ? ", range window open" : "");
    report("scorecard: confirm -> stored (answer)", scorecards, 200);
    report("grid: stored -> read again and shown", gridLag);
    report("grid: the same, after the office's edit", gridLagAfterEdit);
    // From confirming to the office's grid: at most the two 99th percentiles together.
    const double both = scorecards.percentile(0.99) + gridLag.percentile(0.99);
    std::printf("%-44s p99 at most %.2f ms  (budget p99 200 ms: %s)\n",
                "confirm -> shown in the grid", both, both < 200 ? "met" : "MISSED");
    report("office: a digit, posted -> in the editor", keystrokes, 16);
    report("office: Enter, posted -> stored and shown", enters, 16);
    if (notShown)
        std::printf("  Enter handled without the value shown in its row: %d\n", notShown);
    report("office, earlier measure: value+Enter+queue", oldTyping, 16);
    session.setCloseAllowed(true);
    return 0;
}
