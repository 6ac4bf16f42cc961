/*
 * Ties line edits, date and time edits, check boxes, combo boxes and memos each to one field of a
 * Cursor through a FieldLink. A control marks typed input as pending and asks its link to open the
 * cursor's edit. Leaving the field, or commitControls before a post or a move, makes the link
 * store the pending value, report any refusal through presentError and put the focus back. Cursor
 * signals make the link redraw the control, except while the link is writing itself. A file-wide
 * registry keyed by cursor lets commitControls find every link bound to a cursor.
 */
#include "field_binders.h"

#include "data/errors.h"
#include "data/money_unit.h"
#include "data/values.h"
#include "error_presenter.h"

#include <QCalendarWidget>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tallyvex {

namespace {

/// The links of every bound control, by cursor, so that a post or a move can first store
/// what is still being typed.
QMultiHash<Cursor*, FieldLink*>& registry() {
    // Entries are removed on rebind, when the link is destroyed and when its cursor is destroyed.
    static QMultiHash<Cursor*, FieldLink*> links;
    return links;
}

/// Focus that goes to a pop-up (a calendar, a drop-down list) or away with the whole window
/// (a message box, another program) does not leave the field.
bool leavesField(const QFocusEvent* event) {
    return event->reason() != Qt::PopupFocusReason &&
           event->reason() != Qt::ActiveWindowFocusReason;
}

} // namespace

// --- FieldLink -------------------------------------------------------------------------------

FieldLink::FieldLink(BoundControl* control, QObject* parent) : QObject(parent), control_(control) {}

// Unregistering keeps commitControls from reaching a destroyed link.
FieldLink::~FieldLink() {
    if (cursor_)
        registry().remove(cursor_, this);
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
}

// Rebinding first undoes the old registration and connections, so a link is listed under at most
// one cursor. A null cursor only unbinds, and the final reload then shows the control empty
// because hasRow is false.
void FieldLink::bind(Cursor* cursor, const QString& field) {
    if (cursor_)
        registry().remove(cursor_, this);
    for (const auto& c : std::as_const(connections_))
        disconnect(c);
    connections_.clear();
    cursor_ = cursor;
    field_ = field;
    if (cursor) {
        if (cursor->table().fieldIndex(field) < 0)
            throw StorageError(QStringLiteral("Field '%1' not found in table %2.")
                                   .arg(field, cursor->table().name));
        registry().insert(cursor, this);
        connections_ << connect(cursor, &Cursor::currentChanged, this, &FieldLink::reload)
                     << connect(cursor, &Cursor::rowsChanged, this, &FieldLink::reload)
                     << connect(cursor, &Cursor::stateChanged, this, &FieldLink::stateChanged)
                     << connect(cursor, &Cursor::fieldChanged, this, &FieldLink::fieldChanged)
                     << connect(cursor, &QObject::destroyed, this, [this](QObject* gone) {
                            registry().remove(static_cast<Cursor*>(gone), this);
                        });
    }
    reload();
}

const FieldDef* FieldLink::fieldDef() const {
    return cursor_ ? cursor_->table().field(field_) : nullptr;
}

// A row counts while the cursor points at a record, and also during an insert even though recNo is
// then negative.
bool FieldLink::hasRow() const {
    return cursor_ && cursor_->isOpen() &&
           (cursor_->recNo() >= 0 || cursor_->state() == Cursor::State::Insert);
}

QVariant FieldLink::value() const {
    return hasRow() ? cursor_->value(field_) : QVariant();
}

QString FieldLink::displayText() const {
    return hasRow() ? cursor_->displayText(field_) : QString();
}

// Returns true at once when the cursor is already out of Browse. It returns false when the link is
// unbound or the cursor is closed, or when opening the edit throws, in which case the error is
// shown with the field's caption. refused_ is cleared because new typing starts a new attempt.
bool FieldLink::beginEdit() {
    refused_ = false;
    if (!cursor_ || !cursor_->isOpen())
        return false;
    if (cursor_->state() != Cursor::State::Browse)
        return true;
    // writing_ keeps the signals raised by edit() from redrawing the control over what was just
    // typed.
    writing_ = true;
    try {
        cursor_->edit();
    } catch (const Error& e) {
        writing_ = false;
        presentError(control_->controlWidget(), e, fieldCaptionOf(control_->controlWidget()));
        return false;
    }
    writing_ = false;
    return true;
}

// Any exception still clears writing_ before it reaches storePending or the caller.
void FieldLink::write(const QVariant& value) {
    if (!cursor_ || !cursor_->isOpen())
        throw StorageError(
            QStringLiteral("The field '%1' is not connected to an open table.").arg(field_));
    writing_ = true;
    try {
        if (cursor_->state() == Cursor::State::Browse)
            cursor_->edit();
        cursor_->setValue(field_, value);
    } catch (...) {
        writing_ = false;
        throw;
    }
    writing_ = false;
}

// On a refusal the error is shown only when reportAgain is set or this is the first refusal since
// the last success or reload. This way commitControls, passing false, does not repeat a message
// the user has already seen. The focus returns to the control with its text selected for retyping.
bool FieldLink::storePending(bool reportAgain) {
    if (!control_->hasPendingInput())
        return true;
    try {
        control_->storeField();
    } catch (const Error& e) {
        const bool news = reportAgain || !refused_;
        refused_ = true;
        QWidget* w = control_->controlWidget();
        if (news)
            presentError(w, e, fieldCaptionOf(w));
        w->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            edit->selectAll();
        else if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit())
            box->lineEdit()->selectAll();
        return false;
    }
    refused_ = false;
    // Redraws the field from the cursor. For the edit, combo box and memo this also clears their
    // pending flag.
    control_->showField();
    return true;
}

bool FieldLink::leave() {
    return storePending(true);
}

// Stops at the first link that refuses and returns false so the caller can drop its post or move.
// Links visited before it have already written their values.
bool FieldLink::commitControls(Cursor& cursor) {
    const QList<FieldLink*> links = registry().values(&cursor);
    for (FieldLink* l : links)
        if (!l->storePending(false))
            return false;
    return true;
}

// Ignored while this link writes, so its own edit or setValue does not overwrite the control
// mid-typing.
void FieldLink::reload() {
    if (writing_)
        return;
    refused_ = false;
    control_->showField();
}

void FieldLink::stateChanged() {
    if (writing_)
        return;
    // Opening the edit from elsewhere keeps what is being typed here; storing or cancelling
    // shows the row as it now is.
    if (control_->hasPendingInput() && cursor_ && cursor_->isOpen() &&
        cursor_->state() != Cursor::State::Browse)
        return;
    reload();
}

// Field names match case-insensitively.
void FieldLink::fieldChanged(const QString& field) {
    if (!writing_ && field.compare(field_, Qt::CaseInsensitive) == 0)
        reload();
}

// --- DbEdit ----------------------------------------------------------------------------------

DbEdit::DbEdit(QWidget* parent) : QLineEdit(parent), link_(this) {
    // textEdited fires only for typing, not for setText, so showField never marks the edit
    // pending.
    connect(this, &QLineEdit::textEdited, this, &DbEdit::userChanged);
}

void DbEdit::bind(Cursor* cursor, const QString& field) {
    link_.bind(cursor, field);
    if (const FieldDef* f = link_.fieldDef()) {
        const int n = maxLengthFor(*f);
        // A text field's width caps the typed length. Other types get 32767, QLineEdit's default
        // maximum.
        setMaxLength(n > 0 ? n : 32767);
    }
}

int DbEdit::maxLengthFor(const FieldDef& field) const {
    return field.type == FieldType::Text ? field.width : 0;
}

// Every keystroke marks the input pending and asks for the edit. beginEdit returns early once the
// cursor has left Browse.
void DbEdit::userChanged() {
    pending_ = true;
    link_.inputChanged();
    link_.beginEdit();
}

void DbEdit::showField() {
    pending_ = false;
    setText(link_.displayText());
    setModified(false);
}

// When the unit was removed the text is trimmed once more, both before and after the chop. Blank
// input in a numeric field gives a null QVariant instead of empty text. For example, "   " in a
// numeric field stores null.
QVariant DbEdit::typedValue() const {
    QString t = text();
    // Money fields show the currency after the amount ("12,50 EUR"); typing it back is fine.
    if (const FieldDef* f = link_.fieldDef();
        f && f->displayFormat.startsWith(QLatin1String("#,##.00"))) {
        const QString unit = moneyUnit();
        if (t.trimmed().endsWith(unit))
            t = t.trimmed().chopped(unit.size());
    }
    return t.trimmed().isEmpty() && link_.fieldDef() && link_.fieldDef()->isNumeric() ? QVariant()
                                                                                      : QVariant(t);
}

void DbEdit::storeField() {
    link_.write(typedValue());
    pending_ = false;
}

void DbEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only a real departure stores the input; pop-up and window focus changes leave it pending.
    if (pending_ && leavesField(event))
        link_.leave();
}

void DbEdit::keyPressEvent(QKeyEvent* event) {
    // Without pending input the key goes on to QLineEdit's default handling.
    if (event->key() == Qt::Key_Escape && pending_) {
        // Escape takes back what was typed into this field.
        showField();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- dates and times -------------------------------------------------------------------------

DbDateEdit::DbDateEdit(QWidget* parent) : DbEdit(parent), button_(new QToolButton(this)) {
    button_->setObjectName(QStringLiteral("calendarButton"));
    button_->setCursor(Qt::ArrowCursor);
    // With no focus of its own, a click on the button does not take the focus from the edit, so
    // the edit's focus-out does not store the text.
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setText(QStringLiteral("\u25be"));
    button_->setAutoRaise(true);
    setPlaceholderText(QStringLiteral("dd.mm.yyyy"));
    connect(button_, &QToolButton::clicked, this, &DbDateEdit::showCalendar);
}

void DbDateEdit::resizeEvent(QResizeEvent* event) {
    DbEdit::resizeEvent(event);
    // The button is a square the height of the edit less one pixel at top and bottom. For example,
    // a 24-pixel-high edit gets a 22x22 button at x = width - 23, and the right text margin keeps
    // the text out from under it.
    const int w = height() - 2;
    button_->setGeometry(width() - w - 1, 1, w, height() - 2);
    setTextMargins(0, 0, w, 0);
}

QVariant DbDateEdit::typedValue() const {
    return typedDateValue(text(), link_.field());
}

void DbDateEdit::showCalendar() {
    if (!popup_) {
        // As a Qt::Popup window, the calendar takes the focus with PopupFocusReason, which
        // leavesField does not treat as leaving the field. The popup is built on first use and
        // reused.
        popup_ = new QWidget(this, Qt::Popup);
        auto* lay = new QVBoxLayout(popup_);
        lay->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setGridVisible(true);
        calendar_->setFirstDayOfWeek(Qt::Monday);
        lay->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DbDateEdit::dateChosen);
        connect(calendar_, &QCalendarWidget::activated, this, &DbDateEdit::dateChosen);
    }
    const auto shown = readTypedDate(text(), QDate::currentDate());
    // Opens on the typed date when the text reads as one, otherwise on today.
    calendar_->setSelectedDate(shown ? *shown : QDate::currentDate());
    popup_->adjustSize();
    popup_->move(mapToGlobal(QPoint(0, height())));
    popup_->show();
    calendar_->setFocus();
}

// The chosen date is written as text, marked pending through userChanged and stored at once
// through leave, which reports a refusal again. Then the focus comes back from the calendar.
void DbDateEdit::dateChosen(const QDate& date) {
    if (popup_)
        popup_->hide();
    setText(date.toString(QStringLiteral("dd.MM.yyyy")));
    userChanged();
    link_.leave();
    setFocus(Qt::OtherFocusReason);
}

DbTimeEdit::DbTimeEdit(QWidget* parent) : DbEdit(parent) {
    setPlaceholderText(QStringLiteral("hh:nn"));
}

QVariant DbTimeEdit::typedValue() const {
    return typedTimeValue(text(), link_.field());
}

// --- DbCheckBox ------------------------------------------------------------------------------

DbCheckBox::DbCheckBox(QWidget* parent) : QCheckBox(parent), link_(this) {
    // clicked fires only for user toggles, not for the setChecked in showField, so redrawing never
    // writes back. A refused value is reported and the box shows the stored value again.
    connect(this, &QCheckBox::clicked, this, [this] {
        try {
            storeField();
        } catch (const Error& e) {
            presentError(this, e, fieldCaptionOf(this));
            showField();
        }
    });
}

void DbCheckBox::bind(Cursor* cursor, const QString& field) {
    link_.bind(cursor, field);
}

void DbCheckBox::showField() {
    const QVariant v = link_.value();
    // Null shows unchecked; any nonzero number shows checked.
    setChecked(!v.isNull() && v.toDouble() != 0);
}

void DbCheckBox::storeField() {
    link_.write(isChecked());
}

// --- DbComboBox ------------------------------------------------------------------------------

DbComboBox::DbComboBox(QWidget* parent) : QComboBox(parent), link_(this) {
    // Typed text is not added to the list.
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, &DbComboBox::chosen);
}

void DbComboBox::bind(Cursor* cursor, const QString& field) {
    link_.bind(cursor, field);
    applyMaxLength();
}

void DbComboBox::applyMaxLength() {
    const FieldDef* f = link_.fieldDef();
    if (lineEdit() && f && f->type == FieldType::Text && f->width > 0)
        lineEdit()->setMaxLength(f->width);
}

// Typing into the line edit marks the input pending as in DbEdit, and a text field's width caps
// it.
void DbComboBox::setTypingAllowed(bool on) {
    setEditable(on);
    if (on) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
            pending_ = true;
            link_.inputChanged();
            link_.beginEdit();
        });
        applyMaxLength();
    }
    showField();
}

// A fixed list replaces any source cursor. Its connections are dropped so that a later refill
// cannot overwrite the list.
void DbComboBox::setItems(const QStringList& items) {
    for (const auto& c : std::as_const(sourceConns_))
        disconnect(c);
    sourceConns_.clear();
    source_ = nullptr;
    // showing_ marks the refill as not being a choice for chosen.
    showing_ = true;
    clear();
    addItems(items);
    showing_ = false;
    showField();
}

void DbComboBox::setListSource(Cursor* source, const QString& field) {
    for (const auto& c : std::as_const(sourceConns_))
        disconnect(c);
    sourceConns_.clear();
    source_ = source;
    sourceField_ = field;
    if (source) {
        if (source->table().fieldIndex(field) < 0)
            throw StorageError(QStringLiteral("Field '%1' not found in table %2.")
                                   .arg(field, source->table().name));
        sourceConns_ << connect(source, &Cursor::rowsChanged, this, &DbComboBox::fillFromSource)
                     << connect(source, &Cursor::stateChanged, this, &DbComboBox::fillFromSource);
    }
    fillFromSource();
}

// Skipped while the source is in Edit or Insert, so the list shows only stored rows. The
// stateChanged that ends the edit refills it. A closed source empties the list. Each refill ends
// by selecting the bound field's display text again.
void DbComboBox::fillFromSource() {
    if (!source_ || source_->state() == Cursor::State::Edit ||
        source_->state() == Cursor::State::Insert)
        return;
    QStringList items;
    if (source_->isOpen()) {
        const int fi = source_->table().fieldIndex(sourceField_);
        const int n = source_->recordCount();
        items.reserve(n);
        for (int r = 0; r < n; ++r)
            items << source_->displayTextAt(r, fi);
    }
    showing_ = true;
    clear();
    addItems(items);
    showing_ = false;
    showField();
}

void DbComboBox::showField() {
    showing_ = true;
    pending_ = false;
    const QString text = link_.displayText();
    // findText gives -1 for a value not in the list, which clears the selection; an editable box
    // still shows the text.
    const int i = findText(text);
    setCurrentIndex(i);
    if (isEditable())
        setEditText(text);
    showing_ = false;
}

// Ignores changes made under showing_ and the index -1. If the cursor cannot enter its edit, the
// box shows the stored value again. Otherwise the choice is stored at once through leave, so a
// pick needs no focus-out.
void DbComboBox::chosen(int index) {
    if (showing_ || index < 0)
        return;
    showing_ = true;
    setCurrentIndex(index);
    showing_ = false;
    link_.inputChanged();
    if (!link_.beginEdit()) {
        showField();
        return;
    }
    pending_ = true;
    link_.leave();
}

void DbComboBox::storeField() {
    link_.write(currentText());
    pending_ = false;
}

void DbComboBox::focusOutEvent(QFocusEvent* event) {
    QComboBox::focusOutEvent(event);
    if (pending_ && leavesField(event))
        link_.leave();
}

// --- DbMemo ----------------------------------------------------------------------------------

DbMemo::DbMemo(QWidget* parent) : QPlainTextEdit(parent), link_(this) {
    // contentsChanged also fires for setPlainText, so showing_ keeps a redraw from marking the
    // memo pending.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (showing_)
            return;
        pending_ = true;
        link_.inputChanged();
        link_.beginEdit();
    });
}

void DbMemo::bind(Cursor* cursor, const QString& field) {
    link_.bind(cursor, field);
}

void DbMemo::showField() {
    showing_ = true;
    pending_ = false;
    setPlainText(link_.displayText());
    showing_ = false;
}

// The text is cut to a text field's width before writing. For example, 300 characters typed into a
// field 255 wide store only the first 255.
void DbMemo::storeField() {
    QString t = toPlainText();
    if (const FieldDef* f = link_.fieldDef(); f && f->type == FieldType::Text && f->width > 0)
        t = t.left(f->width);
    link_.write(t);
    pending_ = false;
}

void DbMemo::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    if (pending_ && leavesField(event))
        link_.leave();
}

} // namespace tallyvex
