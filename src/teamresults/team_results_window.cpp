/*
 * A window over the team cursor, with a second grid showing the current team's members and a
 * filter group for country and class. Before "Starte Auswertung" only the evaluation, help and
 * close are offered; after it, printing, the HTML and workbook exports and the filter group appear
 * instead. Every step that reorders or rewrites the teams runs through rerank(), which wraps it in
 * arrangeRows() and then resyncs both grids. The export and print commands first close the grid
 * editor, so typed values reach the cursor before the team data is read.
 */
#include "team_results_window.h"

#include "data/cursor.h"
#include "data/tdm.h"
#include "reports/html_page.h"
#include "reports/print_dialogs.h"
#include "reports/xlsx_workbook.h"
#include "shell/help_pages.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "team_outputs.h"
#include "team_ranking.h"
#include "team_result_printouts.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/commands.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/prompts.h"
#include "widgets/widget_guards.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

// Each panel's object name is the key that addCommand() and showResultCommands() look it up by;
// the other two texts are its German and English captions.
const PanelCaption commandBar[] = {
    {"PStart", "Starte Auswertung", "Start Scoring"},
    {"PDruck", "Druck Ergebnisliste", "Print list"},
    {"PHtml", "HTML-Export", "HTML-Export"},
    {"PExcel", "Nach Exel exportieren", "Export to Excel"},
    {"Panel17", " H E L P", " H E L P"},
    {"Panel4", "SCHLIESSEN", "Close"},
};

/// The grid stretches its last column over the rest of the window: the totals stand at its
/// left edge, where the eye finds them, rather than at the far right.
QVector<GridColumn> totalAtLeft(QVector<GridColumn> columns) {
    columns.last().alignment = Qt::AlignLeft | Qt::AlignVCenter;
    return columns;
}

} // namespace

TF_ERGT::TF_ERGT(Session& session, OpenCompetition competition,
                 std::unique_ptr<TeamRanking> ranking, QWidget* parent)
    : ListWindow(
          parent, session, ranking->teams(),
          {QStringLiteral("TF_ERGT"), QStringLiteral("Team-Ergebnisse:"),
           QStringLiteral("Team results:"),
           gridColumnsOf(teamResultColumns(), {.editable = {"Showplatz", "Hideplatz", "PLATZIERUNG",
                                                            "TEAMNAME", "Klasse", "LAND"}}),
           commandBar}),
      session_(session), competition_(std::move(competition)), ranking_(std::move(ranking)) {
    followCompetition(session, this, competition_);
    grid()->setConfirmDelete({});
    grid()->setEditing(true);
    navigator()->setVisibleButtons(DbNavigator::Buttons(DbNavigator::moveButtons() |
                                                        DbNavigator::Post | DbNavigator::Refresh));
    connect(grid(), &DataGrid::titleClicked, this, [this](const QString& field) {
        runCommand(this, [this, field] { titleClicked(field); });
    });

    // The members of the current team, under the teams.
    members_ = new DataGrid(this);
    members_->setObjectName(QStringLiteral("DBGrid2"));
    members_->setColumns(totalAtLeft(gridColumnsOf(memberResultColumns())));
    members_->setCursor(&ranking_->members());
    members_->setRowSelect(true);
    // The members take index 2 with stretch 1, so they get the spare height; the filter group is
    // inserted at index 1 afterwards and so stands above them.
    static_cast<QVBoxLayout*>(layout())->insertWidget(2, members_, 1);
    buildFilterGroup();

    addCommand("PStart", [this] { evaluate(); });
    addCommand("PDruck", [this] { printList(); });
    addCommand("PHtml", [this] { exportHtml(); });
    addCommand("Panel17", [this] { showHelp(); });
    addCloseCommand("Panel4", [this] { closeCommand(); });
    addCommand("PExcel", [this] { exportWorkbook(); });
    // Hides printing, the exports and the filter until an evaluation has run.
    showResultCommands(false);
}

TF_ERGT::~TF_ERGT() {
    // The grids and the navigator are detached from the shared cursors before the window and its
    // ranking are torn down.
    grid()->setCursor(nullptr);
    members_->setCursor(nullptr);
    navigator()->setCursor(nullptr);
}

void TF_ERGT::buildFilterGroup() {
    filterGroup_ = new QWidget(this);
    filterGroup_->setObjectName(QStringLiteral("PanelFilter"));
    auto* row = new QHBoxLayout(filterGroup_);
    // Labels enter captions_ in creation order (filter, country, class), and showStep() sets their
    // texts by that index.
    const auto caption = [this, row](const char* name) {
        auto* label = new QLabel(filterGroup_);
        label->setObjectName(QLatin1String(name));
        captions_ << label;
        row->addWidget(label);
    };
    caption("LabelFilter");
    caption("LabelLand");
    country_ = new QLineEdit(filterGroup_);
    country_->setObjectName(QStringLiteral("EditLand"));
    country_->setMaximumWidth(60);
    row->addWidget(country_);
    caption("LabelKlasse");
    klasse_ = new QLineEdit(filterGroup_);
    klasse_->setObjectName(QStringLiteral("EditKlasse"));
    klasse_->setMaximumWidth(140);
    row->addWidget(klasse_);
    auto* set = new CommandPanel(QStringLiteral("PSetzeFilter"), QStringLiteral("Setze Filter"),
                                 QStringLiteral("Set filter"), filterGroup_);
    auto* clear =
        new CommandPanel(QStringLiteral("PLoescheFilter"), QStringLiteral("Filter löschen"),
                         QStringLiteral("Clear filter"), filterGroup_);
    for (CommandPanel* p : {set, clear}) {
        p->setMinimumSize(110, 30);
        row->addWidget(p);
        filterPanels_ << p;
    }
    connectCommand(set, this, [this] { setFilterCommand(); });
    connectCommand(clear, this, [this] { clearFilterCommand(); });
    // Enter in a filter field sets the filter, as the office expects of a search field.
    for (QLineEdit* field : {country_, klasse_})
        connect(field, &QLineEdit::returnPressed, set, &CommandPanel::click);
    row->addSpacing(20);
    rounds_ = new QLabel(filterGroup_);
    rounds_->setObjectName(QStringLiteral("LabelRunden"));
    row->addWidget(rounds_);
    row->addStretch(1);
    // Inserted at index 1 of the window's layout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, filterGroup_);
}

void TF_ERGT::showStep() {
    const QString& language = session_.language();
    applyLanguage(language);
    members_->setLanguage(language);
    const bool en = session_.english();
    // Each list needs one text per caption; another caption without a text here would index past
    // the end.
    const QStringList texts = en ? QStringList{"Filter:", "Country:", "Class:"}
                                 : QStringList{"Filter:", "Land:", "Klasse:"};
    for (qsizetype i = 0; i < captions_.size(); ++i)
        captions_[i]->setText(texts[i]);
    for (CommandPanel* p : std::as_const(filterPanels_))
        p->applyLanguage(language);
}

void TF_ERGT::showResultCommands(bool shown) {
    panel(QStringLiteral("PStart"))->setVisible(!shown);
    // The result commands show exactly when the start command does not.
    for (const char* name : {"PDruck", "PHtml", "PExcel"})
        panel(QLatin1String(name))->setVisible(shown);
    filterGroup_->setVisible(shown);
}

void TF_ERGT::rerank(const std::function<void()>& step) {
    arrangeRows(step);
    // The step changes or refreshes the cursors under both grids, so both are resynced afterwards.
    grid()->syncFromCursor();
    members_->syncFromCursor();
}

void TF_ERGT::evaluate() {
    WaitGuard wait(session_.waitWindow(), session_.language());
    const BusyCursor busy;
    // evaluate() empties the ranking's filter input, so the fields are emptied too and show no
    // filter that is not in force.
    country_->clear();
    klasse_->clear();
    rerank([this] { ranking_->evaluate(); });
    // The label shows TEAMCOUNT as the evaluation read it.
    rounds_->setText(countedRoundsLabel(ranking_->teamCount()));
    wait.release();
    showResultCommands(true);
}

void TF_ERGT::setFilterCommand() {
    // The texts are taken at the click; an empty field does not filter.
    const TeamFilterInput in{country_->text(), klasse_->text()};
    rerank([this, &in] { ranking_->applyFilter(in); });
}

void TF_ERGT::clearFilterCommand() {
    country_->clear();
    klasse_->clear();
    rerank([this] { ranking_->clearFilter(); });
}

void TF_ERGT::titleClicked(const QString& field) {
    const QString order = orderOfColumn(teamResultColumns(), field);
    rerank([this, &order] {
        Cursor& teams = ranking_->teams();
        // A column without a sort index keeps the current order and only refreshes; sorting never
        // renumbers the places.
        if (!order.isEmpty())
            teams.setIndexName(order);
        teams.refresh();
    });
}

void TF_ERGT::printList() {
    closeGridEditor();
    session_.loadPictures();
    PrintoutRequest request = windowPrintoutRequest(session_, competition_, {});
    // Holding the ranking makes the printout use this window's order and filter instead of
    // evaluating again.
    request.holdRows(*ranking_);
    RenderedReport report;
    rerank([&] { report = printoutNamed(teamResultPrintouts(), "team-results").render(request); });
    printDialogs().showPreview(report, request.context, this);
}

void TF_ERGT::exportHtml() {
    closeGridEditor();
    // An edited team is stored so that the page reads what the grid shows.
    ranking_->teams().storePendingEdit();
    ReportContext context = session_.reportContext(competition_);
    context.printedAt = QDateTime::currentDateTime();
    QString path;
    rerank([&] { path = writeTeamHtml(*ranking_, competition_, context, session_.dataFolder()); });
    prompts().inform(this, htmlWrittenMessage(session_.english(), false, path));
}

// The teams as the grid shows them, in a workbook the office opens in its spreadsheet program.
void TF_ERGT::exportWorkbook() {
    closeGridEditor();
    ranking_->teams().storePendingEdit();
    QString path;
    {
        const BusyCursor busy;
        path = exportTeamWorkbook(*ranking_, session_.dataFolder(), competition_.name1,
                                  QDateTime::currentDateTime());
    }
    // An empty path means nothing was exported, and the office is told so instead of opening a
    // file.
    if (path.isEmpty()) {
        prompts().inform(this, nothingToExportMessage(session_.english()));
        return;
    }
    // Whether the file could be opened changes the notice that follows.
    const bool opened = prompts().openFile(path);
    prompts().inform(this, workbookNotice(path, opened, session_.english()));
}

void TF_ERGT::showHelp() {
    session_.showHelp(HelpTopic::TeamResults);
}

void TF_ERGT::closeCommand() {
    closeGridEditor();
    // The grids let go of the cursors before close() closes them.
    grid()->setCursor(nullptr);
    members_->setCursor(nullptr);
    ranking_->close();
    closeWindow();
}

} // namespace tallyvex
