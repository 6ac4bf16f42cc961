#include "data_grid.h"

#include "colors.h"
#include "error_presenter.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

namespace tallyvex {

namespace {

/// Cell editors that keep to the field: texts no longer than the field's width, and a
/// drop-down for the columns with a pick list.
class GridDelegate final : public QStyledItemDelegate {
public:
    GridDelegate(CursorTableModel* model, QObject* parent)
        : QStyledItemDelegate(parent), model_(model) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const GridColumn& col = model_->column(index.column());
        const int width = fieldWidth(index.column());
        if (!col.pickList.isEmpty()) {
            auto* box = new QComboBox(parent);
            box->setEditable(true);
            box->addItems(col.pickList);
            if (col.pickListLines > 0)
                box->setMaxVisibleItems(col.pickListLines);
            if (width > 0)
                box->lineEdit()->setMaxLength(width);
            box->setProperty(kRowOfEditor, rowIdentity(index.row()));
            return box;
        }
        QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && width > 0 && !col.refusesLongText)
            edit->setMaxLength(width);
        if (w)
            w->setProperty(kRowOfEditor, rowIdentity(index.row()));
        return w;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* box = qobject_cast<QComboBox*>(editor)) {
            box->setCurrentText(index.data(Qt::EditRole).toString());
            // As in every other cell, what is typed replaces the text instead of adding to it.
            if (box->lineEdit())
                box->lineEdit()->selectAll();
        } else
            QStyledItemDelegate::setEditorData(editor, index);
        editor->setProperty(kTextShown, editorText(editor));
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        const QVariant text = editorText(editor);
        if (!text.isValid()) {
            QStyledItemDelegate::setModelData(editor, model, index);
            return;
        }
        // An editor left as it was opened writes nothing: the row may have changed since
        // (another window stored it) and the old text must not come back over it.
        if (text == editor->property(kTextShown))
            return;
        // The rows may have been put in another order (a title click, a search) while the
        // editor stayed open; its row number then means another shooter, who must not get
        // this text.
        if (editor->property(kRowOfEditor) != rowIdentity(index.row()))
            return;
        refused_ = !model->setData(index, text, Qt::EditRole);
        if (!refused_)
            editor->setProperty(kTextShown, text);
    }

    /// Leaving a cell whose text the field refuses keeps the cell in edit with the text
    /// selected, so the office corrects it instead of typing it again.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && !committing_ && leavesTheCell(event)) {
            committing_ = true;
            refused_ = false;
            Q_EMIT const_cast<GridDelegate*>(this)->commitData(editor);
            committing_ = false;
            if (refused_) {
                refused_ = false;
                if (auto* edit = qobject_cast<QLineEdit*>(editor))
                    edit->selectAll();
                else if (auto* box = qobject_cast<QComboBox*>(editor); box && box->lineEdit())
                    box->lineEdit()->selectAll();
                editor->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static bool leavesTheCell(QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
                   key == Qt::Key_Enter;
        }
        if (event->type() == QEvent::FocusOut) {
            // A box or pop-up taking the focus for a moment is no leaving of the cell.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                   reason == Qt::MouseFocusReason;
        }
        return false;
    }

    mutable bool refused_ = false;
    mutable bool committing_ = false;

    static constexpr const char* kRowOfEditor = "tallyvexRowOfEditor";
    static constexpr const char* kTextShown = "tallyvexTextShown";

    static QVariant editorText(QWidget* editor) {
        if (auto* box = qobject_cast<QComboBox*>(editor))
            return box->currentText();
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            return edit->text();
        return {};
    }

    /// What a row number stands for: the stored row there, or the row being appended.
    QVariant rowIdentity(int row) const {
        Cursor* c = model_->cursor();
        if (!c || !c->isOpen())
            return {};
        if (row == model_->insertRow())
            return qint64(-1);
        return c->rowIdAt(row);
    }

    int fieldWidth(int col) const {
        const int fi = model_->fieldIndexOf(col);
        if (fi < 0 || !model_->cursor())
            return 0;
        const FieldDef& f = model_->cursor()->table().fields[size_t(fi)];
        return f.type == FieldType::Text ? f.width : 0;
    }

    CursorTableModel* model_;
};

} // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new CursorTableModel(this)) {
    model_->setErrorParent(this);
    setModel(model_);
    setItemDelegate(new GridDelegate(model_, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true); // the last column fills the rest
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(18);
    verticalHeader()->setHighlightSections(false);
    applyEditTriggers();

    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < 0 || section >= model_->columns().size())
            return;
        // The title takes no focus, so the editor has not handed over what was typed; it
        // must reach its own row before the window puts the rows in another order.
        commitEditor();
        Q_EMIT titleClicked(model_->column(section).field);
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) {
                if (applyingLayout_ || section >= widths_.size() || size <= 0)
                    return;
                // The last column is as wide as the rest of the grid, no width the office
                // chose: kept, it would reach past the grid's edge once the grid is narrower
                // and hide its right-aligned values there.
                const QHeaderView* header = horizontalHeader();
                int last = header->count() - 1;
                while (last > 0 && header->isSectionHidden(header->logicalIndex(last)))
                    --last;
                if (header->stretchLastSection() && header->logicalIndex(last) == section)
                    return;
                widths_[section] = size;
            });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &DataGrid::viewRowChanged);
    connect(model_, &CursorTableModel::cursorRowChanged, this, &DataGrid::syncFromCursor);
    connect(model_, &CursorTableModel::rowIndicatorChanged, this, [this](int row) {
        QHeaderView* rows = verticalHeader();
        rows->viewport()->update(0, rows->sectionViewportPosition(row), rows->viewport()->width(),
                                 rows->sectionSize(row));
    });
    // While the model is read again the view hides the open cell editor and passes its focus
    // on as if Tab had been pressed; that move is no choice of the user's and must not make
    // the cursor leave its row (it would drop a row just appended).
    // The reset forgets the current cell too; the grid stays in its column (the office types
    // one round down the list), only the row follows the cursor.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        resetting_ = true;
        if (currentIndex().isValid())
            columnBeforeReset_ = currentIndex().column();
        scrollBeforeReset_ = {horizontalScrollBar()->value(), verticalScrollBar()->value()};
    });
    // A reset of the model forgets the title layout; put the office's widths back. Storing a
    // value reads the rows again; the view stays where the office was typing instead of
    // jumping back to the top left corner.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        resetting_ = false;
        applyColumnLayout();
        updateGeometries();
        horizontalScrollBar()->setValue(scrollBeforeReset_.x());
        verticalScrollBar()->setValue(scrollBeforeReset_.y());
        syncFromCursor();
    });
    focusConn_ = connect(qApp, &QApplication::focusChanged, this,
                         [this](QWidget*, QWidget* now) { focusMoved(now); });
}

DataGrid::~DataGrid() {
    disconnect(focusConn_);
}

void DataGrid::setCursor(Cursor* cursor) {
    model_->setCursor(cursor);
    syncFromCursor();
}

void DataGrid::setColumns(const QVector<GridColumn>& columns) {
    editColumn_ = -1;
    model_->setSoleEditableColumn(-1);
    widths_.clear();
    for (const auto& c : columns)
        widths_ << c.width;
    model_->setColumns(columns);
    applyColumnLayout();
}

void DataGrid::setLanguage(const QString& uiLanguage) {
    model_->setLanguage(uiLanguage);
    applyColumnLayout();
}

int DataGrid::titleWidth(int column) const {
    const QHeaderView* header = horizontalHeader();
    const QString title = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    QFont font = header->font();
    font.setBold(true); // a title may be shown bold; it must fit then too
    return QFontMetrics(font).horizontalAdvance(title) + 2 * margin + 6;
}

void DataGrid::applyColumnLayout() {
    applyingLayout_ = true;
    const auto& cols = model_->columns();
    // Each column is as wide as its typical value and never narrower than its title.
    for (int i = 0; i < cols.size(); ++i) {
        setColumnWidth(i, std::max(widths_.value(i, cols[i].width), titleWidth(i)));
        setColumnHidden(i, cols[i].hidden);
    }
    applyingLayout_ = false;
    layoutFrozen();
}

void DataGrid::setRowSelect(bool on) {
    rowSelect_ = on;
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    if (!syncing_)
        syncFromCursor();
}

void DataGrid::setEditing(bool on) {
    editing_ = on;
    model_->setEditable(on);
    applyEditTriggers();
}

void DataGrid::setAlwaysShowEditor(bool on) {
    alwaysShowEditor_ = on;
    applyEditTriggers();
}

void DataGrid::applyEditTriggers() {
    // Tab moves from cell to cell only where cells are typed into; elsewhere it leaves the
    // grid for the window's other controls and its command bar.
    setTabKeyNavigation(editing_);
    if (!editing_) {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        return;
    }
    EditTriggers t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                     QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
    if (alwaysShowEditor_)
        t |= QAbstractItemView::CurrentChanged;
    setEditTriggers(t);
}

void DataGrid::setSelectionAlwaysVisible(bool on) {
    QPalette p = palette();
    if (on) {
        p.setColor(QPalette::Inactive, QPalette::Highlight,
                   p.color(QPalette::Active, QPalette::Highlight));
        p.setColor(QPalette::Inactive, QPalette::HighlightedText,
                   p.color(QPalette::Active, QPalette::HighlightedText));
    } else {
        p = QApplication::palette(this);
    }
    setPalette(p);
}

bool DataGrid::startColumnEdit(const QString& field) {
    const int col = model_->columnOfField(field);
    endColumnEdit();
    if (col < 0)
        return false;
    setEditing(true);
    setRowSelect(false);
    model_->setSoleEditableColumn(col, colors::panelYellow());
    editColumn_ = col;
    const int row = std::max(0, model_->currentRow());
    if (row < model_->rowCount()) {
        syncing_ = true;
        setCurrentIndex(model_->index(row, col));
        syncing_ = false;
    }
    setFocus(Qt::OtherFocusReason);
    return true;
}

void DataGrid::commitEditor() {
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void DataGrid::endColumnEdit() {
    const bool was = editColumn_ >= 0;
    editColumn_ = -1;
    if (state() == QAbstractItemView::EditingState)
        if (QWidget* editor = indexWidget(currentIndex()); editor)
            commitData(editor);
    model_->setSoleEditableColumn(-1);
    setEditing(false);
    setRowSelect(true);
    if (was)
        Q_EMIT columnEditEnded();
}

void DataGrid::focusMoved(QWidget* now) {
    // A window losing activation (a message box, another program) hands the focus to nobody;
    // that is not the user leaving the column.
    if (editColumn_ < 0 || !now || now == this || isAncestorOf(now))
        return;
    // A pop-up (the pick list of the cell editor) is a window of its own; the focus comes
    // back when it closes.
    if (now->window()->windowType() == Qt::Popup)
        return;
    endColumnEdit();
}

void DataGrid::syncFromCursor() {
    if (syncing_)
        return;
    syncing_ = true;
    const int row = model_->currentRow();
    if (row >= 0 && row < model_->rowCount() && model_->columnCount() > 0) {
        int col = currentIndex().isValid() ? currentIndex().column() : columnBeforeReset_;
        col = std::clamp(col, 0, model_->columnCount() - 1);
        while (col < model_->columnCount() - 1 && isColumnHidden(col))
            ++col;
        const QModelIndex idx = model_->index(row, col);
        // A row out of sight (a search, a jump) is brought into the middle, where the eye
        // finds it with the rows around it; a row in sight stays where it is. Judged before
        // the view makes the row current, which scrolls it just into sight at an edge.
        const QRect cell = visualRect(idx);
        const bool inSight =
            cell.isValid() && cell.top() >= 0 && cell.bottom() <= viewport()->height();
        if (idx != currentIndex())
            selectionModel()->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
        QItemSelectionModel::SelectionFlags how = QItemSelectionModel::ClearAndSelect;
        if (rowSelect_)
            how |= QItemSelectionModel::Rows;
        selectionModel()->select(idx, how);
        scrollTo(idx,
                 inSight ? QAbstractItemView::EnsureVisible : QAbstractItemView::PositionAtCenter);
    } else {
        selectionModel()->clearCurrentIndex();
        selectionModel()->clearSelection();
    }
    syncing_ = false;
}

void DataGrid::setFrozenColumns(int count) {
    frozenCount_ = std::max(0, count);
    if (frozenCount_ == 0) {
        delete frozen_;
        frozen_ = nullptr;
        return;
    }
    if (!frozen_) {
        // A second view over the same rows and selection, laid over the left edge of this one;
        // it scrolls up and down with the grid and never sideways.
        frozen_ = new QTableView(this);
        frozen_->setObjectName(QStringLiteral("FrozenColumns"));
        frozen_->setModel(model_);
        frozen_->setSelectionModel(selectionModel());
        frozen_->setFocusPolicy(Qt::NoFocus);
        frozen_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        frozen_->setFrameShape(QFrame::NoFrame);
        frozen_->setWordWrap(false);
        frozen_->verticalHeader()->hide();
        frozen_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        frozen_->horizontalHeader()->setHighlightSections(false);
        frozen_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        frozen_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        frozen_->setVerticalScrollMode(verticalScrollMode());
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        connect(frozen_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen_->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(frozen_->horizontalHeader(), &QHeaderView::sectionClicked, horizontalHeader(),
                &QHeaderView::sectionClicked);
        connect(frozen_, &QAbstractItemView::doubleClicked, this,
                [this] { Q_EMIT gridDoubleClicked(); });
        connect(frozen_, &QAbstractItemView::pressed, this, [this] { Q_EMIT gridClicked(); });
        // The frozen view forgets its hidden columns when the rows are read again, after this
        // grid has laid out its own.
        connect(model_, &QAbstractItemModel::modelReset, this, [this] { layoutFrozen(); });
        viewport()->stackUnder(frozen_);
        frozen_->show();
    }
    layoutFrozen();
}

int DataGrid::frozenWidth() const {
    int width = 0;
    for (int c = 0; c < std::min(frozenCount_, model_->columnCount()); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void DataGrid::layoutFrozen() {
    if (!frozen_)
        return;
    frozen_->setFont(font());
    frozen_->setPalette(palette());
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    for (int c = 0; c < model_->columnCount(); ++c) {
        frozen_->setColumnHidden(c, c >= frozenCount_ || isColumnHidden(c));
        if (c < frozenCount_)
            frozen_->setColumnWidth(c, columnWidth(c));
    }
    frozen_->setGeometry(verticalHeader()->width() + frameWidth(), frameWidth(), frozenWidth(),
                         viewport()->height() + horizontalHeader()->height());
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void DataGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutFrozen();
}

void DataGrid::updateGeometries() {
    QTableView::updateGeometries();
    layoutFrozen();
}

void DataGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!frozen_ || !index.isValid()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen cell is always in sight: only the rows scroll to it. Any other cell must not
    // end up under the frozen ones.
    const int sideways = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < frozenCount_) {
        horizontalScrollBar()->setValue(sideways);
        return;
    }
    const int hidden = frozenWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

void DataGrid::viewRowChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (syncing_ || resetting_ || !current.isValid())
        return;
    syncing_ = true;
    // Leaving the edited column ends the mode; the move itself still takes place.
    if (editColumn_ >= 0 && current.column() != editColumn_)
        endColumnEdit();
    if (!previous.isValid() || current.row() != previous.row())
        tryAction([&] { model_->moveCursorTo(current.row()); });
    syncing_ = false;
    syncFromCursor();
}

bool DataGrid::tryAction(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Error& e) {
        presentError(this, e);
        return false;
    }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
    Cursor* c = cursor();
    if (c && c->isOpen() && state() != QAbstractItemView::EditingState) {
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (editing_ && editColumn_ < 0) {
            if (event->key() == Qt::Key_Delete && ctrl) {
                if (confirmDelete_ && c->recNo() >= 0 && confirmDelete_())
                    tryAction([c] { c->remove(); });
                return;
            }
            if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
                if (appending_)
                    tryAction([c] { c->append(); });
                return;
            }
            if (appending_ && event->key() == Qt::Key_Down &&
                event->modifiers() == Qt::NoModifier && c->state() == Cursor::State::Browse &&
                model_->currentRow() == model_->rowCount() - 1) {
                // Arrowing past the last row starts a new one, as the office is used to.
                tryAction([c] { c->append(); });
                return;
            }
        }
        if (event->key() == Qt::Key_Escape &&
            (c->state() == Cursor::State::Edit || c->state() == Cursor::State::Insert)) {
            c->cancel();
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex from = currentIndex();
    const QModelIndex to = QTableView::moveCursor(action, modifiers);
    if ((action != MoveNext && action != MovePrevious) || !from.isValid() || !to.isValid())
        return to;
    // Tab past the last cell (or Shift+Tab before the first) would start over at the other end
    // of the grid, so the office could never reach the command bar by keyboard: there the grid
    // gives the focus on instead.
    const bool forward = action == MoveNext;
    const bool wrapped =
        forward
            ? (to.row() < from.row() || (to.row() == from.row() && to.column() <= from.column()))
            : (to.row() > from.row() || (to.row() == from.row() && to.column() >= from.column()));
    return wrapped ? QModelIndex() : to;
}

void DataGrid::mousePressEvent(QMouseEvent* event) {
    QTableView::mousePressEvent(event);
    Q_EMIT gridClicked();
}

void DataGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    Q_EMIT gridDoubleClicked();
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool editing = QTableView::edit(index, trigger, event);
    // A cell's editor opens with the first click of a double click and takes the second one:
    // the grid watches it, so a double click on a row means the same wherever it lands.
    if (editing)
        if (QWidget* editor = indexWidget(index))
            editor->installEventFilter(this);
    return editing;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick && watched != this && watched != viewport()) {
        Q_EMIT gridDoubleClicked();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

// Between the grid and its own cell editor (Enter closes one and the next opens) only the
// current cell looks different, by its focus frame: the view's own handling repaints the whole
// grid each time, which typing a round down the list would pay for every value.
void DataGrid::focusInEvent(QFocusEvent* event) {
    if (!std::exchange(focusInOwnEditor_, false) || !currentIndex().isValid()) {
        QTableView::focusInEvent(event);
        return;
    }
    setAttribute(Qt::WA_InputMethodEnabled, bool(currentIndex().flags() & Qt::ItemIsEditable));
    updateCurrentCell();
    event->accept();
}

void DataGrid::focusOutEvent(QFocusEvent* event) {
    QWidget* now = QApplication::focusWidget();
    focusInOwnEditor_ = now && viewport()->isAncestorOf(now) && currentIndex().isValid();
    if (!focusInOwnEditor_) {
        QTableView::focusOutEvent(event);
        return;
    }
    updateCurrentCell();
    event->accept();
}

void DataGrid::updateCurrentCell() {
    const QModelIndex here = currentIndex();
    viewport()->update(visualRect(here));
    if (frozen_ && here.column() < frozenCount_)
        frozen_->viewport()->update(frozen_->visualRect(here));
}

void DataGrid::contextMenuEvent(QContextMenuEvent* event) {
    Q_EMIT contextMenuWanted(event->globalPos());
    event->accept();
}

} // namespace tallyvex
