#include "range_window.h"

#include "live_feed.h"
#include "range_server.h"
#include "range_store.h"

#include "data/database.h"
#include "data/tdm.h"
#include "reports/qr_code.h"
#include "scoring/score_checks.h"
#include "scoring/score_events.h"
#include "widgets/commands.h"
#include "widgets/prompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QNetworkInterface>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

QTableWidget* table(QWidget* parent, const QString& name, const QStringList& titles) {
    auto* t = new QTableWidget(0, int(titles.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(titles);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->horizontalHeader()->setStretchLastSection(true);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The columns fit the rows in view: measuring every row of an audit of thousands after each
    // scorecard would keep the office waiting. (A column's width counts the rows the vertical
    // header allows.)
    t->verticalHeader()->setResizeContentsPrecision(0);
    t->verticalHeader()->hide();
    return t;
}

/// Fills a row of a table with texts; the first cell carries the row's key. A cell that already
/// shows its text is left alone, so that a device's row changes only where it changed.
void setRow(QTableWidget* t, int row, qint64 key, const QStringList& texts) {
    for (int c = 0; c < texts.size(); ++c) {
        QTableWidgetItem* item = t->item(row, c);
        if (!item) {
            item = new QTableWidgetItem(texts[c]);
            t->setItem(row, c, item);
        } else if (item->text() != texts[c]) {
            item->setText(texts[c]);
        }
        if (c == 0 && item->data(Qt::UserRole).toLongLong() != key)
            item->setData(Qt::UserRole, key);
    }
}

/// The columns of a table measured once when it is filled, not after every cell: each cell set
/// would measure every row in view again, and a scorecard sets dozens.
class Filling final {
public:
    explicit Filling(QTableWidget* t) : header_(t->horizontalHeader()) {
        header_->setSectionResizeMode(QHeaderView::Interactive);
    }
    ~Filling() { header_->setSectionResizeMode(QHeaderView::ResizeToContents); }
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    QHeaderView* header_;
};

qint64 keyOfRow(QTableWidget* t, int row) {
    return t->item(row, 0)->data(Qt::UserRole).toLongLong();
}

qint64 selectedKey(QTableWidget* t) {
    const auto rows = t->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return 0;
    return keyOfRow(t, rows.first().row());
}

QString local(const QDateTime& t) {
    return t.isValid() ? t.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"))
                       : QString();
}

/// "12 Huber, Anna" for the office's lists.
QString shooterOf(Database& db, qint64 entry) {
    Statement& s = db.prepare(QStringLiteral(
        "SELECT STARTNUMMER, NACHNAME, VORNAME FROM C_COMPDATA WHERE AUTOINCREASE = ?"));
    s.bindAll({entry});
    QString text = QString::number(entry);
    if (s.step())
        text = QStringLiteral("%1 %2, %3")
                   .arg(s.column(0).toLongLong())
                   .arg(s.column(1).toString(), s.column(2).toString());
    s.reset();
    return text;
}

} // namespace

RangeScoringWindow::RangeScoringWindow(RangeServer& server, Prompts& prompts, bool english,
                                       QWidget* parent, LiveFeed* live)
    : QDialog(parent), server_(server), live_(live), prompts_(prompts), english_(english) {
    setObjectName(QStringLiteral("TF_RANGE"));
    setWindowTitle(tr2("Standauswertung", "Range scoring"));
    resize(900, 640);
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    serving_ = new QCheckBox(tr2("Bereitstellen", "Serve"), this);
    serving_->setObjectName(QStringLiteral("serving"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("port"));
    port_->setRange(1, 65535);
    port_->setValue(server_.port() ? server_.port() : 8080);
    addresses_ = new QLabel(this);
    addresses_->setObjectName(QStringLiteral("addresses"));
    addresses_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    code_ = new QLabel(this);
    code_->setObjectName(QStringLiteral("pairingCode"));
    QFont big = code_->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    code_->setFont(big);
    auto* newCode = new QPushButton(tr2("Neuer Code", "New code"), this);
    newCode->setObjectName(QStringLiteral("newCode"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code_);
    codeRow->addWidget(newCode);
    codeRow->addStretch(1);
    form->addRow(serving_);
    form->addRow(tr2("Port:", "Port:"), port_);
    form->addRow(tr2("Adresse:", "Address:"), addresses_);
    form->addRow(tr2("Kopplungscode:", "Pairing code:"), codeRow);
    top->addLayout(form, 1);
    qr_ = new QLabel(this);
    qr_->setObjectName(QStringLiteral("qrCode"));
    qr_->setFixedSize(200, 200);
    qr_->setScaledContents(true);
    top->addWidget(qr_);
    layout->addLayout(top);

    auto* tabs = new QTabWidget(this);
    // Devices.
    auto* devicesPage = new QWidget(tabs);
    auto* dl = new QVBoxLayout(devicesPage);
    devices_ = table(
        devicesPage, QStringLiteral("devices"),
        {tr2("Gerät", "Device"), tr2("Zuletzt gesehen", "Last seen"), tr2("Karten", "Scorecards")});
    auto* remove = new QPushButton(tr2("Entfernen", "Remove"), devicesPage);
    remove->setObjectName(QStringLiteral("removeDevice"));
    dl->addWidget(devices_);
    dl->addWidget(remove, 0, Qt::AlignLeft);
    tabs->addTab(devicesPage, tr2("Geräte", "Devices"));
    // Conflicts.
    auto* conflictsPage = new QWidget(tabs);
    auto* cl = new QVBoxLayout(conflictsPage);
    conflicts_ =
        table(conflictsPage, QStringLiteral("conflicts"),
              {tr2("Schütze", "Shooter"), tr2("Runde", "Round"), tr2("Gespeichert", "Stored"),
               tr2("Gerät", "Device"), tr2("Wert des Geräts", "Device's value"),
               tr2("Zeit", "Time"), tr2("Markierungen", "Marks")});
    auto* takeDevice = new QPushButton(tr2("Wert des Geräts übernehmen", "Take the device's value"),
                                       conflictsPage);
    takeDevice->setObjectName(QStringLiteral("takeDevice"));
    auto* keepStored =
        new QPushButton(tr2("Gespeicherten Wert behalten", "Keep the stored value"), conflictsPage);
    keepStored->setObjectName(QStringLiteral("keepStored"));
    auto* cb = new QHBoxLayout;
    cb->addWidget(takeDevice);
    cb->addWidget(keepStored);
    cb->addStretch(1);
    cl->addWidget(conflicts_);
    cl->addLayout(cb);
    tabs->addTab(conflictsPage, tr2("Konflikte", "Conflicts"));
    // Confirmed rounds.
    auto* locksPage = new QWidget(tabs);
    auto* ll = new QVBoxLayout(locksPage);
    locks_ = table(locksPage, QStringLiteral("locks"),
                   {tr2("Rotte", "Squad"), tr2("Runde", "Round"), tr2("Bestätigt", "Confirmed")});
    lockSquad_ = new QSpinBox(locksPage);
    lockSquad_->setObjectName(QStringLiteral("lockSquad"));
    lockSquad_->setRange(1, 9999);
    lockRound_ = new QSpinBox(locksPage);
    lockRound_->setObjectName(QStringLiteral("lockRound"));
    auto* lock = new QPushButton(tr2("Bestätigen", "Confirm"), locksPage);
    lock->setObjectName(QStringLiteral("lockRound"));
    auto* unlock = new QPushButton(tr2("Wieder öffnen", "Reopen"), locksPage);
    unlock->setObjectName(QStringLiteral("unlockRound"));
    auto* lb = new QHBoxLayout;
    lb->addWidget(new QLabel(tr2("Rotte:", "Squad:"), locksPage));
    lb->addWidget(lockSquad_);
    lb->addWidget(new QLabel(tr2("Runde:", "Round:"), locksPage));
    lb->addWidget(lockRound_);
    lb->addWidget(lock);
    lb->addWidget(unlock);
    lb->addStretch(1);
    ll->addLayout(lb);
    ll->addWidget(locks_);
    tabs->addTab(locksPage, tr2("Bestätigte Runden", "Confirmed rounds"));
    // Audit.
    audit_ =
        table(tabs, QStringLiteral("audit"),
              {tr2("Zeit", "Time"), tr2("Gerät", "Device"), tr2("Schütze", "Shooter"),
               tr2("Runde", "Round"), tr2("Was", "What"), tr2("Alt", "Old"), tr2("Neu", "New")});
    tabs->addTab(audit_, tr2("Protokoll", "Audit"));
    layout->addWidget(tabs, 1);

    auto* close = new QPushButton(tr2("SCHLIESSEN", "Close"), this);
    close->setObjectName(QStringLiteral("close"));
    layout->addWidget(close, 0, Qt::AlignRight);

    connect(serving_, &QCheckBox::clicked, this,
            [this](bool on) { runCommand(this, [this, on] { setServing(on); }); });
    connectCommand(newCode, this, [this] {
        server_.renewPairingCode();
        showServing();
    });
    connectCommand(remove, this, [this] { removeSelectedDevice(); });
    connectCommand(takeDevice, this, [this] { decideSelectedConflict(true); });
    connectCommand(keepStored, this, [this] { decideSelectedConflict(false); });
    connectCommand(lock, this, [this] { confirmRound(true); });
    connectCommand(unlock, this, [this] { confirmRound(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Devices send a round every few seconds each; a day's range can send several a second.
    // The window follows them a few times a second, not at every batch: the office's typing in
    // the score grid shares the program with it.
    following_.setSingleShot(true);
    following_.setInterval(kFollowMs);
    connect(&following_, &QTimer::timeout, this, [this] { showStored(); });
    const auto follow = [this] {
        if (!following_.isActive())
            following_.start();
    };
    connect(&server_, &RangeServer::devicesChanged, this, follow);
    connect(&server_, &RangeServer::conflictsChanged, this, follow);
    connect(&server_, &RangeServer::pairingCodeChanged, this, [this] { showServing(); });
    refresh();
}

QString RangeScoringWindow::tr2(const char* german, const char* english) const {
    return QString::fromUtf8(english_ ? english : german);
}

QStringList RangeScoringWindow::serverAddresses(quint16 port) {
    QStringList list;
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            list << QStringLiteral("http://%1:%2/").arg(a.toString()).arg(port);
    return list;
}

void RangeScoringWindow::setServing(bool on) {
    if (!on) {
        server_.stop();
    } else {
        QString error;
        if (!server_.start(QHostAddress::Any, quint16(port_->value()), &error))
            prompts_.inform(this, error);
    }
    showServing();
}

void RangeScoringWindow::showServing() {
    const bool on = server_.isServing();
    serving_->setChecked(on);
    port_->setEnabled(!on);
    if (!on) {
        addresses_->setText(
            tr2("Aus: kein Gerät erreicht das Programm.", "Off: no device reaches the program."));
        code_->clear();
        qr_->clear();
        return;
    }
    QStringList addresses = serverAddresses(server_.port());
    if (addresses.isEmpty())
        addresses << QStringLiteral("http://127.0.0.1:%1/").arg(server_.port());
    const QString referees = addresses.first();
    if (live_ && live_->isEnabled())
        addresses << tr2("Live-Ergebnisse: %1live", "Live results: %1live").arg(referees);
    addresses_->setText(addresses.join(QLatin1Char('\n')));
    code_->setText(server_.pairingCode());
    qr_->setPixmap(QPixmap::fromImage(qrCodeImage(referees)));
}

void RangeScoringWindow::refresh() {
    showStored();
    showServing();
}

void RangeScoringWindow::showStored() {
    Database& db = server_.tdm().db();
    const CompetitionKey competition = server_.setting().competition;
    const auto devices = range_store::devices(db);
    Filling fillingDevices(devices_), fillingConflicts(conflicts_), fillingLocks(locks_);
    devices_->setRowCount(int(devices.size()));
    for (int i = 0; i < devices.size(); ++i)
        setRow(devices_, i, devices[i].id,
               {devices[i].name, local(devices[i].lastSeen), QString::number(devices[i].cards)});

    // An open conflict stays as it came until the office decides it: decided ones leave, new
    // ones are added in their place, and the rest keep their rows and the office's selection.
    if (competition != conflictsCompetition_) {
        conflicts_->setRowCount(0);
        conflictsCompetition_ = competition;
    }
    // Devices send all day and conflicts come seldom: their ids tell whether the list changed,
    // and only then are the conflicts themselves read.
    QVector<qint64> shownConflicts;
    for (int row = 0; row < conflicts_->rowCount(); ++row)
        shownConflicts << keyOfRow(conflicts_, row);
    if (range_store::openConflictIds(db, competition) != shownConflicts) {
        const auto conflicts = range_store::openConflicts(db, competition);
        QSet<qint64> open;
        for (const auto& c : conflicts)
            open.insert(c.id);
        for (int row = conflicts_->rowCount() - 1; row >= 0; --row)
            if (!open.contains(keyOfRow(conflicts_, row)))
                conflicts_->removeRow(row);
        // The rows left are open conflicts in the order of their ids, as the list is.
        int row = 0;
        for (const auto& c : conflicts) {
            if (row < conflicts_->rowCount() && keyOfRow(conflicts_, row) == c.id) {
                ++row;
                continue;
            }
            QString stored = c.storedValue.isEmpty() ? QStringLiteral("-") : c.storedValue;
            stored += c.kind == range_store::Conflict::Kind::Device
                          ? QStringLiteral(" (%1)").arg(c.storedDeviceName)
                          : tr2(" (Büro)", " (office)");
            conflicts_->insertRow(row);
            setRow(conflicts_, row++, c.id,
                   {shooterOf(db, c.entry), QString::number(c.round), stored, c.deviceName,
                    QString::number(c.hits), local(c.received), c.marks});
        }
    }

    // The rounds the server takes from devices as the setup stands now: a ROUNDS unset or
    // outside 1 to 8 offers all eight.
    lockRound_->setRange(1, scoreLimitsOf(db, competition).rounds);
    const auto locks = range_store::lockedRounds(db, competition);
    locks_->setRowCount(int(locks.size()));
    for (int i = 0; i < locks.size(); ++i)
        setRow(locks_, i, 0,
               {QString::number(locks[i].squad), QString::number(locks[i].round),
                local(locks[i].locked)});

    showNewAudit();
}

namespace {
/// Everything an audit row says, in one text: empty when there is no row of that id.
QString auditRowMark(Database& db, qint64 id) {
    return db
        .scalar(QStringLiteral("SELECT quote(TIME) || quote(DEVICE) || quote(DEVICENAME) || "
                               "quote(ENTRY) || quote(ROUND) || quote(WHAT) || quote(OLDVALUE) || "
                               "quote(NEWVALUE) FROM RANGE_AUDIT WHERE ID = ?"),
                {id})
        .toString();
}
} // namespace

void RangeScoringWindow::showNewAudit() {
    Database& db = server_.tdm().db();
    const CompetitionKey competition = server_.setting().competition;
    // The audit only grows while a competition is open: what came since the last look is added
    // on top, and the rows shown (and the one the office selected) stay as they are. Another
    // competition is shown afresh, and so is an audit whose newest row shown is no longer
    // stored as it was shown: a restored backup took the audit back, and devices may since
    // have written new rows under the same ids.
    if (competition != auditCompetition_ || auditRowMark(db, auditShown_) != auditShownMark_) {
        audit_->setRowCount(0);
        auditCompetition_ = competition;
        auditShown_ = 0;
        auditShownMark_.clear();
    }
    // The newest first: the office looks for what just came in. The new rows go in on top
    // together: one row at a time would move every row below once for each.
    const auto rows = range_store::auditRows(db, competition, auditShown_);
    if (rows.isEmpty())
        return;
    Filling filling(audit_);
    const int count = int(rows.size());
    audit_->model()->insertRows(0, count);
    for (int i = 0; i < count; ++i) {
        const auto& a = rows[i];
        setRow(audit_, count - 1 - i, a.id,
               {local(a.time), a.deviceName, shooterOf(db, a.entry), QString::number(a.round),
                a.what, a.oldValue, a.newValue});
    }
    auditShown_ = rows.last().id;
    auditShownMark_ = auditRowMark(db, auditShown_);
}

void RangeScoringWindow::removeSelectedDevice() {
    const qint64 id = selectedKey(devices_);
    if (id == 0)
        return;
    range_store::removeDevice(server_.tdm().db(), id);
    refresh();
}

void RangeScoringWindow::decideSelectedConflict(bool takeDevice) {
    const qint64 id = selectedKey(conflicts_);
    if (id == 0)
        return;
    const CompetitionKey competition = server_.setting().competition;
    qint64 changed = 0;
    range_store::resolveConflict(server_.tdm(), competition, id, takeDevice, server_.now(),
                                 english_, &changed);
    if (changed)
        ScoreEvents::announce(competition, changed, ScoreSource::Range);
    refresh();
}

void RangeScoringWindow::confirmRound(bool locked) {
    range_store::setRoundLocked(server_.tdm().db(), server_.setting().competition,
                                lockSquad_->value(), lockRound_->value(), locked, server_.now());
    refresh();
}

} // namespace tallyvex
