#include "data/backups.h"
#include "data/cursor.h"
#include "data/tdm.h"
#include "rangeserver/range_server.h"
#include "rangeserver/range_store.h"
#include "rangeserver/range_window.h"
#include "recording_prompts.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallyvex;

namespace {

/// The office's window over a competition of one shooter in squad 1, with a device's version
/// of his first round waiting against the office's value.
class RangeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        tdm = TDM::open(dir.filePath(QStringLiteral("DBX.db")));
        auto e = tdm->privateCursor(QStringLiteral("C_COMPDATA"), QStringLiteral("fixture"));
        e->open();
        e->append();
        e->setValue(QStringLiteral("INOREF"), 1);
        e->setValue(QStringLiteral("STARTNUMMER"), 7);
        e->setValue(QStringLiteral("ROTTE"), 1);
        e->setValue(QStringLiteral("NACHNAME"), QStringLiteral("Huber"));
        e->setValue(QStringLiteral("R1"), 19);
        e->post();
        entry = e->asInt(QStringLiteral("AUTOINCREASE"));
        RangeSetting s;
        s.competition = 1;
        s.copy.ROUNDS = 3;
        server = std::make_unique<RangeServer>(*tdm, s);
        range_store::Device device;
        device.name = QStringLiteral("Stand 2");
        device.id = range_store::addDevice(tdm->db(), device.name, range_store::newToken(),
                                           QDateTime::currentDateTimeUtc());
        range_store::receiveScorecard(*tdm, {1, false}, device,
                                      {QStringLiteral("card-0001"),
                                       1,
                                       1,
                                       {{entry, QString(22, '1') + QStringLiteral("000")}}},
                                      QDateTime::currentDateTimeUtc(), true);
        window = std::make_unique<RangeScoringWindow>(*server, prompts, true);
    }

    /// The device's scorecard of a round for the one shooter.
    void store(int round, int hits, const QString& id) {
        const range_store::Device device = range_store::devices(tdm->db()).first();
        range_store::receiveScorecard(
            *tdm, {1, false}, device,
            {id, 1, round, {{entry, QString(hits, '1') + QString(25 - hits, '0')}}},
            QDateTime::currentDateTimeUtc(), true);
    }
    /// The same, and the window's next look.
    void score(int round) {
        store(round, 20, QStringLiteral("card-%1").arg(round, 4, 10, QLatin1Char('0')));
        window->refresh();
    }
    /// The audit rows the window shows, newest first, by their ids.
    QVector<qint64> shownAuditKeys() const {
        QVector<qint64> keys;
        for (int row = 0; row < window->auditTable()->rowCount(); ++row)
            keys << window->auditTable()->item(row, 0)->data(Qt::UserRole).toLongLong();
        return keys;
    }
    QVector<qint64> storedAuditKeys() const {
        QVector<qint64> keys;
        for (const auto& a : range_store::auditRows(tdm->db(), 1))
            keys.prepend(a.id);
        return keys;
    }

    QTemporaryDir dir;
    std::unique_ptr<TDM> tdm;
    std::unique_ptr<RangeServer> server;
    test::RecordingPrompts prompts;
    std::unique_ptr<RangeScoringWindow> window;
    qint64 entry = 0;
};

TEST_F(RangeWindowTest, TheSwitchServesWithAddressCodeAndQrAndNamesAPortInUse) {
    quint16 free = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::Any, 0));
        free = probe.serverPort();
    }
    window->findChild<QSpinBox*>(QStringLiteral("port"))->setValue(free);
    window->setServing(true);
    ASSERT_TRUE(server->isServing());
    EXPECT_EQ(server->port(), free);
    EXPECT_TRUE(window->addressLabel()->text().contains(QStringLiteral(":%1/").arg(free)));
    EXPECT_EQ(window->codeLabel()->text(), server->pairingCode());
    EXPECT_FALSE(window->qrLabel()->pixmap().isNull());
    if (const QByteArray shots = qgetenv("SCREENSHOT_DIR"); !shots.isEmpty()) {
        window->resize(900, 640);
        window->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("range-window.png"));
    }
    window->setServing(false);
    EXPECT_FALSE(server->isServing());
    EXPECT_TRUE(window->codeLabel()->text().isEmpty());

    QTcpServer taken;
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    window->findChild<QSpinBox*>(QStringLiteral("port"))->setValue(taken.serverPort());
    window->setServing(true);
    EXPECT_FALSE(server->isServing());
    ASSERT_EQ(prompts.notices.size(), 1);
    EXPECT_TRUE(prompts.notices[0].contains(QString::number(taken.serverPort())));
    EXPECT_FALSE(window->findChild<QCheckBox*>(QStringLiteral("serving"))->isChecked());
}

TEST_F(RangeWindowTest, TheOfficeDecidesConflictsAndRemovesDevices) {
    QTableWidget* conflicts = window->conflictsTable();
    ASSERT_EQ(conflicts->rowCount(), 1);
    EXPECT_EQ(conflicts->item(0, 0)->text(), QStringLiteral("7 Huber, "));
    EXPECT_EQ(conflicts->item(0, 4)->text(), QStringLiteral("22"));
    // Nothing chosen: nothing decided.
    window->decideSelectedConflict(true);
    EXPECT_EQ(tdm->db().scalar("SELECT R1 FROM C_COMPDATA").toInt(), 19);
    conflicts->selectRow(0);
    window->decideSelectedConflict(true);
    EXPECT_EQ(tdm->db().scalar("SELECT R1 || '/' || TOTAL FROM C_COMPDATA").toString(),
              QStringLiteral("22/22"));
    EXPECT_EQ(conflicts->rowCount(), 0);
    EXPECT_GE(window->auditTable()->rowCount(), 2);

    ASSERT_EQ(window->devicesTable()->rowCount(), 1);
    window->devicesTable()->selectRow(0);
    window->removeSelectedDevice();
    EXPECT_EQ(window->devicesTable()->rowCount(), 0);
    EXPECT_TRUE(range_store::devices(tdm->db()).isEmpty());
}

// What devices change comes in on top of the audit, each row once, without a re-read that
// would move the office's selection onto another row.
TEST_F(RangeWindowTest, NewAuditRowsComeInOnTopAndTheSelectedRowStaysSelected) {
    const auto shownKeys = [this] { return shownAuditKeys(); };
    const auto storedKeys = [this] { return storedAuditKeys(); };
    QTableWidget* audit = window->auditTable();
    score(2);
    ASSERT_GT(audit->rowCount(), 0);
    EXPECT_EQ(audit->item(0, 3)->text(), QStringLiteral("2"));
    audit->selectRow(0);
    const qint64 selected = shownKeys().first();

    score(3);
    EXPECT_EQ(audit->item(0, 3)->text(), QStringLiteral("3"));
    EXPECT_EQ(shownKeys(), storedKeys());
    const auto rows = audit->selectionModel()->selectedRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(audit->item(rows.first().row(), 0)->data(Qt::UserRole).toLongLong(), selected);
    window->refresh(); // nothing new: nothing added
    EXPECT_EQ(shownKeys(), storedKeys());
}

// A restored backup takes the audit back; devices then write new rows under the ids of the
// rows it dropped. The window shows the audit as stored, not the rows it showed before.
TEST_F(RangeWindowTest, AfterARestoredBackupTheAuditShowsWhatIsStored) {
    const QString backup = makeAutomaticBackup(tdm->db(), dir.path(), QStringLiteral("test"), 5);
    score(2);
    score(3);
    ASSERT_EQ(window->auditTable()->rowCount(), 3);
    restoreIntoOpenDatabase(tdm->db(), backup);
    store(2, 18, QStringLiteral("card-0102"));
    store(3, 17, QStringLiteral("card-0103"));
    window->refresh();
    EXPECT_EQ(shownAuditKeys(), storedAuditKeys());
    EXPECT_EQ(window->auditTable()->item(0, 6)->text(), QStringLiteral("17"));
}

// The fixture's competition has no ROUNDS stored: the server takes all eight rounds from
// devices, so the office can confirm all eight; a setup stored later counts at the next look.
TEST_F(RangeWindowTest, TheRoundBoxOffersTheRoundsTheServerTakes) {
    auto* round = window->findChild<QSpinBox*>(QStringLiteral("lockRound"));
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->maximum(), 8);
    tdm->db().run(QStringLiteral("INSERT INTO C_COMPETE (ROUNDS) VALUES (3)"));
    window->refresh();
    EXPECT_EQ(round->maximum(), 3);
}

} // namespace
