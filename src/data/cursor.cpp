#include "cursor.h"

#include "collation.h"
#include "errors.h"
#include "sql_text.h"
#include "values.h"

#include <QCoreApplication>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace tallyvex {

Cursor::Cursor(Database& db, const QString& table, const QString& name, QObject* parent)
    : QObject(parent), db_(db), table_(&tableDef(table)), rows_(db, *table_) {
    setObjectName(name.isEmpty() ? table_->name : name);
}

Cursor::~Cursor() {
    if (master_)
        master_->details_.removeAll(this);
    for (Cursor* d : std::as_const(details_))
        d->master_ = nullptr;
}

void Cursor::requireOpen() const {
    if (state_ == State::Inactive)
        throw StorageError(
            QStringLiteral("Cannot perform this operation on the closed cursor %1.").arg(name()));
}

int Cursor::fieldIndexOrThrow(const QString& field) const {
    const int i = table_->fieldIndex(field);
    if (i < 0)
        throw StorageError(
            QStringLiteral("Field '%1' not found in table %2.").arg(field, table_->name));
    return i;
}

// --- what the cursor holds of the database ---------------------------------------------------

std::shared_ptr<const OrderSql> Cursor::orderSql() const {
    if (!sql_)
        sql_ = std::make_shared<const OrderSql>(*table_, index_, filtered_ ? filter_ : Filter(),
                                                filterNoCase_, master_ ? detailField_ : QString());
    return sql_;
}

void Cursor::invalidateSql() {
    // The stretch keeps reading through the SQL it was fetched with until it is started again.
    sql_.reset();
}

std::optional<QVariant> Cursor::linkValue() const {
    if (master_ && master_->isOpen() && master_->currentRowId() != 0)
        return master_->value(masterField_);
    return std::nullopt;
}

void Cursor::resetRows() {
    if (!isOpen()) {
        rows_.detach();
        return;
    }
    const auto sql = orderSql();
    rows_.reset(sql, sql->scope(linkValue()));
    rollbacksSeen_ = db_.rollbackCount();
    hint_ = -1;
}

void Cursor::catchUp() const {
    // Reading a cursor does not change it for its caller, but after a rollback what it holds
    // may be rows that were never stored: it reads them again first.
    if (state_ != State::Inactive && db_.rollbackCount() != rollbacksSeen_)
        const_cast<Cursor*>(this)->resync();
}

void Cursor::resync() {
    // The rollback may have taken back rows this cursor wrote itself: stand on the current row
    // as it is stored now, or on the row that took its place. A pending edit is kept; storing
    // it into a row that is gone says so.
    ++disabled_;
    const qint64 rid = currentId_;
    const QVariantList was = currentValuesIfKnown();
    resetRows();
    if (rid == 0)
        goFirst();
    else if (!placeOnRowId(rid))
        placeNear(rid, was);
    changed();
    // The views hear of it once the current read is over: a grid may be painting right now.
    if (--disabled_ == 0 && pending_ && QCoreApplication::instance()) {
        pending_ = false;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (disabled_ > 0) {
                    pending_ = true;
                    return;
                }
                Q_EMIT rowsChanged();
                Q_EMIT currentChanged();
                Q_EMIT stateChanged();
            },
            Qt::QueuedConnection);
    }
}

// --- the current row -------------------------------------------------------------------------

int Cursor::currentIndex() const {
    if (currentId_ == 0)
        return -1;
    hint_ = rows_.indexOf(currentId_, hint_);
    return hint_;
}

void Cursor::anchorCurrent() const {
    // The stretch moved away from the current row (a grid read rows far from it): start it
    // again at the current row, by the row's stored keys, or by the ones its values give when
    // it is gone meanwhile.
    if (currentId_ == 0 || currentIndex() >= 0)
        return;
    QVariantList keys = rows_.keysOf(currentId_);
    if (keys.isEmpty() && currentLoaded_)
        keys = rows_.keysOfValues(current_);
    rows_.startAt({keys, currentId_}, {}, pos_);
    hint_ = 0;
}

int Cursor::recNo() const {
    catchUp();
    if (currentId_ == 0)
        return -1;
    if (!pos_) {
        anchorCurrent();
        pos_ = rows_.countedStart() + currentIndex();
    }
    return *pos_;
}

const QVariantList& Cursor::currentValues() const {
    if (!currentLoaded_ && currentId_ != 0) {
        const int i = currentIndex();
        if (const QVariantList* v = i >= 0 ? rows_.values(i) : rows_.heldValues(currentId_)) {
            current_ = *v;
        } else {
            const FetchedRow row = rows_.rowById(currentId_, false);
            if (row.rowid != 0)
                rows_.remember(row.rowid, row.values);
            current_ = row.values; // empty when the row is gone meanwhile
        }
        currentLoaded_ = true;
    }
    return current_;
}

QVariantList Cursor::currentValuesIfKnown() const {
    return currentLoaded_ ? current_ : QVariantList();
}

qint64 Cursor::currentRowId() const {
    catchUp();
    return currentId_;
}

void Cursor::setCurrentIndex(int i) {
    currentId_ = rows_.id(i);
    hint_ = i;
    // A walk that only writes never needs the values of its rows.
    const QVariantList* held = rows_.heldValues(currentId_);
    currentLoaded_ = held != nullptr;
    current_ = held ? *held : QVariantList();
    pos_ = rows_.start() ? std::optional<int>(*rows_.start() + i) : std::nullopt;
    eof_ = bof_ = false;
    moved();
}

void Cursor::setNoCurrent() {
    currentId_ = 0;
    hint_ = -1;
    pos_.reset();
    current_.clear();
    currentLoaded_ = false;
    eof_ = bof_ = true;
    moved();
}

void Cursor::goFirst() {
    if (rows_.isEmpty() || rows_.start() != 0) {
        rows_.clear();
        rows_.extendForward(1);
    }
    if (rows_.isEmpty()) {
        setNoCurrent();
        return;
    }
    setCurrentIndex(0);
    bof_ = true;
}

void Cursor::goLast() {
    if ((rows_.isEmpty() || !rows_.reachesEnd()) && !rows_.loadLast()) {
        goFirst();
        return;
    }
    setCurrentIndex(rows_.size() - 1);
    eof_ = true;
}

bool Cursor::goTo(int row) {
    const int i = rows_.indexAtPosition(row);
    if (i < 0)
        return false;
    setCurrentIndex(i);
    return true;
}

void Cursor::placeOn(const FetchedRow& row) {
    const int i = rows_.indexOf(row.rowid, hint_);
    if (i >= 0) {
        rows_.remember(row.rowid, row.values);
        setCurrentIndex(i);
        return;
    }
    // A row found by its values: its position is counted only when it is asked for.
    rows_.startAt({rows_.keysOf(row.rowid), row.rowid}, row.values);
    setCurrentIndex(0);
}

bool Cursor::placeOnRowId(qint64 rowid) {
    const FetchedRow row = rows_.rowById(rowid, true);
    if (row.rowid == 0)
        return false;
    placeOn(row);
    return true;
}

void Cursor::placeNear(qint64 rowid, const QVariantList& values) {
    // The row left the view: the row after its place takes it, or the last one when it was
    // the last.
    if (values.isEmpty()) {
        // Its values were never read: its old position is the best guess.
        if (!pos_ || !goTo(std::min(*pos_, rows_.count() - 1)))
            goFirst();
        return;
    }
    const FetchedRow next = rows_.firstRow(orderSql()->after({rows_.keysOfValues(values), rowid}));
    if (next.rowid != 0)
        placeOn(next);
    else
        goLast();
}

void Cursor::requery(bool keepCurrent) {
    storePendingEdit();
    const qint64 rid = currentId_;
    const QVariantList was = currentValuesIfKnown();
    resetRows();
    if (keepCurrent && rid != 0) {
        if (!placeOnRowId(rid))
            placeNear(rid, was);
    } else {
        goFirst();
    }
    changed();
}

// --- notifications ---------------------------------------------------------------------------

void Cursor::changed() {
    if (disabled_ > 0)
        pending_ = true;
    else
        Q_EMIT rowsChanged();
}

void Cursor::moved() {
    for (Cursor* d : std::as_const(details_))
        d->masterMoved();
    if (disabled_ > 0)
        pending_ = true;
    else if (holdCurrentChanged_)
        currentChangeHeld_ = true;
    else
        Q_EMIT currentChanged();
}

void Cursor::stateWasChanged() {
    if (disabled_ > 0)
        pending_ = true;
    else
        Q_EMIT stateChanged();
}

void Cursor::disableControls() {
    ++disabled_;
}

void Cursor::enableControls() {
    if (disabled_ == 0)
        return;
    if (--disabled_ == 0 && pending_) {
        pending_ = false;
        Q_EMIT rowsChanged();
        Q_EMIT currentChanged();
        Q_EMIT stateChanged();
    }
}

void Cursor::masterMoved() {
    if (!isOpen())
        return;
    // What was typed into a member row belongs to the team it was typed for: store it before
    // the rows of the next team are read.
    storePendingEdit();
    resetRows();
    goFirst();
    changed();
}

// --- public operations -----------------------------------------------------------------------

void Cursor::storePendingEdit() {
    // Moving away from a row being edited stores it when something was typed, as the windows
    // expect of a data-aware cursor; an untouched edit is simply left.
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    if (std::any_of(modified_.begin(), modified_.end(), [](bool m) { return m; }))
        post();
    else
        cancel();
}

void Cursor::open() {
    if (isOpen())
        return;
    state_ = State::Browse;
    resetRows();
    goFirst();
    stateWasChanged();
    changed();
}

void Cursor::close() {
    if (!isOpen())
        return;
    storePendingEdit();
    state_ = State::Inactive;
    resetRows();
    currentId_ = 0;
    hint_ = -1;
    pos_.reset();
    eof_ = bof_ = true;
    current_.clear();
    currentLoaded_ = false;
    for (Cursor* d : std::as_const(details_))
        d->masterMoved();
    stateWasChanged();
    changed();
}

void Cursor::setIndexName(const QString& name) {
    const IndexDef* ix = nullptr;
    if (!name.trimmed().isEmpty()) {
        ix = table_->index(name.trimmed());
        if (!ix)
            throw StorageError(
                QStringLiteral("Index '%1' not found for table %2.").arg(name, table_->name));
    }
    if (isOpen())
        storePendingEdit();
    index_ = ix;
    invalidateSql();
    if (isOpen())
        requery(true);
}

QString Cursor::indexName() const {
    return index_ ? index_->name : QString();
}

void Cursor::setFilterIgnoresCase(bool on) {
    if (isOpen())
        storePendingEdit();
    filterNoCase_ = on;
    invalidateSql();
    if (isOpen() && filtered_)
        requery(false);
}

void Cursor::setFilterText(const QString& text) {
    setFilter(Filter::parse(text));
}

void Cursor::setFilter(const Filter& filter) {
    if (isOpen())
        storePendingEdit();
    filter_ = filter;
    invalidateSql();
    if (isOpen() && filtered_)
        requery(false);
}

void Cursor::setFiltered(bool on) {
    if (filtered_ == on)
        return;
    if (isOpen())
        storePendingEdit();
    filtered_ = on;
    invalidateSql();
    if (isOpen())
        requery(false);
}

void Cursor::clearFilter() {
    if (isOpen())
        storePendingEdit();
    filter_ = Filter();
    invalidateSql();
    if (isOpen() && filtered_)
        requery(false);
}

void Cursor::first() {
    requireOpen();
    catchUp();
    storePendingEdit();
    goFirst();
}

void Cursor::last() {
    requireOpen();
    catchUp();
    storePendingEdit();
    goLast();
}

void Cursor::next() {
    requireOpen();
    catchUp();
    storePendingEdit();
    if (currentId_ == 0) {
        eof_ = true;
        return;
    }
    anchorCurrent();
    const int i = currentIndex();
    if (i + 1 >= rows_.size() && !rows_.extendForward()) {
        eof_ = true;
        return;
    }
    setCurrentIndex(i + 1);
}

void Cursor::prior() {
    requireOpen();
    catchUp();
    storePendingEdit();
    if (currentId_ == 0 || pos_ == 0) {
        bof_ = true;
        return;
    }
    anchorCurrent();
    int i = currentIndex();
    if (i == 0) {
        const int before = rows_.extendBackward();
        if (before == 0) {
            bof_ = true;
            return;
        }
        i += before;
    }
    setCurrentIndex(i - 1);
}

bool Cursor::isEmpty() {
    requireOpen();
    catchUp();
    if (currentId_ != 0 || !rows_.isEmpty())
        return false;
    return rows_.count() == 0;
}

int Cursor::recordCount() {
    requireOpen();
    catchUp();
    return rows_.count();
}

bool Cursor::moveTo(int row) {
    requireOpen();
    catchUp();
    storePendingEdit();
    return goTo(row);
}

bool Cursor::locate(const QString& field, const QVariant& value) {
    requireOpen();
    catchUp();
    fieldIndexOrThrow(field);
    storePendingEdit();
    const FieldDef& f = *table_->field(field);
    SqlPart c;
    try {
        c.text = Filter::equals(field, value).toSql(*table_, false, c.params);
    } catch (const ConversionError&) {
        return false; // no number field holds a text that is no number
    }
    if (f.type == FieldType::AutoInc) {
        // The key is the row id: go straight to the row.
        c.text = QStringLiteral("rowid = ?");
    } else if (f.isText()) {
        // Rows equal to the value are equal to it ignoring case too: the sort-key condition
        // lets a stored order on the field find them without reading every row.
        c.text += QStringLiteral(" AND ") + sql::keyExpression(f, true) + QStringLiteral(" = ") +
                  QLatin1String(kSortKeyFunction) + QStringLiteral("(?)");
        c.params << value.toString();
    }
    const FetchedRow row = rows_.firstRow(c);
    if (row.rowid == 0)
        return false;
    placeOn(row);
    return true;
}

bool Cursor::findNearest(const QString& text) {
    requireOpen();
    catchUp();
    storePendingEdit();
    if (!index_) {
        goFirst();
        return !isEmpty();
    }
    const FieldDef& f = *table_->field(index_->fields.first());
    QVariant v;
    if (f.isText())
        v = index_->ignoreCase ? QVariant(sortKey(text)) : QVariant(text);
    else
        v = parseNumber(text).value_or(0.0);
    const FetchedRow row = rows_.firstRow(orderSql()->fromFirstField(v));
    if (row.rowid == 0) {
        goLast();
        return false;
    }
    placeOn(row);
    return true;
}

void Cursor::append() {
    requireOpen();
    storePendingEdit();
    const int nf = int(table_->fields.size());
    buffer_ = QVariantList();
    buffer_.reserve(nf);
    for (int i = 0; i < nf; ++i)
        buffer_ << QVariant();
    modified_ = QVector<bool>(nf, false);
    if (const auto link = linkValue()) {
        const int di = table_->fieldIndex(detailField_);
        // The team's key is no typing: a new member row left untouched is dropped on a move.
        buffer_[di] = toStoredValue(table_->fields[size_t(di)], *link);
    }
    editId_ = 0;
    state_ = State::Insert;
    stateWasChanged();
}

void Cursor::edit() {
    requireOpen();
    catchUp();
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (currentId_ == 0) {
        append();
        return;
    }
    if (!rows_.untouchedByOthers()) {
        // Another cursor wrote since this one read its rows: edit the row as it is stored
        // now, if it is still there.
        const FetchedRow fresh = rows_.rowById(currentId_, false);
        if (fresh.rowid == 0) {
            refresh();
            throw StorageError(
                QStringLiteral("The row of %1 was deleted meanwhile; the list was read again.")
                    .arg(table_->name));
        }
        rows_.remember(fresh.rowid, fresh.values);
        current_ = fresh.values;
        currentLoaded_ = true;
    }
    editId_ = currentId_;
    const int nf = int(table_->fields.size());
    buffer_ = QVariantList(nf);
    modified_ = QVector<bool>(nf, false);
    state_ = State::Edit;
    stateWasChanged();
}

void Cursor::setValue(const QString& field, const QVariant& value) {
    setValue(fieldIndexOrThrow(field), value);
}

void Cursor::setValue(int i, const QVariant& value) {
    requireOpen();
    if (state_ != State::Edit && state_ != State::Insert)
        throw StorageError(QStringLiteral("Cursor %1 is not in edit or insert mode.").arg(name()));
    const FieldDef& f = table_->fields[size_t(i)];
    if (f.type == FieldType::AutoInc)
        throw StorageError(QStringLiteral("Field '%1' cannot be modified.").arg(f.name));
    const QVariant stored = toStoredValue(f, value);
    if (f.range && (!f.range->sharedCursorOnly || shared_))
        checkRange(f, stored);
    buffer_[i] = stored;
    modified_[i] = true;
    Q_EMIT fieldChanged(f.name);
}

void Cursor::post() {
    requireOpen();
    catchUp();
    if (state_ == State::Browse)
        return;
    const int nf = int(table_->fields.size());
    const FieldDef* key = table_->keyField();
    const int keyIndex = key ? table_->fieldIndex(key->name) : -1;
    const bool inserting = state_ == State::Insert;
    qint64 rid = 0;
    bool keepPlace = false;
    int movedFrom = -1;
    const bool untouched = rows_.untouchedByOthers();
    rows_.forgetValuesIfChanged();
    if (inserting) {
        QVariantList params;
        for (int i = 0; i < nf; ++i)
            if (i != keyIndex)
                params << buffer_[i];
        if (insertSql_.isEmpty()) {
            QStringList cols, marks;
            for (int i = 0; i < nf; ++i) {
                if (i == keyIndex)
                    continue;
                cols << sql::ident(table_->fields[size_t(i)].name);
                marks << QStringLiteral("?");
            }
            insertSql_ = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(sql::ident(table_->name), cols.join(QStringLiteral(", ")),
                                  marks.join(QStringLiteral(", ")));
        }
        db_.run(insertSql_, params);
        rid = db_.lastInsertRowId();
        if (keyIndex >= 0)
            buffer_[keyIndex] = rid;
    } else {
        rid = editId_;
        const auto sql = orderSql();
        QVariantList params;
        bool keysChanged = false, filterFieldChanged = false;
        QVector<bool> fields = modified_;
        if (keyIndex >= 0)
            fields[keyIndex] = false;
        for (int i = 0; i < nf; ++i) {
            if (!fields[i])
                continue;
            params << buffer_[i];
            keysChanged = keysChanged || sql->writeMayMove(i);
            filterFieldChanged = filterFieldChanged || sql->writeMayHide(i);
        }
        if (keysChanged || filterFieldChanged) {
            currentValues(); // the row's place before the write, should it leave the view
            // Where the views show it now, to move it there to its new place (counted only
            // while nobody else has written: then the rows around it are as they were read).
            if (rid == currentId_ && untouched)
                movedFrom = recNo();
        }
        if (!params.isEmpty() && fields != updateFields_) {
            QStringList sets;
            for (int i = 0; i < nf; ++i)
                if (fields[i])
                    sets << sql::ident(table_->fields[size_t(i)].name) + QStringLiteral(" = ?");
            updateFields_ = fields;
            updateSql_ = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                             .arg(sql::ident(table_->name), sets.join(QStringLiteral(", ")));
        }
        const bool stored = params.isEmpty()
                                ? db_.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE rowid = ?")
                                                 .arg(sql::ident(table_->name)),
                                             {rid})
                                      .isValid()
                                : db_.run(updateSql_, params << rid) == 1;
        if (!stored) {
            // Deleted through another window while this one edited it: there is nothing left
            // to store into, and bringing the row back would undo that deletion.
            cancel();
            requery(true);
            throw StorageError(
                QStringLiteral("The row of %1 being stored was deleted meanwhile, in another "
                               "window; what was typed into it was not stored. The list was "
                               "read again.")
                    .arg(table_->name));
        }
        keepPlace = rid == currentId_ && !keysChanged && (!filterFieldChanged || rows_.inView(rid));
    }
    state_ = State::Browse;
    // The row as stored now, where it is known whole.
    QVariantList stored = buffer_;
    bool storedKnown = inserting;
    if (!inserting && currentLoaded_ && rid == currentId_) {
        stored = current_;
        for (int i = 0; i < nf; ++i)
            if (modified_[i] && i != keyIndex)
                stored[i] = buffer_[i];
        storedKnown = true;
    }
    modified_.clear();
    buffer_.clear();
    editId_ = 0;
    if (keepPlace) {
        // This cursor's own write: what it holds of the row is what is stored now.
        current_ = storedKnown ? stored : QVariantList();
        currentLoaded_ = storedKnown;
        rows_.wroteOwnRow(rid, storedKnown ? &stored : nullptr, untouched);
        stateWasChanged();
        // The views repaint that row alone, keeping their current cell and open editor; after
        // another writer they read everything again.
        if (untouched && disabled_ == 0)
            Q_EMIT rowValuesChanged({rid});
        else
            changed();
        return;
    }
    const qint64 before = currentId_;
    const QVariantList was = currentValuesIfKnown();
    // The views hear where the row went before they hear of the cursor standing there.
    holdCurrentChanged_ = true;
    auto release = qScopeGuard([this] {
        holdCurrentChanged_ = false;
        currentChangeHeld_ = false;
    });
    resetRows();
    if (!placeOnRowId(rid)) {
        // The row is not in view: a new row leaves the cursor where it stood, an edited
        // one gives its place to the row after it.
        if (inserting && before != 0 && placeOnRowId(before)) {
        } else if (!inserting) {
            placeNear(rid, was);
        } else {
            goFirst();
        }
    }
    holdCurrentChanged_ = false;
    const bool currentChangeHeld = std::exchange(currentChangeHeld_, false);
    release.dismiss();
    // A typed value put the row elsewhere in the order, the rest of the list stays as it was:
    // the views move that row only. Otherwise they read the list again.
    const bool movedAlone = movedFrom >= 0 && currentId_ == rid && disabled_ == 0;
    if (movedAlone)
        Q_EMIT rowMoved(rid, movedFrom, recNo());
    if (currentChangeHeld)
        Q_EMIT currentChanged();
    stateWasChanged();
    if (!movedAlone)
        changed();
}

void Cursor::cancel() {
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    state_ = State::Browse;
    buffer_.clear();
    modified_.clear();
    editId_ = 0;
    stateWasChanged();
}

void Cursor::remove() {
    requireOpen();
    catchUp();
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ == State::Edit)
        cancel();
    if (currentId_ == 0)
        return;
    const qint64 rid = currentId_;
    const QVariantList was = currentValues();
    db_.run(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(sql::ident(table_->name)), {rid});
    resetRows();
    placeNear(rid, was);
    changed();
}

qint64 Cursor::numberRows(const QString& field) {
    requireOpen();
    catchUp();
    fieldIndexOrThrow(field);
    storePendingEdit();
    const auto sql = orderSql();
    const SqlPart scope = sql->scope(linkValue());
    const qint64 written = db_.run(sql->numberRows(field, scope.text), scope.params);
    resetRows();
    goFirst();
    changed();
    return written;
}

void Cursor::refresh() {
    requireOpen();
    catchUp();
    storePendingEdit();
    requery(true);
}

void Cursor::rowsStoredElsewhere(const QVector<qint64>& rowIds, const QStringList& fields) {
    requireOpen();
    catchUp();
    if (state_ != State::Browse)
        return;
    const auto sql = orderSql();
    const bool rowsMayMove = std::any_of(fields.cbegin(), fields.cend(), [&](const QString& f) {
        const int i = table_->fieldIndex(f);
        return i < 0 || sql->writeMayMove(i) || sql->writeMayHide(i);
    });
    if (rowsMayMove) {
        requery(true);
        return;
    }
    // The values held are read again once looked at, as the database has moved on; the current
    // row's too.
    if (rowIds.contains(currentId_))
        currentLoaded_ = false;
    if (disabled_ > 0)
        pending_ = true;
    else
        Q_EMIT rowValuesChanged(rowIds);
}

int Cursor::positionOfFetched(qint64 rowid) {
    requireOpen();
    catchUp();
    const int i = rows_.indexOf(rowid);
    return i < 0 ? -1 : rows_.countedStart() + i;
}

void Cursor::emptyTable() {
    if (state_ == State::Edit || state_ == State::Insert)
        cancel();
    {
        Transaction tx(db_);
        db_.run(QStringLiteral("DELETE FROM %1").arg(sql::ident(table_->name)));
        db_.run(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {table_->name});
        tx.commit();
    }
    resetRows();
    if (isOpen()) {
        goFirst();
        changed();
    }
}

void Cursor::setMasterLink(Cursor* master, const QString& masterField, const QString& detailField) {
    clearMasterLink();
    fieldIndexOrThrow(detailField);
    master->fieldIndexOrThrow(masterField);
    master_ = master;
    masterField_ = masterField;
    detailField_ = detailField;
    invalidateSql();
    master->details_ << this;
    if (isOpen())
        masterMoved();
}

void Cursor::clearMasterLink() {
    if (isOpen())
        storePendingEdit();
    if (master_)
        master_->details_.removeAll(this);
    master_ = nullptr;
    invalidateSql();
    if (isOpen())
        requery(false);
}

// --- values ----------------------------------------------------------------------------------

QVariant Cursor::value(int i) const {
    requireOpen();
    catchUp();
    if (state_ == State::Insert || (state_ == State::Edit && modified_.value(i)))
        return buffer_.value(i);
    return currentValues().value(i);
}

QVariant Cursor::value(const QString& field) const {
    return value(fieldIndexOrThrow(field));
}

qint64 Cursor::asInt(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0 : qint64(std::llround(v.toDouble()));
}

double Cursor::asFloat(const QString& field) const {
    const QVariant v = value(field);
    return v.isNull() ? 0.0 : v.toDouble();
}

bool Cursor::asBool(const QString& field) const {
    const QVariant v = value(field);
    return !v.isNull() && v.toDouble() != 0;
}

QDate Cursor::asDate(const QString& field) const {
    return daysToDate(asFloat(field));
}
QTime Cursor::asTime(const QString& field) const {
    return dayFractionToTime(asFloat(field));
}
QDateTime Cursor::asDateTime(const QString& field) const {
    return daysToDateTime(asFloat(field));
}

QString Cursor::asString(const QString& field) const {
    const int i = fieldIndexOrThrow(field);
    const FieldDef& f = table_->fields[size_t(i)];
    const QVariant v = value(i);
    if (f.type == FieldType::Boolean)
        return asBool(field) ? QStringLiteral("True") : QStringLiteral("False");
    if (v.isNull())
        return {};
    if (f.type == FieldType::Float)
        return QLocale::c().toString(v.toDouble(), 'g', 15);
    return tallyvex::displayText(f, v);
}

QString Cursor::displayText(const QString& field) const {
    const int i = fieldIndexOrThrow(field);
    return tallyvex::displayText(table_->fields[size_t(i)], value(i), boolCaptions_);
}

QVariant Cursor::valueAt(int row, int fieldIndex) {
    requireOpen();
    catchUp();
    const int i = rows_.indexAtPosition(row);
    if (i < 0)
        return {};
    // The edit buffer stands for the current row only while that row is edited; an appended
    // row is not in the list yet, and the current row keeps showing what is stored.
    if (rows_.id(i) == currentId_ && state_ != State::Insert)
        return value(fieldIndex);
    const QVariantList* v = rows_.values(i);
    return v ? v->value(fieldIndex) : QVariant();
}

QString Cursor::displayTextAt(int row, int fieldIndex) {
    return tallyvex::displayText(table_->fields[size_t(fieldIndex)], valueAt(row, fieldIndex),
                                 boolCaptions_);
}

qint64 Cursor::rowIdAt(int row) {
    requireOpen();
    catchUp();
    const int i = rows_.indexAtPosition(row);
    return i < 0 ? 0 : rows_.id(i);
}

} // namespace tallyvex
