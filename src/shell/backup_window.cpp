/*
 * Lets the office see and restore the backups of the data folder. backUpBefore wraps
 * backUpForOccasion for steps taken outside this window and only shows a failure. TF_BACKUPS lists
 * the backups in a read-only table, and selecting a row shows what that backup holds.
 * restoreChosen asks first, closes all cursors, backs up the current database and only then
 * restores the chosen file, after which the list is reloaded. restored() tells the caller that the
 * competition must be chosen again.
 */
#include "backup_window.h"

#include "shell/automatic_backups.h"
#include "shell/session.h"

#include "data/errors.h"
#include "data/tdm.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/prompts.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tallyvex {

// A failure is shown but never stops the caller: the step goes on after the message.
void backUpBefore(Session& session, QWidget* parent, const QString& occasion) {
    if (const QString failure = backUpForOccasion(session, occasion); !failure.isEmpty())
        prompts().inform(parent, failure);
}

// Unlike the about window, this one has a close button and closes on Escape.
TF_BACKUPS::TF_BACKUPS(Session& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session) {
    setObjectName(QStringLiteral("TF_BACKUPS"));
    setWindowTitle(say("Sicherungen", "Backups"));
    setModal(true);
    resize(760, 480);

    auto* layout = new QVBoxLayout(this);
    // The folder is shown with the platform's separators.
    auto* where =
        new QLabel(say("Sicherungen im Ordner %1", "Backups in the folder %1")
                       .arg(QDir::toNativeSeparators(backupFolder(session_.dataFolder()))),
                   this);
    where->setObjectName(QStringLiteral("LFolder"));
    where->setWordWrap(true);
    layout->addWidget(where);

    // Read-only, with one whole row selected at a time, so currentRow names one backup.
    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("GRID"));
    table_->setColumnCount(4);
    table_->setHorizontalHeaderLabels({say("Zeit", "Time"), say("Anlass", "Occasion"),
                                       say("Größe", "Size"), say("Prüfung", "Check")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);

    contents_ = new QLabel(this);
    contents_->setObjectName(QStringLiteral("LContents"));
    contents_->setWordWrap(true);
    contents_->setMinimumHeight(60);
    layout->addWidget(contents_);

    auto* bar = new QHBoxLayout;
    restore_ = new CommandPanel(QStringLiteral("PRestore"), QStringLiteral("Zurückspielen"),
                                QStringLiteral("Restore"), this);
    auto* close = new CommandPanel(QStringLiteral("PClose"), QStringLiteral("SCHLIESSEN"),
                                   QStringLiteral("Close"), this);
    // The language is set once, at construction.
    for (CommandPanel* p : {restore_, close}) {
        p->applyLanguage(session_.language());
        p->setFixedHeight(35);
        p->setUsable(true);
    }
    bar->addWidget(restore_);
    bar->addStretch(1);
    bar->addWidget(close);
    layout->addLayout(bar);
    connectCommand(restore_, this, [this] { restoreChosen(); });
    connectCommand(close, this, [this] { reject(); });
    // Connected before fill, so selecting row 0 there already fills the contents label.
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] { showContents(); });
    fill();
}

// The literals are read as UTF-8 because the German texts hold umlauts.
QString TF_BACKUPS::say(const char* german, const char* english) const {
    return session_.inLanguage(QString::fromUtf8(german), QString::fromUtf8(english));
}

void TF_BACKUPS::fill() {
    // Reloaded on each call, so after a restore the list includes the backup taken just before it;
    // setRowCount drops leftover rows.
    backups_ = listBackups(session_.dataFolder());
    table_->setRowCount(int(backups_.size()));
    // Sizes follow the system locale; 1536 bytes show as 1.50 KiB in an English locale.
    const QLocale locale = QLocale::system();
    for (int r = 0; r < backups_.size(); ++r) {
        const BackupInfo& b = backups_[r];
        const QString cells[] = {
            b.madeAt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
            occasionText(b.occasion, session_.english()), locale.formattedDataSize(b.size),
            b.problem.isEmpty() ? say("in Ordnung", "sound")
                                : say("beschädigt: %1", "damaged: %1").arg(b.problem)};
        for (int c = 0; c < 4; ++c)
            table_->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    table_->resizeColumnsToContents();
    // With no backups nothing is selected, so a message takes the place of the contents.
    if (!backups_.isEmpty())
        table_->selectRow(0);
    else
        contents_->setText(say("Es gibt noch keine Sicherung.", "There is no backup yet."));
}

void TF_BACKUPS::showContents() {
    const int r = table_->currentRow();
    // No current row (-1), or a row outside the list, leaves the label as it is.
    if (r < 0 || r >= backups_.size())
        return;
    const BackupInfo& b = backups_[r];
    // A damaged backup is not opened; its problem is shown instead.
    if (!b.problem.isEmpty()) {
        contents_->setText(say("Diese Sicherung ist beschädigt (%1) und kann nicht "
                              "zurückgespielt werden.",
                              "This backup is damaged (%1) and cannot be restored.")
                               .arg(b.problem));
        return;
    }
    try {
        // Reading a backup can throw, and the error text then takes the label's place.
        const BackupContents c = readBackupContents(b.path);
        contents_->setText(
            say("%1 Wettkämpfe, %2 Meldungen; neuester Wettkampf: %3; zuletzt "
               "geschrieben %4.",
               "%1 competitions, %2 entries; newest competition: %3; last "
               "written %4.")
                .arg(c.competitions)
                .arg(c.entries)
                .arg(c.newestCompetition.isEmpty() ? QStringLiteral("-") : c.newestCompetition,
                     c.lastChange.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
    } catch (const std::exception& e) {
        contents_->setText(errorText(e));
    }
}

void TF_BACKUPS::restoreChosen() {
    const int r = table_->currentRow();
    if (r < 0 || r >= backups_.size())
        return;
    // Held by value, apart from backups_, which fill replaces at the end.
    const BackupInfo chosen = backups_[r];
    if (!chosen.problem.isEmpty()) {
        prompts().inform(this, say("Die Sicherung %1 ist beschädigt (%2) und wird nicht "
                                  "zurückgespielt.",
                                  "The backup %1 is damaged (%2) and is not restored.")
                                   .arg(chosen.fileName, chosen.problem));
        return;
    }
    const QString question =
        say("Die Sicherung vom %1 (%2) ersetzt alle Daten. Die Daten, wie sie jetzt sind, werden "
           "vorher gesichert. Zurückspielen?",
           "The backup of %1 (%2) replaces all data. The data as they are now are backed up "
           "first. Restore?")
            .arg(chosen.madeAt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                 occasionText(chosen.occasion, session_.english()));
    // Nothing changes when the office answers no.
    if (!prompts().ask(this, say("Sicherung zurückspielen", "Restore a backup"), question,
                       Prompts::Buttons::YesNo))
        return;
    TDM& tdm = session_.tdm();
    // All cursors are closed before the current data are backed up and replaced.
    tdm.closeAll();
    // The state before is kept first; without it the restore does not run.
    if (const QString failure = backUpForOccasion(session_, occasion::BeforeRestore);
        !failure.isEmpty()) {
        // If the backup of the current data fails, the restore is abandoned and the office is told
        // both things.
        prompts().inform(this, failure + QLatin1Char('\n') +
                                   say("Die Sicherung wurde nicht zurückgespielt.",
                                      "The backup was not restored."));
        return;
    }
    restoreIntoOpenDatabase(tdm.db(), chosen.path);
    // Read by the caller through restored(): the run's competition went with the old data.
    restored_ = true;
    prompts().inform(this, say("Die Sicherung vom %1 wurde zurückgespielt. Wählen Sie den "
                              "Wettkampf neu.",
                              "The backup of %1 was restored. Choose the competition again.")
                               .arg(chosen.madeAt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    // Reloaded so the new BeforeRestore backup appears and row 0 is selected again.
    fill();
}

} // namespace tallyvex
