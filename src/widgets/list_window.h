#pragma once

#include "cursor_table_model.h"
#include "data/list_columns.h"
#include "full_size_window.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <span>

class QLabel;
class QVBoxLayout;

namespace tallyvex {

class CommandPanel;
class Cursor;
class DataGrid;
class DbNavigator;

/// A command panel of a list window, with its German and English caption.
struct PanelCaption {
    const char* panel;
    const char* german;
    const char* english;
};

/// The green banner with yellow bold text at the top of a list window.
QLabel* makeBanner(const QString& objectName, QWidget* parent);

/// The window a full-size window covers: the main window at the top of the parent chain, also
/// when a list window is opened from a dialog of another window.
QWidget* mainWindowOf(QWidget* parent);

/// The question before a row of a grid or navigator is deleted, in the window's language.
bool confirmRowDelete(QWidget* window, const QString& language);

/// How a window's grid shows the columns of a list, beyond what the list itself gives.
struct GridColumnRules {
    /// The fields typed into; the other columns are read-only, painted silver when some others
    /// take typed values.
    QStringList editable{};
    /// Every column takes typed values (the master data lists); editable is not read then.
    bool everyFieldEditable = false;
    /// The title colour of a column whose title chooses no order; titles that do are yellow.
    QColor plainTitleColor{};
};

/// Grid columns of a list's columns: titles, widths and hidden columns as the list gives them,
/// editing and colours by the window's rules. A window adds its own touches (a pick list, a
/// check of typed values, a centred column) to the result.
QVector<GridColumn> gridColumnsOf(const QVector<ListColumn>& columns,
                                  const GridColumnRules& rules = {});

/// The grid of a list window: the cursor's rows, every cell editable in place, Tab moving from
/// cell to cell, deleting only after confirmDelete said yes.
DataGrid* makeListGrid(QWidget* window, Cursor& cursor, const QVector<GridColumn>& columns,
                       std::function<bool()> confirmDelete);

/// The navigator of a list window with all its buttons, deleting only after confirmDelete.
DbNavigator* makeListNavigator(QWidget* window, Cursor& cursor,
                               std::function<bool()> confirmDelete);

/// The bar of command panels at the foot of a list window (`Panel2`); the panels are entered
/// into panels by name, the help panel `Panel17` gets its picture.
QWidget* makeCommandBar(QWidget* window, std::span<const PanelCaption> captions,
                        QHash<QString, CommandPanel*>& panels);

/// The frame of a list window over one cursor: the banner `Panel1`, the grid `GRID`, the
/// navigator and the command bar `Panel2`, on the lime window face. A window built on it gives
/// its columns, its captions and its commands; the frame applies the language, runs the
/// window's opening step once when it is first shown, and asks before a row is deleted.
class ListWindow : public FullSizeWindow {
    Q_OBJECT
public:
    struct Frame {
        QString objectName;
        QString bannerGerman, bannerEnglish;
        QVector<GridColumn> columns;
        std::span<const PanelCaption> commandBar;
    };

    ListWindow(QWidget* parent, ClosePermission& permission, Cursor& cursor, const Frame& frame);
    ~ListWindow() override;

    DataGrid* grid() const { return grid_; }
    DbNavigator* navigator() const { return navigator_; }
    QLabel* banner() const { return banner_; }
    CommandPanel* panel(const QString& name) const { return panels_.value(name); }
    /// The language the frame shows ("DE" or "EN").
    const QString& language() const { return language_; }

    /// Shows the captions of the language on the banner, grid, navigator and panels.
    void applyLanguage(const QString& language);

protected:
    /// Binds a panel of the command bar to a command of the window.
    void addCommand(const char* panel, std::function<void()> command);
    /// Binds the window's own closing command, which Escape runs too.
    void addCloseCommand(const char* panel, std::function<void()> command);
    /// The opening step, run once when the window is first shown (errors are shown).
    virtual void showStep() {}
    /// Ends the grid's open cell editor, handing what was typed to the cursor's edit buffer.
    void closeGridEditor();
    /// Sets the cursor's order with no cell editor open, so the editor's text is not written
    /// into the row that takes its place; the cursor is read afresh.
    void orderRows(const QString& indexName, bool toFirstRow = false);
    /// Runs a step that puts the rows in another order or reads them afresh (the window's
    /// preparation) with no cell editor open, for the same reason.
    void arrangeRows(const std::function<void()>& arrange);

    void showEvent(QShowEvent* event) override;

private:
    Cursor& cursor_;
    QString bannerGerman_, bannerEnglish_;
    QString language_ = QStringLiteral("DE");
    QLabel* banner_;
    DataGrid* grid_;
    DbNavigator* navigator_;
    QHash<QString, CommandPanel*> panels_;
    bool shown_ = false;
};

} // namespace tallyvex
