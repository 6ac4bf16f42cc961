#pragma once

#include "address_export.h"

class QWidget;

namespace tallyvex {

class Cursor;
class Session;

/// Address export of the cursor's rows into the list's file in the data folder, with the wait
/// window while it runs and the notice afterwards.
void exportAddressesOf(QWidget* window, Session& session, Cursor& cursor, AddressList list);

/// Address labels of the cursor's rows in the print preview.
void previewAddressLabels(QWidget* window, Session& session, Cursor& cursor, AddressList list);

} // namespace tallyvex
