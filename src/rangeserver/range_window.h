#pragma once

#include "data/competition_key.h"

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace tallyvex {

class LiveFeed;
class RangeServer;
class Prompts;

/// "Standauswertung" / "Range scoring": the office's switch for the range server and its view
/// of it. Serving goes on when the window closes, and ends with the program. Shows the
/// addresses a device opens (with their QR code) and the pairing code, the paired devices with
/// their removal, the conflicts waiting for a decision, the rounds the office confirmed, and the
/// audit of what devices changed. With the live feed on, the address of the shooters' live page
/// is shown beside the referees' one.
class RangeScoringWindow final : public QDialog {
    Q_OBJECT
public:
    RangeScoringWindow(RangeServer& server, Prompts& prompts, bool english,
                       QWidget* parent = nullptr, LiveFeed* live = nullptr);

    /// The switch: starts or stops serving on the port of the spin box. A port in use is named
    /// in the message.
    void setServing(bool on);
    void removeSelectedDevice();
    /// The selected conflict decided: the device's version, or the stored value kept.
    void decideSelectedConflict(bool takeDevice);
    void confirmRound(bool locked);
    void refresh();

    QTableWidget* devicesTable() const { return devices_; }
    QTableWidget* conflictsTable() const { return conflicts_; }
    QTableWidget* auditTable() const { return audit_; }
    QLabel* addressLabel() const { return addresses_; }
    QLabel* codeLabel() const { return code_; }
    QLabel* qrLabel() const { return qr_; }

    /// The machine's addresses on the range's network (no loopback), as a device opens them.
    static QStringList serverAddresses(quint16 port);

private:
    QString tr2(const char* german, const char* english) const;
    void showServing();
    /// Devices, conflicts, confirmed rounds and the new audit rows as stored. What devices
    /// send changes nothing of the serving itself, whose addresses and QR code cost a look at
    /// the machine's network each time.
    void showStored();
    /// Adds the audit rows written since the last look.
    void showNewAudit();

    RangeServer& server_;
    LiveFeed* live_;
    Prompts& prompts_;
    bool english_;
    QCheckBox* serving_ = nullptr;
    QSpinBox* port_ = nullptr;
    QLabel* addresses_ = nullptr;
    QLabel* qr_ = nullptr;
    QLabel* code_ = nullptr;
    QTableWidget* devices_ = nullptr;
    QTableWidget* conflicts_ = nullptr;
    QTableWidget* locks_ = nullptr;
    QTableWidget* audit_ = nullptr;
    QSpinBox* lockSquad_ = nullptr;
    QSpinBox* lockRound_ = nullptr;
    CompetitionKey conflictsCompetition_; ///< the competition whose conflicts are shown
    CompetitionKey auditCompetition_;     ///< the competition whose audit is shown
    qint64 auditShown_ = 0;               ///< the id of the newest audit row shown
    QString auditShownMark_;              ///< what that row said when it was shown
    /// Gathers what the devices change into one refresh, at most every kFollowMs.
    QTimer following_;
    static constexpr int kFollowMs = 250;
};

} // namespace tallyvex
