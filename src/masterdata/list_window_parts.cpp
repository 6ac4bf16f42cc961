/*
 * Holds the helpers the list windows share to build their parts and run their commands: a green
 * banner, an editable grid and a navigator bound to a cursor, and the bar of command panels. It
 * also holds address export and label preview, which act on the cursor the window shows. The grid
 * and the navigator both ask confirmRowDelete, in the session's language, before removing a row.
 * runCommand turns an Error thrown by any command into a message on the window, so commands may
 * simply throw.
 */
#include "list_window_parts.h"

#include "address_labels.h"
#include "data/cursor.h"
#include "data/errors.h"
#include "masterdata_prompts.h"
#include "reports/print_dialogs.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/colors.h"
#include "widgets/command_panel.h"
#include "widgets/data_grid.h"
#include "widgets/db_navigator.h"
#include "widgets/error_presenter.h"
#include "widgets/field_binders.h"
#include "widgets/help_picture.h"

#include <QHBoxLayout>
#include <QLabel>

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
    // The banner text is 1.6 times the inherited point size; for example 9 pt becomes 14.4 pt.
    f.setPointSizeF(f.pointSizeF() * 1.6);
    banner->setFont(f);
    banner->setMargin(8);
    return banner;
}

QWidget* mainWindowOf(QWidget* parent) {
    QWidget* w = parent;
    // Climbs the parent links to the topmost widget. A parent that has no parent is returned as it
    // is, and null gives null.
    while (w && w->parentWidget())
        w = w->parentWidget();
    return w;
}

void closeGridEditor(DataGrid* grid) {
    grid->commitEditor();
}

void runCommand(QWidget* window, const std::function<void()>& command) {
    try {
        // Only Error is caught here; any other exception passes on to the caller.
        command();
    } catch (const Error& error) {
        presentError(window, error);
    }
}

bool confirmRowDelete(QWidget* window, const Session& session) {
    return confirm(window, session.inLanguage(QStringLiteral("Datensatz löschen?"),
                                              QStringLiteral("Delete record?")));
}

void exportAddressesOf(QWidget* window, Session& session, Cursor& cursor, AddressList list) {
    // A refused control value stops the export before any file is written.
    if (!FieldLink::commitControls(cursor))
        return;
    const QString path = session.dataFile(addressFileDef(list).fileName);
    {
        // The wait window lasts only while exportAddresses runs. Its guard closes it at the end of
        // the block, before the message naming the file appears.
        WaitGuard wait(session.waitWindow(), session.language());
        exportAddresses(cursor, list, path);
    }
    inform(window, addressExportMessage(list, path, session.english()));
}

void previewAddressLabels(QWidget* window, Session& session, Cursor& cursor, AddressList list) {
    if (!FieldLink::commitControls(cursor))
        return;
    // The pending edit is posted first, so the labels show the row as it was typed.
    cursor.post();
    auto layout = addressLabelLayout(list);
    const ReportContext context = session.reportContext();
    RenderedReport report;
    {
        CursorRows rows(cursor);
        // Bound controls are switched off while the report walks the rows. The Resume guard
        // switches them on again when the block ends, even if renderReport throws.
        cursor.disableControls();
        struct Resume {
            Cursor& c;
            ~Resume() { c.enableControls(); }
        } resume{cursor};
        report = renderReport(*layout, &rows, context);
    }
    // The preview opens only after the controls are enabled again.
    labelPrintDialogs().showPreview(report, context, window);
}

DataGrid* makeListGrid(QWidget* window, const Session& session, Cursor& cursor,
                       const QVector<GridColumn>& columns) {
    auto* grid = new DataGrid(window);
    grid->setObjectName(QStringLiteral("GRID"));
    grid->setColumns(columns);
    grid->setCursor(&cursor);
    grid->setRowSelect(false);
    grid->setEditing(true);
    grid->setAlwaysShowEditor(true);
    grid->setTabKeyNavigation(true);
    // The session is captured by reference, so it must outlive the grid. The same holds for the
    // navigator below.
    grid->setConfirmDelete([window, &session] { return confirmRowDelete(window, session); });
    grid->tableModel()->setErrorParent(window);
    return grid;
}

DbNavigator* makeListNavigator(QWidget* window, const Session& session, Cursor& cursor) {
    auto* navigator = new DbNavigator(window);
    navigator->setObjectName(QStringLiteral("DBNavigator1"));
    navigator->setVisibleButtons(DbNavigator::allButtons());
    navigator->setCursor(&cursor);
    navigator->setConfirmDelete([window, &session] { return confirmRowDelete(window, session); });
    return navigator;
}

QWidget* makeCommandBar(QWidget* window, std::span<const PanelCaption> captions,
                        QHash<QString, CommandPanel*>& panels) {
    auto* bar = new QWidget(window);
    bar->setObjectName(QStringLiteral("Panel2"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(0, 4, 0, 4);
    // Each caption becomes one panel, and all panels get the same stretch. Panels are keyed by
    // object name; a later caption with a duplicate name replaces the earlier entry in the map.
    for (const PanelCaption& c : captions) {
        auto* p = new CommandPanel(QString::fromLatin1(c.panel), QString::fromUtf8(c.german),
                                   QString::fromUtf8(c.english), bar);
        p->setMinimumHeight(36);
        barLayout->addWidget(p, 1);
        panels.insert(p->objectName(), p);
    }
    // Only a bar that has a Panel17 gets the help picture.
    if (CommandPanel* help = panels.value(QStringLiteral("Panel17")))
        help->setPicture(helpPanelPicture()); // Image4
    return bar;
}

} // namespace tallyvex
