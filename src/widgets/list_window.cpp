/*
 * Builds the shared frame of the list windows: free helpers make the banner, grid, navigator and
 * command bar and turn list columns into grid columns, and ListWindow assembles them over one
 * cursor. Commands are bound by panel object name after construction. Rows are reordered only
 * through arrangeRows, which first hands the open cell editor's text to the cursor and switches
 * editing off for the step. The opening step runs once, on the first show.
 */
#include "list_window.h"

#include "colors.h"
#include "command_panel.h"
#include "commands.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "data_grid.h"
#include "db_navigator.h"
#include "help_picture.h"
#include "prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tallyvex {

QLabel* makeBanner(const QString& objectName, QWidget* parent) {
    auto* banner = new QLabel(parent);
    banner->setObjectName(objectName);
    banner->setAutoFillBackground(true);
    QPalette pal = banner->palette();
    pal.setColor(QPalette::Window, colors::bannerGreen());
    pal.setColor(QPalette::WindowText, Qt::yellow);
    banner->setPalette(pal);
    QFont f = banner->font();
    f.setBold(true);
    // The size grows by 1.6, so a 9 pt font becomes 14.4 pt.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    banner->setFont(f);
    banner->setMargin(8);
    return banner;
}

bool confirmRowDelete(QWidget* window, const QString& language) {
    // Any language other than exactly "EN" gets the German question.
    const bool english = language == QLatin1String("EN");
    return prompts().ask(window, QString(),
                         english ? QStringLiteral("Delete record?")
                                 : QStringLiteral("Datensatz löschen?"),
                         Prompts::Buttons::YesNo);
}

DataGrid* makeListGrid(QWidget* window, Cursor& cursor, const QVector<GridColumn>& columns,
                       std::function<bool()> confirmDelete) {
    auto* grid = new DataGrid(window);
    grid->setObjectName(QStringLiteral("GRID"));
    grid->setColumns(columns);
    grid->setCursor(&cursor);
    grid->setRowSelect(false);
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->setConfirmDelete(std::move(confirmDelete));
    grid->tableModel()->setErrorParent(window);
    return grid;
}

DbNavigator* makeListNavigator(QWidget* window, Cursor& cursor,
                               std::function<bool()> confirmDelete) {
    auto* navigator = new DbNavigator(window);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setVisibleButtons(DbNavigator::allButtons());
    navigator->setCursor(&cursor);
    navigator->setConfirmDelete(std::move(confirmDelete));
    return navigator;
}

QWidget* makeCommandBar(QWidget* window, std::span<const PanelCaption> captions,
                        QHash<QString, CommandPanel*>& panels) {
    auto* bar = new QWidget(window);
    bar->setObjectName(QStringLiteral("Panel2"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 4, 0, 4);
    for (const PanelCaption& c : captions) {
        auto* p = new CommandPanel(QString::fromLatin1(c.panel), QString::fromUtf8(c.german),
                                   QString::fromUtf8(c.english), bar);
        p->setMinimumHeight(36);
        barLayout->addWidget(p, 1);
        // Keyed by the object name built from c.panel; a repeated name replaces the earlier hash
        // entry, though both panels stay in the bar.
        panels.insert(p->objectName(), p);
    }
    // value() gives null when no caption names Panel17, and then no picture is set.
    if (CommandPanel* help = panels.value(QStringLiteral("Panel17")))
        help->setPicture(helpPanelPicture()); // Image4
    return bar;
}

QVector<GridColumn> gridColumnsOf(const QVector<ListColumn>& columns,
                                  const GridColumnRules& rules) {
    // True when at least one column can take typed values; it decides whether read-only columns
    // are painted silver.
    const bool someEditable = rules.everyFieldEditable || !rules.editable.isEmpty();
    QVector<GridColumn> out;
    for (const ListColumn& c : columns) {
        GridColumn g;
        g.field = c.field;
        g.titleDe = c.german;
        g.titleEn = c.english;
        // A width of zero or less becomes 56.
        g.width = c.width > 0 ? c.width : 56;
        g.hidden = c.hidden;
        // Read-only unless every field is editable or this field is listed; with editable {"Name"}
        // and no everyFieldEditable, a "Club" column is read-only and silver, while a grid with no
        // editable field keeps plain colours.
        g.readOnly = !rules.everyFieldEditable && !rules.editable.contains(c.field);
        if (g.readOnly && someEditable)
            g.color = colors::silver();
        // A column whose list entry names an order gets a yellow title; the rest take the rules'
        // colour, a default-constructed QColor unless set.
        g.titleColor = c.order.isEmpty() ? rules.plainTitleColor : colors::panelYellow();
        out << g;
    }
    return out;
}

ListWindow::ListWindow(QWidget* parent, ClosePermission& permission, Cursor& cursor,
                       const Frame& frame)
    : FullSizeWindow(parent, permission), cursor_(cursor), bannerGerman_(frame.bannerGerman),
      bannerEnglish_(frame.bannerEnglish) {
    setObjectName(frame.objectName);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colors::windowLime());
    setPalette(pal);

    auto* layout = new QVBoxLayout(this);
    banner_ = makeBanner(QStringLiteral("Panel1"), this);
    banner_->setText(bannerGerman_);
    layout->addWidget(banner_);
    // Captures this and reads language_ at each call, so after applyLanguage("EN") both the grid
    // and the navigator ask in English.
    const auto confirm = [this] { return confirmRowDelete(this, language_); };
    grid_ = makeListGrid(this, cursor_, frame.columns, confirm);
    layout->addWidget(grid_, 1);
    navigator_ = makeListNavigator(this, cursor_, confirm);
    layout->addWidget(navigator_, 0, Qt::AlignLeft);
    layout->addWidget(makeCommandBar(this, frame.commandBar, panels_));
}

ListWindow::~ListWindow() = default;

void ListWindow::applyLanguage(const QString& language) {
    language_ = language;
    banner_->setText(language == QLatin1String("EN") ? bannerEnglish_ : bannerGerman_);
    grid_->setLanguage(language);
    navigator_->setLanguage(language);
    for (CommandPanel* p : std::as_const(panels_))
        p->applyLanguage(language);
}

void ListWindow::addCommand(const char* panel, std::function<void()> command) {
    connectCommand(panels_.value(QString::fromLatin1(panel)), this, std::move(command));
}

// The same panel runs the command and is the target of Escape; a name missing from panels_ passes
// null to both calls.
void ListWindow::addCloseCommand(const char* panel, std::function<void()> command) {
    addCommand(panel, std::move(command));
    setCloseCommand(panels_.value(QString::fromLatin1(panel)));
}

void ListWindow::closeGridEditor() {
    grid_->commitEditor();
}

// The editor is committed before editing is switched off, so typed text reaches the current row
// before the rows move.
void ListWindow::arrangeRows(const std::function<void()>& arrange) {
    closeGridEditor();
    grid_->setEditing(false);
    // Editing comes back on when this scope ends, whether arrange returns or throws.
    ScopeExit editingBack([this] { grid_->setEditing(true); });
    arrange();
}

void ListWindow::orderRows(const QString& indexName, bool toFirstRow) {
    arrangeRows([&] {
        // A closed cursor is opened first, so the index and refresh act on an open cursor.
        if (!cursor_.isOpen())
            cursor_.open();
        cursor_.setIndexName(indexName);
        cursor_.refresh();
        if (toFirstRow)
            cursor_.first();
    });
}

void ListWindow::showEvent(QShowEvent* event) {
    // The base runs on every show, setting the geometry and withdrawing the close permission; only
    // the opening step below is limited to the first show.
    FullSizeWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    runCommand(this, [this] { showStep(); });
}

} // namespace tallyvex
