/*
 * Team administration window built on ListWindow. The inherited grid lists the teams. A right side
 * added here holds the selected team's fields, a grid of its members with a remove command, and a
 * grid of the entries not yet in a team with its own navigator. Every grid, field and navigator is
 * bound to a cursor owned by teams_, the TeamAdministration passed in. Each command hands its
 * change to teams_ and then calls refreshGrids, which resyncs all three grids from their cursors
 * and re-enables the team fields. Most commands first commit the edits pending in bound controls,
 * and do nothing when that commit fails.
 */
#include "teams_window.h"

#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "shell/help_pages.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "team_operations.h"
#include "team_printout_entries.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/field_binders.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

// Command panels by object name, with their German and English captions. The constructor binds its
// actions to these same names, so a panel renamed here must be renamed there too.
const PanelCaption commandBar[] = {
    {"PNeuesTeam", "Neues Team", "Add a Team"}, {"PTeamLoeschen", "Team löschen", "Delete Team"},
    {"PTeamListe", "Team-Liste", "Print list"}, {"PBestaetigung", "Bestätigung", "Receipt"},
    {"Panel17", " H E L P", " H E L P"},        {"Panel4", "SCHLIESSEN", "Close"},
};

} // namespace

// The inherited ListWindow shows the team cursor in its grid, under the window's name, both
// titles, the team columns and the panels above.
TF_TEAMS::TF_TEAMS(Session& session, std::unique_ptr<TeamAdministration> teams, QWidget* parent)
    : ListWindow(parent, session, teams->teams(),
                 {QStringLiteral("TF_TEAMS"), QStringLiteral("Team-Verwaltung"),
                  QStringLiteral("Team Administration"), gridColumnsOf(teamColumns()), commandBar}),
      session_(session), teams_(std::move(teams)) {
    // The team grid only selects rows. Edits go through the bound fields on the right, and a
    // double-click on a team focuses the name field.
    grid()->setEditing(false);
    grid()->setRowSelect(true);
    grid()->setConfirmDelete({});
    // The navigator shows only first, last, edit, post and refresh. Adding and deleting teams is
    // left to the panels, whose commands go through teams_.
    navigator()->setVisibleButtons(DbNavigator::Buttons(DbNavigator::First | DbNavigator::Last |
                                                        DbNavigator::Edit | DbNavigator::Post |
                                                        DbNavigator::Refresh));
    connect(grid(), &DataGrid::gridDoubleClicked, this, [this] { name_->setFocus(); });
    // Runs after ListWindow has built its layout, because it takes the team grid out of that
    // layout to place it beside the right side.
    buildRightSide();

    addCommand("PNeuesTeam", [this] { newTeam(); });
    addCommand("PTeamLoeschen", [this] { deleteTeam(); });
    addCommand("PTeamListe", [this] { printTeamList(); });
    addCommand("PBestaetigung", [this] { printReceipts(); });
    addCommand("Panel17", [this] { showHelp(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
}

// The cursors live in teams_, which is destroyed after this body but before the base class deletes
// the child widgets. Detaching first keeps the grids and navigators from holding cursors that are
// already gone.
TF_TEAMS::~TF_TEAMS() {
    for (DataGrid* g : {grid(), members_, unassigned_})
        g->setCursor(nullptr);
    navigator()->setCursor(nullptr);
    unassignedNavigator_->setCursor(nullptr);
}

void TF_TEAMS::buildRightSide() {
    // Relies on the window's layout being a vertical box that holds the team grid. The grid comes
    // back at index 1 inside a row, where it takes two parts of the width and the right side takes
    // three.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    outer->removeWidget(grid());
    auto* body = new QHBoxLayout;
    body->addWidget(grid(), 2);
    auto* right = new QVBoxLayout;
    body->addLayout(right, 3);
    outer->insertLayout(1, body, 1);

    // The selected team's fields and its members, side by side.
    auto* top = new QHBoxLayout;
    right->addLayout(top, 1);
    auto* form = new QFormLayout;
    top->addLayout(form);
    Cursor& teamCursor = teams_->teams();
    // Each label is appended to captions_ in creation order, and showStep sets the texts by that
    // order: name, country, state, class, then the unassigned caption.
    const auto caption = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        captions_ << label;
        return label;
    };
    name_ = new DbEdit(this);
    name_->setObjectName(QStringLiteral("DBEdit1"));
    name_->bind(&teamCursor, QString(fields::team::TEAMNAME));
    form->addRow(caption("LabelName"), name_);
    country_ = new DbEdit(this);
    country_->setObjectName(QStringLiteral("DBEdit2"));
    country_->bind(&teamCursor, QString(fields::team::LAND));
    form->addRow(caption("LabelLand"), country_);
    state_ = new DbEdit(this);
    state_->setObjectName(QStringLiteral("DBEdit3"));
    state_->bind(&teamCursor, QString(fields::team::BUNDESLAND));
    form->addRow(caption("LabelBundesland"), state_);
    klasse_ = new DbComboBox(this);
    klasse_->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // The class combo offers the values of the classes table and writes the chosen one into the
    // team's class field.
    klasse_->setListSource(&session_.tdm().T_CLASSES(), QString(fields::classes::Klasse));
    klasse_->bind(&teamCursor, QString(fields::team::Klasse));
    form->addRow(caption("LabelKlasse"), klasse_);
    // Whenever the team cursor moves, or its rows or state change, the fields are enabled or
    // disabled again. The call below sets the first state.
    for (auto signal : {&Cursor::currentChanged, &Cursor::rowsChanged, &Cursor::stateChanged})
        connect(&teamCursor, signal, this, [this] { enableTeamFields(); });
    enableTeamFields();

    auto* memberSide = new QVBoxLayout;
    top->addLayout(memberSide, 1);
    members_ = new DataGrid(this);
    members_->setObjectName(QStringLiteral("DBGrid2"));
    members_->setColumns(gridColumnsOf(memberColumns()));
    members_->setCursor(&teams_->members());
    members_->setRowSelect(true);
    memberSide->addWidget(members_, 1);
    // A double-click on a member removes it from the team, the same as the remove panel.
    connect(members_, &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { removeMember(); }); });
    removePanel_ =
        new CommandPanel(QStringLiteral("PSchuetzeLoeschen"), QStringLiteral("Schützen löschen"),
                         QStringLiteral("Remove shooter from team"), this);
    removePanel_->setMinimumHeight(30);
    memberSide->addWidget(removePanel_);
    connectCommand(removePanel_, this, [this] { removeMember(); });

    // The entries not yet in a team.
    right->addWidget(caption("LabelUnassigned"));
    unassigned_ = new DataGrid(this);
    unassigned_->setObjectName(QStringLiteral("DBGrid3"));
    unassigned_->setColumns(gridColumnsOf(unassignedColumns()));
    unassigned_->setCursor(&teams_->unassigned());
    unassigned_->setRowSelect(true);
    right->addWidget(unassigned_, 2);
    // A double-click on an unassigned entry puts it into the selected team.
    connect(unassigned_, &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { assignEntry(); }); });
    // A click on a column title sorts the unassigned entries by that column, when the column has
    // an order.
    connect(unassigned_, &DataGrid::titleClicked, this, [this](const QString& field) {
        runCommand(this, [this, field] { sortUnassigned(field); });
    });
    unassignedNavigator_ = new DbNavigator(this);
    unassignedNavigator_->setObjectName(QStringLiteral("DBNavigator2"));
    unassignedNavigator_->setCursor(&teams_->unassigned());
    unassignedNavigator_->setVisibleButtons(
        DbNavigator::Buttons(DbNavigator::moveButtons() | DbNavigator::Refresh));
    right->addWidget(unassignedNavigator_, 0, Qt::AlignLeft);
}

void TF_TEAMS::showStep() {
    const QString& language = session_.language();
    applyLanguage(language);
    const bool en = session_.english();
    // Indexed to match captions_. The team name caption is the same in both languages.
    const QStringList texts = en ? QStringList{"Team-Name:", "Country:", "State:", "Class:",
                                               "Shooters not assigned to teams:"}
                                 : QStringList{"Team-Name:", "Land:", "Bundesland:", "Klasse:",
                                               "Noch keinen Teams  zugeordnete Schützen:"};
    for (qsizetype i = 0; i < captions_.size(); ++i)
        captions_[i]->setText(texts[i]);
    members_->setLanguage(language);
    unassigned_->setLanguage(language);
    unassignedNavigator_->setLanguage(language);
    removePanel_->applyLanguage(language);
}

// Called after every command that changes data, because the grids show their cursors only as of
// their last sync.
void TF_TEAMS::refreshGrids() {
    for (DataGrid* g : {grid(), members_, unassigned_})
        g->syncFromCursor();
    enableTeamFields();
}

void TF_TEAMS::enableTeamFields() {
    const Cursor& teams = teams_->teams();
    // Row id 0 is taken as no current team, so a closed or empty team list leaves all four fields
    // disabled.
    const bool selected = teams.isOpen() && teams.currentRowId() != 0;
    for (QWidget* field : std::initializer_list<QWidget*>{name_, country_, state_, klasse_})
        field->setEnabled(selected);
}

void TF_TEAMS::newTeam() {
    // A failed commit of the bound controls stops the command before anything changes.
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    teams_->newTeam();
    refreshGrids();
    name_->setFocus();
}

void TF_TEAMS::deleteTeam() {
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    // With no selected team nothing is deleted, and the user is told instead.
    if (teams_->selectedTeam() == 0) {
        prompts().inform(this, noTeamSelectedMessage(session_.english()));
        return;
    }
    // Both guards live to the end of the method. The delete panel stays disabled and the busy
    // cursor stays shown until the deletion and the refresh are done.
    CommandsDisabled off({panel(QStringLiteral("PTeamLoeschen"))});
    BusyCursor busy;
    teams_->deleteTeam();
    refreshGrids();
}

void TF_TEAMS::assignEntry() {
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    Cursor& entries = teams_->unassigned();
    // With no current unassigned entry the key passed is 0. Any answer from assign other than Done
    // is shown as a message, and the grids are refreshed either way.
    const qint64 entry =
        entries.currentRowId() != 0 ? entries.asInt(fields::entry::AUTOINCREASE) : 0;
    const auto result = teams_->assign(entry);
    if (result != TeamAdministration::Assignment::Done)
        prompts().inform(this, assignmentRefusal(result, session_.english()));
    refreshGrids();
}

void TF_TEAMS::removeMember() {
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    CommandsDisabled off({removePanel_});
    BusyCursor busy;
    // When removeMember reports false, the no-member message is shown and the grids are left as
    // they are.
    if (!teams_->removeMember()) {
        prompts().inform(this, noMemberSelectedMessage(session_.english()));
        return;
    }
    refreshGrids();
}

void TF_TEAMS::sortUnassigned(const QString& field) {
    Cursor& entries = teams_->unassigned();
    // A column without an order keeps the current index, but the cursor is still refreshed and the
    // grid resynced.
    const QString order = orderOfColumn(unassignedColumns(), field);
    if (!order.isEmpty())
        entries.setIndexName(order);
    entries.refresh();
    unassigned_->syncFromCursor();
}

void TF_TEAMS::printTeamList() {
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    // Any pending team edit is stored and the session's pictures are loaded before the printout is
    // previewed.
    teams_->teams().storePendingEdit();
    session_.loadPictures();
    previewPrintout(this, session_, printoutNamed(teamPrintouts(), "team-list"));
}

void TF_TEAMS::printReceipts() {
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    teams_->teams().storePendingEdit();
    // Same steps as the team list, with the receipt printout.
    session_.loadPictures();
    previewPrintout(this, session_, printoutNamed(teamPrintouts(), "team-receipt"));
}

void TF_TEAMS::showHelp() {
    session_.showHelp(HelpTopic::Teams);
}

void TF_TEAMS::closeCommand() {
    // If the commit fails, the window stays open.
    if (!FieldLink::commitControls(teams_->teams()))
        return;
    // The grids let go of their cursors before teams_ closes them, and the window is closed last.
    for (DataGrid* g : {grid(), members_, unassigned_})
        g->setCursor(nullptr);
    teams_->close();
    closeWindow();
}

} // namespace tallyvex
