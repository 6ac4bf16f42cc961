/*
 * Runs the entry list window of one competition: a tabbed grid and navigator over the shared entry
 * cursor, a command column built from commandDefs, and a context menu built from menuDefs. Every
 * panel and menu action calls runNamedCommand with its object name, which looks up a std::function
 * in actions_. build() wires the window's own commands and passes the window to the squad, print,
 * class and fee wiring functions for the rest. After construction, prepare() sets the captions,
 * numbers the entries and fills the status line. Registration and deletion go through
 * entry_operations, then resync the grid and the status line.
 */
#include "entry_list_window.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "entries/class_choice_dialog.h"
#include "entries/entry_details_dialog.h"
#include "entries/entry_operations.h"
#include "entries/entry_print_commands.h"
#include "entries/fee_commands.h"
#include "entries/registration_dialog.h"
#include "entries/squad_commands.h"
#include "shell/help_window.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/field_binders.h"
#include "widgets/list_window.h"
#include "widgets/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

// One panel of the command column. The name is its object name and its key in actions_ and
// panels_. A change of group from the previous entry puts a bar before the panel. The hint, when
// present, becomes a tooltip once at build time and does not change with the language.
struct CommandDef {
    const char* name;
    int group;
    const char* german;
    const char* english;
    const char* hint;
};

// The command column, top to bottom; the groups are set apart by thin bars.
const CommandDef commandDefs[] = {
    {"PNeuerSchuetze", 1, "Neuen Schützen anlegen", "Add a shooter to competition", nullptr},
    {"PSchuetzeLoeschen", 1, "Schützen löschen", "Delete Shooter from competition", nullptr},
    {"PStartnummerAuslosen", 1, "Autom. Startnummer auslosen", "Autom. drawing of bibs", nullptr},
    {"PRottenpositionAuto", 1, "Autom. Rottenposition festlegen", "Autom. positioning in squads",
     nullptr},
    {"PRottenzuteilungAuto", 1, "Autom. Rottenzuteilung", "Autom. squading", nullptr},
    {"PStartnummernLoeschen", 2, "Startnummern löschen", "Delete all start numbers",
     "Never use this button after competition has started!"},
    {"PRottenpositionenLoeschen", 2, "Rottenpositionen löschen", "Delete squad pos. numbers",
     nullptr},
    {"PRottenzuteilungLoeschen", 2, "Rottenzuteilung löschen", "Delete squad numbers", nullptr},
    {"PKlassenzuordnung", 3, "Klassenzuordnung ändern", "Change class", nullptr},
    {"PTeilnehmerdetails", 3, "Teilnehmerdetails editieren", "Change shooter´s data", nullptr},
    {"PStartnummernManuell", 4, "Manuell: Startnummern vorsetzen", "Man. preset start/back n°",
     "Pre-Set Starting Numbers for special shooters"},
    {"PRottenpositionManuell", 4, "Manuell: Rottenposition", "Man. change Squad pos",
     "Pre-Set Starting Numbers for special shooters"},
    {"PRottendefinitionManuell", 4, "Manuell: Rottendefinition", "Man. change squad n°", nullptr},
    {"PDruckHoch", 5, "Startnummern-Druck Hoch", "Print back numbers port.", nullptr},
    {"PDruckQuer", 5, "Startnummern-Druck Quer", "Print back numbers land.", nullptr},
    {"PNenngeldBestaetigung", 5, "Nenngeld-Bestätigung", "Print receipt", nullptr},
    {"PStarterliste", 5, "Starterliste", "Print starter list", nullptr},
    {"PStarterlisteNenngeld", 5, "Starterliste/Klassen/Nenngeld", "Print list with receipt rem.",
     nullptr},
    {"PReorg", 6, "Reorg.  Jagdl. Trap f.2.Tag", "Reorganise for day 2", nullptr},
    {"PKlasseneinteilung", 7, "Automatisierte Klasseneinteilung", "Aut. Class reassignment",
     nullptr},
};

// One context menu action; the name is the action's object name, by which applyLanguage finds it
// again and runNamedCommand dispatches it.
struct MenuDef {
    const char* name;
    const char* german;
    const char* english;
};

// The actions start with the German text; applyLanguage switches them by name.
const MenuDef menuDefs[] = {
    {"MNeuerSchuetze", "Neuer Schütze", "Add new shooter to competition"},
    {"MSchuetzeLoeschen", "Schützen löschen", "Delete shooter from competition"},
    {"MKlassenzuordnung", "Klassenzuordnung ändern", "Change class assignment"},
    {"MTeilnehmerdetails", "Teilnehmerdetails editieren", "Change shooter`s details"},
    {"MStartnummerManuell", "Manuell:Startnummer vorsetzen", "Manually preset start back numbers"},
    {"MRottenpositionManuell", "Manuell: Rottenposition vorsetzen",
     "Manually preset position within squad"},
    {"MRottendefinitionManuell", "Manuell: Rottendefinition ändern",
     "Manually preset squad number"},
    {"MStartnummerHoch", "Startnummer - Hoch für ausgew. Teilnehmer",
     "Print back number for selected shooter-portrait"},
    {"MStartnummerQuer", "Startnummer - Quer für ausgew. Teilnehmer",
     "Print back number for selected shooter-landscape"},
    {"MNenngeldBestaetigung", "Nenngeldbestätigung für ausgew. Teilnehmer",
     "Print money receipt confirmation for selected shooter"},
};

// Menu entries that are the same commands as panels of the column.
const std::pair<const char*, const char*> menuAliases[] = {
    {"MKlassenzuordnung", "PKlassenzuordnung"},
    {"MStartnummerManuell", "PStartnummernManuell"},
    {"MRottenpositionManuell", "PRottenpositionManuell"},
    {"MRottendefinitionManuell", "PRottendefinitionManuell"},
};

// The tables hold UTF-8 literals with umlauts and symbols, so they are decoded as UTF-8; the plain
// ASCII object names are taken with QLatin1String instead.
QString text(const char* s) {
    return QString::fromUtf8(s);
}

// Without autoFillBackground the frame would not paint its palette's Window colour, and the
// 4-pixel bar would stay invisible.
QFrame* groupBar(QWidget* parent) {
    auto* bar = new QFrame(parent);
    bar->setFixedHeight(4);
    bar->setAutoFillBackground(true);
    QPalette p = bar->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    bar->setPalette(p);
    return bar;
}

} // namespace

// Built once and shared by every list window; every field is editable, so column edit mode can
// pick any of them.
const QVector<GridColumn>& TF_I_LIST::entryColumns() {
    static const QVector<GridColumn> columns =
        gridColumnsOf(entryListColumns(), {.everyFieldEditable = true});
    return columns;
}

// The competition is moved in and kept for the entry commands. build() runs here, but the tab
// texts are empty and the captions are German until prepare() calls applyLanguage.
TF_I_LIST::TF_I_LIST(Session& session, OpenCompetition competition, Cursor& entries,
                     QWidget* mainWindow)
    : FullSizeWindow(mainWindow, session), session_(session), competition_(std::move(competition)),
      entries_(entries) {
    setObjectName(QStringLiteral("TF_I_LIST"));
    followCompetition(session, this, competition_);
    build();
}

TF_I_LIST::~TF_I_LIST() = default;

void TF_I_LIST::build() {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowLime());
    setPalette(pal);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    title_ = new QLabel(this);
    title_->setObjectName(QStringLiteral("Panel1"));
    title_->setFrameShape(QFrame::Panel);
    title_->setFrameShadow(QFrame::Raised);
    title_->setAutoFillBackground(true);
    QPalette tp = title_->palette();
    tp.setColor(QPalette::Window, colors::bannerGreen());
    tp.setColor(QPalette::WindowText, Qt::white);
    title_->setPalette(tp);
    QFont tf = title_->font();
    tf.setBold(true);
    tf.setPixelSize(20);
    title_->setFont(tf);
    title_->setMargin(6);
    outer->addWidget(title_);

    auto* body = new QHBoxLayout;
    outer->addLayout(body, 1);

    // applyLanguage sets the tab captions by index, so the list page must stay tab 0 and the fee
    // page tab 1.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl1"));
    auto* listPage = new QWidget(tabs_);
    listPage->setObjectName(QStringLiteral("TabSheet1"));
    auto* listLayout = new QVBoxLayout(listPage);
    grid_ = new DataGrid(listPage);
    grid_->setObjectName(QStringLiteral("GRID"));
    grid_->setColumns(entryColumns());
    // The grid and the navigator move the same entry cursor that the entry commands work on, so a
    // move in one shows in the other.
    grid_->setCursor(&entries());
    grid_->setSelectionAlwaysVisible(true);
    grid_->setToolTip(QStringLiteral("Rechte Maustaste für erweitere Funktionalität"));
    listLayout->addWidget(grid_, 1);
    navigator_ = new DbNavigator(listPage);
    navigator_->setObjectName(QStringLiteral("DBNavigator1"));
    navigator_->setVisibleButtons(DbNavigator::moveButtons());
    navigator_->setCursor(&entries());
    listLayout->addWidget(navigator_, 0, Qt::AlignLeft);
    tabs_->addTab(listPage, QString());
    // The fee summary of this page belongs to the fee accounting.
    auto* feePage = new QWidget(tabs_);
    feePage->setObjectName(QStringLiteral("TabSheet2"));
    new QVBoxLayout(feePage);
    tabs_->addTab(feePage, QString());
    body->addWidget(tabs_, 1);

    auto* column = new QFrame(this);
    column->setObjectName(QStringLiteral("Panel2"));
    column->setFrameShape(QFrame::Panel);
    column->setFrameShadow(QFrame::Raised);
    column->setFixedWidth(250);
    buildCommandColumn(column);
    body->addWidget(column);

    connect(grid_, &DataGrid::titleClicked, this, [this](const QString& field) {
        tallyvex::runCommand(this, [this, field] { sortByField(field); });
    });
    connect(grid_, &DataGrid::gridDoubleClicked, this,
            [this] { tallyvex::runCommand(this, [this] { editEntryDetails(); }); });
    // The lambda below reads menu_ when the signal fires, so the menu is built before the grid can
    // ask for it.
    buildContextMenu();
    connect(grid_, &DataGrid::contextMenuWanted, this,
            [this](const QPoint& pos) { menu_->popup(pos); });

    // The window's own commands; the others wait for their parts of the program.
    setCommand(QStringLiteral("PNeuerSchuetze"), [this] { registerShooter(); });
    setCommand(QStringLiteral("PSchuetzeLoeschen"), [this] { deleteSelectedEntry(); });
    setCommand(QStringLiteral("PTeilnehmerdetails"), [this] { editEntryDetails(); });
    setCommand(QStringLiteral("MNeuerSchuetze"), [this] { registerShooter(); });
    setCommand(QStringLiteral("MSchuetzeLoeschen"), [this] { deleteSelectedEntry(); });
    setCommand(QStringLiteral("MTeilnehmerdetails"), [this] { editEntryDetails(); });
    // These functions add further names through setCommand. A name that nobody wires stays without
    // an action, and runNamedCommand then does nothing for it.
    wireSquadCommands(*this, session_);
    wireEntryPrintCommands(*this, session_);
    wireClassCommands(*this, session_);
    wireFeeCommands(*this, session_);
}

// A bar goes in wherever the group number changes. The table runs through groups 1 to 7, so the
// column gets six bars, and none before the first group because group starts at 1.
void TF_I_LIST::buildCommandColumn(QWidget* column) {
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins(3, 3, 3, 3);
    stack->setSpacing(2);
    int group = 1;
    for (const CommandDef& c : commandDefs) {
        if (c.group != group) {
            stack->addWidget(groupBar(column));
            group = c.group;
        }
        const QString name = QLatin1String(c.name);
        // A null English caption falls back to the German one.
        auto* panel = new CommandPanel(name, text(c.german),
                                       c.english ? text(c.english) : text(c.german), column);
        // Low enough that the whole column, with its close command, fits a small screen.
        panel->setFixedHeight(23);
        if (c.hint)
            panel->setToolTip(text(c.hint));
        stack->addWidget(panel);
        // The name is captured by value for dispatch. panelOrder_ records the table's panels in
        // order for commandNames().
        connectCommand(panel, this, [this, name] { runNamedCommand(name); });
        panels_.insert(name, panel);
        panelOrder_ << name;
    }
    // The stretch pushes the status line, HELP and SCHLIESSEN to the bottom of the column.
    stack->addStretch(1);

    status_ = new QLabel(column);
    status_->setObjectName(QStringLiteral("StatusLine"));
    status_->setFrameShape(QFrame::Panel);
    status_->setFrameShadow(QFrame::Sunken);
    status_->setAlignment(Qt::AlignCenter);
    status_->setMinimumHeight(26);
    QFont bold = status_->font();
    bold.setBold(true);
    status_->setFont(bold);
    stack->addWidget(status_);

    auto* help = new CommandPanel(QStringLiteral("PHelp"), QStringLiteral(" H E L P"),
                                  QStringLiteral(" H E L P"), column);
    help->setFixedHeight(30);
    connectCommand(help, this, [this] { showHelp(); });
    stack->addWidget(help);
    // HELP and SCHLIESSEN go into panels_ so that applyLanguage relabels them and command() finds
    // them, but not into panelOrder_, so commandNames() lists only the table's panels.
    panels_.insert(help->objectName(), help);

    auto* close = new CommandPanel(QStringLiteral("PClose"), QStringLiteral("SCHLIESSEN"),
                                   QStringLiteral("CLOSE"), column);
    close->setFixedHeight(35);
    connectCommand(close, this, [this] { closeList(); });
    setCloseCommand(close);
    stack->addWidget(close);
    panels_.insert(close->objectName(), close);
}

void TF_I_LIST::buildContextMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    for (const MenuDef& m : menuDefs) {
        const QString name = QLatin1String(m.name);
        QAction* action = menu_->addAction(text(m.german));
        action->setObjectName(name);
        connectCommand(action, this, [this, name] { runNamedCommand(name); });
    }
}

// QHash::insert replaces an earlier action of the same name, so the last wiring of a name wins.
void TF_I_LIST::setCommand(const QString& name, std::function<void()> action) {
    actions_.insert(name, std::move(action));
}

// A menu name with no action of its own runs the action of its panel alias. For example, an
// unwired "MKlassenzuordnung" runs whatever "PKlassenzuordnung" was given, while a directly wired
// menu name takes precedence. An empty std::function is skipped instead of being called.
void TF_I_LIST::runNamedCommand(const QString& name) {
    QString target = name;
    for (const auto& [menu, panel] : menuAliases)
        if (name == QLatin1String(menu) && !actions_.contains(name))
            target = QLatin1String(panel);
    const auto it = actions_.constFind(target);
    if (it != actions_.constEnd() && *it)
        (*it)();
}

// The boolean chooses the literal captions here; the language string goes to the panels, grid and
// navigator, which translate themselves.
void TF_I_LIST::applyLanguage() {
    const bool en = session_.english();
    const QString& lang = session_.language();
    title_->setText(en ? QStringLiteral("Entry list of shooters")
                       : QStringLiteral("Teilnehmerverwaltung:"));
    tabs_->setTabText(0, en ? QStringLiteral("Entry List") : QStringLiteral("Teilnehmerliste"));
    tabs_->setTabText(1,
                      en ? QStringLiteral("Money received") : QStringLiteral("Nenngeldabrechnung"));
    // as_const keeps the range loop from detaching the shared hash.
    for (auto* panel : std::as_const(panels_))
        panel->applyLanguage(lang);
    for (const MenuDef& m : menuDefs)
        if (auto* action = menu_->findChild<QAction*>(QLatin1String(m.name)))
            action->setText(text(en ? m.english : m.german));
    grid_->setLanguage(lang);
    navigator_->setLanguage(lang);
}

// The order matters: renumber() stores the entry count in the session before showCount() reads it,
// and the grid syncs only after the cursor is on its first row.
void TF_I_LIST::prepare() {
    applyLanguage();
    renumber();
    entries().first();
    grid_->syncFromCursor();
    showCount();
}

// Both the status line and the other entry commands read the count from the session.
void TF_I_LIST::renumber() {
    session_.setEntryCount(renumberEntries(entries()));
}

// The row is posted only when FieldLink::commitControls returns true for the entry cursor;
// otherwise it is left unposted.
void TF_I_LIST::checkout() {
    if (FieldLink::commitControls(entries()))
        entries().post();
}

bool TF_I_LIST::startColumnEdit(const QString& field) {
    return grid_->startColumnEdit(field);
}

// afterRegistration changes only the English prefix. For example, English with 12 entries gives
// "N° of shooters:12" after a registration and "Number of shooters:12" otherwise; German always
// gives "Anzahl Schützen:12".
void TF_I_LIST::showCount(bool afterRegistration) {
    status_->setText(entryCountText(session_.english(), session_.entryCount(), afterRegistration));
}

// Pending edits are posted before the order changes. When entryOrderForField gives an empty name,
// the current index stays and the list is only refreshed.
void TF_I_LIST::sortByField(const QString& field) {
    Cursor& cd = entries();
    cd.post();
    const QString order = entryOrderForField(field);
    if (!order.isEmpty())
        cd.setIndexName(order);
    cd.refresh();
    grid_->syncFromCursor();
}

// Opens the shooter database sorted by last name and lets the office pick a shooter. It locates
// that shooter, refuses a duplicate and asks for a class. It then appends and renumbers in one
// step, selects the new entry and updates the status line. Each refusal leaves the entries
// unchanged.
void TF_I_LIST::registerShooter() {
    TDM& tdm = session_.tdm();
    Cursor& shooters = tdm.T_TEILNEHMER();
    Cursor& cd = entries();
    // The shooter database is open only for the registration.
    CursorOpenForScope shootersOpen(shooters);
    shooters.setIndexName(QStringLiteral("I_NACHNAME"));
    shooters.clearFilter();
    shooters.first();

    // 0 means no shooter was picked. The dialog lives in its own block, so it is gone before the
    // cursor work starts.
    qint64 shooterKey = 0;
    {
        TF_NEUERSCHUETZE dialog(session_, shooters, this);
        // Without a wired shooter window, the "new shooter" path yields key 0 and nothing is
        // registered from it.
        dialog.setShooterDatabaseWindow([this](QWidget* opener) {
            if (!shooterWindow_)
                return qint64(0);
            const qint64 key = shooterWindow_(opener);
            // The shooter window gave the close permission back when it closed; this window is
            // still open and keeps refusing other ways of closing.
            session_.setCloseAllowed(false);
            return key;
        });
        if (prompts().runDialog(dialog) == QDialog::Accepted)
            shooterKey = dialog.chosenShooter();
    }
    // Only the shooter picked is registered, never whatever row the cursor stands on.
    if (shooterKey <= 0 || !shooters.locate(fields::shooter::Autoincrease, shooterKey)) {
        // The status line is refreshed even when nobody was added.
        showCount(true);
        return;
    }
    const CompetitionKey key = competition_.key;
    // The check runs on its own cursor, so the entry cursor's position and filter are untouched.
    if (shooterIsRegistered(tdm.db(), key, shooterKey)) {
        shooters.close();
        prompts().inform(this, alreadyRegisteredMessage(session_.english()));
        return;
    }

    {
        TF_AUSWL choice(session_, tdm.T_CLASSES(), this);
        prompts().runDialog(choice);
        // Closing the class choice cancels the registration: a class (and fee) taken over from
        // the previous shooter would be wrong more often than right.
        if (!choice.chosenClass()) {
            shooters.close();
            status_->setText(noClassChosenText(session_.english()));
            return;
        }
        // The chosen class stays in pendingClass_, where other commands can read or replace it
        // through pendingClass().
        pendingClass_ = *choice.chosenClass();
    }

    // The selected entry is stored before appendEntry posts, moves to the last row and appends.
    checkout();
    {
        // The list shows the new entry once, numbered and chosen: painted half way (the new row
        // before the numbers moved, while the wait window comes up) it would cost the office a
        // second repaint of the whole list for nothing.
        ControlsHeld oneRepaint(cd);
        const CompetitionCopy& comp = competition_.setup;
        RegisteredEntry done;
        {
            WaitGuard wait(session_.waitWindow(), session_.language());
            // The fee is looked up by class name in the competition setup's six class slots. For
            // example, a class found in slot 2 gets ng[2], and a class in no slot gets 0.
            done = registerEntry(cd, shooters, key, pendingClass_,
                                 feeOfClass(comp.klasse, comp.ng, pendingClass_));
        }
        shooters.close();
        session_.setEntryCount(done.entryCount);
        // Moving to the new entry's key makes it the selected row once the held repaint is
        // released.
        goToEntry(cd, done.entryKey);
    }
    grid_->syncFromCursor();
    showCount(true);
}

// Without a current row (recNo() < 0) no question is asked. The count in the session changes only
// when deleteEntryAndRenumber returns a value, but the status line is refreshed either way.
void TF_I_LIST::deleteSelectedEntry() {
    Cursor& cd = entries();
    const QuestionText ask = deleteEntryQuestion(session_.english());
    if (cd.recNo() >= 0 && prompts().ask(this, ask.title, ask.text, Prompts::Buttons::OkCancel)) {
        // The column edit is ended before the row it may be editing is removed.
        grid_->endColumnEdit();
        {
            // As for a registration: one repaint, one wait for the disk.
            ControlsHeld oneRepaint(cd);
            WaitGuard wait(session_.waitWindow(), session_.language());
            if (const auto left = deleteEntryAndRenumber(cd))
                session_.setEntryCount(*left);
        }
        grid_->syncFromCursor();
    }
    showCount();
}

void TF_I_LIST::editEntryDetails() {
    Cursor& cd = entries();
    if (cd.recNo() < 0)
        return;
    // What was typed into an edit column is stored before the details edit the row; the
    // details' own Cancel must not take it back.
    grid_->endColumnEdit();
    checkout();
    // The dialog edits the selected entry on the entry cursor itself, with the class cursor for
    // its choice of class.
    TF_WKS_DETAIL details(session_, cd, session_.tdm().T_CLASSES(), this);
    prompts().runDialog(details);
    // The grid is resynced whether the dialog stored or dropped its changes.
    grid_->syncFromCursor();
}

void TF_I_LIST::showHelp() {
    session_.showHelp(HelpTopic::EntryList);
}

// Ends any column edit and stores the row first, so that typed values are not lost when the window
// closes.
void TF_I_LIST::closeList() {
    grid_->endColumnEdit();
    checkout();
    closeWindow();
}

} // namespace tallyvex
