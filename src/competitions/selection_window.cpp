/*
 * Lists the stored competitions in a read-only grid over the session's shared competition cursor,
 * and lets the office take one for the run, create one and go straight into its setup, or delete
 * one. The grid and the navigator both work on that cursor, so moving in either moves the current
 * row. release detaches both before the cursor is closed or the window is destroyed. Delete and
 * take stay unusable until rowClicked runs from a click, a movement key or Enter.
 * keyBeforeFailedTake_ keeps the key the session copy still holds after a failed take, so done can
 * give it back.
 */
#include "selection_window.h"

#include "competitions/competition_store.h"
#include "competitions/setup_window.h"
#include "data/cursor_guards.h"
#include "data/errors.h"
#include "data/tdm.h"
#include "shell/backup_window.h"
#include "shell/help_window.h"
#include "shell/selection_copy.h"
#include "shell/session.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/error_presenter.h"
#include "widgets/help_picture.h"
#include "widgets/list_window.h"
#include "widgets/prompts.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace tallyvex {

namespace {

// Builds the grid columns from the store's list columns. LFN is silver, the three green fields are
// light green, and LFN plus every field starting with DATUM are centred; the match ignores case,
// so Datum4 is centred too.
QVector<GridColumn> selectionColumns() {
    // Day columns and the first name line alternate light green with the window colour.
    const QStringList green{"BEZEICHNUNG1", "DATUM1", "DATUM3"};
    QVector<GridColumn> columns = gridColumnsOf(competition_store::competitionListColumns());
    for (GridColumn& g : columns) {
        if (g.field == QLatin1String("LFN"))
            g.color = colors::silver();
        else if (green.contains(g.field))
            g.color = colors::cellLightGreen();
        if (g.field == QLatin1String("LFN") ||
            g.field.startsWith(QLatin1String("DATUM"), Qt::CaseInsensitive))
            g.alignment = Qt::AlignCenter;
    }
    return columns;
}

} // namespace

TF_COMPSELECT::TF_COMPSELECT(Session& session, QWidget* mainWindow)
    : FullSizeWindow(mainWindow, session), session_(session), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("TF_COMPSELECT"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowLime());
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    auto* bannerFrame = new QFrame(this);
    bannerFrame->setObjectName(QStringLiteral("Panel1"));
    bannerFrame->setFrameShape(QFrame::Panel);
    bannerFrame->setFrameShadow(QFrame::Raised);
    bannerFrame->setAutoFillBackground(true);
    QPalette bp = bannerFrame->palette();
    bp.setColor(QPalette::Window, colors::bannerGreen());
    bp.setColor(QPalette::WindowText, Qt::yellow);
    bannerFrame->setPalette(bp);
    bannerFrame->setMinimumHeight(41);
    auto* bannerRow = new QHBoxLayout(bannerFrame);
    banner_ = new QLabel(bannerFrame);
    QFont bf = font();
    bf.setPixelSize(16);
    bf.setBold(true);
    banner_->setFont(bf);
    banner_->setAlignment(Qt::AlignCenter);
    banner_->setWordWrap(true);
    bannerRow->addWidget(banner_);
    layout->addWidget(bannerFrame);

    grid_ = new DataGrid(this);
    grid_->setObjectName(QStringLiteral("GRID"));
    grid_->setColumns(selectionColumns());
    grid_->setRowSelect(true);
    grid_->setEditing(false);
    grid_->setSelectionAlwaysVisible(true);
    layout->addWidget(grid_, 1);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    bar->setFixedHeight(45);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    navigator_ = new DbNavigator(bar);
    navigator_->setObjectName(QStringLiteral("DBN1"));
    navigator_->setVisibleButtons(DbNavigator::moveButtons());
    row->addWidget(navigator_);
    auto makePanel = [&](const char* name, const char* de, const char* en) {
        auto* p = new CommandPanel(QString::fromLatin1(name), QString::fromUtf8(de),
                                   QString::fromUtf8(en), bar);
        row->addWidget(p, 1);
        return p;
    };
    newPanel_ = makePanel("Panel3", "Neuer Wettkampf", "Create a new one");
    deletePanel_ = makePanel("Panel5", "Wettkampf löschen", "Delete marked competition");
    takePanel_ = makePanel("Panel4", "OK", "Close");
    helpPanel_ = makePanel("Panel17", " H E L P", " H E L P");
    helpPanel_->setPicture(helpPanelPicture());
    layout->addWidget(bar);

    // Deleting and taking wait until the office has pointed at a competition.
    deletePanel_->setUsable(false);
    takePanel_->setUsable(false);

    connect(grid_, &DataGrid::gridClicked, this,
            [this] { runCommand(this, [this] { rowClicked(); }); });
    // The filter sees Enter and the movement keys before the grid handles them.
    grid_->installEventFilter(this);
    connect(grid_, &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { takeCompetition(false); }); });
    connectCommand(newPanel_, this, [this] { newCompetition(); });
    connectCommand(deletePanel_, this, [this] { deleteCompetition(); });
    connectCommand(takePanel_, this, [this] { takeCompetition(true); });
    setCloseCommand(takePanel_);
    connectCommand(helpPanel_, this, [this] { showHelp(); });

    applyLanguage();

    // The list in the order the competitions were made.
    Cursor& c = competitions();
    if (!c.isOpen())
        c.open();
    // An empty index name drops any sort order, and refresh rereads the rows before the grid and
    // the navigator attach to the cursor.
    c.setIndexName(QString());
    c.refresh();
    grid_->setCursor(&c);
    navigator_->setCursor(&c);
}

TF_COMPSELECT::~TF_COMPSELECT() {
    // Detaches the grid and the navigator, so neither keeps a pointer to the shared cursor after
    // the window is gone.
    release();
}

Cursor& TF_COMPSELECT::competitions() {
    return session_.tdm().T_COMPETITION();
}

CommandPanel* TF_COMPSELECT::panel(const QString& name) const {
    return findChild<CommandPanel*>(name);
}

void TF_COMPSELECT::applyLanguage() {
    const QString& lang = session_.language();
    banner_->setText(session_.inLanguage(
        QStringLiteral("Bitte wählen Sie einen vorhandenen Wettkampf aus oder klicken Sie auf "
                       "\"Neuer Wettkampf\":"),
        QStringLiteral("Please select a stored competition or create a new one:")));
    grid_->setLanguage(lang);
    navigator_->setLanguage(lang);
    for (auto* p : {newPanel_, deletePanel_, takePanel_, helpPanel_})
        p->applyLanguage(lang);
}

void TF_COMPSELECT::release() {
    // The null checks let release run more than once: after a successful take it has already run
    // when the destructor calls it again.
    if (grid_)
        grid_->setCursor(nullptr);
    if (navigator_)
        navigator_->setCursor(nullptr);
}

void TF_COMPSELECT::rowClicked() {
    // Both commands are enabled even when no row exists; takeCompetition and deleteCompetition
    // check the key themselves.
    deletePanel_->setUsable(true);
    takePanel_->setUsable(true);
}

bool TF_COMPSELECT::eventFilter(QObject* watched, QEvent* event) {
    if (watched != grid_ || event->type() != QEvent::KeyPress)
        return FullSizeWindow::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter first marks the row as pointed at, then takes it as a double click does (closeAnyway
    // false), so on an empty list it does not close the window.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runCommand(this, [this] {
            rowClicked();
            takeCompetition(false);
        });
        return true;
    }
    static const int moves[] = {Qt::Key_Up,       Qt::Key_Down, Qt::Key_PageUp,
                                Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    if (std::find(std::begin(moves), std::end(moves), key) != std::end(moves)) {
        // The grid moves first; the row it stands on then is the one pointed at.
        grid_->removeEventFilter(this);
        QCoreApplication::sendEvent(grid_, event);
        grid_->installEventFilter(this);
        runCommand(this, [this] { rowClicked(); });
        return true;
    }
    return FullSizeWindow::eventFilter(watched, event);
}

void TF_COMPSELECT::takeCompetition(bool closeAnyway) {
    Cursor& c = competitions();
    const qint64 key = competition_store::highlightedKey(c);
    // A double click beside the rows means nothing.
    if (key < 1 && !closeAnyway)
        return;
    // The previous state is captured before the session switches to the highlighted key, so a
    // failed copy can hand the key back later.
    const bool hadCompetition = session_.hasCompetition();
    const CompetitionKey before = session_.competitionKey();
    // With closeAnyway on an empty list, the key is 0 here: the session gets key 0, the copy is
    // skipped and the window closes.
    session_.setCompetitionKey(key);
    if (key >= 1) {
        try {
            selectionCopy(c, session_);
        } catch (const Error& e) {
            // An empty ROUNDS: the office has to fix the setup first; the window stays. The
            // copy still holds the competition before, so leaving now must give its key back.
            if (hadCompetition && !keyBeforeFailedTake_)
                keyBeforeFailedTake_ = before;
            presentError(this, e);
            return;
        }
        // The cursor is closed only after the grid and the navigator have let go of it.
        release();
        c.close();
    }
    // A successful take, or a close with no row, leaves nothing for done to restore.
    keyBeforeFailedTake_.reset();
    closeWindow();
}

void TF_COMPSELECT::newCompetition() {
    Cursor& c = competitions();
    // The new row is already stored with its key before the setup opens, and it becomes the
    // session's competition at once.
    const qint64 key = competition_store::createCompetition(c);
    session_.setCompetitionKey(key);
    // The new competition is current now, so a key saved by an earlier failed take no longer
    // applies.
    keyBeforeFailedTake_.reset();
    {
        // The block bounds the guard on the class cursor to the time the setup runs.
        CursorOpenForScope classes(session_.tdm().T_CLASSES());
        if (setupWindow_) {
            // When a replacement is set, it runs instead of the modal setup window.
            setupWindow_();
        } else {
            TF_COMPDETAIL setup(session_, {c, session_.tdm().T_CLASSES()}, mainWindow_);
            setup.exec();
        }
    }
    // The setup may have moved nothing, but show the new competition highlighted.
    if (c.isOpen() && competition_store::highlightedKey(c) != key)
        competition_store::moveToCompetition(c, key);
    // The setup and the locate may have moved the cursor, so the grid is resynced. rowClicked then
    // enables delete and take for the new row.
    grid_->syncFromCursor();
    rowClicked();
}

void TF_COMPSELECT::deleteCompetition() {
    Cursor& c = competitions();
    // Nothing is asked when the cursor stands on no row.
    if (competition_store::highlightedKey(c) < 1)
        return;
    const QuestionText ask = competition_store::deleteCompetitionQuestion(session_.english());
    const bool go = prompts().ask(this, ask.title, ask.text, Prompts::Buttons::OkCancel);
    if (!go)
        return;
    // The backup is made only after the office agreed, and before the row is removed.
    backUpBefore(session_, this, occasion::DeleteCompetition);
    const qint64 gone = competition_store::deleteCompetition(c);
    // A competition made current in this window and deleted again is current no more.
    if (gone >= 1 && session_.competitionKey() == gone)
        session_.setCompetitionKey(0);
    // If the deleted competition was the one to restore, 0 is kept instead of clearing. done then
    // sets the session to no competition rather than leaving the failed key current.
    if (keyBeforeFailedTake_ && *keyBeforeFailedTake_ == gone)
        keyBeforeFailedTake_ = 0;
}

void TF_COMPSELECT::done(int result) {
    // Restores only when session_.closeAllowed() is true; otherwise the remembered key stays for a
    // later close.
    if (keyBeforeFailedTake_ && session_.closeAllowed()) {
        session_.setCompetitionKey(*keyBeforeFailedTake_);
        keyBeforeFailedTake_.reset();
    }
    FullSizeWindow::done(result);
}

void TF_COMPSELECT::showHelp() {
    session_.showHelp(HelpTopic::CompetitionSelection);
}

} // namespace tallyvex
