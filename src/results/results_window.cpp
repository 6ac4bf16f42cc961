/*
 * Builds the individual results window: a ListWindow over the ranking's cursor with an editable
 * grid, a filter group, a pop-up menu of flags and sheets, and the command bar. Every filter or
 * order change goes through rerank, which runs the ranking step inside arrangeRows and then
 * resyncs the grid from the cursor. Prints hand the window's own ranking to the printout request
 * with holdRows, so the lists show the rows the office sees. filling_ marks changes the code makes
 * to the filter widgets, so the order option's signal does not start a second re-rank. The grid
 * and navigator are detached from the cursor before it goes away.
 */
#include "results_window.h"

#include "data/cursor.h"
#include "data/tdm.h"
#include "reports/print_dialogs.h"
#include "reports/xlsx_workbook.h"
#include "result_operations.h"
#include "result_printout_entries.h"
#include "results_workbook.h"
#include "shell/help_pages.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <optional>

namespace tallyvex {

namespace {

// The commands of the window.
const PanelCaption commandBar[] = {
    {"PDruckA4", "Druck Ergebnisliste A4", "Result list/sel.class/A4"},
    {"PDruckA3", "Druck Ergebnisliste A3", "Result list/sel.class/A3"},
    {"PAlleKlassen", "Ergebnisliste A4 alle Kl.", "Result list/all classes/A4"},
    {"PHtml", "HTML-Export", "Export sel.class->html"},
    {"PHtmlAlle", "HTML-Export alle Klassen", "Export all classes->html"},
    {"PExcel", "Nach Exel exportieren", "Export to Microsoft Excel(TM)"},
    {"Panel17", " H E L P", " H E L P"},
    {"Panel4", "SCHLIESSEN", "CLOSE"},
};

// The grid's columns, taken from resultColumns with an editable set; the flag columns are then
// reshaped.
QVector<GridColumn> gridColumns(const CompetitionCopy& competition) {
    // The fields the office may edit in the grid, passed as the editable set to gridColumnsOf.
    static const QStringList editable{"PLATZIERUNG", "S1",  "F1",     "SF1",    "NACHNAME",
                                      "VORNAME",     "LBK", "LLANDK", "Klasse", "FINALPOS"};
    QVector<GridColumn> out = gridColumnsOf(resultColumns(competition), {.editable = editable});
    // The three flag columns each hold a short mark, so they are centred and set to width 28,
    // whatever resultColumns gave them.
    for (GridColumn& g : out)
        if (g.field == QLatin1String("S1") || g.field == QLatin1String("F1") ||
            g.field == QLatin1String("SF1")) {
            g.alignment = Qt::AlignCenter;
            g.width = 28;
        }
    return out;
}

} // namespace

TF_ERG::TF_ERG(Session& session, OpenCompetition competition,
               std::unique_ptr<IndividualRanking> ranking, QWidget* parent)
    : ListWindow(parent, session, ranking->entries(),
                 {QStringLiteral("TF_ERG"), resultsHeading(false), resultsHeading(true),
                  gridColumns(competition.setup), commandBar}),
      session_(session), competition_(std::move(competition)), ranking_(std::move(ranking)) {
    followCompetition(session, this, competition_);
    DataGrid* g = grid();
    g->setConfirmDelete({});
    g->setEditing(true);
    // Only the moving and Refresh buttons are shown, so the navigator offers no insert or delete.
    navigator()->setVisibleButtons(DbNavigator::Buttons(DbNavigator::First | DbNavigator::Prior |
                                                        DbNavigator::Next | DbNavigator::Last |
                                                        DbNavigator::Refresh));
    // Must come before the redo check at the end, which hides the orderOption_ made here.
    buildFilterGroup();

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        EntryFlag flag;
        const char* german;
        const char* english;
    } items[] = {
        {EntryFlag::ShootOffForFinal,
         "Schütze ist Teilnehmer für Stechen zum Einzug ins Finale "
         "Finale",
         "Shooter takes part in shoot/off for Final"},
        {EntryFlag::Final, "Schütze ist Finalteilnehmer", "Shooter takes part in Final"},
        {EntryFlag::ShootOffAfterFinal, "Schütze ist Teilnehmer für Shoot off nach Finale",
         "Shooter takes part in shoot/off after Final"},
    };
    const bool en = session_.english();
    // Each flag action is named after its field and passes its flag as an int to toggleFlag.
    for (const auto& item : items) {
        QAction* a = menu_->addAction(QString::fromUtf8(en ? item.english : item.german));
        a->setObjectName(flagField(item.flag));
        const int flag = int(item.flag);
        connectCommand(a, this, [this, flag] { toggleFlag(flag); });
    }
    sheets_ = menu_->addMenu(en ? QStringLiteral("Print Scoresheet....")
                                : QStringLiteral("Rottenzettel drucken"));
    sheets_->setObjectName(QStringLiteral("Rottenzettel"));
    const struct {
        const char* name;
        const char* german;
        const char* english;
    } sheetItems[] = {
        {"ShootOffBeforeFinal", "Stechen für Finale", "...for Shoot/off before Final"},
        {"Final", "Finalteilnahme", "...Final"},
        {"ShootOffAfterFinal", "Shoot off nach Finale", "...for Shoot/off after Final"},
    };
    // printSheet casts the index 0..2 to FinalSheet, so the order of sheetItems must follow the
    // order of that enum.
    for (int sheet = 0; sheet < 3; ++sheet) {
        const auto& item = sheetItems[sheet];
        QAction* a = sheets_->addAction(QString::fromUtf8(en ? item.english : item.german));
        a->setObjectName(QLatin1String(item.name));
        connectCommand(a, this, [this, sheet] { printSheet(sheet); });
    }
    connect(g, &DataGrid::contextMenuWanted, this, [this](const QPoint& at) { menu_->popup(at); });

    addCommand("PDruckA4", [this] { printList(ResultList::ClassA4); });
    addCommand("PDruckA3", [this] { printList(ResultList::ClassA3); });
    addCommand("PAlleKlassen", [this] { printList(ResultList::AllClasses); });
    addCommand("PHtml", [this] { exportHtml(false); });
    addCommand("PHtmlAlle", [this] { exportHtml(true); });
    addCommand("Panel17", [this] { showHelp(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
    addCommand("PExcel", [this] { exportWorkbook(); });
    // With repeated series the A3 list and the order option are hidden; setShootOffOrder would
    // ignore the option anyway.
    if (ranking_->redo()) {
        panel(QStringLiteral("PDruckA3"))->hide();
        orderOption_->hide();
    }
}

TF_ERG::~TF_ERG() {
    // ranking_, which owns the cursor, is destroyed after this body but before the ListWindow
    // base. Without these two calls, the grid and navigator would still point at a cursor that no
    // longer exists.
    grid()->setCursor(nullptr);
    navigator()->setCursor(nullptr);
}

void TF_ERG::buildFilterGroup() {
    auto* group = new QWidget(this);
    group->setObjectName(QStringLiteral("PanelFilter"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    column->addLayout(row);
    const bool en = session_.english();
    row->addWidget(new QLabel(QStringLiteral("Filter:"), group));
    row->addWidget(new QLabel(en ? QStringLiteral("Class:") : QStringLiteral("Klasse:"), group));
    classChoice_ = new QComboBox(group);
    classChoice_->setObjectName(QStringLiteral("ComboKlasse"));
    classChoice_->setMinimumWidth(140);
    row->addWidget(classChoice_);
    row->addWidget(new QLabel(en ? QStringLiteral("Country:") : QStringLiteral("Land:"), group));
    nation_ = new QLineEdit(group);
    nation_->setObjectName(QStringLiteral("EditLand"));
    nation_->setMaximumWidth(60);
    row->addWidget(nation_);
    row->addWidget(
        new QLabel(en ? QStringLiteral("State:") : QStringLiteral("Bundesland:"), group));
    state_ = new QLineEdit(group);
    state_->setObjectName(QStringLiteral("EditBundesland"));
    state_->setMaximumWidth(60);
    row->addWidget(state_);
    auto* set = new CommandPanel(QStringLiteral("PSetzeFilter"), QStringLiteral("Setze Filter"),
                                 QStringLiteral("Set filter"), group);
    auto* clear =
        new CommandPanel(QStringLiteral("PLoescheFilter"), QStringLiteral("Lösche Filter"),
                         QStringLiteral("Clear filter"), group);
    for (CommandPanel* p : {set, clear}) {
        p->setMinimumSize(110, 30);
        p->applyLanguage(session_.language());
        row->addWidget(p);
    }
    connectCommand(set, this, [this] { setFilterCommand(); });
    connectCommand(clear, this, [this] { clearFilterCommand(); });
    // Enter in a filter field sets the filter, as the office expects of a search field.
    for (QLineEdit* field : {nation_, state_})
        connect(field, &QLineEdit::returnPressed, set, &CommandPanel::click);
    row->addStretch(1);
    // The order option has a line of its own, so the filter fits a small screen.
    auto* second = new QHBoxLayout;
    column->addLayout(second);
    row = second;
    row->addWidget(new QLabel(QStringLiteral("Sortierung nach Ergebnis "), group));
    orderOption_ = new QCheckBox(en ? QStringLiteral("sort by result of reg. rounds+shoot-off#1")
                                    : QStringLiteral("Sortiere nach Ergebnis+Stechen+ Deckserie:"),
                                 group);
    orderOption_->setObjectName(QStringLiteral("CheckBox1"));
    row->addWidget(orderOption_);
    row->addStretch(1);
    // Above the grid, below the banner.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, group);

    // The classes offered are the names of the class table, in stored order, then every other
    // class the entries carry (a split's "Klasse A", a class typed by hand), as the all-classes
    // pass ranks them.
    filling_ = true;
    // The empty first item means no class filter. Clearing the filter and the all-classes print
    // both return to index 0.
    classChoice_->addItem(QString());
    for (const QString& klasse : ranking_->classesToRank())
        if (!klasse.isEmpty())
            classChoice_->addItem(klasse);
    filling_ = false;
    // Qt emits activated only for a choice the user makes, not for setCurrentIndex. Picking a
    // class therefore applies the filter at once, with the nation and state as typed.
    connect(classChoice_, &QComboBox::activated, this,
            [this](int) { runCommand(this, [this] { setFilterCommand(); }); });
    // toggled also fires on setChecked, which clearFilterCommand uses. filling_ keeps that call
    // from re-ranking ahead of the clearFilter step.
    connect(orderOption_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_)
            runCommand(this, [this, on] { orderOptionChanged(on); });
    });
}

void TF_ERG::showStep() {
    applyLanguage(session_.language());
}

void TF_ERG::rerank(const std::function<void()>& step) {
    // The step runs through arrangeRows, then the grid rereads the cursor to show the new order
    // and places.
    arrangeRows(step);
    grid()->syncFromCursor();
}

void TF_ERG::setFilterCommand() {
    const ResultFilterInput in{classChoice_->currentText(), nation_->text(), state_->text()};
    rerank([this, &in] { ranking_->applyFilter(in); });
}

void TF_ERG::clearFilterCommand() {
    // The widgets are emptied under filling_. clearFilter then empties the ranking's own inputs
    // and its order option.
    filling_ = true;
    classChoice_->setCurrentIndex(0);
    nation_->clear();
    state_->clear();
    orderOption_->setChecked(false);
    filling_ = false;
    rerank([this] { ranking_->clearFilter(); });
}

void TF_ERG::orderOptionChanged(bool checked) {
    rerank([this, checked] { ranking_->setShootOffOrder(checked); });
}

void TF_ERG::toggleFlag(int flag) {
    Cursor& c = ranking_->entries();
    // A negative record number means no current row, so there is nothing to flag.
    if (c.recNo() < 0)
        return;
    // An open grid edit is ended before the toggle writes the row.
    closeGridEditor();
    toggleEntryFlag(c, EntryFlag(flag));
    grid()->syncFromCursor();
}

void TF_ERG::printList(ResultList list) {
    const QString klasse = classChoice_->currentText();
    // Refuses before any print work, moving the focus to the class choice so the office can pick
    // one.
    if (resultListNeedsClass(list) && klasse.isEmpty()) {
        classChoice_->setFocus();
        QApplication::beep();
        prompts().inform(this, selectClassFirst(session_.english()));
        return;
    }
    closeGridEditor();
    session_.loadPictures();
    PrintoutOptions choice;
    // Only class and nation go into the options. The state filter reaches the list through the
    // held ranking, which already carries it.
    choice.set(QStringLiteral("class"), klasse);
    choice.set(QStringLiteral("nation"), nation_->text());
    PrintoutRequest request = windowPrintoutRequest(session_, competition_, choice);
    // The request holds the window's ranking, so resultList renders it as it stands instead of
    // opening a new one.
    request.holdRows(*ranking_);
    RenderedReport report;
    // The all-classes pass ranks class by class: the wait window shows while it runs.
    std::optional<WaitGuard> wait;
    // The wait window is used only for the all-classes pass. It is reset right after rendering, so
    // it is gone before the preview opens.
    if (list == ResultList::AllClasses)
        wait.emplace(session_.waitWindow(), session_.language());
    // Run through rerank because the all-classes pass refilters and reorders the cursor; the grid
    // must then be resynced.
    rerank([&] { report = resultListPrintout(list).render(request); });
    wait.reset();
    if (list == ResultList::AllClasses) {
        // The pass leaves the filter group empty; the window shows it so.
        filling_ = true;
        classChoice_->setCurrentIndex(0);
        nation_->clear();
        state_->clear();
        filling_ = false;
    }
    printDialogs().showPreview(report, request.context, this);
}

// The rows as the grid shows them, in a workbook the office opens in its spreadsheet program.
void TF_ERG::exportWorkbook() {
    // An open grid edit is ended first, so the workbook sees the stored row values.
    closeGridEditor();
    QString path;
    {
        const BusyCursor busy;
        path = exportResultsWorkbook(ranking_->entries(), session_.dataFolder(), competition_.name1,
                                     QDateTime::currentDateTime());
    }
    // An empty path means no workbook was written.
    if (path.isEmpty()) {
        prompts().inform(this, nothingToExportMessage(session_.english()));
        return;
    }
    // The notice reports the path whether or not the file could be opened.
    const bool opened = prompts().openFile(path);
    prompts().inform(this, workbookNotice(path, opened, session_.english()));
}

void TF_ERG::showHelp() {
    session_.showHelp(HelpTopic::IndividualResults);
}

void TF_ERG::closeCommand() {
    closeGridEditor();
    Cursor& c = ranking_->entries();
    // Pending changes are stored first. The grid is then detached before the filter is cleared and
    // the cursor closed, so it does not follow rows that are about to go.
    c.post();
    grid()->setCursor(nullptr);
    c.clearFilter();
    c.close();
    closeWindow();
}

} // namespace tallyvex
