/*
 * Runs the address export and the label preview for a master-data window's cursor. Both commit the
 * bound controls first and stop when that fails. The export runs under the wait window and then
 * shows the notice naming the file.
 */
#include "address_commands.h"

#include "data/cursor.h"
#include "masterdata_printouts.h"
#include "shell/printout_preview.h"
#include "shell/session.h"
#include "shell/wait_window.h"
#include "widgets/field_binders.h"
#include "widgets/prompts.h"

namespace tallyvex {

void exportAddressesOf(QWidget* window, Session& session, Cursor& cursor, AddressList list) {
    if (!FieldLink::commitControls(cursor))
        return;
    // The file lies in the session's data folder under the list's fixed name.
    const QString path = session.dataFile(addressFileDef(list).fileName);
    {
        // Scoped, so the wait window is gone before the notice appears.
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
    PrintoutRequest request = sessionPrintoutRequest(session, {});
    request.holdRows(cursor);
    previewPrintout(window, session, addressLabelPrintout(list), request);
}

} // namespace tallyvex
