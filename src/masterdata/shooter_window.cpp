#include "shooter_window.h"

#include "address_commands.h"
#include "data/field_names.h"
#include "data/tdm.h"
#include "masterdata_lists.h"
#include "shell/help_window.h"
#include "shell/session.h"
#include "shooter_details.h"
#include "shooter_history_window.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/field_binders.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QStyle>
#include <QTimer>

namespace tallyvex {

namespace {
const PanelCaption bottomBar[] = {
    {"Panel17", " H E L P", " H E L P"},
    {"Panel8", "Etiketten drucken", "Print labels"},
    {"Panel3", "Adressen exportieren", "Export Adresses"},
    {"Panel5", "Nach Nachname suchen", "Search by last name"},
    {"Panel_Detailsanzeigen", "Schützendetails", "Details"},
    {"PanelHistory", "Ergebnisse", "Results"},
    {"Panel4", "SCHLIESSEN", "Close"},
};
} // namespace

QVector<GridColumn> TF_SHO::gridColumns() {
    QVector<GridColumn> columns = gridColumnsOf(shooterListColumns(), {.everyFieldEditable = true});
    for (GridColumn& g : columns)
        if (g.field == QLatin1String(fields::shooter::Geburtsdatum))
            g.readTyped = [field = g.field](const QString& typed) {
                return typedBirthDate(typed, field);
            };
    return columns;
}

QString TF_SHO::indexOfField(const QString& field) {
    return orderOfColumn(shooterListColumns(), field);
}

TF_SHO::TF_SHO(Session& session, Cursor& shooters, QWidget* parent, Opening opening)
    : ListWindow(parent, session, shooters,
                 {QStringLiteral("TF_SHO"), QStringLiteral("Schützenverwaltung:"),
                  QStringLiteral("Shooter´s Database:"), gridColumns(), bottomBar}),
      session_(session), shooters_(shooters), opening_(opening) {
    panel(QStringLiteral("Panel8"))
        ->setPicture(style()->standardPixmap(QStyle::SP_FileDialogDetailedView)); // Image2
    addCommand("Panel17", [this] { showHelp(); });
    addCommand("Panel8", [this] { printLabels(); });
    addCommand("Panel3", [this] { exportAddresses(); });
    addCommand("Panel5", [this] { searchByLastName(); });
    addCommand("Panel_Detailsanzeigen", [this] { openDetails(); });
    addCommand("PanelHistory", [this] { openHistory(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
    connect(grid(), &DataGrid::titleClicked, this, [this](const QString& field) {
        runCommand(this, [this, field] { sortByField(field); });
    });
    connect(grid(), &DataGrid::gridDoubleClicked, this,
            [this] { runCommand(this, [this] { openDetails(); }); });
}

TF_SHO::~TF_SHO() = default;

void TF_SHO::showStep() {
    applyLanguage(session_.language());
    QTimer::singleShot(0, this, [this] { runCommand(this, [this] { firstActivation(); }); });
}

void TF_SHO::firstActivation() {
    if (activated_)
        return;
    activated_ = true;
    if (opening_ != Opening::NewShooter)
        return;
    Cursor& c = shooters();
    closeGridEditor();
    if (!FieldLink::commitControls(c))
        return;
    c.post();
    c.append();
    openDetails();
}

void TF_SHO::sortByField(const QString& field) {
    const QString index = indexOfField(field);
    if (index.isEmpty())
        return;
    orderRows(index);
}

void TF_SHO::searchByLastName() {
    closeGridEditor();
    const auto text = prompts().askText(this, QStringLiteral("QUORVANE-V5-SCORING"),
                                        QStringLiteral("Last Name:"));
    if (text) // a cancelled box searches nothing
        shooters().findNearest(*text);
}

void TF_SHO::openDetails() {
    // The details edit the row themselves. A cell editor left open in the grid would follow
    // the row's text but stay at its place when storing moves the row into its sorted place,
    // and hand that text to the shooter who then stands there.
    GridEditorsClosed editorsClosed(grid());
    TF_SHO_DETAIL details(session_, this);
    prompts().runDialog(details);
}

void TF_SHO::openHistory() {
    closeGridEditor();
    Cursor& c = shooters();
    // A new shooter not yet stored has no competitions; without a row there is nobody to show.
    if (c.currentRowId() <= 0)
        return;
    const qint64 key = c.asInt(fields::shooter::Autoincrease);
    TF_SHO_HISTORY history(session_, readShooterHistory(session_.tdm().db(), key), this);
    prompts().runDialog(history);
}

void TF_SHO::printLabels() {
    closeGridEditor();
    previewAddressLabels(this, session_, shooters(), AddressList::Shooters);
}

void TF_SHO::exportAddresses() {
    closeGridEditor();
    exportAddressesOf(this, session_, shooters(), AddressList::Shooters);
}

void TF_SHO::showHelp() {
    session_.showHelp(HelpTopic::ShooterDatabase);
}

void TF_SHO::closeCommand() {
    closeGridEditor();
    Cursor& c = shooters();
    if (!FieldLink::commitControls(c))
        return;
    // Stored before the key is read: a shooter typed straight into a new grid row has its key
    // only once it is stored, and the caller must find exactly that shooter.
    c.post();
    handedOver_ = c.recNo() >= 0 ? c.asInt(fields::shooter::Autoincrease) : 0;
    closeWindow();
}

} // namespace tallyvex
