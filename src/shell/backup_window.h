#pragma once

#include "data/backups.h"

#include <QDialog>

class QLabel;
class QTableWidget;

namespace tallyvex {

class CommandPanel;
class Session;

/// Makes the window program's own backup before a step that changes much (a class split, the
/// second-day reorganisation, deleting a competition). A backup that fails is named to the
/// office and logged; the step goes on all the same.
void backUpBefore(Session& session, QWidget* parent, const QString& occasion);

/// The backups of the data folder's backup/ (`TF_BACKUPS`): newest first with time, occasion,
/// size and check; below, what the chosen one holds. "Zurückspielen" / "Restore" asks, keeps
/// the database as it is now as a backup of its own, and then puts the chosen one in its place.
class TF_BACKUPS : public QDialog {
    Q_OBJECT
public:
    explicit TF_BACKUPS(Session& session, QWidget* parent = nullptr);

    /// The backups as listed (newest first).
    const QVector<BackupInfo>& backups() const { return backups_; }
    QTableWidget* table() const { return table_; }
    QLabel* contents() const { return contents_; }
    /// Restores the chosen backup after the question; refuses a damaged one with a message.
    void restoreChosen();
    /// True once a backup was restored: the competition of the run is gone with the old data.
    bool restored() const { return restored_; }

private:
    void fill();
    void showContents();
    QString say(const char* german, const char* english) const;

    Session& session_;
    QVector<BackupInfo> backups_;
    QTableWidget* table_;
    QLabel* contents_;
    CommandPanel* restore_;
    bool restored_ = false;
};

} // namespace tallyvex
