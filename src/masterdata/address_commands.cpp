#include "address_commands.h"

#include "address_labels.h"
#include "data/cursor.h"
#include "data/cursor_guards.h"
#include "reports/print_dialogs.h"
#include "reports/report_engine.h"
#include "reports/row_source.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/field_binders.h"
#include "widgets/prompts.h"

namespace tallyvex {

void exportAddressesOf(QWidget* window, Session& session, Cursor& cursor, AddressList list) {
    if (!FieldLink::commitControls(cursor))
        return;
    const QString path = session.dataFile(addressFileDef(list).fileName);
    {
        WaitGuard wait(session.waitWindow(), session.language());
        exportAddresses(cursor, list, path);
    }
    prompts().inform(window, addressExportMessage(list, path, session.english()));
}

void previewAddressLabels(QWidget* window, Session& session, Cursor& cursor, AddressList list) {
    if (!FieldLink::commitControls(cursor))
        return;
    // A row just begun with Insert and left empty is dropped, not stored as an empty address.
    cursor.storePendingEdit();
    auto layout = addressLabelLayout(list);
    const ReportContext context = session.reportContext();
    RenderedReport report;
    {
        CursorRows rows(cursor);
        ControlsHeld held(cursor);
        report = renderReport(*layout, &rows, context);
    }
    printDialogs().showPreview(report, context, window);
}

} // namespace tallyvex
