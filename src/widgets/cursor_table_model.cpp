/*
 * Shows the rows of an open Cursor as a Qt table model and writes cell edits back through the
 * cursor's edit buffer. setCursor() connects the cursor's signals to the private slots, which
 * either reset the model or repaint single rows. lastState_ and lastCurrent_ hold the state and
 * current row last seen, so each signal is compared with them. fieldIndexes_ runs parallel to
 * columns_ and is rebuilt whenever the cursor or the columns change. While the cursor is
 * inserting, one extra row after the stored ones stands for its edit buffer. An edit goes from
 * setData() to setCellValue(), then moveCursorTo(), edit() and setValue(); errors are caught and
 * handed to presentError().
 */
#include "cursor_table_model.h"

#include "error_presenter.h"

#include "data/errors.h"

#include <QBrush>

namespace tallyvex {

CursorTableModel::CursorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// All seven old connections are cut before the swap, so a previous cursor's signals stop reaching
// this model. The whole swap lies inside one reset, so views ask for rowCount only after the
// fields are mapped and lastState_ and lastCurrent_ match the new cursor.
void CursorTableModel::setCursor(Cursor* cursor) {
    beginResetModel();
    for (auto* c : {&rowsConn_, &rowValuesConn_, &rowMovedConn_, &currentConn_, &stateConn_,
                    &fieldConn_, &destroyedConn_})
        disconnect(*c);
    cursor_ = cursor;
    if (cursor) {
        rowsConn_ = connect(cursor, &Cursor::rowsChanged, this, &CursorTableModel::reread);
        rowValuesConn_ =
            connect(cursor, &Cursor::rowValuesChanged, this, &CursorTableModel::rereadRows);
        rowMovedConn_ = connect(cursor, &Cursor::rowMoved, this, &CursorTableModel::moveRow);
        currentConn_ =
            connect(cursor, &Cursor::currentChanged, this, &CursorTableModel::cursorMoved);
        stateConn_ =
            connect(cursor, &Cursor::stateChanged, this, &CursorTableModel::cursorStateChanged);
        fieldConn_ =
            connect(cursor, &Cursor::fieldChanged, this, &CursorTableModel::cursorFieldChanged);
        // cursor_ is a QPointer and becomes null once the cursor is destroyed, which makes
        // cursorUsable() false. The empty reset then makes views ask for rowCount again, and they
        // get 0.
        destroyedConn_ = connect(cursor, &QObject::destroyed, this, [this] {
            beginResetModel();
            endResetModel();
        });
    }
    mapFields();
    lastState_ = cursorUsable() ? cursor_->state() : Cursor::State::Inactive;
    lastCurrent_ = currentRow();
    endResetModel();
}

void CursorTableModel::setColumns(const QVector<GridColumn>& columns) {
    beginResetModel();
    columns_ = columns;
    mapFields();
    endResetModel();
}

// There is one entry per column: -1 when there is no cursor, otherwise whatever the table's
// fieldIndex() gives. A sole column that lies past the new column count is dropped.
void CursorTableModel::mapFields() {
    fieldIndexes_.clear();
    for (const auto& c : columns_)
        fieldIndexes_ << (cursor_ ? cursor_->table().fieldIndex(c.field) : -1);
    if (soleColumn_ >= columns_.size())
        soleColumn_ = -1;
}

int CursorTableModel::columnOfField(const QString& field) const {
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// This one checks its bounds; data(), flags() and setData() index fieldIndexes_ directly.
int CursorTableModel::fieldIndexOf(int col) const {
    return col >= 0 && col < fieldIndexes_.size() ? fieldIndexes_[col] : -1;
}

// Only the titles depend on the language, so a header change is signalled and the cells are left
// alone.
void CursorTableModel::setLanguage(const QString& uiLanguage) {
    english_ = isEnglish(uiLanguage);
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void CursorTableModel::setEditable(bool on) {
    if (editable_ == on)
        return;
    editable_ = on;
    // Flags are read by the view when it opens an editor; nothing to repaint.
}

// BackgroundRole is signalled for both the old and the new column: moving from column 2 to column
// 5 repaints just those two, clearing the old highlight. A column out of range becomes -1, which
// ends the mode.
void CursorTableModel::setSoleEditableColumn(int col, const QColor& highlight) {
    const int old = soleColumn_;
    soleColumn_ = col >= 0 && col < columns_.size() ? col : -1;
    soleColor_ = highlight;
    const int rows = rowCount();
    for (int c : {old, soleColumn_})
        if (c >= 0 && rows > 0)
            Q_EMIT dataChanged(index(0, c), index(rows - 1, c), {Qt::BackgroundRole});
}

// The appended row follows the stored ones: with 10 records it is row 10.
int CursorTableModel::insertRow() const {
    if (!cursorUsable() || cursor_->state() != Cursor::State::Insert)
        return -1;
    return cursor_->recordCount();
}

int CursorTableModel::currentRow() const {
    if (!cursorUsable())
        return -1;
    if (cursor_->state() == Cursor::State::Insert)
        return cursor_->recordCount();
    return cursor_->recNo();
}

// When the row is already current (the appended row, or recNo outside Insert), moveTo() is not
// called, so the row being edited stays open.
bool CursorTableModel::moveCursorTo(int row) {
    if (!cursorUsable())
        return false;
    if (row == insertRow())
        return true;
    if (cursor_->state() != Cursor::State::Insert && row == cursor_->recNo())
        return true;
    return cursor_->moveTo(row);
}

// The cursor is moved first. Only Browse calls edit(); in Edit or Insert the buffer is written as
// it is. The message counts rows from 1, so row 4 reads "Row 5".
void CursorTableModel::setCellValue(int row, int col, const QVariant& value) {
    const int fi = fieldIndexOf(col);
    if (!cursorUsable() || fi < 0)
        throw StorageError(QStringLiteral("The grid has no field to store this value in."));
    if (!moveCursorTo(row))
        throw StorageError(QStringLiteral("Row %1 of %2 does not exist any more.")
                               .arg(row + 1)
                               .arg(cursor_->table().name));
    if (cursor_->state() == Cursor::State::Browse)
        cursor_->edit();
    cursor_->setValue(fi, value);
}

void CursorTableModel::setErrorParent(QWidget* parent) {
    errorParent_ = parent;
}

// For example, 10 records while inserting gives 11 rows.
int CursorTableModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !cursorUsable())
        return 0;
    return cursor_->recordCount() + (cursor_->state() == Cursor::State::Insert ? 1 : 0);
}

int CursorTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

// The appended row is not stored yet, so its value and text come from the edit buffer, not from
// the fetched rows.
QVariant CursorTableModel::valueAt(int row, int fi) const {
    if (row == insertRow())
        return cursor_->value(fi);
    return cursor_->valueAt(row, fi);
}

QString CursorTableModel::textAt(int row, int fi) const {
    if (row == insertRow())
        return cursor_->displayText(cursor_->table().fields[size_t(fi)].name);
    return cursor_->displayTextAt(row, fi);
}

QVariant CursorTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !cursorUsable())
        return {};
    const GridColumn& col = columns_[index.column()];
    const int fi = fieldIndexes_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // EditRole returns the shown text too; setData() compares the editor's text with it to
        // detect an unchanged cell.
        return fi >= 0 ? QVariant(textAt(index.row(), fi)) : QVariant(QString());
    case Qt::TextAlignmentRole: {
        Qt::Alignment a = col.alignment;
        // The default applies only when the column sets no horizontal bits. For example, an Int32
        // field with alignment {} gives AlignRight | AlignVCenter.
        if (!(a & Qt::AlignHorizontal_Mask)) {
            // Amounts and counts line up on the right; texts, dates and times read from the left.
            const FieldType t =
                fi >= 0 ? cursor_->table().fields[size_t(fi)].type : FieldType::Text;
            const bool number = t == FieldType::Float || t == FieldType::Int16 ||
                                t == FieldType::Int32 || t == FieldType::AutoInc;
            a |= number ? Qt::AlignRight : Qt::AlignLeft;
        }
        if (!(a & Qt::AlignVertical_Mask))
            a |= Qt::AlignVCenter;
        return QVariant::fromValue(a);
    }
    // The order is: sole-column highlight first, then warning red, then note blue, then the
    // column's own color.
    case Qt::BackgroundRole:
        if (index.column() == soleColumn_ && soleColor_.isValid())
            return QBrush(soleColor_);
        if (!warningAt(index).isEmpty())
            return QBrush(QColor(0xff, 0xc8, 0xc8));
        if (!noteAt(index).isEmpty())
            return QBrush(QColor(0xd6, 0xe8, 0xff));
        if (col.color.isValid())
            return QBrush(col.color);
        return {};
    case Qt::ForegroundRole:
        if (!warningAt(index).isEmpty())
            return QBrush(QColor(0xc0, 0x00, 0x00));
        // Text is black wherever a fixed background color is painted.
        if ((index.column() == soleColumn_ && soleColor_.isValid()) || col.color.isValid())
            return QBrush(Qt::black);
        return {};
    case Qt::ToolTipRole: {
        QString tip = warningAt(index);
        if (tip.isEmpty())
            tip = noteAt(index);
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    default:
        return {};
    }
}

QString CursorTableModel::noteAt(const QModelIndex& index) const {
    const GridColumn& col = columns_[index.column()];
    const int fi = fieldIndexes_[index.column()];
    if (!col.note || fi < 0 || !cursor_)
        return {};
    return col.note(cursor_->rowIdAt(index.row()), valueAt(index.row(), fi));
}

QString CursorTableModel::warningAt(const QModelIndex& index) const {
    const GridColumn& col = columns_[index.column()];
    const int fi = fieldIndexes_[index.column()];
    if (!col.warning || fi < 0)
        return {};
    return col.warning(valueAt(index.row(), fi));
}

// The vertical header marks only the current row: "*" while appending, "I" while editing, and a
// triangle otherwise.
QVariant CursorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= columns_.size())
            return {};
        const GridColumn& col = columns_[section];
        if (role == Qt::DisplayRole)
            return col.title(english_);
        if (role == Qt::BackgroundRole && col.titleColor.isValid())
            return QBrush(col.titleColor);
        if (role == Qt::ForegroundRole && col.titleColor.isValid())
            return QBrush(Qt::black);
        return {};
    }
    // The row indicator: where the cursor stands, and whether that row is being edited.
    if (role == Qt::DisplayRole) {
        if (!cursorUsable() || section != currentRow())
            return QString();
        switch (cursor_->state()) {
        case Cursor::State::Insert:
            return QStringLiteral("*");
        case Cursor::State::Edit:
            return QStringLiteral("I");
        default:
            return QStringLiteral("\u25b6");
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return {};
}

// AutoInc fields are never editable. In column edit mode only the sole column opens, whatever its
// readOnly says; otherwise readOnly decides.
Qt::ItemFlags CursorTableModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int fi = fieldIndexes_[index.column()];
    if (!editable_ || fi < 0 || !cursorUsable())
        return f;
    if (cursor_->table().fields[size_t(fi)].type == FieldType::AutoInc)
        return f;
    const bool open =
        soleColumn_ >= 0 ? index.column() == soleColumn_ : !columns_[index.column()].readOnly;
    return open ? f | Qt::ItemIsEditable : f;
}

bool CursorTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Going through flags() makes setData() keep the same rules as the view.
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int fi = fieldIndexes_[index.column()];
    // An editor closed without a change hands back the shown text: that is no edit.
    if (value.toString() == textAt(index.row(), fi))
        return true;
    try {
        const GridColumn& column = columns_[index.column()];
        const int width = fi >= 0 ? cursor_->table().fields[size_t(fi)].width : 0;
        // For example, a field of width 5 refuses "100:12" (6 characters) with a RangeError
        // instead of storing it cut.
        if (column.refusesLongText && width > 0 && value.toString().size() > width)
            throw RangeError(
                inMessageLanguage(QStringLiteral("\"%1\" ist länger als %2 Zeichen."),
                                  QStringLiteral("\"%1\" is longer than %2 characters."))
                    .arg(value.toString())
                    .arg(width));
        // The column's rule may look at the row the text is for.
        if (column.readTyped && !moveCursorTo(index.row()))
            return false;
        if (column.readTyped && value.typeId() == QMetaType::QString)
            setCellValue(index.row(), index.column(), column.readTyped(value.toString()));
        else
            setCellValue(index.row(), index.column(), value);
    } catch (const Error& e) {
        const GridColumn& column = columns_[index.column()];
        presentError(errorParent_, e, captionAsName(column.title(english_)));
        return false;
    }
    return true;
}

// lastState_ is set inside the reset, so the rowCount read by views during the reset matches it.
// cursorRowChanged is sent after endResetModel, so listeners see the new rows.
void CursorTableModel::reread() {
    beginResetModel();
    lastState_ = cursorUsable() ? cursor_->state() : Cursor::State::Inactive;
    endResetModel();
    lastCurrent_ = currentRow();
    Q_EMIT cursorRowChanged(lastCurrent_);
}

void CursorTableModel::rereadRows(const QVector<qint64>& rowIds) {
    // Only the rows that changed, and without a reset: the view keeps its current cell, its
    // open editor and its scroll position, and repaints what is in sight of them.
    if (!cursorUsable() || columns_.isEmpty())
        return;
    // Ids whose position comes back negative are skipped.
    for (qint64 id : rowIds)
        if (const int row = cursor_->positionOfFetched(id); row >= 0)
            rowChanged(row);
}

void CursorTableModel::rowChanged(int row) {
    // Cell by cell: the view repaints a changed cell where it is, but the whole of its area for
    // a changed range, even of one row; typing down a round would repaint the grid each time.
    for (int c = 0; c < columns_.size(); ++c)
        Q_EMIT dataChanged(index(row, c), index(row, c));
}

// The destination for beginMoveRows counts rows before the moved one is taken out, so a move down
// needs to + 1: moving from 2 to 5 passes 6. The row is then repainted at its new place.
void CursorTableModel::moveRow(qint64, int from, int to) {
    // The rest of the list keeps its order: the view moves its current cell, its open editor
    // and its selection along with the rows that shift, and repaints the rows between.
    if (!cursorUsable() || columns_.isEmpty())
        return;
    if (from != to) {
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        endMoveRows();
    }
    rowChanged(to);
}

// The indicator is repainted on both the old and the new row, each only when it is still inside
// the row count. cursorRowChanged is sent only on a real move.
void CursorTableModel::cursorMoved() {
    const int now = currentRow();
    const int before = lastCurrent_;
    lastCurrent_ = now;
    const int rows = rowCount();
    for (int r : {before, now})
        if (r >= 0 && r < rows)
            Q_EMIT rowIndicatorChanged(r);
    if (now != before)
        Q_EMIT cursorRowChanged(now);
}

// Entering or leaving Insert adds or removes the extra row, and entering or leaving Inactive
// changes rowCount between 0 and the records; either needs a full reread. For example, Browse to
// Insert rereads, while Browse to Edit only repaints the current row and its indicator.
void CursorTableModel::cursorStateChanged() {
    const Cursor::State now = cursorUsable() ? cursor_->state() : Cursor::State::Inactive;
    const bool rowsDiffer =
        (now == Cursor::State::Insert) != (lastState_ == Cursor::State::Insert) ||
        (now == Cursor::State::Inactive) != (lastState_ == Cursor::State::Inactive);
    if (rowsDiffer) {
        reread();
        return;
    }
    lastState_ = now;
    const int r = currentRow();
    if (r >= 0 && r < rowCount() && !columns_.isEmpty()) {
        rowChanged(r);
        Q_EMIT rowIndicatorChanged(r);
    }
}

// A changed field touches only the current row's buffer, so only that row is repainted.
void CursorTableModel::cursorFieldChanged(const QString&) {
    const int r = currentRow();
    if (r >= 0 && r < rowCount() && !columns_.isEmpty())
        rowChanged(r);
}

} // namespace tallyvex
