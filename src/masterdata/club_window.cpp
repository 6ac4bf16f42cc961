/*
 * Builds the club list window on ListWindow: a grid of the club columns, edited in place, with a
 * command bar whose panels run help, label printing, address export, a name search and closing.
 * The constructor ties each caption in bottomBar to a member command. A click on a column title
 * sorts by the order that indexOfField finds for that field. Each command except help first
 * commits the grid's open editor, so the cursor holds the typed value before it is searched,
 * printed, exported or posted.
 */
#include "club_window.h"

#include "address_commands.h"
#include "masterdata_lists.h"
#include "shell/help_window.h"
#include "shell/session.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/field_binders.h"
#include "widgets/prompts.h"

#include <QStyle>

namespace tallyvex {

namespace {
// Each entry gives a panel's object name with its German and English captions. The constructor
// refers to the panels by these same names, so renaming one here means renaming it there too.
const PanelCaption bottomBar[] = {
    {"Panel17", " H E L P", " H E L P"},
    {"Panel8", "Etiketten drucken", "Print labels"},
    {"Panel3", "Adressen exportieren", "Export adresses"},
    {"Panel5", "Nach Vereinsname suchen", "Search"},
    {"Panel4", "SCHLIESSEN", "Close"},
};
} // namespace

// Every club field is editable and the titles are drawn in silver. The columns come from the same
// table that indexOfField consults, so titles and sort orders stay in step.
QVector<GridColumn> TF_VER::gridColumns() {
    return gridColumnsOf(clubListColumns(),
                         {.everyFieldEditable = true, .plainTitleColor = colors::silver()});
}

// The lookup runs over the club columns only, so a field of another list finds no order.
QString TF_VER::indexOfField(const QString& field) {
    return orderOfColumn(clubListColumns(), field);
}

TF_VER::TF_VER(Session& session, Cursor& clubs, QWidget* parent)
    : ListWindow(parent, session, clubs,
                 {QStringLiteral("TF_VER"), QStringLiteral("Vereinsverwaltung"),
                  QStringLiteral("Club administration:"), gridColumns(), bottomBar}),
      session_(session), clubs_(clubs) {
    panel(QStringLiteral("Panel8"))
        ->setPicture(style()->standardPixmap(QStyle::SP_FileDialogDetailedView)); // Image2
    addCommand("Panel17", [this] { showHelp(); });
    addCommand("Panel8", [this] { printLabels(); });
    addCommand("Panel3", [this] { exportAddresses(); });
    addCommand("Panel5", [this] { search(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
    // The sort runs through runCommand, so an Error raised while reordering is shown on this
    // window and does not escape the signal handler.
    connect(grid(), &DataGrid::titleClicked, this, [this](const QString& field) {
        runCommand(this, [this, field] { sortByField(field); });
    });
}

TF_VER::~TF_VER() = default;

void TF_VER::showStep() {
    applyLanguage(session_.language());
}

void TF_VER::sortByField(const QString& field) {
    const QString index = indexOfField(field);
    // A column with no order ignores the click and leaves the rows in their current order.
    if (index.isEmpty())
        return;
    orderRows(index);
}

void TF_VER::search() {
    closeGridEditor();
    const auto text = prompts().askText(this, QStringLiteral("QUORVANE-TALLYVEX"),
                                        QStringLiteral("Vereinsname:"));
    if (text) // a cancelled box searches nothing
        clubs().findNearest(*text);
}

void TF_VER::printLabels() {
    closeGridEditor();
    previewAddressLabels(this, session_, clubs(), AddressList::Clubs);
}

void TF_VER::exportAddresses() {
    closeGridEditor();
    exportAddressesOf(this, session_, clubs(), AddressList::Clubs);
}

void TF_VER::showHelp() {
    session_.showHelp(HelpTopic::Clubs);
}

void TF_VER::closeCommand() {
    closeGridEditor();
    Cursor& c = clubs();
    // If a bound control refuses its value, the window stays open with the edit pending so the
    // input can be corrected.
    if (!FieldLink::commitControls(c))
        return;
    // Posting before closing stores the row that is being edited.
    c.post();
    closeWindow();
}

} // namespace tallyvex
