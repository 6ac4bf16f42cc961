#pragma once

#include "database.h"
#include "filter.h"
#include "order_sql.h"
#include "row_window.h"
#include "schema.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace tallyvex {

/// A table cursor: the windows' way to the rows of one table. It has its own current row,
/// named order, filter and edit buffer; two cursors on one table see each other's stored
/// changes after a refresh.
///
/// Rows are fetched lazily in chunks along the current order (see RowWindow), so opening a
/// cursor on 100,000 shooters reads only what is shown. Positions (recNo) count from 0 in the
/// current order.
class Cursor : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Cursor(Database& db, const QString& table, const QString& name = {}, QObject* parent = nullptr);
    ~Cursor() override;

    const TableDef& table() const { return *table_; }
    Database& database() const { return db_; }
    QString name() const { return objectName(); }

    /// The shared cursors of the data module enforce the ranges that only they check
    /// (`ROTTE` 0..9999 on the entry cursor).
    void setShared(bool shared) { shared_ = shared; }
    bool isShared() const { return shared_; }
    /// Captions of boolean fields as "true;false", for example "*;-"; empty: the field's own.
    void setBoolCaptions(const QString& captions) { boolCaptions_ = captions; }
    /// Text comparisons of the filter ignore case (the club cursor).
    void setFilterIgnoresCase(bool on);
    bool filterIgnoresCase() const { return filterNoCase_; }

    // Open and close.
    void open();
    void close();
    bool isOpen() const { return state_ != State::Inactive; }
    State state() const { return state_; }

    // Named order; the empty name is natural order. Names ignore case. The current row stays
    // current.
    void setIndexName(const QString& name);
    QString indexName() const;
    const IndexDef* index() const { return index_; }

    // Filter. Changing it moves to the first row.
    void setFilterText(const QString& text);
    void setFilter(const Filter& filter);
    QString filterText() const { return filter_.toText(); }
    const Filter& filter() const { return filter_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    void clearFilter();

    // Moving.
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty();
    /// Rows that pass the filter (and the master link).
    int recordCount();
    /// Position of the current row in the current order; -1 when there is none. After a jump
    /// to a row found by its values it is counted here, when it is first asked for.
    int recNo() const;
    /// Makes the row at that position current; false when there is no such row.
    bool moveTo(int row);

    /// Moves to the first row (current order) whose field equals the value exactly: texts
    /// compare case-sensitively, a text "12" matches a number field holding 12. False and no
    /// move when there is none.
    bool locate(const QString& field, const QVariant& value);
    /// Moves to the first row whose first key field of the current order is equal to or after
    /// the text; to the last row when every row lies before it.
    bool findNearest(const QString& text);

    // Editing.
    void append();
    void edit();
    /// Stores the row being edited or appended when something was typed into it, and drops it
    /// when nothing was (a row begun with Insert and left empty); does nothing in browse mode.
    void storePendingEdit();
    /// Stores the row being edited or appended; does nothing when none is.
    void post();
    void cancel();
    /// Deletes the current row (an appended row not yet stored is just dropped).
    void remove();

    // Field values of the current row (the edit buffer while editing). An empty number reads
    // as 0, an empty text as "", an empty boolean as false, an empty date as 30.12.1899.
    QVariant value(const QString& field) const;
    QVariant value(int fieldIndex) const;
    bool isNull(const QString& field) const { return value(field).isNull(); }
    qint64 asInt(const QString& field) const;
    double asFloat(const QString& field) const;
    QString asString(const QString& field) const;
    bool asBool(const QString& field) const;
    QDate asDate(const QString& field) const;
    QTime asTime(const QString& field) const;
    QDateTime asDateTime(const QString& field) const;
    QString displayText(const QString& field) const;
    /// Sets a field of the row being edited: texts are cut to the field's width; a value that
    /// does not fit the field raises ConversionError or RangeError and leaves the buffer as it
    /// was (the edit stays open).
    void setValue(const QString& field, const QVariant& value);
    void setValue(int fieldIndex, const QVariant& value);

    /// Gives the field of every row in view its position in the current order, 1..N, by one
    /// statement that writes only the rows whose value differs; returns how many it wrote.
    /// Stores a pending edit first; the cursor stands on its first row afterwards.
    qint64 numberRows(const QString& field);

    /// Re-reads rows and order; the current row stays current when it still passes the filter.
    void refresh();
    /// Another writer stored these fields of these rows (scores from the range). When none of
    /// the fields orders or filters the rows, the rows stay where they are and only their values
    /// are read again (rowValuesChanged); otherwise the rows are read again as by refresh().
    /// Only in browse mode: a row being edited is left alone until it is stored.
    void rowsStoredElsewhere(const QVector<qint64>& rowIds, const QStringList& fields);
    /// Position of the row in the current order when it is among the rows fetched; -1 when not.
    int positionOfFetched(qint64 rowid);
    /// Empties the whole table; its numbering starts again at 1.
    void emptyTable();

    /// Shows only the rows whose detailField equals masterField of the master's current row,
    /// following the master; rows appended here receive the master's key.
    void setMasterLink(Cursor* master, const QString& masterField, const QString& detailField);
    void clearMasterLink();

    /// Holds back the notifications of the views bound to the cursor while a long walk runs;
    /// calls nest. The last enableControls() tells the views once that everything changed.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disabled_ > 0; }

    // Reading rows without moving (for grids).
    QVariant valueAt(int row, int fieldIndex);
    QString displayTextAt(int row, int fieldIndex);
    qint64 rowIdAt(int row);
    /// Row id of the current row; 0 when there is none.
    qint64 currentRowId() const;

Q_SIGNALS:
    /// The rows, their order or their values changed: views re-read.
    void rowsChanged();
    /// Values of these rows changed, their places did not: views re-read those rows.
    void rowValuesChanged(const QVector<qint64>& rowIds);
    /// The cursor stored the row and it went from one position of the order to another, every
    /// other row keeping its order: views move that row and re-read it. The row stays current;
    /// currentChanged follows when the current position changed.
    void rowMoved(qint64 rowId, int from, int to);
    /// Another row became current.
    void currentChanged();
    void stateChanged();
    /// A field of the edit buffer was set.
    void fieldChanged(const QString& field);

private:
    void requireOpen() const;
    int fieldIndexOrThrow(const QString& field) const;
    std::shared_ptr<const OrderSql> orderSql() const;
    void invalidateSql();
    std::optional<QVariant> linkValue() const;
    void resetRows();
    void catchUp() const;
    void resync();

    // Moving without storing a pending edit first.
    int currentIndex() const;
    const QVariantList& currentValues() const;
    QVariantList currentValuesIfKnown() const;
    void anchorCurrent() const;
    void setCurrentIndex(int i);
    void setNoCurrent();
    void goFirst();
    void goLast();
    bool goTo(int row);
    void placeOn(const FetchedRow& row);
    bool placeOnRowId(qint64 rowid);
    void placeNear(qint64 rowid, const QVariantList& values);
    void requery(bool keepCurrent);

    void changed();
    void moved();
    void stateWasChanged();
    void masterMoved();

    Database& db_;
    const TableDef* table_;
    const IndexDef* index_ = nullptr;
    Filter filter_;
    bool filtered_ = false;
    bool filterNoCase_ = false;
    bool shared_ = false;
    QString boolCaptions_;
    State state_ = State::Inactive;

    // What the cursor holds of the database; reading re-fetches it as needed, so it may change
    // while the cursor is only read.
    mutable std::shared_ptr<const OrderSql> sql_; ///< built when first needed
    mutable RowWindow rows_;
    qint64 rollbacksSeen_ = 0; ///< the database's rollbacks when the stretch was started

    // The current row: its id (0: none), its values as stored (read when first asked for),
    // where it was last seen in the fetched stretch and its position in the order, once known.
    qint64 currentId_ = 0;
    mutable QVariantList current_;
    mutable bool currentLoaded_ = false;
    mutable int hint_ = -1;
    mutable std::optional<int> pos_;
    bool eof_ = true, bof_ = true;

    // The row being edited (0 while appending) and the edit buffer: the whole new row while
    // appending, the typed fields only while editing.
    qint64 editId_ = 0;
    QVariantList buffer_;
    QVector<bool> modified_;
    // The statements that store it: a walk writes the same fields into every row.
    QString insertSql_;
    QVector<bool> updateFields_;
    QString updateSql_;

    QPointer<Cursor> master_;
    QString masterField_, detailField_;
    QVector<Cursor*> details_;

    int disabled_ = 0;
    bool pending_ = false;
    // While a stored row is put in its place: currentChanged waits until the views know where
    // the row went.
    bool holdCurrentChanged_ = false;
    bool currentChangeHeld_ = false;
};

} // namespace tallyvex
